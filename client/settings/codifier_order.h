#pragma once

#include <QString>

namespace vexo::data {
class Dataset;
}

namespace vexo::settings {

// The codifier in one of its two orders: by name in Russian alphabetical
// order ("Ёлкино" between "Елань" and "Жуково", capitals beside small
// letters), or by member code. Windows that list the codifier with a
// "По алфавиту" box take their select from here.
QString codifierSelect(bool alphabetical, bool fullNames);

// Reads the codifier (lpu) anew in that order and comes back to the row with
// the same member code; the filter stays as it was. An edit not yet posted is
// posted first: when that post fails the error goes on and nothing is read.
void applyCodifierOrder(data::Dataset& codifier, bool alphabetical, bool fullNames);

}  // namespace vexo::settings

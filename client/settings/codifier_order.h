#pragma once

#include <QString>

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// Which records of the codifier a tab lists: the territories, or the
// consolidations (records with a composition in A3).
enum class CodifierRows { Territories, Consolidations };

// The codifier in one of its two orders: by name in Russian alphabetical
// order ("Ёлкино" between "Елань" and "Жуково", capitals beside small
// letters), or by member code. Windows that list the codifier with a
// "По алфавиту" box take their select from here.
QString codifierSelect(bool alphabetical, bool fullNames, CodifierRows rows);

// Reads the codifier (lpu) anew with the rows of one kind in that order and
// comes back to the row with the same member code. An edit not yet posted is
// posted first: when that post fails the error goes on and nothing is read.
void applyCodifierOrder(data::TfDM& dm, CodifierRows rows, bool alphabetical, bool fullNames);

}  // namespace vexo::settings

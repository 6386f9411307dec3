#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// The members the column and territorial arrays lay out, not expanded: the
// 4-character pieces of the entry's A3 in order, then the entry's own member
// code (characters 3-6 of A) when A3 is not blank; an entry without a
// composition is its own C alone.
QStringList arrayMembers(const QString& a, const QString& c, const QString& a3);

// A field name that is spliced into a statement as an identifier: only a
// numeric data column of TBL ("N1".."N30") passes, upper-cased; anything
// else (an imported structure may say anything) gives nothing.
std::optional<QString> numericDataField(data::TfDM& dm, const QString& field);

// The message for a column whose field cannot be read.
QString badFieldMessage(const QString& field);

}  // namespace vexo::arrays

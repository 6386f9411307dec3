#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// The names of a composition's members for an export heading: each member
// looked up by C, "name; " after name, the last "; " made "."; members
// without a name are left out. nameOf gives a null string for an unknown code.
QString compositionNames(const QString& composition, const std::function<QString(const QString&)>& nameOf);
// The same with names read from KODIF (B, or B1 with full names).
QString compositionNames(data::TfDM& dm, const QString& composition, bool fullNames);

// The text cut into lines shorter than `limit` characters, at blanks where
// possible (a spreadsheet heading).
QStringList headingLines(const QString& text, int limit = 100);

}  // namespace vexo::consolidation

#pragma once

#include <QString>

namespace vexo::test {

// Small spreadsheet forms written part by part, each showing what a filler
// must cope with. Both hold the same form:
//   A1   the title, bold
//   rows 2-5, columns A-F: empty cells shaded (italic on yellow); in the
//        OpenDocument form one repeated row of repeated cells
//   A6 "Профиль", B6 "№", C6:D6 merged "Число коек", E6 "Выписано"
//   A10  "  в т.ч. детские" (leading blanks), C10 an empty shaded cell
//   C12  21, C13 1; F12 and F13 the formula C12*2 filled down (one shared
//        formula in the Office Open XML form)
//   column widths: A wide, B narrow, C medium, D-F wide
// The Office Open XML form keeps its texts as shared strings (the title as
// rich text) and an inline string, has a calculation chain and a print
// area, and row 12 carries the shaded look for cells it does not list; the
// OpenDocument form ends with the run of empty rows to the sheet's end and
// keeps a cursor position in its settings.
void writeOoxmlForm(const QString& path, bool asTemplate);
void writeOdfForm(const QString& path, bool asTemplate);

}  // namespace vexo::test

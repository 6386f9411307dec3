#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::test {

// How LibreOffice shows one cell of a sheet.
struct ShownCell {
    QString text;  // as shown, in the office's locale
    bool number = false;
    bool bold = false;
    bool italic = false;
    bool bordered = false;  // a line on every side
    QString background;     // "#FFFF00"; empty: none
    int columnSpan = 1;     // of a merge's first cell
    bool covered = false;   // hidden by a merge
};

// The first sheet of a workbook as LibreOffice shows it, from A1.
struct ShownSheet {
    std::vector<std::vector<ShownCell>> cells;  // [row][column], from 0
    std::vector<int> columnWidths;              // in the page's pixels

    // 1-based like the sheet; an empty cell outside what was read.
    const ShownCell& at(int row, int column) const;
    int rowCount() const { return static_cast<int>(cells.size()); }
};

// Workbooks read back in one LibreOffice call per kind of output: the values
// as shown (CSV) and the looks (its web page). `locale` as in convertWithOffice.
std::vector<ShownSheet> showSheets(const QStringList& files, const QString& outDir, const QString& locale = {});

}  // namespace vexo::test

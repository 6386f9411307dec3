#pragma once

#include "office/document_table.h"
#include "office/grid_snapshot.h"

#include <QString>
#include <QStringList>

namespace vexo::arrays {

// What the row and column arrays' documents say above the table.
struct StrArrayHeadings {
    QString tableName;  // the catalogue's name, or the summary table's
    QString territoryName;
    QString territoryCode;
    QString periodName;
    int year = 0;
    QString rowLabel;  // "хирургические (003)", or "001"; the column's name in the column array
    QString labelCaption = QStringLiteral("Строка: ");  // "Графа: " in the column array

    QString territory() const;  // "Территория: name (code)"
    QString period() const;     // "Отчетный период: I квартал, 2026 год"
    QString row() const;        // "Строка: ..." / "Графа: ..."
    // The five paragraphs of the word-processor document.
    QStringList paragraphs() const;
    // The one line of the web page.
    QString webLine() const;
};

// The grid's visible columns and rows as a document table: captions, the
// texts the grid shows (numbers as numbers), the last row (the total) bold.
// Without `showRowCode` the row-code column is left out whole.
office::DocumentTable strArrayTable(const office::GridSnapshot& grid, bool showRowCode);

// The spreadsheet "tempStr": A1 the table name, A2-A4 territory, period and
// row, the captions in row 6 and the lines from row 7, one cell per column;
// empty cells and zeros stay blank, other values are written as the grid
// shows them; thin borders around the table. `transposed` turns the block
// from A6 over: the captions down column A, one column per line.
// Throws office::OfficeError.
void writeStrArraySheet(const office::DocumentTable& table, const StrArrayHeadings& headings, const QString& path,
                        bool transposed = false);

}  // namespace vexo::arrays

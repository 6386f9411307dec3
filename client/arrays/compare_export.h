#pragma once

#include "office/grid_snapshot.h"

#include <QString>
#include <QStringList>

namespace vexo::arrays {

// What an analytical table's documents say above the table.
struct CompareHeadings {
    QString tableName;   // the catalogue's item, or the summary table's
    QString periodName;  // the period item as chosen
    int year = 0;
    QString rowLabel;    // "хирургические (003)", or "001" for a single-row table
    QString columnName;  // the column item as chosen

    bool singleRow() const { return rowLabel == QStringLiteral("001"); }
    // The table's name without the form's mark ("Ф.30 т.3600. Использование…" -> "т.3600. Использование…").
    QString formName() const;
    QString period() const;      // "Весь год, 2023 год"
    QString rowLine() const;     // "Строка: хирургические (003)"
    QString columnLine() const;  // "Графа: Работа койки, дней"
    // The paragraphs above a word-processor table made without a template.
    QStringList paragraphs() const;
    // The first line of the web page.
    QString webLine() const;
};

// The three documents of an analytical table, from the grid as it stands.
// Each writes the file at `path` and throws office::OfficeError when it
// cannot. With a template path the form is filled (a .docx or .xlsx by the
// path's suffix); with none the table is dumped with its headings (rich
// text for the word processor, a workbook for the spreadsheet).
void writeCompareWord(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                      const QString& path);
void writeCompareSheet(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                       const QString& path);
// A web page in Windows-1251.
void writeCompareHtml(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& path);

}  // namespace vexo::arrays

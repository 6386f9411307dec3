#pragma once

#include "export_fixture.h"
#include "office/document_table.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vexo::test {

// What the grid says the exported rows are, cell by cell: the texts of a
// form and the cells of a workbook.
struct Expected {
    int table = 0;
    QString title;
    QString territory;  // empty: none shown
    QString period;     // "I квартал, 2025 год"
    std::vector<QStringList> wordRows;
    std::vector<std::vector<office::DocumentCell>> sheetRows;
    int selectionRows = 0;
    QString firstSelectionCell;
    QString lastSelectionCell;
};
Expected expectedOf(ExportDemo& demo, bool consolidatedSum = false);

// A page's text without its tags.
QString pageText(const QString& page);
// The data rows of a form's table: those below its row of column numbers.
PageTable dataRowsOfForm(const PageTable& table);
// A form read back: headings, no marker left, every row and value in place.
void expectForm(const ReadBack& doc, const Expected& e, const std::string& what);
// A workbook read back: A1 title, A3/A4 headings, the block from A10, nothing below it but the composition.
void expectSheet(const std::vector<QStringList>& rows, const Expected& e, const std::string& what);

}  // namespace vexo::test

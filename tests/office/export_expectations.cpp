/*
 * Derives, from the main window's grid, what exported documents must contain, then checks the
 * documents read back against that record. expectedOf snapshots the grid, lets the export rules
 * pick the rows and, separately for each target, the columns, and stores form texts and workbook
 * cells. expectForm and expectSheet compare a read-back form page or a workbook's first sheet with
 * the record. pageText and dataRowsOfForm reduce an HTML page to plain text and a form table to
 * the rows after its numbering row. Workbook rows are found at fixed offsets: title in row 0,
 * territory in row 2, period in row 3, data from row 9.
 */
#include "export_expectations.h"

#include "office/export/grid_snapshot_reader.h"
#include "office/grid_export_rules.h"
#include "workspace/catalogue_lists.h"
#include "workspace/tf_main.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

namespace vexo::test {

using namespace office;

namespace {

// A workbook cell read back against the cell written: numbers by value.
void expectSheetCell(const QString& read, const DocumentCell& cell, const std::string& where) {
    switch (cell.kind) {
        case DocumentCell::Kind::Empty: EXPECT_EQ(read.trimmed(), "") << where; break;
        case DocumentCell::Kind::Text: EXPECT_EQ(read.trimmed(), cell.shown.trimmed()) << where; break;
        case DocumentCell::Kind::Number: {
            // Normalisation strips grouping spaces and no-break spaces and turns a decimal comma
            // into a point. After it, "12.50" has its point at index 2, so the decimals counted
            // below are 5 - 2 - 1 = 2; a text without a point counts as 0.
            QString n = read.trimmed();
            n.remove(' ').remove(QChar(0xA0)).replace(',', '.');
            bool ok = false;
            const double value = n.toDouble(&ok);
            EXPECT_TRUE(ok) << where << " read " << read.toStdString();
            // The expected value is the cell's number rounded to its decimals: 12.34 with one
            // decimal gives round(123.4)/10 = 12.3. The 1e-9 tolerance absorbs the binary error of
            // that division.
            const double scale = std::pow(10.0, cell.decimals);
            EXPECT_NEAR(value, std::round(cell.number * scale) / scale, 1e-9) << where;
            // As many decimals as the column shows.
            EXPECT_EQ(n.contains('.') ? int(n.size() - n.indexOf('.') - 1) : 0, cell.decimals) << where << " read " << read.toStdString();
            break;
        }
    }
}

}  // namespace

// Placeholders a form carries before filling; expectForm fails if any of them survives in the page
// text.
const QStringList kMarkers{"[лпу]", "[отчетный период]", "[состав свода]", "[начало]"};

// Only consolidatedSum comes from the caller; list is true when the table's vidSvoda reads
// "свод:список". The same exported rows feed both targets, but form and workbook columns are
// chosen apart, since the rules differ by target and by showNstr. territory is left empty for the
// caller to fill.
Expected expectedOf(ExportDemo& demo, bool consolidatedSum) {
    const workspace::TfMain& w = demo.main();
    const GridSnapshot grid = snapshotOf(*w.DBGridEh1);
    const workspace::CatalogueTable& t = *w.currentTableInfo();
    ExportTableKind kind;
    kind.list = t.vidSvoda.trimmed() == "свод:список";
    kind.consolidatedSum = consolidatedSum;
    Expected e;
    e.table = t.ntbl.toInt();
    e.title = t.title;
    e.period = w.periodName() + ", " + QString::number(w.year()) + " год";
    const auto wordColumns = exportedColumns(grid, kind, ExportTarget::WordProcessor, w.settings().showNstr);
    const auto sheetColumns = exportedColumns(grid, kind, ExportTarget::Spreadsheet, w.settings().showNstr);
    for (int r : exportedRows(grid, w.settings().expEmpty)) {
        QStringList texts;
        for (int c : wordColumns)
            texts << wordProcessorText(grid.columns[size_t(c)], grid.cell(r, c)).value_or(QString()).trimmed();
        e.wordRows.push_back(texts);
        std::vector<DocumentCell> cells;
        for (int c : sheetColumns) cells.push_back(spreadsheetCell(grid.columns[size_t(c)], grid.cell(r, c)));
        e.sheetRows.push_back(cells);
    }
    const GridSnapshot selection = selectionOf(*w.DBGridEh1);
    e.selectionRows = selection.rowCount();
    // The first and last cells of column 0 are read only when the selection has rows; otherwise
    // they stay empty.
    if (selection.rowCount() > 0) {
        e.firstSelectionCell = selection.cell(0, 0).shown.trimmed();
        e.lastSelectionCell = selection.cell(selection.rowCount() - 1, 0).shown.trimmed();
    }
    return e;
}

// Tags are removed before entities are decoded, so an escaped "&lt;b&gt;" survives as literal
// "<b>" text. &amp; is decoded last, so "&amp;lt;" yields "&lt;" and not "<". simplified()
// collapses runs of whitespace, which lets phrases match across line breaks.
QString pageText(const QString& page) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = page;
    text.remove(tags);
    text.replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    return text.simplified();
}

// The data rows of a form's table: those below its row of column numbers.
PageTable dataRowsOfForm(const PageTable& table) {
    // A numbering row has at least two cells, starts with "1" and is strictly increasing integers
    // throughout, such as "1","2","3". A blank, a repeat or a single cell disqualifies it.
    const auto numbering = [](const QStringList& row) {
        if (row.size() < 2 || row[0] != "1") return false;
        int before = 0;
        for (const QString& cell : row) {
            bool ok = false;
            const int n = cell.toInt(&ok);
            if (!ok || n <= before) return false;
            before = n;
        }
        return true;
    };
    // The first numbering row wins and everything after it is data; a table without one records a
    // failure and yields no rows.
    for (size_t i = 0; i < table.size(); ++i)
        if (numbering(table[i])) return PageTable(table.begin() + long(i) + 1, table.end());
    ADD_FAILURE() << "no row of column numbers";
    return {};
}

void expectForm(const ReadBack& doc, const Expected& e, const std::string& what) {
    const QString text = pageText(doc.page);
    for (const QString& m : kMarkers) EXPECT_FALSE(text.contains(m)) << what << ": " << m.toStdString() << " left";
    EXPECT_TRUE(text.contains("Отчетный период: " + e.period + ".")) << what;
    if (!e.territory.isEmpty()) {
        EXPECT_TRUE(text.contains("Территория: " + e.territory)) << what;
    }
    ASSERT_FALSE(doc.tables.empty()) << what;
    const PageTable rows = dataRowsOfForm(doc.tables.back());
    // With no exported rows the form must still hold exactly the one start row, and it must be
    // blank.
    if (e.wordRows.empty()) {
        // Nothing written: the start row stays, blank.
        ASSERT_EQ(rows.size(), 1u) << what;
        EXPECT_TRUE(rows[0].join("").trimmed().isEmpty()) << what << ": " << rows[0].join("|");
        return;
    }
    ASSERT_EQ(rows.size(), e.wordRows.size()) << what;
    for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(rows[r], e.wordRows[r]) << what << " row " << r;
}

// The first nine rows hold the headings, so the data block starts at index 9 (A10) and must be
// followed only by blank rows until "Состав свода:".
void expectSheet(const std::vector<QStringList>& rows, const Expected& e, const std::string& what) {
    ASSERT_GE(rows.size(), 9u) << what;
    EXPECT_EQ(rows[0].value(0), e.title) << what;
    if (!e.territory.isEmpty()) {
        EXPECT_EQ(rows[2].value(0), "Территория: " + e.territory) << what;
    }
    EXPECT_EQ(rows[3].value(0), "Отчетный период: " + e.period) << what;
    ASSERT_GE(rows.size(), 9 + e.sheetRows.size()) << what;
    for (size_t r = 0; r < e.sheetRows.size(); ++r)
        for (size_t c = 0; c < e.sheetRows[r].size(); ++c)
            expectSheetCell(rows[9 + r].value(int(c)), e.sheetRows[r][c], what + " A10+" + std::to_string(r) + "," + std::to_string(c));
    // Nothing below the block but the composition.
    for (size_t r = 9 + e.sheetRows.size(); r < rows.size(); ++r) {
        // Rows from the composition heading on may hold text, so the blank check stops there.
        if (rows[r].value(0) == "Состав свода:") break;
        EXPECT_TRUE(rows[r].join("").trimmed().isEmpty()) << what << " row " << r;
    }
}


}  // namespace vexo::test

/*
 * Writes an analytical table's grid as a word-processor document, a spreadsheet or a web page.
 * With a template, fillWordForm or fillSheetForm fills the form file, using the CompareHeadings
 * texts for its marked fields and only the visible grid columns. Without one, shownOnly copies the
 * visible columns into a new snapshot, which the plain office writers dump below the headings. The
 * headings' accessors build the form name, period, row and column lines that all the outputs
 * share.
 */
#include "compare_export.h"

#include "office/grid_export.h"
#include "office/grid_export_rules.h"
#include "office/plain_writers.h"
#include "office/spreadsheet_template.h"
#include "office/word_template.h"

#include <memory>

namespace vexo::arrays {

namespace {

// A caption's levels read as one line on a form.
QString oneLine(const QString& title) {
    // Example: "Всего| дней" splits into "Всего" and "дней" and joins as "Всего дней".
    QStringList levels;
    for (const QString& level : title.split(QLatin1Char('|'))) levels << level.trimmed();
    return levels.join(QLatin1Char(' '));
}

// Indices into grid.columns of the visible columns, in grid order; the form fillers and shownOnly
// all use it, so captions and cells stay aligned.
std::vector<int> shownColumns(const office::GridSnapshot& grid) {
    std::vector<int> out;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.columns[static_cast<size_t>(c)].visible) out.push_back(c);
    return out;
}

office::GridSnapshot shownOnly(const office::GridSnapshot& grid) {
    office::GridSnapshot out;
    const std::vector<int> columns = shownColumns(grid);
    for (int c : columns) out.columns.push_back(grid.columns[static_cast<size_t>(c)]);
    // Each row keeps only the cells of the chosen columns, in the same order as out.columns.
    for (const auto& row : grid.rows) {
        std::vector<office::SnapshotCell> cells;
        for (int c : columns) cells.push_back(row[static_cast<size_t>(c)]);
        out.rows.push_back(std::move(cells));
    }
    return out;
}

void fillWordForm(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                  const QString& path) {
    // The markers are replaced first; table text is written only from where findStart() places the
    // cursor.
    const std::unique_ptr<office::WordTemplate> doc = office::WordTemplate::open(templatePath);
    doc->replaceAll(QStringLiteral("[форма]"), h.formName());
    doc->replaceAll(QStringLiteral("[отчетный период]"), h.period());
    // A marker that does not apply is blanked, not left in the form.
    doc->replaceAll(QStringLiteral("[Строка]"), h.singleRow() ? QStringLiteral(" ") : h.rowLine());
    doc->replaceAll(QStringLiteral("[Графа]"), h.columnLine());
    // When the template has no start position, no table text is written, but the replaced headings
    // are still saved.
    if (doc->findStart()) {
        // Each value after the first steps on one cell; a step past the table's
        // end adds a row, so no empty row is left after the last line.
        bool first = true;
        const auto put = [&](const QString& value) {
            if (!first) doc->nextCell();
            doc->write(value);
            first = false;
        };
        const std::vector<int> columns = shownColumns(grid);
        // The caption line comes first, one cell per visible column, followed by every data row in
        // the same column order.
        for (int c : columns) put(oneLine(grid.columns[static_cast<size_t>(c)].title));
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c : columns) {
                // A column a form cannot hold still takes its cell, or the lines would slide.
                const auto text = office::wordProcessorText(grid.columns[static_cast<size_t>(c)], grid.cell(r, c));
                put(text.value_or(QStringLiteral(" ")));
            }
    }
    doc->save(path);
}

void fillSheetForm(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                   const QString& path) {
    // The form's layout is fixed: headings in rows 4 to 6 of column 1, captions in row 8 and data
    // from row 10. Every cell up to row 500 and column 256 is cleared first, so none of the
    // template's earlier content remains.
    constexpr int kCaptionRow = 8, kFirstRow = 10, kLastClearedRow = 500, kLastClearedColumn = 256;
    const std::unique_ptr<office::SpreadsheetTemplate> book = office::SpreadsheetTemplate::open(templatePath);
    for (int r = 1; r <= kLastClearedRow; ++r)
        for (int c = 1; c <= kLastClearedColumn; ++c) book->clear(r, c);
    book->setText(4, 1, h.formName());
    book->setText(5, 1, h.period());
    if (!h.singleRow()) book->setText(6, 1, h.rowLine());
    const std::vector<int> columns = shownColumns(grid);
    // The loop starts at 1, so the first visible column gets no caption cell; caption i goes to
    // spreadsheet column i+1, the same column its values use.
    for (size_t i = 1; i < columns.size(); ++i)
        book->setText(kCaptionRow, static_cast<int>(i) + 1, oneLine(grid.columns[static_cast<size_t>(columns[i])].title));
    for (int r = 0; r < grid.rowCount(); ++r)
        for (size_t i = 0; i < columns.size(); ++i) {
            const office::SnapshotColumn& column = grid.columns[static_cast<size_t>(columns[i])];
            const office::SnapshotCell& cell = grid.cell(r, columns[i]);
            const int row = kFirstRow + r, col = static_cast<int>(i) + 1;
            // Every value as the field holds it, a zero included.
            if (cell.value.isNull() && cell.shown.isEmpty()) continue;
            const std::optional<double> number = office::cellNumber(cell.value);
            // A column with decimals of zero or more whose value reads as a number gets a number
            // cell with that many decimals; any other cell gets its shown text. Example: 318.4 in
            // a column with decimals 1 becomes a number cell.
            if (column.decimals >= 0 && number)
                book->setNumber(row, col, *number, column.decimals);
            else
                book->setText(row, col, cell.shown);
        }
    // Borders frame rows 10 to 10+rowCount-1 and columns 1 to the count of visible columns; with
    // no rows or no visible columns none are drawn.
    if (grid.rowCount() > 0 && !columns.empty())
        book->setBorders(kFirstRow, 1, kFirstRow + grid.rowCount() - 1, static_cast<int>(columns.size()));
    book->setActiveCell(kFirstRow, 1);
    book->save(path);
}

}  // namespace

// Takes the mark as the first four characters, whatever they are, then trims the space that
// followed it.
QString CompareHeadings::formName() const { return tableName.mid(4).trimmed(); }

QString CompareHeadings::period() const {
    return periodName + QStringLiteral(", ") + QString::number(year) + QStringLiteral(" год");
}

QString CompareHeadings::rowLine() const { return QStringLiteral("Строка: ") + rowLabel; }

QString CompareHeadings::columnLine() const { return QStringLiteral("Графа: ") + columnName; }

// The empty string puts a blank paragraph before the table name; a single-row table has no row
// paragraph.
QStringList CompareHeadings::paragraphs() const {
    QStringList out{QStringLiteral("РИВЕНТА"), QStringLiteral("Расчетно-аналитическая таблица"), QString(), tableName,
                    QStringLiteral("Отчетный период: ") + period()};
    if (!singleRow()) out << rowLine();
    out << columnLine();
    return out;
}

QString CompareHeadings::webLine() const {
    const QString start = QStringLiteral("РИВЕНТА.   ") + tableName + QStringLiteral(";   Отчетный период: ") + period();
    // The single-row line names only the column; otherwise the row and the column follow the
    // period, with different separators.
    if (singleRow()) return start + QStringLiteral(";  графа: ") + columnName;
    return start + QStringLiteral(";    строка: ") + rowLabel + QStringLiteral(", графа: ") + columnName;
}

void writeCompareWord(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                      const QString& path) {
    // The form route returns at once, so the plain rich-text dump below runs only without a
    // template.
    if (!templatePath.isEmpty()) return fillWordForm(grid, h, templatePath, path);
    office::DocumentTable t = office::plainTable(shownOnly(grid), h.paragraphs(), true);
    t.title = h.tableName;
    // Only the rich-text dump sets its last row in bold; the workbook and the web page do not set
    // it.
    t.lastRowBold = true;
    office::writeRtf(t, path);
}

void writeCompareSheet(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& templatePath,
                       const QString& path) {
    if (!templatePath.isEmpty()) return fillSheetForm(grid, h, templatePath, path);
    office::DocumentTable t = office::plainTable(shownOnly(grid), {}, false);
    t.title = h.tableName;
    office::writeXlsx(t, path);
}

// The web page has no template route; the headings reach it only as the single webLine passed to
// writeHtml.
void writeCompareHtml(const office::GridSnapshot& grid, const CompareHeadings& h, const QString& path) {
    office::DocumentTable t = office::plainTable(shownOnly(grid), {}, false);
    t.title = h.tableName;
    office::writeHtml(t, path, h.webLine());
}

}  // namespace vexo::arrays

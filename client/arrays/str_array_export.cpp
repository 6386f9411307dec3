/*
 * Turns a grid snapshot into a document table and writes it, with its headings, to an xlsx
 * workbook through libxlsxwriter. strArrayTable keeps the visible columns, drops the row-code
 * column unless asked to show it, and classifies each cell. writeStrArraySheet puts four heading
 * lines in column A, then the captions and cells from row 6, transposed if asked. StrArrayHeadings
 * formats the heading texts that the paragraph and web forms share.
 */
#include "str_array_export.h"

#include "office/office_error.h"

#include <xlsxwriter.h>

#include <string>
#include <utility>

namespace vexo::arrays {

namespace {

bool isRowCode(const QString& field) { return field.trimmed().compare(QStringLiteral("row_A"), Qt::CaseInsensitive) == 0; }

// A zero stays blank, whatever its decimals.
bool blankValue(const office::DocumentCell& c) {
    if (c.kind == office::DocumentCell::Kind::Empty) return true;
    if (c.kind == office::DocumentCell::Kind::Number) return c.number == 0;
    const QString t = c.shown.trimmed();
    bool ok = false;
    // A decimal comma is read as a point, so shown text "0,00" counts as blank.
    const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return t.isEmpty() || (ok && v == 0);
}

}  // namespace

QString StrArrayHeadings::territory() const {
    return QStringLiteral("Территория: ") + territoryName + QStringLiteral(" (") + territoryCode + ')';
}

QString StrArrayHeadings::period() const {
    return QStringLiteral("Отчетный период: ") + periodName + QStringLiteral(", ") + QString::number(year) +
           QStringLiteral(" год");
}

QString StrArrayHeadings::row() const { return labelCaption + rowLabel; }

QStringList StrArrayHeadings::paragraphs() const {
    // The paragraph form starts with a fixed title line that the sheet does not write.
    return {QStringLiteral("РИВЕНТА"), tableName, territory(), period(), row()};
}

QString StrArrayHeadings::webLine() const {
    return QStringLiteral("РИВЕНТА.   ") + tableName + QStringLiteral(";   ") + territory() + QStringLiteral(";    ") +
           period() + QStringLiteral(";    ") + row();
}

office::DocumentTable strArrayTable(const office::GridSnapshot& grid, bool showRowCode) {
    office::DocumentTable t;
    std::vector<int> kept;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const office::SnapshotColumn& col = grid.columns[static_cast<size_t>(c)];
        if (!col.visible || (!showRowCode && isRowCode(col.field))) continue;
        kept.push_back(c);
        t.captions << col.title;
    }
    for (int r = 0; r < grid.rowCount(); ++r) {
        std::vector<office::DocumentCell> line;
        for (int c : kept) {
            const office::SnapshotColumn& col = grid.columns[static_cast<size_t>(c)];
            const office::SnapshotCell& cell = grid.cell(r, c);
            // A null value with no shown text becomes empty. A numeric column with a value keeps
            // the number, its decimals and its shown text. Everything else is text.
            if (cell.value.isNull() && cell.shown.isEmpty())
                line.push_back(office::DocumentCell::empty());
            else if (col.decimals >= 0 && !cell.value.isNull())
                line.push_back(office::DocumentCell::numberOf(cell.value.toDouble(), col.decimals, cell.shown));
            else
                line.push_back(office::DocumentCell::text(cell.shown));
        }
        t.rows.push_back(std::move(line));
    }
    // Every table built here marks its last row bold, whatever that row holds.
    t.lastRowBold = true;
    return t;
}

void writeStrArraySheet(const office::DocumentTable& table, const StrArrayHeadings& headings, const QString& path,
                        bool transposed) {
    // toStdString gives UTF-8, which libxlsxwriter expects for file names and cell text.
    lxw_workbook* book = workbook_new(path.toStdString().c_str());
    if (!book) throw office::OfficeError(path, QStringLiteral("не удалось создать книгу"));
    // A null name lets the library choose the sheet name.
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* bordered = workbook_add_format(book);
    format_set_border(bordered, LXW_BORDER_THIN);
    lxw_format* caption = workbook_add_format(book);
    format_set_border(caption, LXW_BORDER_THIN);
    format_set_bold(caption);
    format_set_text_wrap(caption);
    format_set_align(caption, LXW_ALIGN_CENTER);
    const auto text = [](const QString& s) { return s.toStdString(); };
    worksheet_write_string(sheet, 0, 0, text(headings.tableName).c_str(), nullptr);
    worksheet_write_string(sheet, 1, 0, text(headings.territory()).c_str(), nullptr);
    worksheet_write_string(sheet, 2, 0, text(headings.period()).c_str(), nullptr);
    worksheet_write_string(sheet, 3, 0, text(headings.row()).c_str(), nullptr);
    // Line `line` (-1: the captions), grid column `column` -> its sheet cell from A6.
    const auto at = [transposed](int line, int column) {
        const int across = transposed ? line + 1 : column;
        const int down = transposed ? column : line + 1;
        return std::pair{static_cast<lxw_row_t>(5 + down), static_cast<lxw_col_t>(across)};
    };
    for (int c = 0; c < table.columnCount(); ++c) {
        // The levels of a caption read as one line.
        const QString title = QString(table.captions[c]).replace(QLatin1Char('|'), QLatin1Char(' '));
        const auto [row, col] = at(-1, c);
        worksheet_write_string(sheet, row, col, text(title).c_str(), caption);
    }
    for (size_t r = 0; r < table.rows.size(); ++r)
        for (size_t c = 0; c < table.rows[r].size(); ++c) {
            const office::DocumentCell& cell = table.rows[r][c];
            const auto [row, col] = at(static_cast<int>(r), static_cast<int>(c));
            // Blank cells still get the thin border. Other cells are written as their shown text,
            // numbers included, so the sheet shows what the grid showed.
            if (blankValue(cell))
                worksheet_write_blank(sheet, row, col, bordered);
            else
                worksheet_write_string(sheet, row, col, text(cell.shown).c_str(), bordered);
        }
    // The cursor starts on A6, the first caption cell.
    worksheet_set_selection(sheet, 5, 0, 5, 0);
    // The file is written at close, so write errors surface only here; they are thrown with the
    // library's own message.
    const lxw_error done = workbook_close(book);
    if (done != LXW_NO_ERROR) throw office::OfficeError(path, QString::fromUtf8(lxw_strerror(done)));
}

}  // namespace vexo::arrays

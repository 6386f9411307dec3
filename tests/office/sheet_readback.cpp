/*
 * Reads saved workbooks back through LibreOffice in two passes: a CSV export for the values as
 * shown and an HTML export for the looks. It merges the two into one ShownSheet per file. parseCsv
 * splits the CSV into rows of fields, and parseLooks walks the page's first table into a grid
 * where a merged cell fills its top-left slot and marks the rest covered. showSheets lines the two
 * grids up by their last row and column, expects them to agree on single-line texts, and keeps the
 * CSV text with the page's looks, which ShownSheet::at then reads by 1-based row and column.
 */
#include "sheet_readback.h"

#include "office_test_support.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

namespace vexo::test {

namespace {

// Comma-separated, quoted where needed, line breaks inside quotes.
std::vector<std::vector<QString>> parseCsv(const QString& text) {
    // Starts with one empty row so the first field has a row to land in; a trailing empty row is
    // popped at the end.
    std::vector<std::vector<QString>> rows(1);
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one literal quote, so the second one is
            // skipped; a line break met here stays part of the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote opens quoted mode wherever it appears, not only at a field's start, and text
            // after the closing quote joins the same field.
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(field);
            field.clear();
        } else if (c == '\n') {
            rows.back().push_back(field);
            field.clear();
            rows.emplace_back();
        } else if (c != '\r') {
            field += c;
        }
    }
    // Pushes the last field unless the text ended on a line break: for "a,b\n" the loop leaves
    // [[a,b],[]] with an empty field, so nothing is pushed and the empty row is popped. Empty text
    // gives no rows.
    if (!field.isEmpty() || !rows.back().empty()) rows.back().push_back(field);
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

QString plain(QString html) {
    // Line breaks become newlines before all tags are stripped, else they would vanish with them;
    // &amp; is undone last so that &amp;lt; ends as "&lt;". The result is trimmed, so leading
    // blanks are lost.
    html.replace(QRegularExpression(QStringLiteral("<br>")), QStringLiteral("\n"));
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.trimmed();
}

int attributeNumber(const QString& attributes, const QString& name) {
    // Accepts the value quoted or not and gives 1 when the attribute is absent, so a cell without
    // colspan or rowspan fills one slot.
    const QRegularExpression re(name + QStringLiteral("=\"?(\\d+)"));
    const auto m = re.match(attributes);
    return m.hasMatch() ? m.captured(1).toInt() : 1;
}

// The first table of Calc's web page: looks per cell, merges spread out.
void parseLooks(const QString& html, ShownSheet& sheet) {
    const qsizetype start = html.indexOf(QStringLiteral("<table"));
    const qsizetype end = html.indexOf(QStringLiteral("</table>"), start);
    if (start < 0 || end < 0) return;
    const QString table = html.mid(start, end - start);
    static const QRegularExpression colgroup(QStringLiteral("<colgroup(?: span=\"(\\d+)\")? width=\"(\\d+)\""));
    for (auto it = colgroup.globalMatch(table); it.hasNext();) {
        const auto m = it.next();
        // A colgroup with span="3" adds its width three times, one per column.
        const int span = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        for (int i = 0; i < span; ++i) sheet.columnWidths.push_back(m.captured(2).toInt());
    }
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression td(QStringLiteral("<td([^>]*)>(.*?)</td>"), QRegularExpression::DotMatchesEverythingOption);
    std::vector<std::vector<ShownCell>>& grid = sheet.cells;
    int r = 0;
    for (auto rows = tr.globalMatch(table); rows.hasNext(); ++r) {
        const QString row = rows.next().captured(1);
        if (static_cast<int>(grid.size()) <= r) grid.resize(static_cast<size_t>(r) + 1);
        int c = 0;
        for (auto cells = td.globalMatch(row); cells.hasNext();) {
            const auto m = cells.next();
            auto& line = grid[static_cast<size_t>(r)];
            while (c < static_cast<int>(line.size()) && line[static_cast<size_t>(c)].covered) ++c;
            const QString attributes = m.captured(1), content = m.captured(2);
            ShownCell cell;
            cell.text = plain(content);
            cell.number = attributes.contains(QStringLiteral("sdval="));
            cell.bold = content.contains(QStringLiteral("<b>"));
            cell.italic = content.contains(QStringLiteral("<i>"));
            cell.bordered = attributes.contains(QStringLiteral("border-top: 1px")) && attributes.contains(QStringLiteral("border-bottom: 1px")) &&
                            attributes.contains(QStringLiteral("border-left: 1px")) && attributes.contains(QStringLiteral("border-right: 1px"));
            static const QRegularExpression bg(QStringLiteral("bgcolor=\"(#[0-9A-Fa-f]{6})\""));
            if (const auto b = bg.match(attributes); b.hasMatch()) cell.background = b.captured(1).toUpper();
            cell.columnSpan = attributeNumber(attributes, QStringLiteral("colspan"));
            const int rowSpan = attributeNumber(attributes, QStringLiteral("rowspan"));
            // Writes the cell into the top-left slot of its rowspan-by-columnSpan block and a
            // covered placeholder into every other slot, growing rows as needed.
            for (int dr = 0; dr < rowSpan; ++dr) {
                if (static_cast<int>(grid.size()) <= r + dr) grid.resize(static_cast<size_t>(r + dr) + 1);
                auto& target = grid[static_cast<size_t>(r + dr)];
                if (static_cast<int>(target.size()) < c + cell.columnSpan) target.resize(static_cast<size_t>(c + cell.columnSpan));
                for (int dc = 0; dc < cell.columnSpan; ++dc) {
                    ShownCell covered;
                    covered.covered = true;
                    target[static_cast<size_t>(c + dc)] = dr == 0 && dc == 0 ? cell : covered;
                }
            }
            c += cell.columnSpan;
        }
    }
}

}  // namespace

const ShownCell& ShownSheet::at(int row, int column) const {
    // Anything outside the grid, row or column 0 included, gets this shared default: empty, not a
    // number, not covered.
    static const ShownCell none;
    if (row < 1 || row > rowCount()) return none;
    const auto& line = cells[static_cast<size_t>(row - 1)];
    return column >= 1 && column <= static_cast<int>(line.size()) ? line[static_cast<size_t>(column - 1)] : none;
}

std::vector<ShownSheet> showSheets(const QStringList& files, const QString& outDir, const QString& locale) {
    // Values as shown, UTF-8, comma-separated.
    const auto csv = convertWithOffice(files, outDir + "/csv", QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true"),
                                       locale);
    const auto html = convertWithOffice(files, outDir + "/html", QStringLiteral("html"), locale);
    std::vector<ShownSheet> sheets(static_cast<size_t>(files.size()));
    for (size_t i = 0; i < sheets.size(); ++i) {
        ShownSheet looks;
        parseLooks(i < html.size() ? html[i] : QString(), looks);
        const auto values = parseCsv(i < csv.size() ? csv[i] : QString());
        // The values start at A1, the page at the first used row and column;
        // both end at the last ones.
        size_t width = 0;
        for (const auto& line : values) width = std::max(width, line.size());
        // Example: 20 CSV rows and a page of 19 rows starting at row 2 give a shift of 1, so the
        // page's row 0 lands on sheet row 1.
        const int rowShift = static_cast<int>(values.size()) - looks.rowCount();
        const int columnShift = static_cast<int>(width) - static_cast<int>(looks.columnWidths.size());
        ShownSheet& sheet = sheets[i];
        sheet.cells.resize(values.size());
        for (size_t r = 0; r < values.size(); ++r) {
            auto& line = sheet.cells[r];
            line.resize(width);
            for (size_t c = 0; c < values[r].size(); ++c) line[c].text = values[r][c];
        }
        for (int r = 0; r < looks.rowCount(); ++r)
            for (size_t c = 0; c < looks.cells[static_cast<size_t>(r)].size(); ++c) {
                const int tr = r + rowShift, tc = static_cast<int>(c) + columnShift;
                if (tr < 0 || tc < 0 || tr >= sheet.rowCount() || tc >= static_cast<int>(width)) continue;
                ShownCell cell = looks.cells[static_cast<size_t>(r)][c];
                ShownCell& target = sheet.cells[static_cast<size_t>(tr)][static_cast<size_t>(tc)];
                // Only single-line texts are compared, and the CSV side is trimmed to match
                // plain(), which trims the page's text.
                if (!cell.text.contains('\n') && !target.text.contains('\n'))
                    EXPECT_EQ(cell.text, target.text.trimmed()) << "the page and the values disagree at row " << tr + 1 << " column " << tc + 1;
                // Keeps the CSV text, which holds leading blanks and line breaks, and takes
                // everything else from the page.
                cell.text = target.text;
                target = cell;
            }
        // Columns left of the page's first one get width 0, so the widths line up with the sheet's
        // columns from A; a negative shift pads nothing.
        sheet.columnWidths.assign(static_cast<size_t>(std::max(0, columnShift)), 0);
        sheet.columnWidths.insert(sheet.columnWidths.end(), looks.columnWidths.begin(), looks.columnWidths.end());
    }
    return sheets;
}

}  // namespace vexo::test

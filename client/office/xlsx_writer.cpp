/*
 * Writes a DocumentTable to an .xlsx workbook through libxlsxwriter: optional heading lines, one
 * caption row, then one sheet row per table row, with column widths measured from the text and the
 * panes frozen below the captions. Formats hands out each distinct cell look, creating it in the
 * workbook only the first time it is asked for. The workbook is built in a ".part" file beside the
 * target and renamed over it only after workbook_close succeeds.
 */
#include "office_error.h"
#include "plain_writers.h"

#include <QFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace vexo::office {

namespace {

// A cell holds at most this many characters.
constexpr int kMaxText = 32767;

// Text is cut at kMaxText UTF-16 units before the UTF-8 conversion, so an overlong cell loses its
// tail.
std::string utf8(const QString& s) { return s.left(kMaxText).toStdString(); }

// The formats of the table, each made once: lookups by what differs.
class Formats {
public:
    // The formats belong to the workbook; this object only caches their pointers, which stay
    // usable until workbook_close.
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // Caption look: bold, wrapped, centred both ways, thin border; it is created on the first call
    // and reused after that.
    lxw_format* caption() {
        if (!caption_) {
            caption_ = workbook_add_format(book_);
            format_set_bold(caption_);
            format_set_text_wrap(caption_);
            format_set_align(caption_, LXW_ALIGN_CENTER);
            format_set_align(caption_, LXW_ALIGN_VERTICAL_CENTER);
            format_set_border(caption_, LXW_BORDER_THIN);
        }
        return caption_;
    }

    // decimals < 0: text or empty.
    lxw_format* cell(int decimals, bool bold) {
        // operator[] inserts a null pointer for an unseen key, so the branch below runs once per
        // key. For example, cell(2, false) gets number format "0.00", and cell(-1, true) gets bold
        // wrapped text.
        lxw_format*& f = cells_[{decimals, bold}];
        if (!f) {
            f = workbook_add_format(book_);
            format_set_border(f, LXW_BORDER_THIN);
            format_set_align(f, LXW_ALIGN_VERTICAL_TOP);
            if (bold) format_set_bold(f);
            if (decimals >= 0) {
                // decimals 0 gives "0"; decimals 3 gives "0.000".
                const std::string code = decimals == 0 ? std::string("0") : "0." + std::string(static_cast<size_t>(decimals), '0');
                format_set_num_format(f, code.c_str());
            } else {
                // Text and empty cells wrap, so text holding '\n' shows as several lines.
                format_set_text_wrap(f);
            }
        }
        return f;
    }

    lxw_format* heading() {
        if (!heading_) {
            heading_ = workbook_add_format(book_);
            format_set_bold(heading_);
        }
        return heading_;
    }

private:
    lxw_workbook* book_;
    lxw_format* caption_ = nullptr;
    lxw_format* heading_ = nullptr;
    std::map<std::pair<int, bool>, lxw_format*> cells_;
};

// Widths in characters by the longest line of each column, within reason.
std::vector<double> columnWidths(const DocumentTable& table) {
    // Each column starts at 6 characters, which is its width when nothing longer is found.
    std::vector<double> widths(static_cast<size_t>(table.columnCount()), 6);
    // Each line adds 2 characters of padding and is capped at 60: a 10-character line asks for 12,
    // and an 80-character line asks for 60.
    const auto measure = [&](int c, const QString& text, QChar separator) {
        for (const QString& line : text.split(separator))
            widths[static_cast<size_t>(c)] = std::max(widths[static_cast<size_t>(c)], std::min(60.0, line.size() + 2.0));
    };
    // Captions are split on '|' because writeXlsx turns each '|' into a line break.
    for (int c = 0; c < table.columnCount(); ++c) measure(c, table.captions[c], '|');
    // A row with fewer cells than columns is measured only as far as it goes, and cells beyond
    // columnCount() are ignored.
    for (const auto& row : table.rows)
        for (int c = 0; c < std::min(table.columnCount(), static_cast<int>(row.size())); ++c)
            measure(c, row[static_cast<size_t>(c)].shown, '\n');
    return widths;
}

}  // namespace

void writeXlsx(const DocumentTable& table, const QString& path) {
    // Made beside the target and moved over it: a failed write leaves no half file.
    const QString partial = path + QStringLiteral(".part");
    // Any leftover ".part" from an earlier attempt is removed first.
    QFile::remove(partial);
    const QByteArray name = QFile::encodeName(partial);
    lxw_workbook* book = workbook_new(name.constData());
    if (!book) throw OfficeError(path, QStringLiteral("не удалось создать книгу"));
    // The title string has to outlive the properties struct, which points into its buffer.
    const std::string title = utf8(table.title);
    lxw_doc_properties properties{};
    properties.title = const_cast<char*>(title.c_str());
    workbook_set_properties(book, &properties);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Лист1");
    Formats formats(book);

    lxw_row_t row = 0;
    // Every heading goes into column 0; only the first heading is bold.
    for (qsizetype i = 0; i < table.headings.size(); ++i, ++row)
        worksheet_write_string(sheet, row, 0, utf8(table.headings[i]).c_str(), i == 0 ? formats.heading() : nullptr);
    if (!table.headings.isEmpty()) ++row;  // a blank line above the table

    const lxw_row_t captionRow = row;
    // levels is the most lines in any caption. The row is 15 points per line, so "a|b" makes 2
    // lines and a 30-point row.
    int levels = 1;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QString caption = QString(table.captions[c]).replace('|', '\n');
        levels = std::max(levels, static_cast<int>(caption.count('\n')) + 1);
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c), utf8(caption).c_str(), formats.caption());
    }
    worksheet_set_row(sheet, row, 15.0 * levels, nullptr);
    ++row;

    for (size_t r = 0; r < table.rows.size(); ++r, ++row) {
        const auto& cells = table.rows[r];
        // lastRowBold applies only to the final row, and it adds to each cell's own bold flag.
        const bool lastBold = table.lastRowBold && r + 1 == table.rows.size();
        for (int c = 0; c < table.columnCount(); ++c) {
            // Missing cells are written as blanks so that the row still gets its borders.
            const DocumentCell cell = c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : DocumentCell::empty();
            const bool bold = lastBold || cell.bold;
            const lxw_col_t col = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
                case DocumentCell::Kind::Number:
                    // A negative decimals count on a number cell is treated as 0.
                    worksheet_write_number(sheet, row, col, cell.number, formats.cell(std::max(0, cell.decimals), bold));
                    break;
                case DocumentCell::Kind::Text:
                    worksheet_write_string(sheet, row, col, utf8(cell.shown).c_str(), formats.cell(-1, bold));
                    break;
                case DocumentCell::Kind::Empty:
                    worksheet_write_blank(sheet, row, col, formats.cell(-1, bold));
                    break;
            }
        }
    }

    const std::vector<double> widths = columnWidths(table);
    for (size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    // Freezing below the caption row keeps the headings and captions in view while scrolling; it
    // is skipped for a table with no columns.
    if (table.columnCount() > 0) worksheet_freeze_panes(sheet, captionRow + 1, 0);

    // workbook_close writes the file and frees the book. On an error the partial file is removed
    // and libxlsxwriter's message is thrown.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) {
        QFile::remove(partial);
        throw OfficeError(path, QString::fromUtf8(lxw_strerror(error)));
    }
    // QFile::rename does not replace an existing file, so the target is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw OfficeError(path, QStringLiteral("файл не удалось записать"));
    }
}

}  // namespace vexo::office

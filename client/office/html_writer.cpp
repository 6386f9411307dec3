/*
 * Builds an HTML page from a DocumentTable as Windows-1251 bytes: the first line and each heading
 * as paragraphs, then a bordered table with one caption row and one row per table row, handed to
 * writeDocumentFile. Every piece of text, the title included, passes through appendEscaped, so the
 * page carries no unescaped markup from the data.
 */
#include "document_file.h"
#include "plain_writers.h"

#include "data/text_codec.h"


namespace vexo::office {

namespace {

// Markup characters become entities; what Windows-1251 has not, a numeric
// reference: a name with "<" or "&" is shown, never read as markup. Written
// straight as Windows-1251 bytes.
void appendEscaped(std::string& out, const QString& text) {
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            // A newline becomes a line break, which is how multi-level captions stack in the
            // header cells.
            case '\n': out += "<br>"; break;
            default: {
                const int b = data::cp1251Byte(c.unicode());
                // A negative result means the code page lacks the character, so a decimal numeric
                // reference is written instead.
                if (b >= 0)
                    out += static_cast<char>(b);
                else
                    out += "&#" + std::to_string(c.unicode()) + ";";
            }
        }
    }
}

}  // namespace

void writeHtml(const DocumentTable& table, const QString& path, const QString& firstLine) {
    std::string page =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n";
    page += "<title>";
    appendEscaped(page, table.title);
    page += "</title>\n</head>\n<body>\n<p>";
    appendEscaped(page, firstLine);
    page += "</p>\n";
    for (const QString& line : table.headings) {
        page += "<p>";
        appendEscaped(page, line);
        page += "</p>\n";
    }
    page += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>";
    for (const QString& caption : table.captions) {
        page += "<th>";
        // Caption levels joined by "|" become newlines and so line breaks.
        appendEscaped(page, QString(caption).replace('|', '\n'));
        page += "</th>";
    }
    page += "</tr>\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        // Only the final row is bolded by lastRowBold; any other row is bold only cell by cell.
        const bool bold = table.lastRowBold && r + 1 == table.rows.size();
        const std::vector<DocumentCell>& cells = table.rows[r];
        page += "<tr>";
        // The table's column count sets the width: a short row is padded with empty cells.
        for (int c = 0; c < table.columnCount(); ++c) {
            const DocumentCell empty;
            const DocumentCell& cell = c < static_cast<int>(cells.size()) ? cells[static_cast<size_t>(c)] : empty;
            page += cell.kind == DocumentCell::Kind::Number ? "<td align=\"right\">" : "<td>";
            if (bold || cell.bold) page += "<b>";
            // A non-breaking space gives an empty cell some content instead of leaving it blank.
            if (cell.shown.isEmpty())
                page += "&nbsp;";
            else
                appendEscaped(page, cell.shown);
            if (bold || cell.bold) page += "</b>";
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    writeDocumentFile(path, page);
}

}  // namespace vexo::office

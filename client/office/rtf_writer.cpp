/*
 * Writes a DocumentTable as rich text on an A4 page: the headings as paragraphs, then a table
 * whose column widths are shared out by the longest text in each column. One row definition, built
 * from the cell edges, is repeated before every row, the caption row included, so all rows line
 * up. All text goes through appendText, which escapes RTF's own characters and carries the rest as
 * code page 1251 bytes.
 */
#include "document_file.h"
#include "plain_writers.h"

#include "data/text_codec.h"


#include <algorithm>

namespace vexo::office {

namespace {

// Rich text carries Windows-1251 bytes as \'xx; a character the code page
// has not is written as its Unicode number with "?" for old readers.
void appendText(std::string& out, const QString& text) {
    static const char* const kHex = "0123456789abcdef";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF syntax, so each is escaped with a backslash.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            out += ' ';
        } else if (const int b = data::cp1251Byte(u); b >= 0) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
        }
    }
}

// The usable width between the margins is 11906 - 2 * 850 = 10206 twips.
constexpr int kPageWidth = 11906, kPageHeight = 16838, kMargin = 850;  // A4 in twips

// The row definition every row of the table shares: its cells' borders and edges.
std::string rowDefinition(const std::vector<int>& edges) {
    std::string out = "\\trowd\\trgaph60\\trleft0";
    for (int edge : edges)
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(edge);
    return out + "\n";
}

void appendCell(std::string& out, const QString& text, bool bold, bool right) {
    out += right ? "\\pard\\intbl\\qr " : "\\pard\\intbl\\ql ";
    if (bold) out += "\\b ";
    appendText(out, text);
    if (bold) out += "\\b0";
    out += "\\cell\n";
}

}  // namespace

void writeRtf(const DocumentTable& table, const QString& path) {
    // At least one column, so the weights exist and their total is never zero even with no
    // captions.
    const int columns = std::max(1, table.columnCount());
    // Widths by the longest text of each column, within the page.
    std::vector<int> weight(static_cast<size_t>(columns), 4);
    const auto measure = [&](int c, const QString& t) {
        int longest = 0;
        // A caption is measured by its longest level, and every text counts for at most 40
        // characters.
        for (const QString& part : t.split('|')) longest = std::max(longest, static_cast<int>(part.size()));
        weight[static_cast<size_t>(c)] = std::max(weight[static_cast<size_t>(c)], std::min(longest, 40));
    };
    for (int c = 0; c < table.columnCount(); ++c) measure(c, table.captions[c]);
    for (const auto& r : table.rows)
        for (int c = 0; c < std::min(columns, static_cast<int>(r.size())); ++c) {
            int& w = weight[static_cast<size_t>(c)];
            w = std::max(w, std::min(static_cast<int>(r[static_cast<size_t>(c)].shown.size()), 40));
        }
    int total = 0;
    for (int w : weight) total += w;
    const int usable = kPageWidth - 2 * kMargin;
    std::vector<int> edges;
    int at = 0;
    for (int w : weight) {
        // Weights 4 and 12 (total 16) give edges 2551 and 2551 + 7654 = 10205; each column is at
        // least 300 twips wide.
        at += std::max(300, usable * w / total);
        edges.push_back(at);
    }

    std::string doc = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n";
    doc += "\\paperw" + std::to_string(kPageWidth) + "\\paperh" + std::to_string(kPageHeight) + "\\margl" +
           std::to_string(kMargin) + "\\margr" + std::to_string(kMargin) + "\\margt" + std::to_string(kMargin) +
           "\\margb" + std::to_string(kMargin) + "\\f0\\fs18\n";
    for (const QString& line : table.headings) {
        doc += "\\pard\\plain\\f0\\fs20 ";
        appendText(doc, line);
        doc += "\\par\n";
    }
    const std::string definition = rowDefinition(edges);
    // Grown once: a large table would otherwise be copied over and over.
    doc.reserve(doc.size() + (table.rows.size() + 1) * (definition.size() + static_cast<size_t>(columns) * 48));
    doc += definition;
    // The caption row is bold and left-aligned, its levels on separate lines.
    for (const QString& c : table.captions) appendCell(doc, QString(c).replace('|', '\n'), true, false);
    doc += "\\row\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const bool bold = table.lastRowBold && r + 1 == table.rows.size();
        const std::vector<DocumentCell>& cells = table.rows[r];
        doc += definition;
        for (int c = 0; c < columns; ++c) {
            if (c < static_cast<int>(cells.size())) {
                const DocumentCell& cell = cells[static_cast<size_t>(c)];
                // Number cells are right-aligned.
                appendCell(doc, cell.shown, bold || cell.bold, cell.kind == DocumentCell::Kind::Number);
            } else {
                // A missing cell is still written, so each row has as many cells as the shared
                // definition.
                appendCell(doc, QString(), bold, false);
            }
        }
        doc += "\\row\n";
    }
    // Closes the table with a plain paragraph and ends the document group.
    doc += "\\pard\\par}\n";

    writeDocumentFile(path, doc);
}

}  // namespace vexo::office

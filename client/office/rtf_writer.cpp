#include "office_error.h"
#include "plain_writers.h"

#include "data/text_codec.h"

#include <QSaveFile>

#include <algorithm>

namespace vexo::office {

namespace {

// Rich text carries Windows-1251 bytes as \'xx; a character the code page
// has not is written as its Unicode number with "?" for old readers.
std::string rtfText(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            out += ' ';
        } else {
            bool exact = true;
            const std::string b = data::toCp1251(QString(c), &exact);
            if (exact && b.size() == 1) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\'%02x", static_cast<unsigned char>(b[0]));
                out += hex;
            } else {
                out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
            }
        }
    }
    return out;
}

constexpr int kPageWidth = 11906, kPageHeight = 16838, kMargin = 850;  // A4 in twips

std::string row(const std::vector<QString>& texts, const std::vector<bool>& bold, const std::vector<bool>& right,
                const std::vector<int>& edges) {
    std::string out = "\\trowd\\trgaph60\\trleft0";
    for (int edge : edges)
        out += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
               std::to_string(edge);
    out += "\n";
    for (size_t i = 0; i < texts.size(); ++i) {
        out += "\\pard\\intbl";
        out += right[i] ? "\\qr " : "\\ql ";
        if (bold[i]) out += "\\b ";
        out += rtfText(texts[i]);
        if (bold[i]) out += "\\b0";
        out += "\\cell\n";
    }
    return out + "\\row\n";
}

}  // namespace

void writeRtf(const DocumentTable& table, const QString& path) {
    const int columns = std::max(1, table.columnCount());
    // Widths by the longest text of each column, within the page.
    std::vector<int> weight(static_cast<size_t>(columns), 4);
    const auto measure = [&](int c, const QString& t) {
        int longest = 0;
        for (const QString& part : t.split('|')) longest = std::max(longest, static_cast<int>(part.size()));
        weight[static_cast<size_t>(c)] = std::max(weight[static_cast<size_t>(c)], std::min(longest, 40));
    };
    for (int c = 0; c < table.columnCount(); ++c) measure(c, table.captions[c]);
    for (const auto& r : table.rows)
        for (int c = 0; c < std::min(columns, static_cast<int>(r.size())); ++c) measure(c, r[static_cast<size_t>(c)].shown);
    int total = 0;
    for (int w : weight) total += w;
    const int usable = kPageWidth - 2 * kMargin;
    std::vector<int> edges;
    int at = 0;
    for (int w : weight) {
        at += std::max(300, usable * w / total);
        edges.push_back(at);
    }

    std::string doc = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n";
    doc += "\\paperw" + std::to_string(kPageWidth) + "\\paperh" + std::to_string(kPageHeight) + "\\margl" +
           std::to_string(kMargin) + "\\margr" + std::to_string(kMargin) + "\\margt" + std::to_string(kMargin) +
           "\\margb" + std::to_string(kMargin) + "\\f0\\fs18\n";
    for (const QString& line : table.headings) doc += "\\pard\\plain\\f0\\fs20 " + rtfText(line) + "\\par\n";
    {
        std::vector<QString> texts;
        for (const QString& c : table.captions) texts.push_back(QString(c).replace('|', '\n'));
        doc += row(texts, std::vector<bool>(texts.size(), true), std::vector<bool>(texts.size(), false), edges);
    }
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const bool bold = table.lastRowBold && r + 1 == table.rows.size();
        std::vector<QString> texts;
        std::vector<bool> right;
        for (int c = 0; c < columns; ++c) {
            const DocumentCell cell = c < static_cast<int>(table.rows[r].size()) ? table.rows[r][static_cast<size_t>(c)]
                                                                                : DocumentCell::empty();
            texts.push_back(cell.shown);
            right.push_back(cell.kind == DocumentCell::Kind::Number);
        }
        std::vector<bool> bolds(texts.size(), bold);
        for (int c = 0; c < columns && c < static_cast<int>(table.rows[r].size()); ++c)
            if (table.rows[r][static_cast<size_t>(c)].bold) bolds[static_cast<size_t>(c)] = true;
        doc += row(texts, bolds, right, edges);
    }
    doc += "\\pard\\par}\n";

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(doc.data(), static_cast<qint64>(doc.size())) != static_cast<qint64>(doc.size()) ||
        !file.commit())
        throw OfficeError(path, file.errorString());
}

}  // namespace vexo::office

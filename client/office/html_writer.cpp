#include "office_error.h"
#include "plain_writers.h"

#include "data/text_codec.h"

#include <QSaveFile>

namespace vexo::office {

namespace {

// Markup characters become entities; what Windows-1251 has not, a numeric
// reference: a name with "<" or "&" is shown, never read as markup.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '<': out += QStringLiteral("&lt;"); break;
            case '>': out += QStringLiteral("&gt;"); break;
            case '&': out += QStringLiteral("&amp;"); break;
            case '"': out += QStringLiteral("&quot;"); break;
            case '\'': out += QStringLiteral("&#39;"); break;
            case '\n': out += QStringLiteral("<br>"); break;
            default: {
                bool exact = true;
                data::toCp1251(QString(c), &exact);
                out += exact ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
            }
        }
    }
    return out;
}

}  // namespace

void writeHtml(const DocumentTable& table, const QString& path, const QString& firstLine) {
    QString page = QStringLiteral(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">\n");
    page += "<title>" + escaped(table.title) + "</title>\n</head>\n<body>\n";
    page += "<p>" + escaped(firstLine) + "</p>\n";
    for (const QString& line : table.headings) page += "<p>" + escaped(line) + "</p>\n";
    page += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">\n<tr>");
    for (const QString& caption : table.captions)
        page += "<th>" + escaped(QString(caption).replace('|', '\n')) + "</th>";
    page += "</tr>\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const bool bold = table.lastRowBold && r + 1 == table.rows.size();
        page += "<tr>";
        for (int c = 0; c < table.columnCount(); ++c) {
            const DocumentCell cell =
                c < static_cast<int>(table.rows[r].size()) ? table.rows[r][static_cast<size_t>(c)] : DocumentCell::empty();
            const QString text = cell.shown.isEmpty() ? QStringLiteral("&nbsp;") : escaped(cell.shown);
            page += cell.kind == DocumentCell::Kind::Number ? QStringLiteral("<td align=\"right\">") : QStringLiteral("<td>");
            page += (bold || cell.bold) ? "<b>" + text + "</b>" : text;
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n</body>\n</html>\n";
    bool exact = true;
    const std::string bytes = data::toCp1251(page, &exact);  // every character is representable by now
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) || !file.commit())
        throw OfficeError(path, file.errorString());
}

}  // namespace vexo::office

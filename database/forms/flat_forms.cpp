/*
 * Generates flat OpenDocument templates as XML strings: one office:document root, styles inline,
 * no package. wordForm and sheetForm lay out a form's columns as a text table or a spreadsheet.
 * Each has a caption row, a numbering row and, in the text variant, one data row of bracketed
 * placeholders. compareWordForm and compareSheetForm build a fixed four-column layout. baseText
 * and baseSheet are near-empty documents. Every builder escapes text with esc and wraps its styles
 * and body through document.
 */
#include "form_description.h"

#include <QStringList>

namespace vexo::forms {

namespace {

// '&' is replaced first; otherwise the ampersands of the entities inserted afterwards would be
// escaped again.
QString esc(QString s) {
    return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;");
}

// The levels of a caption, one line each.
QString captionLines(const QString& title) {
    QStringList parts;
    for (const QString& p : title.split('|')) parts << esc(p.trimmed());
    return parts.join(QStringLiteral("<text:line-break/>"));
}

const char* const kNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " office:version=\"1.2\"";

// Width of a column on the form, in centimetres.
double widthOf(const office::SnapshotColumn& c) {
    if (c.field.startsWith(QStringLiteral("row_B"), Qt::CaseInsensitive) || c.field == QStringLiteral("lpu_")) return 4.5;
    if (c.field.startsWith('c', Qt::CaseInsensitive) || c.field.endsWith('_')) return 3.5;
    return 1.8;
}

// Builds the single flat-document root with the shared namespaces and version 1.2; the mimetype
// decides text or spreadsheet.
QString document(const QString& mimetype, const QString& automaticStyles, const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document") + kNamespaces +
           " office:mimetype=\"" + mimetype + "\">\n" + automaticStyles + body + "</office:document>\n";
}

}  // namespace

// Landscape A4 text template: the title, three heading placeholders, then a table with a caption
// row, a numbering row and one placeholder data row.
QString wordForm(const FormDescription& form) {
    QString styles = QStringLiteral(
        "<office:font-face-decls/>\n<office:automatic-styles>\n"
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"29.7cm\" fo:page-height=\"21cm\""
        " style:print-orientation=\"landscape\" fo:margin-top=\"1.5cm\" fo:margin-bottom=\"1.5cm\" fo:margin-left=\"1.5cm\""
        " fo:margin-right=\"1.5cm\"/></style:page-layout>\n"
        "<style:style style:name=\"Title\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
        "<style:text-properties fo:font-size=\"12pt\" fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Head\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"10pt\"/></style:style>\n"
        "<style:style style:name=\"Caption\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
        "<style:text-properties fo:font-size=\"8pt\" fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Cell\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"9pt\"/></style:style>\n"
        "<style:style style:name=\"Figure\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"end\"/>"
        "<style:text-properties fo:font-size=\"9pt\"/></style:style>\n"
        "<style:style style:name=\"Box\" style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"0.05cm\""
        " fo:border=\"0.5pt solid #000000\"/></style:style>\n");
    // A wide table is narrowed to the landscape page rather than cut at its edge.
    const double pageWidth = 26.7;
    double total = 0;
    for (const auto& c : form.columns) total += widthOf(c);
    // 26.7 cm is the 29.7 cm page width minus the two 1.5 cm margins. With columns totalling 45 cm
    // the scale is 26.7/45 ≈ 0.59; tables that fit keep scale 1.
    const double scale = total > pageWidth ? pageWidth / total : 1.0;
    styles += QStringLiteral("<style:style style:name=\"Form\" style:family=\"table\"><style:table-properties style:width=\"%1cm\""
                             " table:align=\"left\"/></style:style>\n")
                  .arg(total * scale);
    // Column style Ci carries the scaled width of column i, so the table width equals the sum of
    // its columns.
    for (size_t i = 0; i < form.columns.size(); ++i)
        styles += QStringLiteral("<style:style style:name=\"C%1\" style:family=\"table-column\"><style:table-column-properties"
                                 " style:column-width=\"%2cm\"/></style:style>\n")
                      .arg(i)
                      .arg(widthOf(form.columns[i]) * scale);
    styles += QStringLiteral("</office:automatic-styles>\n<office:master-styles><style:master-page style:name=\"Standard\""
                             " style:page-layout-name=\"pm1\"/></office:master-styles>\n");

    QString body = QStringLiteral("<office:body><office:text>\n");
    body += "<text:p text:style-name=\"Title\">" + esc(form.title) + "</text:p>\n";
    // The bracketed fields are written as they are, for the filler to replace.
    body += QStringLiteral("<text:p text:style-name=\"Head\">Территория: [лпу]</text:p>\n");
    body += QStringLiteral("<text:p text:style-name=\"Head\">Отчетный период: [отчетный период]</text:p>\n");
    body += QStringLiteral("<text:p text:style-name=\"Head\">[состав свода]</text:p>\n");
    body += "<table:table table:name=\"Table1\" table:style-name=\"Form\">\n";
    for (size_t i = 0; i < form.columns.size(); ++i)
        body += QStringLiteral("<table:table-column table:style-name=\"C%1\"/>\n").arg(i);
    // Both rows are header rows, so they repeat on each page. The second row numbers the columns
    // from 1.
    body += "<table:table-header-rows><table:table-row>\n";
    for (const auto& c : form.columns)
        body += "<table:table-cell table:style-name=\"Box\" office:value-type=\"string\"><text:p text:style-name=\"Caption\">" +
                captionLines(c.title) + "</text:p></table:table-cell>\n";
    body += "</table:table-row>\n<table:table-row>\n";
    for (size_t i = 0; i < form.columns.size(); ++i)
        body += QStringLiteral("<table:table-cell table:style-name=\"Box\" office:value-type=\"string\"><text:p"
                               " text:style-name=\"Caption\">%1</text:p></table:table-cell>\n")
                    .arg(i + 1);
    body += "</table:table-row></table:table-header-rows>\n<table:table-row>\n";
    // Figures stand to the right; the rows the filler adds copy this one.
    for (size_t i = 0; i < form.columns.size(); ++i)
        body += QStringLiteral("<table:table-cell table:style-name=\"Box\" office:value-type=\"string\"><text:p"
                               " text:style-name=\"%2\">%1</text:p></table:table-cell>\n")
                    .arg(i == 0 ? QStringLiteral("[начало]") : QString(),
                         form.columns[i].decimals >= 0 ? QStringLiteral("Figure") : QStringLiteral("Cell"));
    body += "</table:table-row>\n</table:table>\n<text:p text:style-name=\"Head\"/>\n</office:text></office:body>\n";
    return document(QStringLiteral("application/vnd.oasis.opendocument.text"), styles, body);
}

// Spreadsheet template: title in A1, six empty rows, a tall caption row, then a numbering row.
// Widths are not scaled here, since a sheet has no page width to fit.
QString sheetForm(const FormDescription& form) {
    QString styles = QStringLiteral(
        "<office:automatic-styles>\n"
        "<style:style style:name=\"Title\" style:family=\"table-cell\"><style:text-properties fo:font-size=\"12pt\""
        " fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Caption\" style:family=\"table-cell\"><style:table-cell-properties fo:wrap-option=\"wrap\""
        " style:vertical-align=\"middle\" fo:border=\"0.5pt solid #000000\"/><style:paragraph-properties fo:text-align=\"center\"/>"
        "<style:text-properties fo:font-size=\"8pt\" fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Number\" style:family=\"table-cell\"><style:table-cell-properties fo:border=\"0.5pt solid #000000\"/>"
        "<style:paragraph-properties fo:text-align=\"center\"/><style:text-properties fo:font-size=\"8pt\"/></style:style>\n"
        "<style:style style:name=\"Tall\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"2.2cm\"/></style:style>\n");
    for (size_t i = 0; i < form.columns.size(); ++i)
        styles += QStringLiteral("<style:style style:name=\"W%1\" style:family=\"table-column\"><style:table-column-properties"
                                 " style:column-width=\"%2cm\"/></style:style>\n")
                      .arg(i)
                      .arg(widthOf(form.columns[i]));
    styles += "</office:automatic-styles>\n";

    QString body = QStringLiteral("<office:body><office:spreadsheet>\n<table:table table:name=\"Лист1\">\n");
    for (size_t i = 0; i < form.columns.size(); ++i)
        body += QStringLiteral("<table:table-column table:style-name=\"W%1\"/>\n").arg(i);
    // Each empty row holds one empty cell.
    const auto empty = [](int n) { return QStringLiteral("<table:table-row><table:table-cell/></table:table-row>\n").repeated(n); };
    body += "<table:table-row><table:table-cell table:style-name=\"Title\" office:value-type=\"string\"><text:p>" + esc(form.title) +
            "</text:p></table:table-cell></table:table-row>\n";
    // These rows keep the captions on row 8.
    body += empty(6);  // rows 2-7: the headings go into A3 and A4
    body += "<table:table-row table:style-name=\"Tall\">\n";
    for (const auto& c : form.columns)
        // A sheet cell takes its lines as paragraphs.
        body += "<table:table-cell table:style-name=\"Caption\" office:value-type=\"string\"><text:p>" +
                captionLines(c.title).replace(QStringLiteral("<text:line-break/>"), QStringLiteral("</text:p><text:p>")) +
                "</text:p></table:table-cell>\n";
    body += "</table:table-row>\n<table:table-row>\n";
    // Column numbers are stored as float values as well as text, so the sheet sees them as
    // numbers.
    for (size_t i = 0; i < form.columns.size(); ++i)
        body += QStringLiteral("<table:table-cell table:style-name=\"Number\" office:value-type=\"float\" office:value=\"%1\">"
                               "<text:p>%1</text:p></table:table-cell>\n")
                    .arg(i + 1);
    body += "</table:table-row>\n</table:table>\n</office:spreadsheet></office:body>\n";
    return document(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), styles, body);
}

// The smallest valid text document: one empty paragraph, with no styles.
QString baseText() {
    return document(QStringLiteral("application/vnd.oasis.opendocument.text"), QStringLiteral("<office:automatic-styles/>\n"),
                    QStringLiteral("<office:body><office:text><text:p/></office:text></office:body>\n"));
}

// The smallest valid spreadsheet: one sheet holding a single empty cell.
QString baseSheet() {
    return document(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"),
                    QStringLiteral("<office:automatic-styles/>\n"),
                    QStringLiteral("<office:body><office:spreadsheet><table:table table:name=\"Лист1\"><table:table-column/>"
                                   "<table:table-row><table:table-cell/></table:table-row></table:table>"
                                   "</office:spreadsheet></office:body>\n"));
}

}  // namespace vexo::forms

namespace vexo::forms {

// Fixed portrait A4 template with four columns. The widths add up to the 17 cm table width, which
// fits the 17.5 cm between the 2 cm and 1.5 cm margins.
QString compareWordForm() {
    const double widths[] = {7.0, 3.0, 3.5, 3.5};
    QString styles = QStringLiteral(
        "<office:font-face-decls/>\n<office:automatic-styles>\n"
        "<style:page-layout style:name=\"pm1\"><style:page-layout-properties fo:page-width=\"21cm\" fo:page-height=\"29.7cm\""
        " style:print-orientation=\"portrait\" fo:margin-top=\"1.5cm\" fo:margin-bottom=\"1.5cm\" fo:margin-left=\"2cm\""
        " fo:margin-right=\"1.5cm\"/></style:page-layout>\n"
        "<style:style style:name=\"Firm\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"8pt\"/></style:style>\n"
        "<style:style style:name=\"Title\" style:family=\"paragraph\"><style:paragraph-properties fo:text-align=\"center\"/>"
        "<style:text-properties fo:font-size=\"12pt\" fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Head\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"10pt\"/></style:style>\n"
        "<style:style style:name=\"Cell\" style:family=\"paragraph\"><style:text-properties fo:font-size=\"9pt\"/></style:style>\n"
        "<style:style style:name=\"Box\" style:family=\"table-cell\"><style:table-cell-properties fo:padding=\"0.05cm\""
        " fo:border=\"0.5pt solid #000000\"/></style:style>\n"
        "<style:style style:name=\"Form\" style:family=\"table\"><style:table-properties style:width=\"17cm\""
        " table:align=\"left\"/></style:style>\n");
    for (int i = 0; i < 4; ++i)
        styles += QStringLiteral("<style:style style:name=\"C%1\" style:family=\"table-column\"><style:table-column-properties"
                                 " style:column-width=\"%2cm\"/></style:style>\n")
                      .arg(i)
                      .arg(widths[i]);
    styles += QStringLiteral("</office:automatic-styles>\n<office:master-styles><style:master-page style:name=\"Standard\""
                             " style:page-layout-name=\"pm1\"/></office:master-styles>\n");
    // Headings are placeholders the filler replaces; the table has one data row and no caption
    // row.
    QString body = QStringLiteral(
        "<office:body><office:text>\n"
        "<text:p text:style-name=\"Firm\">РИВЕНТА</text:p>\n"
        "<text:p text:style-name=\"Title\">Расчетно-аналитическая таблица</text:p>\n"
        "<text:p text:style-name=\"Title\">[форма]</text:p>\n"
        "<text:p text:style-name=\"Head\">Отчетный период: [отчетный период]</text:p>\n"
        "<text:p text:style-name=\"Head\">[Строка]</text:p>\n"
        "<text:p text:style-name=\"Head\">[Графа]</text:p>\n"
        "<table:table table:name=\"Table1\" table:style-name=\"Form\">\n");
    for (int i = 0; i < 4; ++i) body += QStringLiteral("<table:table-column table:style-name=\"C%1\"/>\n").arg(i);
    body += "<table:table-row>\n";
    // Only the first cell holds "[начало]"; the other three are empty.
    for (int i = 0; i < 4; ++i)
        body += QStringLiteral("<table:table-cell table:style-name=\"Box\" office:value-type=\"string\"><text:p"
                               " text:style-name=\"Cell\">%1</text:p></table:table-cell>\n")
                    .arg(i == 0 ? QStringLiteral("[начало]") : QString());
    body += "</table:table-row>\n</table:table>\n<text:p text:style-name=\"Head\"/>\n</office:text></office:body>\n";
    return document(QStringLiteral("application/vnd.oasis.opendocument.text"), styles, body);
}

// Fixed four-column sheet: name in A1, title in A2, the form placeholder in A4, then a tall
// caption row on row 8.
QString compareSheetForm() {
    const double widths[] = {7.0, 3.0, 3.5, 3.5};
    QString styles = QStringLiteral(
        "<office:automatic-styles>\n"
        "<style:style style:name=\"Title\" style:family=\"table-cell\"><style:text-properties fo:font-size=\"12pt\""
        " fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Caption\" style:family=\"table-cell\"><style:table-cell-properties fo:wrap-option=\"wrap\""
        " style:vertical-align=\"middle\" fo:border=\"0.5pt solid #000000\"/><style:paragraph-properties fo:text-align=\"center\"/>"
        "<style:text-properties fo:font-size=\"8pt\" fo:font-weight=\"bold\"/></style:style>\n"
        "<style:style style:name=\"Tall\" style:family=\"table-row\"><style:table-row-properties style:row-height=\"1.6cm\"/></style:style>\n");
    for (int i = 0; i < 4; ++i)
        styles += QStringLiteral("<style:style style:name=\"W%1\" style:family=\"table-column\"><style:table-column-properties"
                                 " style:column-width=\"%2cm\"/></style:style>\n")
                      .arg(i)
                      .arg(widths[i]);
    styles += "</office:automatic-styles>\n";
    QString body = QStringLiteral("<office:body><office:spreadsheet>\n<table:table table:name=\"Лист1\">\n");
    for (int i = 0; i < 4; ++i) body += QStringLiteral("<table:table-column table:style-name=\"W%1\"/>\n").arg(i);
    const QString empty = QStringLiteral("<table:table-row><table:table-cell/></table:table-row>\n");
    body += "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>РИВЕНТА</text:p></table:table-cell></table:table-row>\n";
    body += "<table:table-row><table:table-cell table:style-name=\"Title\" office:value-type=\"string\"><text:p>"
            "Расчетно-аналитическая таблица</text:p></table:table-cell></table:table-row>\n";
    body += empty;
    // A4: the form's name, kept bold when the filler clears the sheet's values.
    body += "<table:table-row><table:table-cell table:style-name=\"Title\" office:value-type=\"string\"><text:p>[форма]"
            "</text:p></table:table-cell></table:table-row>\n";
    // Three empty rows fill rows 5-7.
    body += empty.repeated(3);  // A5, A6: period and row; row 7 empty
    // The caption row's first cell is left empty; the other three are bordered captions holding a
    // single space.
    body += "<table:table-row table:style-name=\"Tall\">\n<table:table-cell/>\n";
    for (int i = 1; i < 4; ++i)
        body += "<table:table-cell table:style-name=\"Caption\" office:value-type=\"string\"><text:p> </text:p></table:table-cell>\n";
    body += "</table:table-row>\n</table:table>\n</office:spreadsheet></office:body>\n";
    return document(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"), styles, body);
}

}  // namespace vexo::forms

/*
 * Builds one small form as an Office Open XML workbook and as an OpenDocument spreadsheet, each as
 * a plain file or a template, writing every package part as literal XML through ZipPackage. Both
 * hold one sheet "Форма 1" with a bold title in A1 and shaded italic rows 2–5 over A–F. Both have
 * captions on row 6 with C6:D6 merged, text with two leading blanks in A10 beside a shaded C10,
 * values 21 and 1 in C12:C13 with F12:F13 as twice them, a print area A1:F20 and the cursor on C3.
 * The helpers only build strings; nothing here reads a file back.
 */
#include "sheet_fixtures.h"

#include "office/zip_package.h"

namespace vexo::test {

namespace {

// The SpreadsheetML main namespace, put in as %1 at the root of every xl/ part.
const char* const kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// Prepends the XML declaration and encodes as UTF-8, which is the encoding the declaration names;
// the Cyrillic names and strings depend on the two agreeing.
QByteArray xml(const QString& body) { return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + body).toUtf8(); }

// Six empty cells A–F, each with style 2 (italic on yellow): shadedRow(3) gives <c r="A3" s="2"/>
// through <c r="F3" s="2"/> inside <row r="3">.
QString shadedRow(int row) {
    QString cells;
    for (const char* column : {"A", "B", "C", "D", "E", "F"})
        cells += QStringLiteral("<c r=\"%1%2\" s=\"2\"/>").arg(QLatin1String(column)).arg(row);
    return QStringLiteral("<row r=\"%1\">%2</row>").arg(row).arg(cells);
}

// Root namespaces shared by content.xml and styles.xml; the of: prefix is needed by the "of:="
// formulas.
const char* const kOdfNamespaces =
    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
    "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.3\"";

// A string cell. `extra` goes inside the opening tag, for a style or spans. `value` goes unescaped
// into text:p, so it may carry markup such as <text:s/>.
QString text(const QString& value, const QString& extra = {}) {
    return QStringLiteral("<table:table-cell%1 office:value-type=\"string\"><text:p>%2</text:p></table:table-cell>").arg(extra, value);
}

// Writes `count` blank cells as one element using number-columns-repeated; every row below pads
// itself to 1024 columns with it.
QString empty(int count) {
    return count == 1 ? QStringLiteral("<table:table-cell/>")
                      : QStringLiteral("<table:table-cell table:number-columns-repeated=\"%1\"/>").arg(count);
}

}  // namespace

// asTemplate changes only the workbook's content type, template.main against sheet.main, which is
// what tells an .xltx from an .xlsx.
void writeOoxmlForm(const QString& path, bool asTemplate) {
    office::ZipPackage p;
    // Each part written below has an Override here or falls under the rels and xml Defaults.
    p.setPart("[Content_Types].xml",
              xml(QStringLiteral(
                      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.%1.main+xml\"/>"
                      "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                      "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                      "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                      "<Override PartName=\"/xl/calcChain.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml\"/>"
                      "</Types>")
                      .arg(asTemplate ? "template" : "sheet")));
    p.setPart("_rels/.rels",
              xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                  "Target=\"xl/workbook.xml\"/></Relationships>"));
    // The print area runs to row 20, past the last data row 13; localSheetId 0 ties the name to
    // the only sheet.
    p.setPart("xl/workbook.xml",
              xml(QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                 "<bookViews><workbookView activeTab=\"0\"/></bookViews>"
                                 "<sheets><sheet name=\"Форма 1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                 "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'Форма 1'!$A$1:$F$20</definedName>"
                                 "</definedNames><calcPr calcId=\"191029\"/></workbook>")
                      .arg(kMain)));
    // rId1–rId4 point to the worksheet, styles, shared strings and calc chain, all written below.
    p.setPart("xl/_rels/workbook.xml.rels",
              xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                  "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                  "<Relationship Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" Target=\"calcChain.xml\"/>"
                  "</Relationships>"));
    // Fonts: 0 plain Arial 10, 1 bold 12, 2 italic 10. Fills 0 and 1 are the none and gray125 pair
    // that SpreadsheetML reserves, so the yellow fill is index 2. A cell's s picks from cellXfs: 0
    // plain, 1 title, 2 shaded.
    p.setPart("xl/styles.xml",
              xml(QStringLiteral(
                      "<styleSheet xmlns=\"%1\">"
                      "<fonts count=\"3\"><font><sz val=\"10\"/><name val=\"Arial\"/></font><font><b/><sz val=\"12\"/><name val=\"Arial\"/></font>"
                      "<font><i/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                      "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
                      "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFFFF00\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
                      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
                      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                      "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                      "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
                      "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/></cellXfs>"
                      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>")
                      .arg(kMain)));
    // Strings by index: 0 is the title in two runs with only "т.1000" bold, then 1–3 the captions
    // and 4 the indented text. The space after "Ф.12" and the two leading blanks of string 4
    // survive only through xml:space="preserve".
    p.setPart("xl/sharedStrings.xml",
              xml(QStringLiteral("<sst xmlns=\"%1\" count=\"5\" uniqueCount=\"5\">"
                                 "<si><r><t xml:space=\"preserve\">Ф.12 </t></r><r><rPr><b/></rPr><t>т.1000</t></r></si>"
                                 "<si><t>Профиль</t></si><si><t>№</t></si><si><t>Число коек</t></si>"
                                 "<si><t xml:space=\"preserve\">  в т.ч. детские</t></si></sst>")
                      .arg(kMain)));
    // Names F12, the master cell of the shared formula; i="1" is the sheet's index.
    p.setPart("xl/calcChain.xml", xml(QStringLiteral("<calcChain xmlns=\"%1\"><c r=\"F12\" i=\"1\"/></calcChain>").arg(kMain)));
    // A1 is shared string 0 in style 1, the bold title.
    QString rows = "<row r=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c></row>";
    for (int r = 2; r <= 5; ++r) rows += shadedRow(r);
    // D6 is omitted because the C6:D6 merge covers it, and E6 is an inline string, not a shared
    // one. Row 12 carries the row style 2, but its cells have none. F12 defines a shared formula
    // over F12:F13, and F13's empty f reuses it one row down as C13*2, with cached values 42 and
    // 2.
    rows += "<row r=\"6\"><c r=\"A6\" t=\"s\"><v>1</v></c><c r=\"B6\" t=\"s\"><v>2</v></c><c r=\"C6\" t=\"s\"><v>3</v></c>"
            "<c r=\"E6\" t=\"inlineStr\"><is><t>Выписано</t></is></c></row>"
            "<row r=\"10\"><c r=\"A10\" t=\"s\"><v>4</v></c><c r=\"C10\" s=\"2\"/></row>"
            "<row r=\"12\" s=\"2\" customFormat=\"1\"><c r=\"C12\"><v>21</v></c>"
            "<c r=\"F12\"><f t=\"shared\" ref=\"F12:F13\" si=\"0\">C12*2</f><v>42</v></c></row>"
            "<row r=\"13\"><c r=\"C13\"><v>1</v></c><c r=\"F13\"><f t=\"shared\" si=\"0\"/><v>2</v></c></row>";
    // dimension spans the data A1:F13, and the selection puts the cursor on C3. Columns are A 30,
    // B 5, C 12 and D–F 20 wide.
    p.setPart("xl/worksheets/sheet1.xml",
              xml(QStringLiteral("<worksheet xmlns=\"%1\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                 "<dimension ref=\"A1:F13\"/><sheetViews><sheetView workbookViewId=\"0\"><selection activeCell=\"C3\" sqref=\"C3\"/>"
                                 "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"12.75\"/>"
                                 "<cols><col min=\"1\" max=\"1\" width=\"30\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"5\" customWidth=\"1\"/>"
                                 "<col min=\"3\" max=\"3\" width=\"12\" customWidth=\"1\"/><col min=\"4\" max=\"6\" width=\"20\" customWidth=\"1\"/></cols>"
                                 "<sheetData>%2</sheetData><mergeCells count=\"1\"><mergeCell ref=\"C6:D6\"/></mergeCells>"
                                 "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>")
                      .arg(kMain, rows)));
    p.write(path);
}

// The OpenDocument twin of writeOoxmlForm with the same cells, styles and print area. asTemplate
// switches the media type between spreadsheet and spreadsheet-template.
void writeOdfForm(const QString& path, bool asTemplate) {
    const QString type = asTemplate ? QStringLiteral("application/vnd.oasis.opendocument.spreadsheet-template")
                                    : QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    office::ZipPackage p;
    // mimetype holds the bare media type, the same string the manifest gives for the root "/".
    p.setPart("mimetype", type.toUtf8());
    p.setPart("META-INF/manifest.xml",
              xml(QStringLiteral("<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
                                 "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"%1\"/>"
                                 "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                                 "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                                 "<manifest:file-entry manifest:full-path=\"settings.xml\" manifest:media-type=\"text/xml\"/>"
                                 "</manifest:manifest>")
                      .arg(type)));
    // Sets a 10pt default cell font and the Default style that every column names as its default
    // cell style.
    p.setPart("styles.xml",
              xml(QStringLiteral("<office:document-styles %1><office:styles>"
                                 "<style:default-style style:family=\"table-cell\"><style:text-properties fo:font-size=\"10pt\"/></style:default-style>"
                                 "<style:style style:name=\"Default\" style:family=\"table-cell\"/></office:styles></office:document-styles>")
                      .arg(QLatin1String(kOdfNamespaces))));
    // Makes "Форма 1" the active table with zero-based cursor X 2, Y 2, that is C3, matching the
    // OOXML selection.
    p.setPart("settings.xml",
              xml("<office:document-settings xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                  "xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\" office:version=\"1.3\"><office:settings>"
                  "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed config:name=\"Views\">"
                  "<config:config-item-map-entry><config:config-item config:name=\"ViewId\" config:type=\"string\">view1</config:config-item>"
                  "<config:config-item-map-named config:name=\"Tables\"><config:config-item-map-entry config:name=\"Форма 1\">"
                  "<config:config-item config:name=\"CursorPositionX\" config:type=\"int\">2</config:config-item>"
                  "<config:config-item config:name=\"CursorPositionY\" config:type=\"int\">2</config:config-item>"
                  "</config:config-item-map-entry></config:config-item-map-named>"
                  "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">Форма 1</config:config-item>"
                  "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set></office:settings>"
                  "</office:document-settings>"));
    // Column widths co1–co4 for A, B, C and D–F. Title is bold 12pt and Shaded is italic on
    // #ffff00, both based on Default.
    QString styles =
        "<office:automatic-styles>"
        "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"2.5in\"/></style:style>"
        "<style:style style:name=\"co2\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"0.4in\"/></style:style>"
        "<style:style style:name=\"co3\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"1in\"/></style:style>"
        "<style:style style:name=\"co4\" style:family=\"table-column\"><style:table-column-properties style:column-width=\"1.6in\"/></style:style>"
        "<style:style style:name=\"Title\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:text-properties fo:font-weight=\"bold\" fo:font-size=\"12pt\"/></style:style>"
        "<style:style style:name=\"Shaded\" style:family=\"table-cell\" style:parent-style-name=\"Default\">"
        "<style:table-cell-properties fo:background-color=\"#ffff00\"/><style:text-properties fo:font-style=\"italic\"/></style:style>"
        "</office:automatic-styles>";
    // A, B and C each get one column, D–F share co4 through a repeat of 3, and 1018 more follow:
    // 1024 columns in all, the width every row below fills.
    QString table =
        "<table:table table:name=\"Форма 1\" table:print-ranges=\"$'Форма 1'.$A$1:.$F$20\">"
        "<table:table-column table:style-name=\"co1\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:style-name=\"co2\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:style-name=\"co3\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:style-name=\"co4\" table:number-columns-repeated=\"3\" table:default-cell-style-name=\"Default\"/>"
        "<table:table-column table:number-columns-repeated=\"1018\" table:default-cell-style-name=\"Default\"/>";
    // Row 1: the title in A1, then 1023 blanks.
    table += "<table:table-row>" + text("Ф.12 т.1000", " table:style-name=\"Title\"") + empty(1023) + "</table:table-row>";
    // Rows 2–5 are one element repeated 4 times: six shaded cells A–F, then 1018 blanks.
    table += "<table:table-row table:number-rows-repeated=\"4\"><table:table-cell table:style-name=\"Shaded\" "
             "table:number-columns-repeated=\"6\"/>" + empty(1018) + "</table:table-row>";
    // C6 spans two columns, so D6 is a covered cell and "Выписано" lands in E6; five cells plus
    // 1019 blanks make 1024.
    table += "<table:table-row>" + text("Профиль") + text("№") + text("Число коек", " table:number-columns-spanned=\"2\" table:number-rows-spanned=\"1\"") +
             "<table:covered-table-cell/>" + text("Выписано") + empty(1019) + "</table:table-row>";
    table += "<table:table-row table:number-rows-repeated=\"3\">" + empty(1024) + "</table:table-row>";
    // Row 10: text:s with c=2 writes the two leading spaces, which a bare text:p would not keep.
    // Then B is blank and C is shaded, followed by 1021 blanks.
    table += "<table:table-row>" + text("<text:s text:c=\"2\"/>в т.ч. детские") + empty(1) +
             "<table:table-cell table:style-name=\"Shaded\"/>" + empty(1021) + "</table:table-row>";
    table += "<table:table-row>" + empty(1024) + "</table:table-row>";
    // Row 12: A–B blank, C holds 21, D–E blank, and F holds [.C12]*2 with cached value 42.
    table += "<table:table-row>" + empty(2) +
             "<table:table-cell office:value-type=\"float\" office:value=\"21\"><text:p>21</text:p></table:table-cell>" + empty(2) +
             "<table:table-cell table:formula=\"of:=[.C12]*2\" office:value-type=\"float\" office:value=\"42\"><text:p>42</text:p></table:table-cell>" +
             empty(1018) + "</table:table-row>";
    // Row 13 mirrors row 12 with 1 and 2; OpenDocument has no shared formulas, so the formula is
    // written out again.
    table += "<table:table-row>" + empty(2) +
             "<table:table-cell office:value-type=\"float\" office:value=\"1\"><text:p>1</text:p></table:table-cell>" + empty(2) +
             "<table:table-cell table:formula=\"of:=[.C13]*2\" office:value-type=\"float\" office:value=\"2\"><text:p>2</text:p></table:table-cell>" +
             empty(1018) + "</table:table-row>";
    // The 13 rows so far plus 1048563 repeated blanks make 1048576 (2^20) rows.
    table += "<table:table-row table:number-rows-repeated=\"1048563\">" + empty(1024) + "</table:table-row></table:table>";
    p.setPart("content.xml",
              xml(QStringLiteral("<office:document-content %1>%2<office:body><office:spreadsheet>%3</office:spreadsheet></office:body>"
                                 "</office:document-content>")
                      .arg(QLatin1String(kOdfNamespaces), styles, table)));
    p.write(path);
}

}  // namespace vexo::test

/*
 * Builds small word-processor packages in the Office Open XML and OpenDocument layouts, and start
 * tables for each, so tests can make a template from a few XML fragments. writeOoxmlPackage and
 * writeOdfPackage build every part as an XML string in memory, give the parts to an
 * office::ZipPackage and write it to the path in one step. The OOXML writer carries the optional
 * header and footer through three growing strings: content types, document relationships and
 * section references. Each of these must be complete before the part that closes it is stored.
 * Both writers give the page a landscape shape, and the start-table helpers emit a numbered
 * heading row followed by a row whose first cell holds the "[начало]" marker.
 */
#include "word_fixtures.h"

#include "office/zip_package.h"

namespace vexo::test {

namespace {

// Spliced in right after the element name of every OOXML root, so body, header and footer
// fragments can use the w: and r: prefixes; it begins with a space for that reason.
const char* const kWordNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

// Shared by the roots of content.xml and styles.xml, so both declare the same prefixes and the
// same office:version as the manifest.
const char* const kOdfNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " office:version=\"1.3\"";

// Every part is passed through here, so each one carries the same declaration and its declared
// UTF-8 encoding matches the bytes produced by toUtf8.
QByteArray xml(const QString& text) { return ("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + text).toUtf8(); }

}  // namespace

// Header and footer are added only when their text is non-empty; a package without them then has
// no part, no content-type override and no section reference for them.
void writeOoxmlPackage(const QString& path, const WordPieces& pieces, bool asTemplate) {
    office::ZipPackage p;
    // Only the content type of the main part tells a template from a document; the package layout
    // is the same in both cases.
    const QString mainType = asTemplate ? "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"
                                        : "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    // Left open on purpose: addPart appends the header and footer overrides, and the closing tag
    // is added only when the part is stored.
    QString types = "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                    "<Override PartName=\"/word/document.xml\" ContentType=\"" + mainType + "\"/>";
    QString rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QString sections;
    // Captures the three strings by reference, so it must run before any of them is closed and
    // stored. kind serves as the part name, the content-type suffix, the relationship type and the
    // relationship id; for example, "header" gives word/header1.xml with id rIdheader.
    const auto addPart = [&](const QString& kind, const QString& content) {
        if (content.isEmpty()) return;
        // Any kind other than "header" gets the footer root element.
        const QString tag = kind == "header" ? "hdr" : "ftr";
        p.setPart("word/" + kind + "1.xml", xml("<w:" + tag + kWordNamespaces + ">" + content + "</w:" + tag + ">"));
        types += "<Override PartName=\"/word/" + kind + "1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
                 "wordprocessingml." + kind + "+xml\"/>";
        rels += "<Relationship Id=\"rId" + kind + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" +
                kind + "\" Target=\"" + kind + "1.xml\"/>";
        // Becomes part of the section properties; each reference must name an id that was just
        // added to the document relationships.
        sections += "<w:" + kind + "Reference w:type=\"default\" r:id=\"rId" + kind + "\"/>";
    };
    addPart("header", pieces.header);
    addPart("footer", pieces.footer);
    p.setPart("[Content_Types].xml", xml(types + "</Types>"));
    // The package-level relationship naming word/document.xml as the main document is fixed and
    // does not depend on the pieces.
    p.setPart("_rels/.rels", xml("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                 "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                 "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>"));
    p.setPart("word/_rels/document.xml.rels", xml(rels + "</Relationships>"));
    // The section properties follow the caller's body content and hold any header and footer
    // references; the page is declared landscape, with its width larger than its height.
    p.setPart("word/document.xml", xml(QString("<w:document") + kWordNamespaces + "><w:body>" + pieces.body +
                                       "<w:sectPr>" + sections +
                                       "<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/></w:sectPr></w:body></w:document>"));
    p.write(path);
}

// Unlike the OOXML writer, this one needs no extra parts for header, footer or styles. Automatic
// styles go into content.xml, and the header and footer go into the master page in styles.xml.
void writeOdfPackage(const QString& path, const WordPieces& pieces, bool asTemplate) {
    office::ZipPackage p;
    const QString type = asTemplate ? "application/vnd.oasis.opendocument.text-template" : "application/vnd.oasis.opendocument.text";
    // The mimetype part holds the bare media type with no XML declaration; the manifest's root
    // entry repeats the same value, so both follow asTemplate.
    p.setPart("mimetype", type.toUtf8());
    p.setPart("META-INF/manifest.xml",
              xml("<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.3\">"
                  "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.3\" manifest:media-type=\"" + type + "\"/>"
                  "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                  "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
                  "</manifest:manifest>"));
    p.setPart("content.xml", xml(QString("<office:document-content") + kOdfNamespaces + "><office:automatic-styles>" +
                                 pieces.styles + "</office:automatic-styles><office:body><office:text>" + pieces.body +
                                 "</office:text></office:body></office:document-content>"));
    // Master page Standard points at page layout pm1, defined below; its header and footer
    // elements are emitted only for non-empty pieces.
    QString page = "<style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\">";
    if (!pieces.header.isEmpty()) page += "<style:header>" + pieces.header + "</style:header>";
    if (!pieces.footer.isEmpty()) page += "<style:footer>" + pieces.footer + "</style:footer>";
    page += "</style:master-page>";
    // The page layout is 29.7 cm wide and 21 cm high, landscape like the OOXML page, and declares
    // empty header and footer styles.
    p.setPart("styles.xml",
              xml(QString("<office:document-styles") + kOdfNamespaces +
                  "><office:automatic-styles><style:page-layout style:name=\"pm1\"><style:page-layout-properties"
                  " fo:page-width=\"29.7cm\" fo:page-height=\"21cm\"/><style:header-style/><style:footer-style/>"
                  "</style:page-layout></office:automatic-styles><office:master-styles>" + page +
                  "</office:master-styles></office:document-styles>"));
    p.write(path);
}

// Each column is 500 dxa wide and the table width is their sum; for example, 3 columns give 1500.
// The heading row numbers the columns from 1, and the start-row cells set a smaller run size.
QString ooxmlStartTable(int columns) {
    QString grid, heading, start;
    for (int c = 0; c < columns; ++c) {
        grid += "<w:gridCol w:w=\"500\"/>";
        heading += QString("<w:tc><w:tcPr><w:tcW w:w=\"500\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:t>%1</w:t></w:r></w:p></w:tc>").arg(c + 1);
        // Only the first cell receives the marker; the other cells get an empty argument and so
        // hold an empty text run.
        start += QString("<w:tc><w:tcPr><w:tcW w:w=\"500\" w:type=\"dxa\"/></w:tcPr><w:p><w:r><w:rPr><w:sz w:val=\"16\"/></w:rPr>"
                         "<w:t>%1</w:t></w:r></w:p></w:tc>")
                     .arg(c == 0 ? "[начало]" : "");
    }
    // The table, its grid and both rows are wrapped together, and an empty paragraph is appended
    // after the table.
    return "<w:tbl><w:tblPr><w:tblW w:w=\"" + QString::number(500 * columns) + "\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>" + grid +
           "</w:tblGrid><w:tr>" + heading + "</w:tr><w:tr>" + start + "</w:tr></w:tbl><w:p/>";
}

// The same shape as the OOXML table in OpenDocument form: one column element repeated `columns`
// times, the heading row inside table-header-rows, then the start row, with no widths given.
QString odfStartTable(int columns) {
    QString heading, start;
    for (int c = 0; c < columns; ++c) {
        heading += QString("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>").arg(c + 1);
        start += QString("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>").arg(c == 0 ? "[начало]" : "");
    }
    return "<table:table table:name=\"Table1\"><table:table-column table:number-columns-repeated=\"" + QString::number(columns) +
           "\"/><table:table-header-rows><table:table-row>" + heading + "</table:table-row></table:table-header-rows><table:table-row>" +
           start + "</table:table-row></table:table><text:p/>";
}

}  // namespace vexo::test

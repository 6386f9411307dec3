// Word-processor templates of both families filled in place: markers
// replaced wherever the editor split them, the start table filled cell by
// cell; every saved document read back by LibreOffice and its XML parts
// checked.
#include "office/office_error.h"
#include "office/word_template.h"
#include "office/zip_package.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "test_database.h"
#include "word_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>

using namespace vexo;
using namespace vexo::office;
using Family = WordTemplate::Family;
using test::WordPieces;

namespace {

// TempDir gives a std::filesystem path; it is converted to a QString and joined with the file
// name.
QString file(const test::TempDir& dir, const QString& name) { return QDir(QString::fromStdString(dir.path().string())).filePath(name); }

// Escapes the characters that matter in XML text and attribute values. & is replaced first, so the
// entities added afterwards are not escaped a second time. Apostrophes are left as they are, since
// they are legal in text content.
QString esc(QString s) { return s.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;"); }

// ---------------------------------------------------------------------------
// Template pieces written for either family.

struct Run {
    QString text;
    // Zero means an unformatted run; paragraph treats any value other than 'b' as italic.
    char format = 0;  // 'b' bold, 'i' italic
};

QString paragraph(Family f, const std::vector<Run>& runs) {
    QString out = f == Family::OfficeOpenXml ? "<w:p>" : "<text:p>";
    for (const Run& r : runs) {
        if (f == Family::OfficeOpenXml) {
            out += "<w:r>";
            if (r.format) out += r.format == 'b' ? "<w:rPr><w:b/></w:rPr>" : "<w:rPr><w:i/></w:rPr>";
            out += "<w:t xml:space=\"preserve\">" + esc(r.text) + "</w:t></w:r>";
        } else {
            // A run that is exactly one space is written as a text:s element. This makes the space
            // a node of its own, so "[отчетный" " " "период]" is split into three nodes in
            // OpenDocument too.
            const QString t = r.text == " " ? QStringLiteral("<text:s/>") : esc(r.text);
            out += r.format ? QString("<text:span text:style-name=\"%1\">%2</text:span>").arg(r.format == 'b' ? "B" : "I", t) : t;
        }
    }
    return out + (f == Family::OfficeOpenXml ? "</w:p>" : "</text:p>");
}

struct Cell {
    QString text;
    // Number of grid columns the cell covers horizontally.
    int span = 1;
    // Start opens a vertical merge; Continue marks a cell covered by the merge started above it.
    enum Merge { None, Start, Continue } merge = None;  // vertical merge
    bool bold = false;
};
using Grid = std::vector<std::vector<Cell>>;

// Columns are 2 cm (1134 twips) wide.
QString table(Family f, const Grid& rows, QString& styles) {
    // The column count comes from the first row's spans alone, so every row must add up to the
    // same total; for example, mergedHeading's first row gives 1+1+2 = 4.
    int columns = 0;
    for (const Cell& c : rows.front()) columns += c.span;
    // Where each cell of each row starts, for the vertical merges.
    std::vector<std::map<int, const Cell*>> at(rows.size());
    // Maps each row's starting grid column to its cell, so the OpenDocument branch can look
    // straight down a column for Continue cells; in mergedHeading's second row the cells start at
    // columns 0, 1, 2 and 3.
    for (size_t r = 0; r < rows.size(); ++r) {
        int x = 0;
        for (const Cell& c : rows[r]) {
            at[r][x] = &c;
            x += c.span;
        }
    }
    // A cell with no text still gets a paragraph. When the cell is bold, the OOXML paragraph mark
    // carries bold and the OpenDocument paragraph uses style PB, so the start row stays bold even
    // in empty cells.
    const auto cellParagraph = [&](const Cell& c) {
        if (!c.text.isEmpty()) return paragraph(f, {{c.text, c.bold ? 'b' : char(0)}});
        if (f == Family::OfficeOpenXml) return QString(c.bold ? "<w:p><w:pPr><w:rPr><w:b/></w:rPr></w:pPr></w:p>" : "<w:p/>");
        return QString(c.bold ? "<text:p text:style-name=\"PB\"/>" : "<text:p/>");
    };
    QString out;
    // OOXML: every grid column is 1134 twips wide and each cell is that width times its span.
    // Vertical merges are marked cell by cell with w:vMerge.
    if (f == Family::OfficeOpenXml) {
        out = QString("<w:tbl><w:tblPr><w:tblW w:w=\"%1\" w:type=\"dxa\"/></w:tblPr><w:tblGrid>").arg(1134 * columns);
        for (int i = 0; i < columns; ++i) out += "<w:gridCol w:w=\"1134\"/>";
        out += "</w:tblGrid>";
        for (const auto& row : rows) {
            out += "<w:tr>";
            for (const Cell& c : row) {
                out += QString("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/>").arg(1134 * c.span);
                if (c.span > 1) out += QString("<w:gridSpan w:val=\"%1\"/>").arg(c.span);
                if (c.merge == Cell::Start) out += "<w:vMerge w:val=\"restart\"/>";
                if (c.merge == Cell::Continue) out += "<w:vMerge/>";
                // A Continue cell's own text is ignored and replaced by an empty paragraph; the
                // merged content lives in the Start cell above it.
                out += "</w:tcPr>" + (c.merge == Cell::Continue ? QString("<w:p/>") : cellParagraph(c)) + "</w:tc>";
            }
            out += "</w:tr>";
        }
        return out + "</w:tbl><w:p/>";
    }
    // OpenDocument: the table and column styles are added to the caller's automatic styles, with
    // the table 2 cm wide per column; for example, 4 columns give 8cm.
    styles += QString("<style:style style:name=\"Tbl\" style:family=\"table\"><style:table-properties style:width=\"%1cm\""
                      " table:align=\"left\"/></style:style>"
                      "<style:style style:name=\"Col\" style:family=\"table-column\"><style:table-column-properties"
                      " style:column-width=\"2cm\"/></style:style>")
                  .arg(2 * columns);
    out = QString("<table:table table:name=\"Table1\" table:style-name=\"Tbl\"><table:table-column table:style-name=\"Col\""
                  " table:number-columns-repeated=\"%1\"/>")
              .arg(columns);
    // Here merges are spans on the covering cell plus covered-table-cell placeholders, so each row
    // still lists one element per grid column.
    for (size_t r = 0; r < rows.size(); ++r) {
        out += "<table:table-row>";
        int x = 0;
        for (const Cell& c : rows[r]) {
            // A cell under a vertical merge becomes as many covered cells as it spans.
            if (c.merge == Cell::Continue) {
                out += QString("<table:covered-table-cell/>").repeated(c.span);
            } else {
                int down = 1;
                // Counts down the same starting column while the next rows hold a Continue cell
                // there. For example, "Наименование" in mergedHeading gets down = 2, because only
                // the row below continues it.
                if (c.merge == Cell::Start)
                    while (r + down < rows.size() && at[r + down].count(x) && at[r + down][x]->merge == Cell::Continue) ++down;
                out += "<table:table-cell office:value-type=\"string\"";
                if (c.span > 1) out += QString(" table:number-columns-spanned=\"%1\"").arg(c.span);
                if (down > 1) out += QString(" table:number-rows-spanned=\"%1\"").arg(down);
                out += ">" + cellParagraph(c) + "</table:table-cell>";
                // Placeholders for the extra columns of a horizontal span; there are none when the
                // span is 1.
                out += QString("<table:covered-table-cell/>").repeated(c.span - 1);
            }
            x += c.span;
        }
        out += "</table:table-row>";
    }
    return out + "</table:table><text:p/>";
}

const QString kOdfTextStyles =
    "<style:style style:name=\"B\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
    "<style:style style:name=\"I\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
    "<style:style style:name=\"PB\" style:family=\"paragraph\"><style:text-properties fo:font-weight=\"bold\"/></style:style>";

QString templateName(const QString& name, Family f) { return name + (f == Family::OfficeOpenXml ? "-ooxml.dotx" : "-odf.ott"); }
QString documentName(const QString& name, Family f) { return name + (f == Family::OfficeOpenXml ? "-ooxml.docx" : "-odf.odt"); }
const char* familyName(Family f) { return f == Family::OfficeOpenXml ? "OOXML" : "OpenDocument"; }

// pieces is taken by value, so appending the text styles leaves the caller's copy unchanged. Both
// writers are called with their default, so the result is always a template.
void writeTemplate(const QString& path, Family f, WordPieces pieces) {
    if (f == Family::OfficeOpenXml)
        test::writeOoxmlPackage(path, pieces);
    else {
        pieces.styles += kOdfTextStyles;
        test::writeOdfPackage(path, pieces);
    }
}

// ---------------------------------------------------------------------------
// What LibreOffice read: the flat OpenDocument it writes back.

struct OfficeView {
    QStringList paragraphs;                        // of the body, outside tables
    // One entry per table in body order. Each row lists its cell texts, with repeated cells
    // expanded and each cell's paragraphs joined by newlines.
    std::vector<std::vector<QStringList>> tables;  // rows of cell texts, cells covered by a merge left out
    QStringList page;                              // header and footer paragraphs
    // Each text node met inside a bold paragraph or span, recorded once per occurrence, so counts
    // of a piece are meaningful.
    QStringList bold;                              // pieces of text shown bold
};

// Reduces a flat OpenDocument file to an OfficeView. The constructor indexes the styles once, and
// view walks the body and the master styles, resolving bold through that index.
class FlatReader {
public:
    explicit FlatReader(const QString& flat) {
        doc_.load_string(flat.toUtf8().constData());
        const pugi::xml_node root = doc_.document_element();
        // Common and automatic styles share one map keyed by style:name; an automatic style with
        // the same name as a common one overwrites it, because it is stored later.
        for (const char* part : {"office:styles", "office:automatic-styles"})
            for (pugi::xml_node s : root.child(part).children("style:style"))
                styles_[s.attribute("style:name").value()] = s;
    }

    OfficeView view() const {
        OfficeView v;
        const pugi::xml_node root = doc_.document_element();
        walkBody(root.child("office:body").child("office:text"), v);
        // Paragraphs are searched anywhere under the master styles, so headers and footers of
        // every master page end up in page.
        for (const pugi::xpath_node& x : root.child("office:master-styles").select_nodes(".//text:p"))
            v.page << textOf(x.node(), styleBold(x.node().attribute("text:style-name").value()), v.bold);
        return v;
    }

private:
    // Follows style:parent-style-name until some style sets fo:font-weight. An unknown name, or a
    // chain more than 10 levels deep, counts as not bold. Only the exact value "bold" counts.
    bool styleBold(const std::string& name, int depth = 0) const {
        const auto it = styles_.find(name);
        if (it == styles_.end() || depth > 10) return false;
        const pugi::xml_attribute w = it->second.child("style:text-properties").attribute("fo:font-weight");
        if (w) return std::strcmp(w.value(), "bold") == 0;
        return styleBold(it->second.attribute("style:parent-style-name").value(), depth + 1);
    }

    // Concatenates an element's text, expanding text:s to its text:c count of spaces (at least
    // one), text:tab to a tab and text:line-break to a newline, and skipping annotations. Bold
    // passes downward: a span turns bold on only when its own style is bold, and every text node
    // in a bold context is added to boldPieces.
    QString textOf(pugi::xml_node n, bool isBold, QStringList& boldPieces) const {
        QString out;
        for (pugi::xml_node c : n.children()) {
            if (c.type() == pugi::node_pcdata) {
                const QString t = QString::fromUtf8(c.value());
                out += t;
                if (isBold) boldPieces << t;
            } else if (c.type() == pugi::node_element) {
                const std::string name = c.name();
                if (name == "text:s")
                    out += QString(std::max(1, c.attribute("text:c").as_int(1)), ' ');
                else if (name == "text:tab")
                    out += '\t';
                else if (name == "text:line-break")
                    out += '\n';
                else if (name == "office:annotation")
                    continue;
                else
                    out += textOf(c, isBold || (name == "text:span" && styleBold(c.attribute("text:style-name").value())), boldPieces);
            }
        }
        return out;
    }

    // Collects only paragraphs, headings and tables; lists, list items and sections are entered
    // recursively, so their paragraphs count as body paragraphs too.
    void walkBody(pugi::xml_node parent, OfficeView& v) const {
        for (pugi::xml_node c : parent.children()) {
            const std::string name = c.name();
            if (name == "text:p" || name == "text:h")
                v.paragraphs << textOf(c, styleBold(c.attribute("text:style-name").value()), v.bold);
            else if (name == "table:table")
                v.tables.push_back(rowsOf(c, v));
            else if (name == "text:list" || name == "text:list-item" || name == "text:section")
                walkBody(c, v);
        }
    }

    // Flattens header rows and row groups in document order, copying a cell
    // number-columns-repeated times and a row number-rows-repeated times. Covered cells are not
    // table:table-cell elements, so they drop out of the row.
    std::vector<QStringList> rowsOf(pugi::xml_node table, OfficeView& v) const {
        std::vector<QStringList> rows;
        for (pugi::xml_node c : table.children()) {
            const std::string name = c.name();
            if (name == "table:table-header-rows" || name == "table:table-rows" || name == "table:table-row-group") {
                for (const QStringList& r : rowsOf(c, v)) rows.push_back(r);
            } else if (name == "table:table-row") {
                QStringList cells;
                for (pugi::xml_node cell : c.children("table:table-cell")) {
                    QStringList lines;
                    for (pugi::xml_node p : cell.children())
                        if (std::strcmp(p.name(), "text:p") == 0 || std::strcmp(p.name(), "text:h") == 0)
                            lines << textOf(p, styleBold(p.attribute("text:style-name").value()), v.bold);
                    for (int i = 0; i < std::max(1, cell.attribute("table:number-columns-repeated").as_int(1)); ++i)
                        cells << lines.join('\n');
                }
                for (int i = 0; i < std::max(1, c.attribute("table:number-rows-repeated").as_int(1)); ++i) rows.push_back(cells);
            }
        }
        return rows;
    }

    pugi::xml_document doc_;
    std::map<std::string, pugi::xml_node> styles_;
};

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// Checks of a saved package itself.

// XML parts that are not well formed (xmllint) and tables whose rows do not
// fill their column grid.
QStringList documentProblems(const QString& path) {
    // Starts from the parts that test::malformedParts reports, then adds table problems for the
    // main part.
    QStringList problems = test::malformedParts(path);
    const ZipPackage package = ZipPackage::read(path);
    pugi::xml_document doc;
    // The presence of word/document.xml alone decides which family's rules apply.
    const bool word = package.has("word/document.xml");
    const QByteArray& main = package.part(word ? "word/document.xml" : "content.xml");
    doc.load_buffer(main.constData(), static_cast<size_t>(main.size()));
    int t = 0;
    for (const pugi::xpath_node& x : doc.select_nodes(word ? "//w:tbl" : "//table:table")) {
        ++t;
        const pugi::xml_node tbl = x.node();
        int columns = 0, r = 0;
        if (word) {
            // The loop only counts grid columns; (void)c silences the unused variable.
            for (pugi::xml_node c : tbl.child("w:tblGrid").children("w:gridCol")) (void)c, ++columns;
            for (pugi::xml_node row : tbl.children("w:tr")) {
                ++r;
                const pugi::xml_node props = row.child("w:trPr");
                // gridBefore and gridAfter are grid columns that a row leaves out at its edges, so
                // they count toward filling the grid.
                int sum = props.child("w:gridBefore").attribute("w:val").as_int(0) + props.child("w:gridAfter").attribute("w:val").as_int(0);
                for (pugi::xml_node tc : row.children("w:tc")) {
                    // A missing or zero gridSpan counts as one column.
                    sum += std::max(1, tc.child("w:tcPr").child("w:gridSpan").attribute("w:val").as_int(1));
                    // The cell's last element child must be a w:p. Text and comment nodes are
                    // ignored, and a cell with no element children leaves last null, whose empty
                    // name is also reported.
                    pugi::xml_node last;
                    for (pugi::xml_node c : tc.children())
                        if (c.type() == pugi::node_element) last = c;
                    if (std::strcmp(last.name(), "w:p") != 0) problems << QString("table %1 row %2: a cell ends without a paragraph").arg(t).arg(r);
                }
                // For example, spans 1, 1 and 2 against four gridCol elements pass, while 1, 1 and
                // 1 report "3 of 4".
                if (sum != columns) problems << QString("table %1 row %2: %3 of %4 grid columns").arg(t).arg(r).arg(sum).arg(columns);
            }
        } else {
            // Column elements are counted anywhere under the table, including inside column
            // groups, with repeats expanded.
            for (const pugi::xpath_node& c : tbl.select_nodes(".//table:table-column"))
                columns += std::max(1, c.node().attribute("table:number-columns-repeated").as_int(1));
            for (const pugi::xpath_node& rx : tbl.select_nodes(".//table:table-row")) {
                ++r;
                // coveredOwed is how many covered cells a horizontal span still needs. A new cell
                // that arrives while some are owed is reported. For example, a cell spanning 3
                // owes 2, and one covered cell repeated twice settles the debt.
                int sum = 0, coveredOwed = 0;
                for (pugi::xml_node c : rx.node().children()) {
                    const int n = std::max(1, c.attribute("table:number-columns-repeated").as_int(1));
                    if (std::strcmp(c.name(), "table:table-cell") == 0) {
                        if (coveredOwed > 0) problems << QString("table %1 row %2: a merge lacks covered cells").arg(t).arg(r);
                        coveredOwed = std::max(1, c.attribute("table:number-columns-spanned").as_int(1)) - 1;
                    } else if (std::strcmp(c.name(), "table:covered-table-cell") == 0) {
                        coveredOwed = std::max(0, coveredOwed - n);
                    } else {
                        // Children other than cells and covered cells take no column.
                        continue;
                    }
                    sum += n;
                }
                // The sum counts cells and covered cells with their repeats, and must equal the
                // expanded column count.
                if (sum != columns) problems << QString("table %1 row %2: %3 of %4 columns").arg(t).arg(r).arg(sum).arg(columns);
            }
        }
        // A table element with no rows at all is reported separately, because its zero sum would
        // never be compared.
        if (r == 0) problems << QString("table %1 has no rows").arg(t);
    }
    return problems;
}

// The first entry of a zip as its local header tells it.
struct FirstEntry {
    QString name;
    // Compression method from the local header; -1 when the file cannot be read as a zip.
    int method = -1;
    // Length of the local header's extra field; -1 as for method.
    int extra = -1;
};

// Reads only the first local file header. The method is at offset 8, the name length at 26, the
// extra-field length at 28 and the name from 30, all little-endian as the zip format lays them
// out.
FirstEntry firstEntry(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = f.read(4096);
    // Fewer than 30 bytes cannot hold the fixed header; the default FirstEntry returned then fails
    // the tests' comparisons.
    if (b.size() < 30 || !b.startsWith("PK\x03\x04")) return {};
    // Bytes are cast to unsigned char before combining, so values above 127 do not sign-extend.
    const auto le16 = [&](int at) { return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8; };
    return {QString::fromUtf8(b.mid(30, le16(26))), le16(8), le16(28)};
}

// ---------------------------------------------------------------------------
// The cases: a template, what is done to it, what LibreOffice must read.

using Values = std::vector<std::vector<std::optional<QString>>>;

// Rows of values from the start cell on, as a grid export writes them: a
// value left out passes its cell over.
void fill(WordTemplate& doc, const Values& rows) {
    // nextCell follows every value, including skipped values and the last value of a row, so a
    // nullopt leaves that cell as the template had it. Moving past the last cell of the table adds
    // a row, so after the final value the cursor stands in a fresh row, which callers remove with
    // deleteCurrentRow.
    for (const auto& row : rows)
        for (const auto& v : row) {
            if (v) doc.write(*v);
            doc.nextCell();
        }
}

struct Case {
    const char* name;
    // Builds the template pieces for the given family.
    std::function<WordPieces(Family)> pieces;
    // Runs the WordTemplate calls under test between open and save.
    std::function<void(WordTemplate&)> act;
    // Checks what LibreOffice read back from the saved document.
    std::function<void(const OfficeView&)> expect;
};

// One plain paragraph, then the table; the table's OpenDocument styles are collected into
// p.styles.
WordPieces tableOnly(Family f, const Grid& grid) {
    WordPieces p;
    p.body = paragraph(f, {{"Форма"}}) + table(f, grid, p.styles);
    return p;
}

// A heading of two rows with vertical and horizontal merges; the start row
// written bold.
Grid mergedHeading() {
    // Four columns: the name and the row number are each merged down over two rows, and "Графы"
    // spans columns 3 and 4, whose numbers appear in the second row.
    return {
        {{"Наименование", 1, Cell::Start}, {"№ стр.", 1, Cell::Start}, {"Графы", 2}},
        {{"", 1, Cell::Continue}, {"", 1, Cell::Continue}, {"3"}, {"4"}},
        {{"[начало]", 1, Cell::None, true}, {"", 1, Cell::None, true}, {"", 1, Cell::None, true}, {"", 1, Cell::None, true}},
    };
}

// Holds each character that esc replaces plus an apostrophe, so the replacement value must be
// escaped when it is written into the saved XML.
const QString kName = "ЦРБ <&'\"> №1";

std::vector<Case> cases() {
    return {
        {"split-markers",
         [](Family f) {
             WordPieces p;
             // "[лпу]" is split over three runs, bold then italic then plain, and "[отчетный
             // период]" is split around a lone-space run. The last paragraph holds the marker
             // twice, once in upper case and bold.
             p.body = paragraph(f, {{"Территория: "}, {"[л", 'b'}, {"п", 'i'}, {"у]"}}) +
                      paragraph(f, {{"Период: "}, {"[отчетный"}, {" "}, {"период]"}}) + paragraph(f, {{"[состав свода]"}}) +
                      paragraph(f, {{"[ЛПУ]", 'b'}, {" и снова "}, {"[лпу]"}});
             return p;
         },
         [](WordTemplate& doc) {
             // One call replaces both "[ЛПУ]" and "[лпу]", as the expected last paragraph shows.
             EXPECT_TRUE(doc.replaceAll("[лпу]", kName));
             EXPECT_TRUE(doc.replaceAll("[отчетный период]", "I квартал, 2024 год."));
             // The newline in the value must come back as \n, which FlatReader produces only from
             // text:line-break.
             EXPECT_TRUE(doc.replaceAll("[состав свода]", "Состав свода: ЦРБ\nФАП «Луч»"));
             // This template has no start marker, so both calls report false rather than throwing.
             EXPECT_FALSE(doc.replaceAll("[начало]", "x"));
             EXPECT_FALSE(doc.findStart());
         },
         [](const OfficeView& v) {
             EXPECT_EQ(v.paragraphs, QStringList({"Территория: " + kName, "Период: I квартал, 2024 год.",
                                                  "Состав свода: ЦРБ\nФАП «Луч»", kName + " и снова " + kName}));
             // Each value took the formatting of its marker's first character.
             EXPECT_EQ(v.bold.count(kName), 2);
         }},
        {"markers-in-header-footer-and-tables",
         [](Family f) {
             WordPieces p;
             // Markers inside a table cell, in the header split over a bold run, and in the
             // footer.
             p.body = paragraph(f, {{"Тело: [лпу]"}}) + table(f, {{{"Учреждение"}, {"[лпу] / [отчетный период]"}}}, p.styles);
             p.header = paragraph(f, {{"Учреждение: "}, {"[лп", 'b'}, {"у]"}});
             p.footer = paragraph(f, {{"[отчетный период]"}});
             return p;
         },
         [](WordTemplate& doc) {
             EXPECT_TRUE(doc.replaceAll("[лпу]", "ЦРБ"));
             EXPECT_TRUE(doc.replaceAll("[отчетный период]", "II квартал, 2024 год."));
         },
         [](const OfficeView& v) {
             // The empty second paragraph is the one that table() writes after the table.
             EXPECT_EQ(v.paragraphs, QStringList({"Тело: ЦРБ", ""}));
             ASSERT_EQ(v.tables.size(), 1u);
             EXPECT_EQ(v.tables[0], (std::vector<QStringList>{{"Учреждение", "ЦРБ / II квартал, 2024 год."}}));
             EXPECT_TRUE(v.page.contains("Учреждение: ЦРБ")) << v.page.join(" | ").toStdString();
             EXPECT_TRUE(v.page.contains("II квартал, 2024 год.")) << v.page.join(" | ").toStdString();
         }},
        {"rows-below-a-merged-heading",
         [](Family f) { return tableOnly(f, mergedHeading()); },
         [](WordTemplate& doc) {
             // Three rows at the start: the two heading rows and the start row.
             ASSERT_TRUE(doc.findStart());
             EXPECT_EQ(doc.tableRowCount(), 3);
             // The second row skips its third value, so that cell keeps its empty template
             // content. The leading and doubled spaces and the "30\n31" line break check that the
             // written text survives as typed.
             fill(doc, {{"Строка <&'>", "001", "10", "11"},
                        {"Строка 2", "002", std::nullopt, "21"},
                        {"  два  пробела", "003", "30\n31", "строка"}});
             EXPECT_EQ(doc.tableRowCount(), 6);  // the last step added a row
             // Removes the empty row added by the last nextCell, leaving 5: two heading rows and
             // three written rows.
             doc.deleteCurrentRow();
             EXPECT_EQ(doc.tableRowCount(), 5);
         },
         [](const OfficeView& v) {
             ASSERT_EQ(v.tables.size(), 1u);
             // Covered cells drop out of the view, so the first heading row reads as three entries
             // and the second only as "3" and "4".
             EXPECT_EQ(v.tables[0], (std::vector<QStringList>{{"Наименование", "№ стр.", "Графы"},
                                                              {"3", "4"},
                                                              {"Строка <&'>", "001", "10", "11"},
                                                              {"Строка 2", "002", "", "21"},
                                                              {"  два  пробела", "003", "30\n31", "строка"}}));
             // Added rows are shaped like the start row: bold as it was.
             for (const char* t : {"Строка <&'>", "001", "Строка 2", "строка"}) EXPECT_TRUE(v.bold.contains(t)) << t;
         }},
        {"row-number-column-removed",
         [](Family f) { return tableOnly(f, mergedHeading()); },
         [](WordTemplate& doc) {
             ASSERT_TRUE(doc.findStart());
             // Removes the column right after the start cell, "№ стр.", so each row takes three
             // values; the row count stays 3.
             doc.deleteColumnAfterStart();
             EXPECT_EQ(doc.tableRowCount(), 3);
             fill(doc, {{"А", "1", "2"}, {"Б", "3", "4"}});
             doc.deleteCurrentRow();
         },
         [](const OfficeView& v) {
             ASSERT_EQ(v.tables.size(), 1u);
             EXPECT_EQ(v.tables[0], (std::vector<QStringList>{{"Наименование", "Графы"}, {"3", "4"}, {"А", "1", "2"}, {"Б", "3", "4"}}));
         }},
        {"column-removed-under-a-wide-heading",
         // The column is the second of one merged cell and the first of another.
         [](Family f) {
             // Heading: "Строка" over columns 1–2 and "Графы" over 3–4; second row: "А", then "№ и
             // 3" over columns 2–3, then "4". Removing column 2 must shrink both "Строка" and "№ и
             // 3" by one column.
             return tableOnly(f, {{{"Строка", 2}, {"Графы", 2}}, {{"А"}, {"№ и 3", 2}, {"4"}}, {{"[начало]"}, {""}, {""}, {""}}});
         },
         [](WordTemplate& doc) {
             ASSERT_TRUE(doc.findStart());
             doc.deleteColumnAfterStart();
             fill(doc, {{"Итого", "5", "6"}, {"Всего", "7", "8"}});
             doc.deleteCurrentRow();
         },
         [](const OfficeView& v) {
             ASSERT_EQ(v.tables.size(), 1u);
             EXPECT_EQ(v.tables[0], (std::vector<QStringList>{
                                        {"Строка", "Графы"}, {"А", "№ и 3", "4"}, {"Итого", "5", "6"}, {"Всего", "7", "8"}}));
         }},
        {"no-rows-written",
         [](Family f) { return tableOnly(f, {{{"1"}, {"2"}, {"3"}}, {{"[начало]"}, {""}, {""}}}); },
         [](WordTemplate& doc) {
             // Writing a single space into the start cell without moving on must not add a row, so
             // 2 rows remain.
             ASSERT_TRUE(doc.findStart());
             doc.write(" ");
             EXPECT_EQ(doc.tableRowCount(), 2);
         },
         [](const OfficeView& v) {
             ASSERT_EQ(v.tables.size(), 1u);
             // The start row keeps its three cells; the written space may be kept or dropped, so
             // only blank text is required.
             ASSERT_EQ(v.tables[0].size(), 2u);
             EXPECT_EQ(v.tables[0][1].size(), 3);
             EXPECT_TRUE(v.tables[0][1].join("").trimmed().isEmpty()) << v.tables[0][1].join("|").toStdString();
         }},
    };
}

}  // namespace

// Runs every case for both families: writes the template, opens it, acts on it, saves it and
// checks its structure at once. All saved files then go to LibreOffice in one batch, and each flat
// result is checked against its case.
TEST(WordTemplate, FilledTemplatesReadBackByOffice) {
    test::TempDir dir("vexo-word");
    QStringList saved;
    // Records the order of saving, since the flat files are matched to their cases by index.
    std::vector<std::pair<const Case*, Family>> runs;
    const std::vector<Case> all = cases();
    for (const Case& c : all)
        for (Family f : {Family::OfficeOpenXml, Family::OpenDocument}) {
            SCOPED_TRACE(std::string(c.name) + " " + familyName(f));
            const QString source = file(dir, templateName(c.name, f));
            writeTemplate(source, f, c.pieces(f));
            // The family is detected on open; the template was written for f, so it must match.
            const auto doc = WordTemplate::open(source);
            EXPECT_EQ(doc->family(), f);
            c.act(*doc);
            const QString target = file(dir, documentName(c.name, f));
            doc->save(target);
            EXPECT_EQ(documentProblems(target), QStringList());
            saved << target;
            runs.emplace_back(&c, f);
        }
    // One conversion for all files; the size check and the index pairing below rely on the flat
    // files coming back in the order of saved.
    const auto flats = test::convertWithOffice(saved, file(dir, "flat"), "fodt");
    ASSERT_EQ(flats.size(), runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(std::string(runs[i].first->name) + " " + familyName(runs[i].second));
        runs[i].first->expect(FlatReader(flats[i]).view());
    }
}

TEST(WordTemplate, FamilyToldByContentNotBySuffix) {
    test::TempDir dir("vexo-word");
    WordPieces pieces;
    // The smallest body each family accepts, written under the other family's suffix.
    pieces.body = "<w:p/>";
    test::writeOoxmlPackage(file(dir, "word-named.ott"), pieces);
    pieces.body = "<text:p/>";
    test::writeOdfPackage(file(dir, "odf-named.dotx"), pieces);
    EXPECT_EQ(WordTemplate::open(file(dir, "word-named.ott"))->family(), Family::OfficeOpenXml);
    EXPECT_EQ(WordTemplate::open(file(dir, "odf-named.dotx"))->family(), Family::OpenDocument);

    // What is no word-processor document is refused, naming the file.
    {
        QFile f(file(dir, "text.dotx"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("plain text");
    }
    ZipPackage other;
    other.setPart("notes.txt", "x");
    other.write(file(dir, "other.dotx"));
    ZipPackage sheet;
    sheet.setPart("mimetype", "application/vnd.oasis.opendocument.spreadsheet-template");
    sheet.setPart("content.xml", "<office:document-content/>");
    sheet.write(file(dir, "sheet.ott"));
    // Plain text, a zip with no document parts, an OpenDocument spreadsheet template and a file
    // that does not exist must all throw OfficeError carrying the path.
    for (const char* name : {"text.dotx", "other.dotx", "sheet.ott", "missing.dotx"}) {
        try {
            WordTemplate::open(file(dir, name));
            ADD_FAILURE() << name << " opened";
        } catch (const OfficeError& e) {
            EXPECT_EQ(e.file(), file(dir, name));
        }
    }
}

// The content type depends on the target suffix; saving into the other family's suffix is refused.
TEST(WordTemplate, SavedDocumentTypeFollowsTheSuffix) {
    const QString wordTemplate = "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    const QString wordDocument = "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
    const QString odfTemplate = "application/vnd.oasis.opendocument.text-template";
    const QString odfDocument = "application/vnd.oasis.opendocument.text";
    const struct {
        Family family;
        const char* saveAs;
        // Empty means save must throw OfficeError.
        QString type;  // empty: refused
    } table[] = {
        {Family::OfficeOpenXml, "out.docx", wordDocument}, {Family::OfficeOpenXml, "out.dotx", wordTemplate},
        {Family::OfficeOpenXml, "out.odt", {}},            {Family::OpenDocument, "out.odt", odfDocument},
        {Family::OpenDocument, "out.ott", odfTemplate},    {Family::OpenDocument, "out.docx", {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(familyName(c.family)) + " as " + c.saveAs);
        test::TempDir dir("vexo-word");
        const QString source = file(dir, templateName("form", c.family));
        WordPieces pieces;
        pieces.body = paragraph(c.family, {{"[лпу]"}});
        writeTemplate(source, c.family, pieces);
        const auto doc = WordTemplate::open(source);
        doc->replaceAll("[лпу]", "ЦРБ");
        const QString target = file(dir, c.saveAs);
        if (c.type.isEmpty()) {
            EXPECT_THROW(doc->save(target), OfficeError);
            // A refused save must not leave a file behind.
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        doc->save(target);
        const ZipPackage saved = ZipPackage::read(target);
        if (c.family == Family::OfficeOpenXml) {
            const QString types = QString::fromUtf8(saved.part("[Content_Types].xml"));
            EXPECT_TRUE(types.contains("PartName=\"/word/document.xml\" ContentType=\"" + c.type + "\"")) << types.toStdString();
        } else {
            // The mimetype part must carry exactly the type chosen by the suffix.
            EXPECT_EQ(QString::fromUtf8(saved.part("mimetype")), c.type);
            // Readers find the media type at a fixed place: first, stored, no extra field.
            const FirstEntry first = firstEntry(target);
            EXPECT_EQ(first.name, "mimetype");
            // Method 0 means stored without compression.
            EXPECT_EQ(first.method, 0);
            EXPECT_EQ(first.extra, 0);
            pugi::xml_document manifest;
            const QByteArray& bytes = saved.part("META-INF/manifest.xml");
            manifest.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
            // The manifest's root entry must carry the same media type as the mimetype part.
            EXPECT_EQ(QString::fromUtf8(manifest.select_node("//manifest:file-entry[@manifest:full-path='/']")
                                            .node()
                                            .attribute("manifest:media-type")
                                            .value()),
                      c.type);
        }
        EXPECT_EQ(documentProblems(target), QStringList());
    }
}

TEST(WordTemplate, StartMarkerOutsideATableIsRefused) {
    for (Family f : {Family::OfficeOpenXml, Family::OpenDocument}) {
        SCOPED_TRACE(familyName(f));
        test::TempDir dir("vexo-word");
        const QString source = file(dir, templateName("loose", f));
        WordPieces pieces;
        pieces.body = paragraph(f, {{"Данные: [начало]"}});
        writeTemplate(source, f, pieces);
        // "[начало]" in a plain paragraph makes findStart throw, unlike a template with no marker,
        // where it returns false.
        EXPECT_THROW(WordTemplate::open(source)->findStart(), OfficeError);
    }
}

#ifdef VEXO_DEMO_FORMS_DIR
// The delivered forms as the office suite made them: every marker replaced,
// rows written below the heading, the row-number column taken out of form 1.
TEST(WordTemplate, DemoFormsFilled) {
    const QDir forms(QStringLiteral(VEXO_DEMO_FORMS_DIR "/Dots"));
    QStringList names = forms.entryList({"*.dotx", "*.ott"}, QDir::Files, QDir::Name);
    names.removeAll("compare.dotx");  // the analytical table's form, tested with its export
    // Twelve forms are expected; the directory path is printed on failure.
    ASSERT_EQ(names.size(), 12) << forms.path().toStdString();
    test::TempDir dir("vexo-word");
    QStringList saved;
    std::vector<std::vector<QStringList>> expected;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString source = forms.filePath(name);
        // The cells of the start row: steps until a row is added.
        int cells = 0;
        {
            // A separate probe counts nextCell steps from the start cell until the row count
            // grows, which gives the number of cells in the start row. The 100 cap ends the loop
            // if no row is ever added.
            const auto probe = WordTemplate::open(source);
            ASSERT_TRUE(probe->findStart());
            const int rows = probe->tableRowCount();
            while (probe->tableRowCount() == rows && cells < 100) {
                probe->nextCell();
                ++cells;
            }
        }
        // Only form "1" loses its row-number column.
        const bool dropNumbers = QFileInfo(name).completeBaseName() == "1";
        const auto doc = WordTemplate::open(source);
        EXPECT_TRUE(doc->replaceAll("[лпу]", kName));
        // The trailing space and the lone space for "[состав свода]" check that the markers are
        // still replaced when a value is mostly white space.
        EXPECT_TRUE(doc->replaceAll("[отчетный период]", "I квартал, 2024 год. "));
        EXPECT_TRUE(doc->replaceAll("[состав свода]", " "));
        ASSERT_TRUE(doc->findStart());
        if (dropNumbers) {
            doc->deleteColumnAfterStart();
            // One column fewer after the removal means one value fewer per row.
            --cells;
        }
        Values values;
        std::vector<QStringList> rows;
        // Three rows of values written "row.cell", for example "2.3" for the third cell of the
        // second row.
        for (int r = 0; r < 3; ++r) {
            values.emplace_back();
            rows.emplace_back();
            for (int c = 0; c < cells; ++c) {
                const QString v = QString("%1.%2").arg(r + 1).arg(c + 1);
                values.back().push_back(v);
                rows.back() << v;
            }
        }
        fill(*doc, values);
        // Removes the empty row added by the last step of fill.
        doc->deleteCurrentRow();
        // Names ending in "x" are the .dotx forms and are saved as .docx.
        const QString target = file(dir, QFileInfo(name).completeBaseName() + (name.endsWith("x") ? "-ooxml.docx" : "-odf.odt"));
        doc->save(target);
        EXPECT_EQ(documentProblems(target), QStringList());
        saved << target;
        expected.push_back(rows);
    }
    const auto flats = test::convertWithOffice(saved, file(dir, "flat"), "fodt");
    ASSERT_EQ(flats.size(), static_cast<size_t>(saved.size()));
    for (qsizetype i = 0; i < saved.size(); ++i) {
        SCOPED_TRACE(saved[i].toStdString());
        const OfficeView v = FlatReader(flats[static_cast<size_t>(i)]).view();
        EXPECT_TRUE(v.paragraphs.contains("Территория: " + kName)) << v.paragraphs.join(" | ").toStdString();
        // Searched as a substring, so the paragraph may hold more text, such as the value's
        // trailing space.
        EXPECT_TRUE(v.paragraphs.join('\n').contains("Отчетный период: I квартал, 2024 год."));
        // No "[" may remain in any body paragraph, so every marker must have been replaced.
        EXPECT_FALSE(v.paragraphs.join('\n').contains('[')) << v.paragraphs.join(" | ").toStdString();
        ASSERT_EQ(v.tables.size(), 1u);
        const auto& rows = v.tables[0];
        // Two heading rows, then exactly the rows written.
        ASSERT_EQ(rows.size(), 2 + expected[static_cast<size_t>(i)].size());
        // Everything after the two heading rows must be exactly the values written.
        EXPECT_EQ(std::vector<QStringList>(rows.begin() + 2, rows.end()), expected[static_cast<size_t>(i)]);
        // The first heading row must show one cell per value, including after a column is removed.
        EXPECT_EQ(rows[0].size(), expected[static_cast<size_t>(i)][0].size());
        // Form 1's saved name starts with "1-"; its heading must have lost "№ стр.".
        if (QFileInfo(saved[i]).completeBaseName().startsWith("1-")) {
            EXPECT_FALSE(rows[0].contains("№ стр."));
        }
    }
}
#endif

/*
 * Fills OpenDocument text templates held in a zip package: the constructor checks the media type,
 * loads content.xml and the optional styles.xml and manifest, and builds element names from the
 * prefixes each part binds. OdfText turns a paragraph into text pieces (character data, space, tab
 * and line-break elements, opaque items) and writes values back as those same elements.
 * OdfTemplate gives TemplateFiller the table operations on this format. Row and column repetition
 * and row and column spans must be spread out or adjusted so that every grid position keeps
 * exactly one element. save sets the media type from the target suffix, then stores the parts and
 * writes the package.
 */
#include "office_error.h"
#include "word_template_filler.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

namespace vexo::office {

namespace {

using wordtext::Caret;
using wordtext::ParagraphText;
using wordtext::Piece;
using wordxml::XmlPart;

// Namespace URIs used to find the prefix each part binds. Names are then compared as prefixed
// strings, so a part with unusual prefixes still matches once its own names are built.
constexpr const char* kTextNs = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr const char* kTableNs = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr const char* kOfficeNs = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr const char* kStyleNs = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
// The only two media types the constructor accepts; save switches between them by suffix.
const QString kTextType = QStringLiteral("application/vnd.oasis.opendocument.text");
const QString kTemplateType = QStringLiteral("application/vnd.oasis.opendocument.text-template");

// Exact comparison with the qualified name, so the prefix must equal the one looked up for the
// part.
bool named(pugi::xml_node n, const std::string& name) { return name == n.name(); }

std::string q(const std::string& prefix, const char* local) { return wordxml::qualified(prefix, local); }

// Text lives in the character data of paragraphs and of the spans, links
// and metadata in them; a run of blanks, a tab and a line break are
// elements. Marks that show nothing (bookmarks, change marks, page breaks,
// comments) are passed over; anything else (fields, frames, notes) stands
// in the way of a marker.
class OdfText final : public wordtext::TextDialect {
public:
    // Builds every qualified name once from the part's text and office prefixes, so each per-node
    // test in collect and showsNothing is a plain string comparison.
    OdfText(const std::string& text, const std::string& office)
        : text_(text),
          p_(q(text, "p")),
          h_(q(text, "h")),
          span_(q(text, "span")),
          a_(q(text, "a")),
          meta_(q(text, "meta")),
          s_(q(text, "s")),
          c_(q(text, "c")),
          tab_(q(text, "tab")),
          lineBreak_(q(text, "line-break")),
          trackedChanges_(q(text, "tracked-changes")),
          annotation_(q(office, "annotation")),
          annotationEnd_(q(office, "annotation-end")) {}

    // Headings count as paragraphs as well as ordinary paragraphs, so markers inside them are
    // found too.
    bool isParagraph(pugi::xml_node node) const override { return named(node, p_) || named(node, h_); }
    // Tracked-change records and annotation bodies hold text that is not part of the visible flow,
    // so they are passed over.
    bool skips(pugi::xml_node node) const override { return named(node, trackedChanges_) || named(node, annotation_); }

    // Appends pieces in document order and recurses only into spans, links and metadata. Example:
    // "a<text:s text:c="3"/>b" gives Text "a", Element "   ", Text "b".
    void collect(pugi::xml_node node, ParagraphText& out) const override {
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // Readers show every white-space character as a blank.
                QString chars = wordxml::textOf(c);
                // Tabs and line ends in character data become blanks so that marker matching sees
                // what a reader shows.
                for (QChar& ch : chars)
                    if (ch == '\t' || ch == '\n' || ch == '\r') ch = ' ';
                add(out, Piece::Kind::Text, c, chars);
                continue;
            }
            // Comments, processing instructions and nested paragraphs add nothing, so a nested
            // paragraph's text never joins this one.
            if (c.type() != pugi::node_element || isParagraph(c)) continue;
            if (named(c, s_)) {
                // A missing, zero or negative count still yields one blank, because a bare space
                // element stands for one character.
                add(out, Piece::Kind::Element, c, QString(std::max(1, wordxml::intAttribute(c, c_, 1)), ' '));
            } else if (named(c, tab_)) {
                add(out, Piece::Kind::Element, c, QStringLiteral("\t"));
            } else if (named(c, lineBreak_)) {
                add(out, Piece::Kind::Element, c, QStringLiteral("\n"));
            } else if (named(c, span_) || named(c, a_) || named(c, meta_)) {
                collect(c, out);
            } else if (!showsNothing(c)) {
                // One opaque character stands for the whole element, so a marker cannot be matched
                // across a field, frame or note.
                add(out, Piece::Kind::Opaque, c, QString(wordtext::kOpaque));
            }
        }
    }

    // Splits the text node at the caret, writes the value through it, and returns a caret just
    // past the value in the last text node. Example: text "abcd" at offset 2 with value "x\ty"
    // becomes "abx", a tab element, then "ycd"; the caret is at offset 1 of that last node.
    Caret insert(Caret at, const QString& value) const override {
        const QString old = wordxml::textOf(at.text);
        const QString after = old.mid(at.offset);
        QString line = old.left(at.offset);
        pugi::xml_node parent = at.text.parent();
        pugi::xml_node text = at.text;
        // Ends the text so far with an element and goes on in new text after it.
        const auto element = [&](const std::string& name) {
            // The text so far is written before the element goes in, and the new empty text node
            // after the element becomes the target for the rest.
            wordxml::setText(text, line);
            pugi::xml_node e = parent.insert_child_after(name.c_str(), text);
            text = parent.insert_child_after(pugi::node_pcdata, e);
            line.clear();
            return e;
        };
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar ch = value[i];
            if (ch == '\n') {
                element(lineBreak_);
            } else if (ch == '\t') {
                element(tab_);
            } else if (ch == ' ') {
                // Takes the whole run of blanks at once. Example: "a   b" gives "a " as text and
                // one space element with count 2; a run at the start of the text becomes a space
                // element for all of its blanks.
                qsizetype n = 1;
                while (i + n < value.size() && value[i + n] == ' ') ++n;
                i += n - 1;
                // Readers fold blanks into one and drop those that open a
                // text: one blank after a letter stays a character, the rest
                // are counted.
                if (!line.isEmpty() && line.back() != ' ') {
                    line += ' ';
                    --n;
                }
                if (n > 0) {
                    pugi::xml_node s = element(s_);
                    // The count attribute is written only above one, since a bare space element
                    // already means one blank.
                    if (n > 1) s.append_attribute(c_.c_str()) = static_cast<int>(n);
                }
            } else {
                line += ch;
            }
        }
        // The offset is measured before the old tail is appended back, so it points just past the
        // inserted value.
        const int offset = static_cast<int>(line.size());
        wordxml::setText(text, line + after);
        return {text, offset};
    }

    // An empty text node before the element gives a caret a place to stand when text must go in
    // front of it.
    pugi::xml_node textBefore(pugi::xml_node element) const override {
        return element.parent().insert_child_before(pugi::node_pcdata, element);
    }

    // Takes count characters off an element piece. A space element with count 5 and count 2 keeps
    // count 3; when nothing is left, or for a tab or break, the element itself is removed.
    void shrink(pugi::xml_node element, int count) const override {
        if (named(element, s_)) {
            const int left = std::max(1, wordxml::intAttribute(element, c_, 1)) - count;
            if (left > 0) {
                wordxml::setCount(element, c_, left, 1);
                return;
            }
        }
        element.parent().remove_child(element);
    }

    // After the empty text node goes, each span ancestor left with no children goes too, up to the
    // first parent that is not a span or still has content.
    void dropEmpty(pugi::xml_node text) const override {
        pugi::xml_node parent = text.parent();
        parent.remove_child(text);
        while (named(parent, span_) && !parent.first_child()) {
            pugi::xml_node up = parent.parent();
            up.remove_child(parent);
            parent = up;
        }
    }

    // Lets OdfTemplate::emptyCell recognise and recreate spans with the part's own prefix.
    const std::string& span() const { return span_; }

private:
    // Annotations are matched by their full office name. The other marks are matched by local name
    // only when the element's prefix is exactly the text prefix.
    bool showsNothing(pugi::xml_node c) const {
        static const char* const marks[] = {"bookmark",
                                            "bookmark-start",
                                            "bookmark-end",
                                            "reference-mark",
                                            "reference-mark-start",
                                            "reference-mark-end",
                                            "soft-page-break",
                                            "change",
                                            "change-start",
                                            "change-end",
                                            "toc-mark",
                                            "toc-mark-start",
                                            "toc-mark-end",
                                            "alphabetical-index-mark",
                                            "alphabetical-index-mark-start",
                                            "alphabetical-index-mark-end",
                                            "user-index-mark",
                                            "user-index-mark-start",
                                            "user-index-mark-end"};
        if (named(c, annotation_) || named(c, annotationEnd_)) return true;
        const char* name = c.name();
        // The colon check right after the prefix keeps a longer prefix that merely starts with the
        // text prefix from matching.
        if (std::strncmp(name, text_.c_str(), text_.size()) != 0 || name[text_.size()] != ':') return false;
        const char* local = name + text_.size() + 1;
        return std::any_of(std::begin(marks), std::end(marks), [&](const char* m) { return std::strcmp(local, m) == 0; });
    }

    // Kept apart from the qualified names so showsNothing can test an element's prefix.
    std::string text_;
    std::string p_, h_, span_, a_, meta_, s_, c_, tab_, lineBreak_, trackedChanges_, annotation_, annotationEnd_;
};

// Table, office and style names with the prefixes the content part binds.
struct OdfNames {
    OdfNames(const std::string& table, const std::string& text, const std::string& office, const std::string& style)
        : tbl(q(table, "table")),
          row(q(table, "table-row")),
          cell(q(table, "table-cell")),
          covered(q(table, "covered-table-cell")),
          headerRows(q(table, "table-header-rows")),
          rows(q(table, "table-rows")),
          rowGroup(q(table, "table-row-group")),
          column(q(table, "table-column")),
          columns(q(table, "table-columns")),
          headerColumns(q(table, "table-header-columns")),
          columnGroup(q(table, "table-column-group")),
          rowsRepeated(q(table, "number-rows-repeated")),
          columnsRepeated(q(table, "number-columns-repeated")),
          rowsSpanned(q(table, "number-rows-spanned")),
          columnsSpanned(q(table, "number-columns-spanned")),
          tableStyle(q(table, "style-name")),
          formula(q(table, "formula")),
          p(q(text, "p")),
          automaticStyles(q(office, "automatic-styles")),
          valueType(q(office, "value-type")),
          values{q(office, "value"), q(office, "date-value"), q(office, "time-value"), q(office, "boolean-value"),
                 q(office, "string-value"), q(office, "currency")},
          styleStyle(q(style, "style")),
          styleName(q(style, "name")),
          styleFamily(q(style, "family")),
          tableProperties(q(style, "table-properties")),
          columnProperties(q(style, "table-column-properties")),
          width(q(style, "width")),
          relWidth(q(style, "rel-width")),
          columnWidth(q(style, "column-width")) {}

    std::string tbl, row, cell, covered, headerRows, rows, rowGroup, column, columns, headerColumns, columnGroup;
    std::string rowsRepeated, columnsRepeated, rowsSpanned, columnsSpanned, tableStyle, formula, p;
    std::string automaticStyles, valueType;
    // Attributes that give a cell a typed value; setCellText removes each of them so the cell
    // shows its text.
    std::vector<std::string> values;
    std::string styleStyle, styleName, styleFamily, tableProperties, columnProperties, width, relWidth, columnWidth;
};

// A length of the styles ("26.7cm") in points; false for a relative one.
bool lengthInPoints(const char* text, double& points, QString& unit) {
    static const QRegularExpression form(QStringLiteral("^\\s*([0-9]*\\.?[0-9]+)\\s*(cm|mm|in|pt|pc|px)\\s*$"));
    const QRegularExpressionMatch m = form.match(QString::fromUtf8(text));
    if (!m.hasMatch()) return false;
    unit = m.captured(2);
    // Points per unit: 72 per inch, so a centimetre is 72/2.54 points and a pixel 0.75.
    static const std::map<QString, double> perUnit{{"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"in", 72.0},
                                                   {"pt", 1.0},       {"pc", 12.0},        {"px", 0.75}};
    points = m.captured(1).toDouble() * perUnit.at(unit);
    return true;
}

// Inverse of lengthInPoints with four decimals. Example: 720 points in "cm" gives "25.4000cm".
QString inUnit(double points, const QString& unit) {
    static const std::map<QString, double> perUnit{{"cm", 72 / 2.54}, {"mm", 72 / 25.4}, {"in", 72.0},
                                                   {"pt", 1.0},       {"pc", 12.0},        {"px", 0.75}};
    return QString::number(points / perUnit.at(unit), 'f', 4) + unit;
}

// OpenDocument form of TemplateFiller. Repeated rows and cells are expanded only where an edit
// needs a single element, and spans are kept consistent when rows or columns go.
class OdfTemplate final : public TemplateFiller {
public:
    OdfTemplate(const QString& path, ZipPackage package);

    Family family() const override { return Family::OpenDocument; }
    void save(const QString& path) override;

protected:
    // Markers are searched in the body and, when present, in styles.xml, whose master pages hold
    // headers and footers.
    std::vector<XmlPart*> markerParts() override {
        std::vector<XmlPart*> out{content_.get()};
        if (styles_) out.push_back(styles_.get());
        return out;
    }
    XmlPart& body() override { return *content_; }
    // Looked up by part address; std::map::at throws for a part the constructor did not register.
    const wordtext::TextDialect& dialectOf(const XmlPart& part) const override { return *dialects_.at(&part); }

    bool isTable(pugi::xml_node node) const override { return named(node, n_.tbl); }
    bool isRow(pugi::xml_node node) const override { return named(node, n_.row); }
    bool isCell(pugi::xml_node node) const override { return named(node, n_.cell) || named(node, n_.covered); }
    // Header rows, row wrappers and row groups are containers whose children are rows, so each is
    // returned itself to be looked into.
    pugi::xml_node groupContent(pugi::xml_node node) const override {
        return named(node, n_.headerRows) || named(node, n_.rows) || named(node, n_.rowGroup) ? node : pugi::xml_node();
    }
    int rowCount(pugi::xml_node table) const override;
    std::vector<pugi::xml_node> cellsOf(pugi::xml_node row) const override;
    void enterRow(pugi::xml_node row) override;
    pugi::xml_node appendRowLike(pugi::xml_node last) override;
    void setCellText(pugi::xml_node cell, const QString& value) override;
    void removeRow(pugi::xml_node table, pugi::xml_node row) override;
    std::pair<int, int> gridColumns(pugi::xml_node cell) const override;
    void deleteGridColumn(pugi::xml_node table, int column) override;

private:
    bool isCovered(pugi::xml_node node) const { return named(node, n_.covered); }
    // A repetition or span count of at least one, so a missing or bad attribute counts as one.
    int repeats(pugi::xml_node node, const std::string& attribute) const {
        return std::max(1, wordxml::intAttribute(node, attribute, 1));
    }
    // The element standing at each column of a row, repeated ones spread out.
    std::vector<pugi::xml_node> positions(pugi::xml_node row) const;
    // One of the columns a repeated element stands for goes; a single one goes whole.
    void dropOne(pugi::xml_node element, const std::string& repeatedBy) const;
    // Empties a cell down to its first paragraph; returns where new text
    // goes: spans with the first character's formatting, or the paragraph.
    pugi::xml_node emptyCell(pugi::xml_node cell);
    // The automatic style of that name and family in the content part, or a null node.
    pugi::xml_node automaticStyle(const char* name, const char* family) const;
    // The table's width less the removed column's, when both are absolute.
    void narrowTable(pugi::xml_node table, const QString& columnStyle);

    ZipPackage package_;
    QString mimetype_;
    std::unique_ptr<XmlPart> content_;
    std::unique_ptr<XmlPart> styles_;
    std::unique_ptr<XmlPart> manifest_;
    // One dialect per part, because styles.xml and content.xml may bind different prefixes.
    std::map<const XmlPart*, std::unique_ptr<OdfText>> dialects_;
    // Default prefixes only until the constructor rebuilds the names from content.xml's own
    // bindings.
    OdfNames n_{"table", "text", "office", "style"};  // the content part's
};

// The manifest entry for the package itself (full path "/"). Names are compared by local name, so
// any manifest prefix works.
pugi::xml_node rootEntry(pugi::xml_node manifest) {
    for (pugi::xml_node e : manifest.children())
        if (std::strcmp(wordxml::localName(e.name()), "file-entry") == 0) {
            for (const pugi::xml_attribute a : e.attributes())
                if (std::strcmp(wordxml::localName(a.name()), "full-path") == 0 && std::strcmp(a.value(), "/") == 0) return e;
        }
    return {};
}

// The media-type attribute by local name, or a null attribute; a null attribute gives an empty
// value.
pugi::xml_attribute mediaTypeOf(pugi::xml_node entry) {
    for (const pugi::xml_attribute a : entry.attributes())
        if (std::strcmp(wordxml::localName(a.name()), "media-type") == 0) return a;
    return {};
}

// Builds a dialect from the prefixes the part's root binds to the text and office namespaces.
std::unique_ptr<OdfText> dialectFor(const XmlPart& part) {
    return std::make_unique<OdfText>(wordxml::prefixOf(part.root(), kTextNs, "text"),
                                     wordxml::prefixOf(part.root(), kOfficeNs, "office"));
}

// The manifest is loaded first so it can supply the media type when the mimetype entry is absent.
// If both are present, the mimetype entry wins. Any type other than the two text types throws
// OfficeError before content.xml is read.
OdfTemplate::OdfTemplate(const QString& path, ZipPackage package) : TemplateFiller(path), package_(std::move(package)) {
    const QString manifestName = QStringLiteral("META-INF/manifest.xml");
    if (package_.has(manifestName)) manifest_ = wordxml::loadPart(package_, manifestName, path);
    if (package_.has(QStringLiteral("mimetype")))
        mimetype_ = QString::fromUtf8(package_.part(QStringLiteral("mimetype"))).trimmed();
    else if (manifest_)
        mimetype_ = QString::fromUtf8(mediaTypeOf(rootEntry(manifest_->root())).value());
    if (mimetype_ != kTextType && mimetype_ != kTemplateType)
        throw OfficeError(path, QStringLiteral("это не текстовый документ OpenDocument (.ott, .odt)"));

    content_ = wordxml::loadPart(package_, QStringLiteral("content.xml"), path);
    pugi::xml_node root = content_->root();
    // Replaces the default names with the prefixes content.xml really binds, so every table lookup
    // matches this document.
    n_ = OdfNames(wordxml::prefixOf(root, kTableNs, "table"), wordxml::prefixOf(root, kTextNs, "text"),
                  wordxml::prefixOf(root, kOfficeNs, "office"), wordxml::prefixOf(root, kStyleNs, "style"));
    dialects_[content_.get()] = dialectFor(*content_);
    // Headers and footers live in the master pages of the styles.
    if (package_.has(QStringLiteral("styles.xml"))) {
        styles_ = wordxml::loadPart(package_, QStringLiteral("styles.xml"), path);
        dialects_[styles_.get()] = dialectFor(*styles_);
    }
}

// Refuses Word suffixes. An .ott or .odt target switches the media type in both the mimetype entry
// and the manifest when it differs; any other suffix keeps the current type.
void OdfTemplate::save(const QString& target) {
    dropRowShape();
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix == "docx" || suffix == "dotx" || suffix == "doc" || suffix == "dot")
        throw OfficeError(target, QStringLiteral("документ OpenDocument не записывается как документ Word"));
    // The media type decides whether the office suite opens a template or a document.
    const QString type = suffix == "ott" ? kTemplateType : suffix == "odt" ? kTextType : QString();
    if (!type.isEmpty() && type != mimetype_) {
        mimetype_ = type;
        // The mimetype entry and the manifest root entry are set to the same type so they agree.
        package_.setPart(QStringLiteral("mimetype"), type.toUtf8());
        if (manifest_) {
            if (pugi::xml_attribute a = mediaTypeOf(rootEntry(manifest_->root()))) {
                a.set_value(type.toUtf8().constData());
                // Marks the manifest as changed after its root entry's media type is rewritten.
                manifest_->changed = true;
            }
        }
    }
    // Content is stored every time; styles and the manifest only when they were loaded.
    wordxml::storePart(package_, *content_);
    if (styles_) wordxml::storePart(package_, *styles_);
    if (manifest_) wordxml::storePart(package_, *manifest_);
    package_.write(target);
}

// Counts rows as the grid sees them. Example: a row with number-rows-repeated 4 adds 4.
int OdfTemplate::rowCount(pugi::xml_node table) const {
    int count = 0;
    for (pugi::xml_node row : rowsOf(table)) count += repeats(row, n_.rowsRepeated);
    return count;
}

// Only real cells are listed, covered cells are not, and a repeated cell appears once.
std::vector<pugi::xml_node> OdfTemplate::cellsOf(pugi::xml_node row) const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling())
        if (named(c, n_.cell)) out.push_back(c);
    return out;
}

// Lists one entry per grid column, repeating an element as often as it is repeated, so an index is
// a column number. Example: cell×2, covered, cell gives [c0, c0, covered, c2].
std::vector<pugi::xml_node> OdfTemplate::positions(pugi::xml_node row) const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling())
        if (named(c, n_.cell) || named(c, n_.covered)) out.insert(out.end(), repeats(c, n_.columnsRepeated), c);
    return out;
}

// Makes this row and its cells single elements so each can be written on its own. Example:
// number-rows-repeated 3 leaves this row unrepeated and a copy after it with count 2.
void OdfTemplate::enterRow(pugi::xml_node row) {
    const int rows = repeats(row, n_.rowsRepeated);
    if (rows > 1) {
        row.remove_attribute(n_.rowsRepeated.c_str());
        pugi::xml_node rest = row.parent().insert_copy_after(row, row);
        wordxml::setCount(rest, n_.rowsRepeated, rows - 1, 1);
        // Copies lose xml:id so identifiers stay unique.
        wordxml::stripAttributes(rest, {"xml:id"});
    }
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (!named(c, n_.cell) && !named(c, n_.covered)) continue;
        const int cells = repeats(c, n_.columnsRepeated);
        if (cells == 1) continue;
        c.remove_attribute(n_.columnsRepeated.c_str());
        // The repeat attribute is removed before copying, so the copies the loop visits next count
        // as single and are not expanded again.
        for (int i = 1; i < cells; ++i) wordxml::stripAttributes(row.insert_copy_after(c, c), {"xml:id"});
    }
}

// Copies the last row as a new single row with empty cells. A cell spanning columns keeps its
// covered neighbours; a covered cell no span in this row reaches (one a merge from above covered)
// becomes an ordinary empty cell.
pugi::xml_node OdfTemplate::appendRowLike(pugi::xml_node last) {
    pugi::xml_node row = last.parent().insert_copy_after(last, last);
    row.remove_attribute(n_.rowsRepeated.c_str());
    wordxml::stripAttributes(row, {"xml:id"});
    // Columns still covered by a cell to the left of them in this row.
    int coveredBySpan = 0;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (named(c, n_.cell)) {
            // A vertical merge does not reach into a new row.
            c.remove_attribute(n_.rowsSpanned.c_str());
            // Example: a cell spanning 3 columns means the next 2 covered columns still belong to
            // it.
            coveredBySpan = repeats(c, n_.columnsSpanned) - 1;
            setCellText(c, QString());
        } else if (named(c, n_.covered)) {
            if (coveredBySpan > 0) {
                // A covered element may stand for several columns, so its repeat count is taken
                // off.
                coveredBySpan -= repeats(c, n_.columnsRepeated);
            } else {
                c.set_name(n_.cell.c_str());
                setCellText(c, QString());
            }
        }
    }
    return row;
}

// Returns where text goes. The slow path keeps the formatting of the first text through copies of
// its enclosing spans, and drops every other child of the cell.
pugi::xml_node OdfTemplate::emptyCell(pugi::xml_node cell) {
    // The usual cell of a form, one paragraph of plain text, is emptied
    // without reading its text: a long table has thousands of them.
    if (pugi::xml_node paragraph = cell.first_child();
        paragraph && !paragraph.next_sibling() && named(paragraph, n_.p)) {
        bool plain = true;
        // Plain means only character data, no spans or space elements whose formatting would need
        // keeping.
        for (pugi::xml_node c = paragraph.first_child(); c && plain; c = c.next_sibling())
            plain = c.type() == pugi::node_pcdata;
        if (plain) {
            while (pugi::xml_node c = paragraph.first_child()) paragraph.remove_child(c);
            return paragraph;
        }
    }
    // Finds the spans around the first text piece. A paragraph whose first text has no span leaves
    // the chain empty, and the search goes on in the next paragraph.
    const OdfText& text = *dialects_.at(content_.get());
    // The spans round the first character, outermost first.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node p : text.paragraphs(cell)) {
        for (const Piece& piece : text.textOf(p).pieces) {
            if (piece.kind != Piece::Kind::Text) continue;
            for (pugi::xml_node n = piece.node.parent(); n && n != p; n = n.parent())
                if (named(n, text.span())) chain.insert(chain.begin(), n);
            break;
        }
        if (!chain.empty()) break;
    }
    // The first paragraph or heading of the cell is kept; a new paragraph is made if there is
    // none.
    pugi::xml_node paragraph;
    for (pugi::xml_node c = cell.first_child(); c && !paragraph; c = c.next_sibling())
        if (text.isParagraph(c)) paragraph = c;
    if (!paragraph) paragraph = cell.append_child(n_.p.c_str());
    // No text: spans left empty on purpose (an added row's) still tell the formatting.
    if (chain.empty())
        for (pugi::xml_node n = paragraph.first_child(); n && named(n, text.span()); n = n.first_child()) chain.push_back(n);

    pugi::xml_node kept;
    pugi::xml_node holder = paragraph;
    // Copies carry the attributes only and are nested in order. kept is the outermost copy, the
    // one child the paragraph keeps; holder is the innermost, where text goes. The attributes are
    // copied before the originals are removed.
    for (pugi::xml_node span : chain) {
        pugi::xml_node copy = holder.append_child(text.span().c_str());
        for (const pugi::xml_attribute a : span.attributes()) copy.append_attribute(a.name()) = a.value();
        if (!kept) kept = copy;
        holder = copy;
    }
    for (pugi::xml_node c = paragraph.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != kept) paragraph.remove_child(c);
        c = next;
    }
    for (pugi::xml_node c = cell.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != paragraph) cell.remove_child(c);
        c = next;
    }
    // Either the innermost span copy or, when no span was found, the bare paragraph.
    return holder;
}

// Also rewrites any attribute whose local name is value-type to "string", under whatever prefix it
// has. An empty value leaves the cell with one empty paragraph.
void OdfTemplate::setCellText(pugi::xml_node cell, const QString& value) {
    // Text now: a value or formula the cell had would show instead of it.
    for (pugi::xml_attribute a = cell.first_attribute(); a;) {
        const pugi::xml_attribute next = a.next_attribute();
        if (std::find(n_.values.begin(), n_.values.end(), a.name()) != n_.values.end() || n_.formula == a.name())
            cell.remove_attribute(a);
        else if (std::strcmp(wordxml::localName(a.name()), "value-type") == 0)
            a.set_value("string");
        a = next;
    }
    pugi::xml_node holder = emptyCell(cell);
    if (value.isEmpty()) return;
    pugi::xml_node text = holder.append_child(pugi::node_pcdata);
    // Values that wordtext::plainText accepts go straight into the text node; others go through
    // insert, which writes blanks, tabs and line ends as elements.
    if (wordtext::plainText(value))
        text.set_value(value.toUtf8().constData());
    else
        dialects_.at(content_.get())->insert({text, 0}, value);
}

// A repeated row only loses one repetition. A single row first hands merges that start in it to
// the row below, then shortens merges from above that reach into it, and only then is removed.
void OdfTemplate::removeRow(pugi::xml_node table, pugi::xml_node row) {
    const int rows = repeats(row, n_.rowsRepeated);
    if (rows > 1) {
        wordxml::setCount(row, n_.rowsRepeated, rows - 1, 1);
        return;
    }
    const std::vector<pugi::xml_node> all = rowsOf(table);
    // Index of the row among the table's rows, so rows above and the row below can be reached.
    const size_t at = static_cast<size_t>(std::find(all.begin(), all.end(), row) - all.begin());
    const std::vector<pugi::xml_node> here = positions(row);
    if (at + 1 < all.size()) {
        // A merge that starts here starts in the row below instead, with this content.
        pugi::xml_node below = all[at + 1];
        // The row below is spread out first, so the covered element under each merge is a single
        // node that can be replaced.
        enterRow(below);
        const std::vector<pugi::xml_node> under = positions(below);
        for (size_t k = 0; k < here.size() && k < under.size(); ++k) {
            pugi::xml_node c = here[k];
            const int spanned = repeats(c, n_.rowsSpanned);
            // Only a real cell spanning at least two rows whose position below is covered is
            // moved.
            if (!named(c, n_.cell) || spanned < 2 || !isCovered(under[k])) continue;
            // The copy keeps this cell's content and formatting, and stands for one column.
            // Example: rows-spanned 3 becomes 2 in the row below.
            pugi::xml_node moved = below.insert_copy_before(c, under[k]);
            moved.remove_attribute(n_.columnsRepeated.c_str());
            wordxml::setCount(moved, n_.rowsSpanned, spanned - 1, 1);
            below.remove_child(under[k]);
        }
    }
    // A merge from above that reached into this row ends a row sooner.
    std::map<size_t, std::vector<pugi::xml_node>> above;
    for (size_t k = 0; k < here.size(); ++k) {
        if (!isCovered(here[k])) continue;
        // Climbs from the row just above, passing covered positions, to the first real cell in
        // that column. It is shortened only if its span reaches this row. Example: a cell in row 2
        // spanning 3 rows, with row 3 removed: 2+3 > 3, so its span becomes 2.
        for (size_t j = at; j-- > 0;) {
            auto& cells = above[j];
            if (cells.empty()) cells = positions(all[j]);
            if (k >= cells.size()) break;
            if (isCovered(cells[k])) continue;
            const int spanned = repeats(cells[k], n_.rowsSpanned);
            if (j + static_cast<size_t>(spanned) > at) wordxml::setCount(cells[k], n_.rowsSpanned, spanned - 1, 1);
            break;
        }
    }
    row.parent().remove_child(row);
}

// The grid column of the cell's first position and its column span; {0, 0} when the cell is not
// among its row's positions.
std::pair<int, int> OdfTemplate::gridColumns(pugi::xml_node cell) const {
    const std::vector<pugi::xml_node> at = positions(rowOf(cell));
    const auto first = std::find(at.begin(), at.end(), cell);
    if (first == at.end()) return {0, 0};
    return {static_cast<int>(first - at.begin()), repeats(cell, n_.columnsSpanned)};
}

// Takes one repetition off a repeated element, or removes a single one.
void OdfTemplate::dropOne(pugi::xml_node element, const std::string& repeatedBy) const {
    const int count = repeats(element, repeatedBy);
    if (count > 1)
        wordxml::setCount(element, repeatedBy, count - 1, 1);
    else
        element.parent().remove_child(element);
}

// First removes one repetition of the column description that covers the column and narrows the
// table's width. Then each row loses the element at that column, adjusting spans that cross it.
void OdfTemplate::deleteGridColumn(pugi::xml_node table, int column) {
    // The column's description, also inside header columns and groups.
    std::vector<pugi::xml_node> descriptions;
    const std::function<void(pugi::xml_node)> gather = [&](pugi::xml_node parent) {
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (named(c, n_.column))
                descriptions.push_back(c);
            else if (named(c, n_.columns) || named(c, n_.headerColumns) || named(c, n_.columnGroup))
                gather(c);
        }
    };
    gather(table);
    int at = 0;
    // Walks the descriptions summing repeats. Example: repeats 2 and 3, column 3: the second
    // (columns 2 to 4) is hit.
    for (pugi::xml_node d : descriptions) {
        const int count = repeats(d, n_.columnsRepeated);
        if (column < at + count) {
            // The style name is read before dropOne, which may remove the description.
            const QString style = QString::fromUtf8(d.attribute(n_.tableStyle.c_str()).value());
            dropOne(d, n_.columnsRepeated);
            narrowTable(table, style);
            break;
        }
        at += count;
    }

    for (pugi::xml_node row : rowsOf(table)) {
        const std::vector<pugi::xml_node> cells = positions(row);
        // A row too short to reach the column is left as is.
        if (column >= static_cast<int>(cells.size())) continue;
        pugi::xml_node c = cells[static_cast<size_t>(column)];
        if (isCovered(c)) {
            // Covered by a cell to its left in this row: that cell spans one column less.
            int left = column - 1;
            while (left >= 0 && isCovered(cells[static_cast<size_t>(left)])) --left;
            if (left >= 0) {
                pugi::xml_node owner = cells[static_cast<size_t>(left)];
                const int span = repeats(owner, n_.columnsSpanned);
                if (left + span > column) wordxml::setCount(owner, n_.columnsSpanned, span - 1, 1);
            }
            dropOne(c, n_.columnsRepeated);
        } else {
            const int span = repeats(c, n_.columnsSpanned);
            // Example: a cell at column 1 spanning 3, deleting column 1: the span becomes 2 and
            // the covered position at column 3 goes, so the cell's content stays. The bound check
            // makes sure that covered position exists in the row.
            if (span > 1 && column + span - 1 < static_cast<int>(cells.size())) {
                // The merged cell stays, one column narrower; the last column it covered goes.
                wordxml::setCount(c, n_.columnsSpanned, span - 1, 1);
                dropOne(cells[static_cast<size_t>(column + span - 1)], n_.columnsRepeated);
            } else {
                dropOne(c, n_.columnsRepeated);
            }
        }
        // A row needs a cell; one whose only cell went goes with it.
        if (positions(row).empty()) row.parent().remove_child(row);
    }
}

// Searches only the automatic styles of content.xml; an empty name or a missing styles element
// gives a null node.
pugi::xml_node OdfTemplate::automaticStyle(const char* name, const char* family) const {
    if (!*name) return {};
    pugi::xml_node styles = content_->root().child(n_.automaticStyles.c_str());
    for (pugi::xml_node s : styles.children(n_.styleStyle.c_str()))
        if (std::strcmp(s.attribute(n_.styleName.c_str()).value(), name) == 0 &&
            std::strcmp(s.attribute(n_.styleFamily.c_str()).value(), family) == 0)
            return s;
    return {};
}

// Example: table width "17cm" and column width "4cm" give "13.0000cm". A column in another unit is
// converted through points and written in the table's unit. Nothing changes for a relative width,
// a missing or unparsable length, or a column at least as wide as the table.
void OdfTemplate::narrowTable(pugi::xml_node table, const QString& columnStyle) {
    pugi::xml_node column =
        automaticStyle(columnStyle.toUtf8().constData(), "table-column").child(n_.columnProperties.c_str());
    pugi::xml_node props =
        automaticStyle(table.attribute(n_.tableStyle.c_str()).value(), "table").child(n_.tableProperties.c_str());
    if (!column || !props || props.attribute(n_.relWidth.c_str())) return;
    pugi::xml_attribute width = props.attribute(n_.width.c_str());
    double tablePoints = 0, columnPoints = 0;
    QString tableUnit, columnUnit;
    if (!width || !lengthInPoints(width.value(), tablePoints, tableUnit) ||
        !lengthInPoints(column.attribute(n_.columnWidth.c_str()).value(), columnPoints, columnUnit) ||
        columnPoints >= tablePoints)
        return;
    width.set_value(inUnit(tablePoints - columnPoints, tableUnit).toUtf8().constData());
}

}  // namespace

// Constructs the filler; the constructor throws OfficeError for a package that is not an
// OpenDocument text.
std::unique_ptr<WordTemplate> openOdfTemplate(const QString& path, ZipPackage package) {
    return std::make_unique<OdfTemplate>(path, std::move(package));
}

}  // namespace vexo::office

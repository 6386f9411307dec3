/*
 * Fills WordprocessingML templates (.dotx, .docx). The constructor finds the main document part
 * through the package relationships, checks its content type, and loads it together with its
 * header and footer parts, each with a dialect built from its own prefix. WordText reads paragraph
 * text from w:t inside runs and wrappers, and writes values back with w:tab and w:br between
 * pieces of w:t. OoxmlTemplate maps cells onto the table grid through gridBefore, gridAfter,
 * gridSpan and vMerge, so removing a row or a grid column keeps merges and absolute widths
 * consistent. save sets the main part's content type from the target suffix, then stores the
 * parts.
 */
#include "office_error.h"
#include "word_template_filler.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <map>

namespace vexo::office {

namespace {

using wordtext::Caret;
using wordtext::ParagraphText;
using wordtext::Piece;
using wordxml::XmlPart;

// Namespace URI used to find the prefix each part binds for WordprocessingML.
constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// The two accepted content types of the main part; save switches between them by suffix.
const QString kTemplateType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString kDocumentType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");

// WordprocessingML names with the prefix a part binds its namespace to.
struct WordNames {
    // Builds every w: name once from a part's prefix, so node tests are plain string comparisons.
    explicit WordNames(const std::string& prefix)
        : p(q(prefix, "p")), r(q(prefix, "r")), t(q(prefix, "t")), tab(q(prefix, "tab")), ptab(q(prefix, "ptab")),
          br(q(prefix, "br")), cr(q(prefix, "cr")), pPr(q(prefix, "pPr")), rPr(q(prefix, "rPr")), del(q(prefix, "del")),
          moveFrom(q(prefix, "moveFrom")), instrText(q(prefix, "instrText")), delText(q(prefix, "delText")),
          tbl(q(prefix, "tbl")), tr(q(prefix, "tr")), tc(q(prefix, "tc")), tblPr(q(prefix, "tblPr")),
          tblGrid(q(prefix, "tblGrid")), gridCol(q(prefix, "gridCol")), trPr(q(prefix, "trPr")), tcPr(q(prefix, "tcPr")),
          gridSpan(q(prefix, "gridSpan")), vMerge(q(prefix, "vMerge")), gridBefore(q(prefix, "gridBefore")),
          gridAfter(q(prefix, "gridAfter")), tblW(q(prefix, "tblW")), tcW(q(prefix, "tcW")), sdt(q(prefix, "sdt")),
          sdtContent(q(prefix, "sdtContent")), customXml(q(prefix, "customXml")), val(q(prefix, "val")), w(q(prefix, "w")),
          type(q(prefix, "type")), tblHeader(q(prefix, "tblHeader")) {}

    std::string p, r, t, tab, ptab, br, cr, pPr, rPr, del, moveFrom, instrText, delText;
    std::string tbl, tr, tc, tblPr, tblGrid, gridCol, trPr, tcPr, gridSpan, vMerge, gridBefore, gridAfter, tblW, tcW;
    std::string sdt, sdtContent, customXml, val, w, type, tblHeader;

private:
    static std::string q(const std::string& prefix, const char* local) { return wordxml::qualified(prefix, local); }
};

bool named(pugi::xml_node n, const std::string& name) { return name == n.name(); }

// The node itself or its nearest ancestor of that name; a null node when there is none.
pugi::xml_node ancestor(pugi::xml_node node, const std::string& name) {
    for (pugi::xml_node n = node; n; n = n.parent())
        if (named(n, name)) return n;
    return {};
}

// Text lives only in w:t; runs, hyperlinks, fields and content controls are
// looked through, deleted text and field codes are not text.
class WordText final : public wordtext::TextDialect {
public:
    explicit WordText(const std::string& prefix) : n_(prefix) {}

    bool isParagraph(pugi::xml_node node) const override { return named(node, n_.p); }

    // Recurses into anything not listed, such as runs, hyperlinks and content controls. Paragraph
    // and run properties, deleted or moved-away content and field code text are skipped. Listed
    // opaque items are matched by local name, so AlternateContent under its own prefix is found
    // too.
    void collect(pugi::xml_node node, ParagraphText& out) const override {
        static const char* const opaque[] = {"drawing", "pict", "object", "sym", "noBreakHyphen", "softHyphen",
                                             "footnoteReference", "endnoteReference", "commentReference", "fldChar",
                                             "AlternateContent", "ruby"};
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
                // Only character data whose parent is w:t counts, so whitespace between other
                // elements is never read as text.
                if (named(node, n_.t)) add(out, Piece::Kind::Text, c, wordxml::textOf(c));
                continue;
            }
            if (c.type() != pugi::node_element) continue;
            if (named(c, n_.p) || named(c, n_.pPr) || named(c, n_.rPr) || named(c, n_.del) || named(c, n_.moveFrom) ||
                named(c, n_.instrText) || named(c, n_.delText))
                continue;
            // Both tab kinds read as a tab, and both break kinds as a line end.
            if (named(c, n_.tab) || named(c, n_.ptab)) {
                add(out, Piece::Kind::Element, c, QStringLiteral("\t"));
            } else if (named(c, n_.br) || named(c, n_.cr)) {
                add(out, Piece::Kind::Element, c, QStringLiteral("\n"));
            } else if (std::find_if(std::begin(opaque), std::end(opaque), [&](const char* o) {
                           return std::strcmp(wordxml::localName(c.name()), o) == 0;
                       }) != std::end(opaque)) {
                add(out, Piece::Kind::Opaque, c, QString(wordtext::kOpaque));
            } else {
                collect(c, out);
            }
        }
    }

    // Splits the w:t at the caret and writes the value through it. Each tab becomes w:tab, and
    // each line end (a line feed or a carriage return) becomes w:br, placed in the run after the
    // current w:t, with a new w:t after it. Example: "ab" at offset 1 with "x\ny" gives w:t "ax",
    // w:br, w:t "yb", and the caret at offset 1. It expects the caret's text to sit in a w:t
    // directly inside a run.
    Caret insert(Caret at, const QString& value) const override {
        const QString old = wordxml::textOf(at.text);
        const QString after = old.mid(at.offset);
        QString line = old.left(at.offset);
        pugi::xml_node text = at.text;
        pugi::xml_node element = text.parent();
        for (const QChar ch : value) {
            if (ch != '\n' && ch != '\r' && ch != '\t') {
                line += ch;
                continue;
            }
            // Tabs and line ends are elements of the run between pieces of text.
            finish(text, line);
            pugi::xml_node run = element.parent();
            pugi::xml_node mark = run.insert_child_after(ch == '\t' ? n_.tab.c_str() : n_.br.c_str(), element);
            element = run.insert_child_after(n_.t.c_str(), mark);
            text = element.append_child(pugi::node_pcdata);
            line.clear();
        }
        const int offset = static_cast<int>(line.size());
        finish(text, line + after);
        return {text, offset};
    }

    // A new w:t with an empty text node before the element, so a caret can stand in front of it.
    pugi::xml_node textBefore(pugi::xml_node element) const override {
        return element.parent().insert_child_before(n_.t.c_str(), element).append_child(pugi::node_pcdata);
    }

    // Every element piece here is a tab or break of one character, so the count is not needed: the
    // element goes whole, and its run too if nothing else is left.
    void shrink(pugi::xml_node element, int) const override {
        pugi::xml_node run = element.parent();
        run.remove_child(element);
        dropIfBare(run);
    }

    // Removes the empty text node. If the w:t is now empty it goes as well, then its run if only
    // properties remain.
    void dropEmpty(pugi::xml_node text) const override {
        pugi::xml_node element = text.parent();
        element.remove_child(text);
        if (element.first_child()) return;
        pugi::xml_node run = element.parent();
        run.remove_child(element);
        dropIfBare(run);
    }

    const WordNames& names() const { return n_; }

private:
    // Every w:t written by insert carries xml:space="preserve", so leading and trailing blanks of
    // the value survive.
    void finish(pugi::xml_node text, const QString& value) const {
        wordxml::setText(text, value);
        // Word drops blanks at the ends of a w:t without it.
        pugi::xml_node element = text.parent();
        if (!element.attribute("xml:space")) element.append_attribute("xml:space") = "preserve";
    }

    // A run left with nothing but its properties goes.
    void dropIfBare(pugi::xml_node run) const {
        // Only a w:r is dropped; text nodes do not keep it, only elements other than w:rPr.
        if (!named(run, n_.r)) return;
        for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element && !named(c, n_.rPr)) return;
        run.parent().remove_child(run);
    }

    WordNames n_;
};

// WordprocessingML form of TemplateFiller. Cells are placed on the grid from gridBefore and
// gridSpan, and vertical merges are tracked by vMerge.
class OoxmlTemplate final : public TemplateFiller {
public:
    OoxmlTemplate(const QString& path, ZipPackage package);

    Family family() const override { return Family::OfficeOpenXml; }
    void save(const QString& path) override;

protected:
    // The main part first, then each header and footer the main part references.
    std::vector<XmlPart*> markerParts() override {
        std::vector<XmlPart*> out{main_.get()};
        for (const auto& p : others_) out.push_back(p.get());
        return out;
    }
    XmlPart& body() override { return *main_; }
    const wordtext::TextDialect& dialectOf(const XmlPart& part) const override { return *dialects_.at(&part); }

    bool isTable(pugi::xml_node node) const override { return named(node, w_.tbl); }
    bool isRow(pugi::xml_node node) const override { return named(node, w_.tr); }
    bool isCell(pugi::xml_node node) const override { return named(node, w_.tc); }
    // A content control is looked into through its w:sdtContent (a null node if it has none);
    // custom XML is looked into directly.
    pugi::xml_node groupContent(pugi::xml_node node) const override {
        if (named(node, w_.sdt)) return node.child(w_.sdtContent.c_str());
        if (named(node, w_.customXml)) return node;
        return {};
    }
    std::vector<pugi::xml_node> cellsOf(pugi::xml_node row) const override;
    pugi::xml_node appendRowLike(pugi::xml_node last) override;
    void setCellText(pugi::xml_node cell, const QString& value) override;
    void removeRow(pugi::xml_node table, pugi::xml_node row) override;
    std::pair<int, int> gridColumns(pugi::xml_node cell) const override;
    void deleteGridColumn(pugi::xml_node table, int column) override;

private:
    // A cell with the grid column it starts at and the number of grid columns it spans.
    struct Slot {
        pugi::xml_node cell;
        int at;
        int span;
    };

    // Children of that name, also those a content control or custom XML wraps.
    std::vector<pugi::xml_node> gather(pugi::xml_node parent, const std::string& name) const;
    std::vector<Slot> slotsOf(pugi::xml_node row) const;
    // The w:val of gridBefore or gridAfter in the row properties, or 0 when either is absent.
    int gridCount(pugi::xml_node row, const std::string& which) const {
        return wordxml::intAttribute(row.child(w_.trPr.c_str()).child(which.c_str()), w_.val, 0);
    }
    bool continues(pugi::xml_node cell) const;  // the lower part of a vertical merge
    // Empties a cell down to its first paragraph; returns where new text
    // goes: a run with the first character's formatting, or the paragraph.
    pugi::xml_node emptyCell(pugi::xml_node cell);
    // The run of a cell that holds one paragraph of one run of text and nothing else.
    pugi::xml_node loneRun(pugi::xml_node cell) const;
    // Shrinks an absolute width child of element by the given amount.
    void narrow(pugi::xml_node element, const std::string& which, int by);

    ZipPackage package_;
    // Package path of the main part without a leading slash, as resolved from its relationship.
    QString mainName_;
    std::unique_ptr<XmlPart> types_;
    std::unique_ptr<XmlPart> main_;
    std::vector<std::unique_ptr<XmlPart>> others_;
    std::map<const XmlPart*, std::unique_ptr<WordText>> dialects_;
    // Default prefix only until the constructor rebuilds the names from the main part's binding.
    WordNames w_{"w"};  // the main part's
};

// Resolves a relationship target against the folder of its source. Example: folder "word" with
// "../media/a.png" gives "media/a.png"; an empty folder gives "/target", which cleans to "target".
QString resolved(const QString& fromFolder, const QString& target) {
    const QString joined = target.startsWith('/') ? target : fromFolder + '/' + target;
    QString clean = QDir::cleanPath(joined);
    while (clean.startsWith('/')) clean.remove(0, 1);
    return clean;
}

// The relationship targets of a part's relationships of the given kinds.
QStringList targetsOf(const ZipPackage& package, const QString& source, const QString& file,
                      const QStringList& typeEndings) {
    // QFileInfo reports "." for a name without a folder, and an empty source has none, so an empty
    // source reads the package's "_rels/.rels". Example: "word/document.xml" reads
    // "word/_rels/document.xml.rels".
    const QString folder = QFileInfo(source).path() == "." ? QString() : QFileInfo(source).path();
    const QString relsName = (folder.isEmpty() ? QString() : folder + '/') + "_rels/" + QFileInfo(source).fileName() + ".rels";
    QStringList out;
    if (!package.has(relsName)) return out;
    const auto rels = wordxml::loadPart(package, relsName, file);
    for (pugi::xml_node r : rels->root().children()) {
        if (std::strcmp(wordxml::localName(r.name()), "Relationship") != 0) continue;
        // External targets are not package parts, so they are skipped.
        if (QString::fromUtf8(r.attribute("TargetMode").value()).compare("External", Qt::CaseInsensitive) == 0) continue;
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        // Matched by the end of the relationship type, so the namespace in front of it does not
        // matter; one target is added per relationship.
        for (const QString& e : typeEndings)
            if (type.endsWith(e)) {
                out << resolved(folder, QString::fromUtf8(r.attribute("Target").value()));
                break;
            }
    }
    return out;
}

// The Override entry for the part, matched case-insensitively against its name with a leading
// slash.
pugi::xml_node overrideOf(pugi::xml_node types, const QString& part) {
    for (pugi::xml_node o : types.children())
        if (std::strcmp(wordxml::localName(o.name()), "Override") == 0 &&
            QString::fromUtf8(o.attribute("PartName").value()).compare('/' + part, Qt::CaseInsensitive) == 0)
            return o;
    return {};
}

// An Override takes precedence over a Default for the file extension; empty when neither is
// present.
QString contentTypeOf(pugi::xml_node types, const QString& part) {
    if (pugi::xml_node o = overrideOf(types, part)) return QString::fromUtf8(o.attribute("ContentType").value());
    const QString suffix = QFileInfo(part).suffix();
    for (pugi::xml_node d : types.children())
        if (std::strcmp(wordxml::localName(d.name()), "Default") == 0 &&
            QString::fromUtf8(d.attribute("Extension").value()).compare(suffix, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(d.attribute("ContentType").value());
    return {};
}

// Only the first officeDocument target is used. If there is none, or its content type is neither
// Word type, OfficeError is thrown before the main part is read.
OoxmlTemplate::OoxmlTemplate(const QString& path, ZipPackage package)
    : TemplateFiller(path), package_(std::move(package)) {
    const QString notWord = QStringLiteral("это не документ Word (.dotx, .docx)");
    types_ = wordxml::loadPart(package_, QStringLiteral("[Content_Types].xml"), path);
    const QStringList mains = targetsOf(package_, QString(), path, {QStringLiteral("/officeDocument")});
    if (mains.isEmpty()) throw OfficeError(path, notWord);
    mainName_ = mains.front();
    const QString type = contentTypeOf(types_->root(), mainName_);
    if (type != kTemplateType && type != kDocumentType) throw OfficeError(path, notWord);

    main_ = wordxml::loadPart(package_, mainName_, path);
    w_ = WordNames(wordxml::prefixOf(main_->root(), kWordNs, "w"));
    // The main part's dialect is built from the same prefix as w_, so table code and text code
    // agree on names.
    dialects_[main_.get()] = std::make_unique<WordText>(wordxml::prefixOf(main_->root(), kWordNs, "w"));
    // Only the main part's header and footer relationships are followed; each part gets a dialect
    // for its own prefix.
    for (const QString& name : targetsOf(package_, mainName_, path, {QStringLiteral("/header"), QStringLiteral("/footer")})) {
        if (!package_.has(name)) continue;  // a dangling reference: Word ignores it too
        auto part = wordxml::loadPart(package_, name, path);
        dialects_[part.get()] = std::make_unique<WordText>(wordxml::prefixOf(part->root(), kWordNs, "w"));
        others_.push_back(std::move(part));
    }
}

// Refuses OpenDocument suffixes. A .dotx or .docx target whose type differs gets an Override,
// created if the type came only from a Default, with the matching content type. Any other suffix
// keeps the current type.
void OoxmlTemplate::save(const QString& target) {
    dropRowShape();
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix == "odt" || suffix == "ott")
        throw OfficeError(target, QStringLiteral("документ Word не записывается как документ OpenDocument"));
    // The suffix decides whether Word opens it as a template or a document.
    const QString type = suffix == "dotx" ? kTemplateType : suffix == "docx" ? kDocumentType : QString();
    if (!type.isEmpty() && contentTypeOf(types_->root(), mainName_) != type) {
        pugi::xml_node o = overrideOf(types_->root(), mainName_);
        if (!o) {
            o = types_->root().append_child("Override");
            o.append_attribute("PartName") = ('/' + mainName_).toUtf8().constData();
        }
        pugi::xml_attribute a = o.attribute("ContentType");
        if (!a) a = o.append_attribute("ContentType");
        a.set_value(type.toUtf8().constData());
        types_->changed = true;
    }
    // The content types, the main part and every header and footer part are passed to storePart
    // each time.
    wordxml::storePart(package_, *types_);
    wordxml::storePart(package_, *main_);
    for (const auto& p : others_) wordxml::storePart(package_, *p);
    package_.write(target);
}

// Recurses through content controls and custom XML, so a row or cell wrapped in either is still
// found; a content control without content adds nothing.
std::vector<pugi::xml_node> OoxmlTemplate::gather(pugi::xml_node parent, const std::string& name) const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (named(c, name)) {
            out.push_back(c);
        } else if (named(c, w_.sdt) || named(c, w_.customXml)) {
            pugi::xml_node inner = named(c, w_.sdt) ? c.child(w_.sdtContent.c_str()) : c;
            for (pugi::xml_node n : gather(inner, name)) out.push_back(n);
        }
    }
    return out;
}

// A vMerge without val, or with any value other than "restart", marks a lower part of a merge.
bool OoxmlTemplate::continues(pugi::xml_node cell) const {
    pugi::xml_node merge = cell.child(w_.tcPr.c_str()).child(w_.vMerge.c_str());
    return merge && std::strcmp(merge.attribute(w_.val.c_str()).value(), "restart") != 0;
}

// Lower parts of vertical merges carry no content of their own, so they are not offered as cells.
std::vector<pugi::xml_node> OoxmlTemplate::cellsOf(pugi::xml_node row) const {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c : gather(row, w_.tc))
        if (!continues(c)) out.push_back(c);
    return out;
}

// Lower merge parts are included, since they still take up grid columns. Example: gridBefore 1 and
// cells spanning 2 and 1 give slots at 1 (span 2) and at 3 (span 1).
std::vector<OoxmlTemplate::Slot> OoxmlTemplate::slotsOf(pugi::xml_node row) const {
    std::vector<Slot> out;
    int at = gridCount(row, w_.gridBefore);
    for (pugi::xml_node c : gather(row, w_.tc)) {
        const int span = std::max(1, wordxml::intAttribute(c.child(w_.tcPr.c_str()).child(w_.gridSpan.c_str()), w_.val, 1));
        out.push_back({c, at, span});
        at += span;
    }
    return out;
}

// Returns {0, 0} when the cell is not in its row's slots.
std::pair<int, int> OoxmlTemplate::gridColumns(pugi::xml_node cell) const {
    for (const Slot& s : slotsOf(rowOf(cell)))
        if (s.cell == cell) return {s.at, s.span};
    return {0, 0};
}

// The slow path finds the run of the first text in the cell and keeps only its formatting. Every
// other paragraph and child goes, except the cell and paragraph properties.
pugi::xml_node OoxmlTemplate::emptyCell(pugi::xml_node cell) {
    // The usual cell of a form, one paragraph of one run of plain text, is
    // emptied without reading its text: a long table has thousands of them.
    if (pugi::xml_node run = loneRun(cell)) {
        // Only w:rPr stays, so the run keeps its formatting with no content.
        for (pugi::xml_node c = run.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!named(c, w_.rPr)) run.remove_child(c);
            c = next;
        }
        return run;
    }
    const WordText& text = *dialects_.at(main_.get());
    pugi::xml_node run;
    for (pugi::xml_node p : text.paragraphs(cell)) {
        for (const Piece& piece : text.textOf(p).pieces)
            if (piece.kind == Piece::Kind::Text) {
                run = ancestor(piece.node, w_.r);
                break;
            }
        if (run) break;
    }
    // The first direct paragraph is kept; one is added when the cell has none.
    pugi::xml_node paragraph = cell.child(w_.p.c_str());
    if (!paragraph) paragraph = cell.append_child(w_.p.c_str());
    // No text: a run left empty on purpose (an added row's) still tells the formatting.
    if (!run) run = paragraph.find_child([&](pugi::xml_node c) { return named(c, w_.r); });

    pugi::xml_node kept;
    // A run found inside a hyperlink, content control or another paragraph is not moved; a new
    // direct run gets a copy of its properties instead.
    if (run && run.parent() == paragraph) {
        // Emptied where it stands: no copy made and dropped for every cell of a long table.
        kept = run;
        for (pugi::xml_node c = run.first_child(); c;) {
            pugi::xml_node next = c.next_sibling();
            if (!named(c, w_.rPr)) run.remove_child(c);
            c = next;
        }
    } else if (run) {
        kept = paragraph.append_child(w_.r.c_str());
        if (pugi::xml_node props = run.child(w_.rPr.c_str())) kept.append_copy(props);
    }
    for (pugi::xml_node c = paragraph.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != kept && !named(c, w_.pPr)) paragraph.remove_child(c);
        c = next;
    }
    for (pugi::xml_node c = cell.first_child(); c;) {
        pugi::xml_node next = c.next_sibling();
        if (c != paragraph && !named(c, w_.tcPr)) cell.remove_child(c);
        c = next;
    }
    // Returns a run, or the paragraph when no run was found; setCellText tells them apart by name.
    return kept ? kept : paragraph;
}

// Any other child at any level, including a second paragraph or run, a tab or a break, gives a
// null node, and so does a cell without a paragraph.
pugi::xml_node OoxmlTemplate::loneRun(pugi::xml_node cell) const {
    pugi::xml_node paragraph;
    for (pugi::xml_node c = cell.first_child(); c; c = c.next_sibling()) {
        if (named(c, w_.tcPr)) continue;
        if (paragraph || !named(c, w_.p)) return {};
        paragraph = c;
    }
    pugi::xml_node run;
    for (pugi::xml_node c = paragraph.first_child(); c; c = c.next_sibling()) {
        if (named(c, w_.pPr)) continue;
        if (run || !named(c, w_.r)) return {};
        run = c;
    }
    for (pugi::xml_node c = run.first_child(); c; c = c.next_sibling())
        if (!named(c, w_.rPr) && !named(c, w_.t)) return {};
    return run;
}

void OoxmlTemplate::setCellText(pugi::xml_node cell, const QString& value) {
    pugi::xml_node run = emptyCell(cell);
    // emptyCell returned the paragraph itself, so there is no run to take formatting from.
    if (named(run, w_.p)) {
        // Typed into an empty paragraph, text takes the paragraph mark's formatting.
        pugi::xml_node mark = run.child(w_.pPr.c_str()).child(w_.rPr.c_str());
        run = run.append_child(w_.r.c_str());
        if (mark) {
            pugi::xml_node props = run.append_copy(mark);
            for (pugi::xml_node c = props.first_child(); c;) {
                pugi::xml_node next = c.next_sibling();
                const char* local = wordxml::localName(c.name());
                // Revision marks are dropped from the copied properties, so the new text is not
                // shown as a tracked change.
                for (const char* only : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
                    if (std::strcmp(local, only) == 0) {
                        props.remove_child(c);
                        break;
                    }
                c = next;
            }
        }
    }
    pugi::xml_node text = run.append_child(w_.t.c_str()).append_child(pugi::node_pcdata);
    // Values that wordtext::plainText accepts go straight into the text node; others go through
    // insert, which splits them at tabs and line ends.
    if (wordtext::plainText(value))
        text.set_value(value.toUtf8().constData());
    else
        dialects_.at(main_.get())->insert({text, 0}, value);
}

// Copies the last row and empties each cell through emptyCell, which keeps each cell's first run
// formatting.
pugi::xml_node OoxmlTemplate::appendRowLike(pugi::xml_node last) {
    pugi::xml_node row = last.parent().insert_copy_after(last, last);
    // Word's identifiers of paragraphs and rows must stay unique.
    wordxml::stripAttributes(row, {"paraId", "textId"});
    // Data rows added below are no heading repeated on every page.
    row.child(w_.trPr.c_str()).remove_child(w_.tblHeader.c_str());
    for (pugi::xml_node cell : gather(row, w_.tc)) {
        // A vertical merge does not reach into a new row.
        cell.child(w_.tcPr.c_str()).remove_child(w_.vMerge.c_str());
        emptyCell(cell);
    }
    return row;
}

// Hands each merge that starts in this row to the row below. The lower part at the same grid
// column becomes the start and gets a copy of this cell's content, then the row is removed. The
// last row, or a row not found, is removed directly.
void OoxmlTemplate::removeRow(pugi::xml_node table, pugi::xml_node row) {
    const std::vector<pugi::xml_node> rows = rowsOf(table);
    const auto at = std::find(rows.begin(), rows.end(), row);
    if (at != rows.end() && at + 1 != rows.end()) {
        // A merge that starts here starts in the row below instead, with this content.
        const std::vector<Slot> below = slotsOf(*(at + 1));
        for (const Slot& s : slotsOf(row)) {
            pugi::xml_node merge = s.cell.child(w_.tcPr.c_str()).child(w_.vMerge.c_str());
            // Only a cell that starts a merge ("restart") is handled.
            if (!merge || continues(s.cell)) continue;
            for (Slot b : below) {
                if (b.at != s.at || !continues(b.cell)) continue;
                pugi::xml_node lower = b.cell.child(w_.tcPr.c_str()).child(w_.vMerge.c_str());
                // The val attribute is added when absent, since a bare vMerge means a lower part.
                if (!lower.attribute(w_.val.c_str())) lower.append_attribute(w_.val.c_str());
                lower.attribute(w_.val.c_str()).set_value("restart");
                // The lower part's own content is replaced by this cell's, leaving its cell
                // properties.
                for (pugi::xml_node c = b.cell.first_child(); c;) {
                    pugi::xml_node next = c.next_sibling();
                    if (!named(c, w_.tcPr)) b.cell.remove_child(c);
                    c = next;
                }
                for (pugi::xml_node c : s.cell.children())
                    if (!named(c, w_.tcPr)) b.cell.append_copy(c);
            }
        }
    }
    row.parent().remove_child(row);
}

// Shrinks only when the width is in twentieths of a point (no type, or "dxa") and larger than by.
// Example: 9000 with by 1500 becomes 7500. A zero or negative by does nothing.
void OoxmlTemplate::narrow(pugi::xml_node element, const std::string& which, int by) {
    // Only absolute widths (twentieths of a point) shrink with the column.
    pugi::xml_node width = element.child(which.c_str());
    if (!width || by <= 0) return;
    const char* unit = width.attribute(w_.type.c_str()).value();
    if (*unit && std::strcmp(unit, "dxa") != 0) return;
    const int now = wordxml::intAttribute(width, w_.w, 0);
    if (now > by) width.attribute(w_.w.c_str()).set_value(now - by);
}

// Removes the grid column and its width from the table, then from each row takes it out of
// gridBefore, out of the spanning cell that covers it, or out of gridAfter. Example: gridBefore 1
// and a cell at 1 spanning 2: deleting column 2 leaves span 1 and narrows the cell's width by that
// column's width.
void OoxmlTemplate::deleteGridColumn(pugi::xml_node table, int column) {
    int width = 0;
    pugi::xml_node grid = table.child(w_.tblGrid.c_str());
    int i = 0;
    for (pugi::xml_node col : grid.children(w_.gridCol.c_str())) {
        // A missing grid column leaves width 0, so no width is narrowed.
        if (i++ != column) continue;
        width = wordxml::intAttribute(col, w_.w, 0);
        grid.remove_child(col);
        break;
    }
    narrow(table.child(w_.tblPr.c_str()), w_.tblW, width);

    for (pugi::xml_node row : rowsOf(table)) {
        pugi::xml_node props = row.child(w_.trPr.c_str());
        const int before = gridCount(row, w_.gridBefore);
        if (column < before) {
            pugi::xml_node b = props.child(w_.gridBefore.c_str());
            // A count of one means the element goes, so no zero count is left behind.
            if (before == 1) props.remove_child(b);
            else b.attribute(w_.val.c_str()).set_value(before - 1);
            continue;
        }
        const std::vector<Slot> placed = slotsOf(row);
        bool hit = false;
        for (const Slot& s : placed) {
            if (column < s.at || column >= s.at + s.span) continue;
            hit = true;
            if (s.span > 1) {
                pugi::xml_node cellProps = s.cell.child(w_.tcPr.c_str());
                pugi::xml_node span = cellProps.child(w_.gridSpan.c_str());
                // A span of two becomes one, the default, so the gridSpan element goes.
                if (s.span == 2) cellProps.remove_child(span);
                else span.attribute(w_.val.c_str()).set_value(s.span - 1);
                narrow(cellProps, w_.tcW, width);
            } else {
                // A single-column cell goes whole, with its content.
                s.cell.parent().remove_child(s.cell);
            }
            break;
        }
        // The grid column just past the last cell; gridAfter counts from there.
        const int end = placed.empty() ? before : placed.back().at + placed.back().span;
        const int after = gridCount(row, w_.gridAfter);
        if (!hit && column >= end && column < end + after) {
            pugi::xml_node a = props.child(w_.gridAfter.c_str());
            if (after == 1) props.remove_child(a);
            else a.attribute(w_.val.c_str()).set_value(after - 1);
        }
        // A row needs a cell; one whose only cell went goes with it.
        if (gather(row, w_.tc).empty()) row.parent().remove_child(row);
    }
}

}  // namespace

// Constructs the filler; the constructor throws OfficeError when the package's main part is not a
// Word document or template.
std::unique_ptr<WordTemplate> openOoxmlTemplate(const QString& path, ZipPackage package) {
    return std::make_unique<OoxmlTemplate>(path, std::move(package));
}

}  // namespace vexo::office

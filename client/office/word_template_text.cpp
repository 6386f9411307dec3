/*
 * Builds a flat text model of a paragraph from the dialect's pieces and edits the XML through it.
 * textOf collects pieces, each with its start and length in the joined text. replaceIn searches
 * that text with letter case ignored, then replaceRange trims every piece the match overlaps and
 * inserts the value where the first one was. appendAtEnd inserts after the last text piece. The
 * model is rebuilt after each replacement, because edits change nodes and offsets, and typedText
 * turns each line end into one character so a value's length matches the model.
 */
#include "word_template_text.h"

#include "word_template_xml.h"

namespace vexo::office::wordtext {

namespace {

// Skipped subtrees are left out with every paragraph inside them. Recursion still descends into a
// paragraph, so nested paragraphs follow their parent in document order.
void gatherParagraphs(const TextDialect& dialect, pugi::xml_node node, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element || dialect.skips(c)) continue;
        if (dialect.isParagraph(c)) out.push_back(c);
        gatherParagraphs(dialect, c, out);
    }
}

}  // namespace

std::vector<pugi::xml_node> TextDialect::paragraphs(pugi::xml_node root) const {
    std::vector<pugi::xml_node> out;
    // gatherParagraphs looks only at children, so the root is added here when it is itself a
    // paragraph.
    if (isParagraph(root)) out.push_back(root);
    gatherParagraphs(*this, root, out);
    return out;
}

ParagraphText TextDialect::textOf(pugi::xml_node paragraph) const {
    ParagraphText out;
    collect(paragraph, out);
    return out;
}

void TextDialect::add(ParagraphText& out, Piece::Kind kind, pugi::xml_node node, const QString& chars) {
    if (chars.isEmpty()) return;
    // Empty chars add no piece, so no piece has zero length. For example, with text "ab" and chars
    // "cd" the new piece has start 2 and length 2.
    out.pieces.push_back({kind, node, static_cast<int>(out.text.size()), static_cast<int>(chars.size())});
    out.text += chars;
}

bool plainText(const QString& value) {
    if (value.startsWith(' ') || value.endsWith(' ')) return false;
    QChar before;
    for (const QChar ch : value) {
        // before starts as a null QChar, so the first character can never count as the second of
        // two blanks. Tabs and line ends fall below 0x20 and are rejected.
        if (ch < QChar(0x20) || ch == QChar(0xFFFE) || ch == QChar(0xFFFF) || (ch == ' ' && before == ' ')) return false;
        before = ch;
    }
    return true;
}

QString typedText(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb" gives "a\nb", three characters.
        if (ch == '\r') {
            out += '\n';
            if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        } else if (ch == '\n' || ch == '\t' || ch >= QChar(0x20)) {
            // Other controls and 0xFFFE/0xFFFF are dropped, so a value never holds kOpaque.
            if (ch != QChar(0xFFFE) && ch != QChar(0xFFFF)) out += ch;
        }
    }
    return out;
}

namespace {

// Replaces the characters [at, at + length) of the paragraph by `value`.
void replaceRange(const TextDialect& dialect, const ParagraphText& model, int at, int length, const QString& value) {
    const int end = at + length;
    std::vector<const Piece*> hit;
    for (const Piece& p : model.pieces)
        if (p.start < end && p.start + p.length > at) hit.push_back(&p);
    if (hit.empty()) return;

    Caret point;
    // When the first hit is an element or opaque piece, a fresh empty text node is made before it
    // to take the value.
    if (hit.front()->kind == Piece::Kind::Text)
        point = {hit.front()->node, at - hit.front()->start};
    else
        point = {dialect.textBefore(hit.front()->node), 0};

    std::vector<pugi::xml_node> emptied;
    for (const Piece* p : hit) {
        // Clamps the range to this piece, relative to its start. A piece at 2 with length 4, with
        // at 3 and end 5, gives from 1 and to 3.
        const int from = std::max(at, p->start) - p->start;
        const int to = std::min(end, p->start + p->length) - p->start;
        if (p->kind == Piece::Kind::Text) {
            QString t = wordxml::textOf(p->node);
            t.remove(from, to - from);
            wordxml::setText(p->node, t);
            // The caret's node is kept even when emptied, because the value goes into it. Other
            // emptied nodes wait until after the insert.
            if (t.isEmpty() && p->node != point.text) emptied.push_back(p->node);
        } else {
            dialect.shrink(p->node, to - from);
        }
    }
    dialect.insert(point, value);
    for (pugi::xml_node n : emptied) dialect.dropEmpty(n);
}

}  // namespace

int replaceIn(const TextDialect& dialect, pugi::xml_node paragraph, const QString& marker, const QString& typed,
              int limit) {
    // With an empty marker indexOf would match at every position.
    if (marker.isEmpty()) return 0;
    // One character per line end, so the value's length is its length in the text model.
    const QString value = typedText(typed);
    int count = 0;
    int from = 0;
    while (limit < 0 || count < limit) {
        // The model is rebuilt each pass, since the last replacement changed nodes and offsets. A
        // limit of zero replaces nothing.
        const ParagraphText model = dialect.textOf(paragraph);
        const qsizetype at = model.text.indexOf(marker, from, Qt::CaseInsensitive);
        if (at < 0) break;
        replaceRange(dialect, model, static_cast<int>(at), static_cast<int>(marker.size()), value);
        // The value is not searched again, even when it holds the marker.
        from = static_cast<int>(at + value.size());
        ++count;
    }
    return count;
}

bool contains(const TextDialect& dialect, pugi::xml_node paragraph, const QString& marker) {
    return !marker.isEmpty() && dialect.textOf(paragraph).text.contains(marker, Qt::CaseInsensitive);
}

bool appendAtEnd(const TextDialect& dialect, pugi::xml_node root, const QString& value) {
    const std::vector<pugi::xml_node> all = dialect.paragraphs(root);
    // Paragraphs and their pieces are walked from the end. The caret at the piece's length is the
    // end of that text node, so trailing element or opaque pieces stay after the value, and
    // paragraphs without a text piece are passed over.
    for (auto p = all.rbegin(); p != all.rend(); ++p) {
        const ParagraphText model = dialect.textOf(*p);
        for (auto piece = model.pieces.rbegin(); piece != model.pieces.rend(); ++piece)
            if (piece->kind == Piece::Kind::Text) {
                dialect.insert({piece->node, piece->length}, value);
                return true;
            }
    }
    return false;
}

}  // namespace vexo::office::wordtext

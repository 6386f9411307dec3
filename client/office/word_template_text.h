#pragma once

#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace vexo::office::wordtext {

// Where typed text goes: a text node and a character offset in it.
struct Caret {
    pugi::xml_node text;
    int offset = 0;
};

// One piece of a paragraph's text as a reader sees it: characters of a text
// node, an element standing for characters (a tab, a line break, a run of
// blanks), or something no marker can run through (a field, a picture).
struct Piece {
    enum class Kind { Text, Element, Opaque };
    Kind kind = Kind::Text;
    pugi::xml_node node;
    int start = 0;
    int length = 0;
};

struct ParagraphText {
    QString text;
    std::vector<Piece> pieces;
};

// Stands in the text for what no marker can match.
inline constexpr QChar kOpaque = QChar(0xFFFF);

// How one document family keeps text in paragraphs. Editors split a line
// into runs (spans) wherever formatting, spelling marks or bookmarks fall;
// the text model joins them again.
class TextDialect {
public:
    virtual ~TextDialect() = default;

    virtual bool isParagraph(pugi::xml_node node) const = 0;
    // Subtrees whose paragraphs are no text of the document (tracked
    // deletions, comments).
    virtual bool skips(pugi::xml_node) const { return false; }
    // Adds the pieces below `node` (a paragraph or a part of one).
    virtual void collect(pugi::xml_node node, ParagraphText& out) const = 0;
    // Puts `value` at the caret, tabs and line ends as the family writes
    // them; the caret after the value comes back.
    virtual Caret insert(Caret at, const QString& value) const = 0;
    // A new empty text node just before an element piece.
    virtual pugi::xml_node textBefore(pugi::xml_node element) const = 0;
    // Takes `count` characters off an element piece.
    virtual void shrink(pugi::xml_node element, int count) const = 0;
    // Removes an emptied text node and the wrappers it leaves empty.
    virtual void dropEmpty(pugi::xml_node text) const = 0;

    // The paragraphs below `root` in document order, nested ones included.
    std::vector<pugi::xml_node> paragraphs(pugi::xml_node root) const;
    ParagraphText textOf(pugi::xml_node paragraph) const;

protected:
    static void add(ParagraphText& out, Piece::Kind kind, pugi::xml_node node, const QString& chars);
};

// A value as it goes into a document: line ends as one "\n", characters
// XML cannot hold left out.
// True when the value goes into a text node as it is: no line ends, tabs or
// other controls, no blank at its ends and no two blanks together.
bool plainText(const QString& value);
QString typedText(const QString& value);

// Replaces up to `limit` occurrences (every one when negative) of `marker`
// in one paragraph, letter case ignored as the word processors' search does;
// the value takes the place (and formatting) of the marker's first
// character. Returns how many were replaced.
int replaceIn(const TextDialect& dialect, pugi::xml_node paragraph, const QString& marker, const QString& value,
              int limit = -1);
bool contains(const TextDialect& dialect, pugi::xml_node paragraph, const QString& marker);
// Appends `value` after the last character below `root`; false when
// `root` holds no text.
bool appendAtEnd(const TextDialect& dialect, pugi::xml_node root, const QString& value);

}  // namespace vexo::office::wordtext

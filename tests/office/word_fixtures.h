#pragma once

#include <QString>

namespace vexo::test {

// Small word-processor packages written around a piece of XML, for tests
// that need a template shaped to show one fault, and for benchmarks.
// OOXML pieces use the prefix "w:", OpenDocument pieces "text:", "table:",
// "style:", "fo:" and "office:".
struct WordPieces {
    QString body;    // inside w:body / office:text
    QString header;  // paragraphs of the page header; empty: none
    QString footer;
    QString styles;  // OpenDocument: automatic styles of the content
};

// A .dotx (template) or .docx package.
void writeOoxmlPackage(const QString& path, const WordPieces& pieces, bool asTemplate = true);
// An .ott (template) or .odt package.
void writeOdfPackage(const QString& path, const WordPieces& pieces, bool asTemplate = true);

// A table of `columns` columns: a heading row, then a row whose first cell
// holds "[начало]" and whose other cells are empty.
QString ooxmlStartTable(int columns);
QString odfStartTable(int columns);

}  // namespace vexo::test

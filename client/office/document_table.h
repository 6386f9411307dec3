#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::office {

// One cell of a document's table: empty, a text, or a number shown with a
// fixed count of decimals. `shown` is the text a reader sees (the grid's
// display text); writers that keep types write `number` with `decimals`.
struct DocumentCell {
    enum class Kind { Empty, Text, Number };
    Kind kind = Kind::Empty;
    QString shown;
    double number = 0;
    int decimals = 0;
    bool bold = false;

    static DocumentCell empty() { return {}; }
    static DocumentCell text(QString t) { return {Kind::Text, std::move(t)}; }
    static DocumentCell numberOf(double value, int decimals, QString shown) {
        return {Kind::Number, std::move(shown), value, decimals};
    }
};

// The table of a template-free document: lines of heading above it, one
// caption per column ("Число коек|всего": levels joined by "|"), the rows.
struct DocumentTable {
    QString title;             // the document's title (HTML <title>, file properties)
    QStringList headings;      // lines above the table, in order
    QStringList captions;
    std::vector<std::vector<DocumentCell>> rows;
    bool lastRowBold = false;  // the total row of a word-processor dump

    int columnCount() const { return static_cast<int>(captions.size()); }
};

}  // namespace vexo::office

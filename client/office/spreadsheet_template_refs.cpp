/*
 * Parses and rewrites cell references inside spreadsheet formulas and range lists, in A1 syntax
 * and in OpenDocument bracketed syntax. matchEnd reads one address end, which is a cell, a whole
 * column or a whole row. The range matchers join two ends of the same kind. The rewriters scan the
 * text token by token and copy string literals, names and unrecognised parts unchanged. Each
 * recognised reference goes to the caller's RefChange, with a flag telling whether it points at
 * the given sheet. If RefChange returns false the reference becomes #REF!, or leaves a range list;
 * otherwise it is printed back from its possibly changed fields.
 */
#include "spreadsheet_template_refs.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace vexo::office::sheetrefs {

namespace {

// Only ASCII letters form column names, while isWordChar accepts any Unicode letter or digit, so
// non-ASCII words are read as names, not addresses.
bool isAsciiLetter(QChar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(QChar c) { return c >= '0' && c <= '9'; }
// Characters that continue a name, a function or an address in a formula.
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '.' || c == '$' || c == '\\' || c == '?';
}

// A cell, a column or a row address at `pos`; its length in `length`.
std::optional<RefEnd> matchEnd(QStringView s, qsizetype pos, qsizetype& length) {
    const qsizetype n = s.size();
    qsizetype p = pos;
    RefEnd e;
    const bool firstDollar = p < n && s[p] == '$';
    if (firstDollar) ++p;
    const qsizetype letters = p;
    while (p < n && isAsciiLetter(s[p]) && p - letters < 4) ++p;
    const qsizetype letterCount = p - letters;
    if (letterCount >= 1 && letterCount <= 3) {
        int column = 0;
        // Base 26 without a zero digit: "AB" gives 1*26 + 2 = 28. Results above kMaxColumn are
        // rejected.
        for (qsizetype i = letters; i < p; ++i) column = column * 26 + (s[i].toUpper().unicode() - 'A' + 1);
        if (column > kMaxColumn) return std::nullopt;
        e.column = column;
        e.absColumn = firstDollar;
        qsizetype q = p;
        const bool rowDollar = q < n && s[q] == '$';
        if (rowDollar) ++q;
        const qsizetype digits = q;
        while (q < n && isDigit(s[q]) && q - digits < 8) ++q;
        if (q > digits) {
            const int row = s.mid(digits, q - digits).toInt();
            if (row < 1 || row > kMaxRow) return std::nullopt;
            e.row = row;
            e.absRow = rowDollar;
            length = q - pos;
            return e;
        }
        // A "$" after the letters with no digits, as in "A$", is not an address.
        if (rowDollar) return std::nullopt;
        // A whole column such as "$C" keeps column 3 and row 0.
        length = p - pos;  // a whole column
        return e;
    }
    // With no letters, only a row address such as "12" or "$5" remains; it keeps column 0.
    if (letterCount != 0) return std::nullopt;
    const qsizetype digits = p;
    while (p < n && isDigit(s[p]) && p - digits < 8) ++p;
    if (p == digits) return std::nullopt;
    const int row = s.mid(digits, p - digits).toInt();
    if (row < 1 || row > kMaxRow) return std::nullopt;
    e.row = row;
    e.absRow = firstDollar;
    length = p - pos;
    return e;
}

// Both ends must be cells, both whole columns or both whole rows, so "A1:C" is not a range.
bool sameKind(const RefEnd& a, const RefEnd& b) { return (a.column == 0) == (b.column == 0) && (a.row == 0) == (b.row == 0); }
bool isCell(const RefEnd& e) { return e.column && e.row; }

// A1 reference at `pos`: a cell, or a range of cells, columns or rows; it must
// end where a word ends.
std::optional<RefRange> matchA1Range(QStringView s, qsizetype pos, qsizetype& length) {
    // An address followed by a word character, '(' or '!' is part of a longer name, a function
    // call or a sheet name, so it does not match.
    const auto boundary = [&](qsizetype p) { return p >= s.size() || (!isWordChar(s[p]) && s[p] != '(' && s[p] != '!'); };
    qsizetype first = 0;
    const auto a = matchEnd(s, pos, first);
    if (!a) return std::nullopt;
    RefRange r;
    r.first = *a;
    qsizetype p = pos + first;
    // If the second end fails, the first end is tried alone: "A1:foo" yields cell A1 with length
    // 2, because ':' counts as a boundary.
    if (p < s.size() && s[p] == ':') {
        qsizetype second = 0;
        const auto b = matchEnd(s, p + 1, second);
        if (b && sameKind(*a, *b) && boundary(p + 1 + second)) {
            r.last = *b;
            r.isRange = true;
            length = p + 1 + second - pos;
            return r;
        }
    }
    // "12" parses as row 12 but is not a cell, so a plain number passes through untouched.
    if (!isCell(*a) || !boundary(p)) return std::nullopt;  // a lone column or row is a name
    length = first;
    return r;
}

// Zero fields are omitted, so a whole column prints as "$C" and a whole row as "5".
QString endText(const RefEnd& e) {
    QString out;
    if (e.column) {
        if (e.absColumn) out += '$';
        out += columnName(e.column);
    }
    if (e.row) {
        if (e.absRow) out += '$';
        out += QString::number(e.row);
    }
    return out;
}

QString a1Text(const RefRange& r) { return r.isRange ? endText(r.first) + ':' + endText(r.last) : endText(r.first); }

// A quoted name at `pos` ('It''s'); its text without quotes in `name`.
qsizetype quotedEnd(QStringView s, qsizetype pos, QString* name) {
    qsizetype p = pos + 1;
    while (p < s.size()) {
        if (s[p] == '\'') {
            if (p + 1 < s.size() && s[p + 1] == '\'') {
                if (name) *name += '\'';
                p += 2;
                continue;
            }
            return p + 1;
        }
        if (name) *name += s[p];
        ++p;
    }
    return p;
}

// The same rule for double-quoted literals, a doubled quote included, without collecting the text.
qsizetype stringLiteralEnd(QStringView s, qsizetype pos) {
    qsizetype p = pos + 1;
    while (p < s.size()) {
        if (s[p] == '"') {
            if (p + 1 < s.size() && s[p + 1] == '"') {
                p += 2;
                continue;
            }
            return p + 1;
        }
        ++p;
    }
    return p;
}

bool sameSheet(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An OpenDocument range ("$Лист1.A1:.B2", ".C:.C") at `pos`; sheet parts are
// kept as written.
struct OdfRange {
    QString sheetText1, sheetText2;
    QString sheet1, sheet2;  // names
    RefRange ref;
};

// The sheet part is optional. "$Sheet1.A1" stores sheetText "$Sheet1" and sheet "Sheet1", while
// ".A1" leaves both empty. On success p ends just after the address.
bool matchOdfEnd(QStringView s, qsizetype& p, QString& sheetText, QString& sheet, RefEnd& end) {
    const qsizetype start = p;
    if (p < s.size() && s[p] != '.') {
        qsizetype q = p;
        if (q < s.size() && s[q] == '$') ++q;
        if (q < s.size() && s[q] == '\'') {
            q = quotedEnd(s, q, &sheet);
        } else {
            const qsizetype nameStart = q;
            while (q < s.size() && s[q] != '.' && s[q] != ':' && s[q] != ']' && s[q] != ' ') ++q;
            sheet = s.mid(nameStart, q - nameStart).toString();
        }
        // A sheet name not followed by a dot is not an address.
        if (q >= s.size() || s[q] != '.') return false;
        p = q;
    }
    sheetText = s.mid(start, p - start).toString();
    ++p;  // the dot
    qsizetype length = 0;
    const auto e = matchEnd(s, p, length);
    if (!e) return false;
    end = *e;
    p += length;
    return true;
}

std::optional<OdfRange> matchOdfRange(QStringView s, qsizetype& p) {
    OdfRange r;
    if (!matchOdfEnd(s, p, r.sheetText1, r.sheet1, r.ref.first)) return std::nullopt;
    if (p < s.size() && s[p] == ':') {
        qsizetype q = p + 1;
        // The second end keeps its own sheet part, but only sheet1 decides onSheet later.
        if (!matchOdfEnd(s, q, r.sheetText2, r.sheet2, r.ref.last) || !sameKind(r.ref.first, r.ref.last))
            return std::nullopt;
        r.ref.isRange = true;
        p = q;
    } else if (!isCell(r.ref.first)) {
        return std::nullopt;
    }
    return r;
}

// Sheet parts are written back exactly as read; only the addresses are regenerated.
QString odfText(const OdfRange& r) {
    QString out = r.sheetText1 + '.' + endText(r.ref.first);
    if (r.ref.isRange) out += ':' + r.sheetText2 + '.' + endText(r.ref.last);
    return out;
}

}  // namespace

QString columnName(int column) {
    QString out;
    // Base 26 without zero: 28 gives d=1 ('B'), leaving 1, which gives d=0 ('A'), so "AB". A
    // column of 0 or less gives an empty string.
    while (column > 0) {
        const int d = (column - 1) % 26;
        out.prepend(QChar('A' + d));
        column = (column - 1) / 26;
    }
    return out;
}

QString cellName(int row, int column) { return columnName(column) + QString::number(row); }

// The whole text must be one cell, "$" signs allowed; "A1:B2", "A" and "12" all return false.
bool parseCell(QStringView text, int& row, int& column) {
    qsizetype length = 0;
    const auto e = matchEnd(text, 0, length);
    if (!e || length != text.size() || !isCell(*e)) return false;
    row = e->row;
    column = e->column;
    return true;
}

// Deletes a column and shifts the reference, returning false only when the reference covers just
// that column. For B:D with column 3 removed, hi goes from 4 to 3, giving B:C; removing column 1
// turns C5 into B5. lo and hi refer to the fields themselves, and for a single cell both are the
// same field, so the address test keeps it from being decremented twice.
bool dropColumn(RefRange& ref, int column) {
    if (ref.first.column == 0) return true;  // whole rows keep their columns
    int& a = ref.first.column;
    int& b = ref.isRange ? ref.last.column : ref.first.column;
    int& lo = a <= b ? a : b;
    int& hi = a <= b ? b : a;
    if (lo == column && hi == column) return false;
    if (lo > column) --lo;
    if (&hi != &lo && hi >= column) --hi;
    return true;
}

bool moveRelative(RefRange& ref, int rows, int columns) {
    // A part the reference has must stay on the sheet (0 would read as "whole").
    const auto move = [&](RefEnd& e) {
        const bool hasColumn = e.column != 0, hasRow = e.row != 0;
        if (hasColumn && !e.absColumn) e.column += columns;
        if (hasRow && !e.absRow) e.row += rows;
        return (!hasColumn || (e.column >= 1 && e.column <= kMaxColumn)) && (!hasRow || (e.row >= 1 && e.row <= kMaxRow));
    };
    // Both ends are moved before the results are combined. A relative A1 moved up one row reaches
    // row 0 and fails; absolute parts and whole columns ignore the row shift.
    const bool first = move(ref.first);
    const bool last = !ref.isRange || move(ref.last);
    return first && last;
}

QString rewriteA1Formula(const QString& formula, const QString& sheet, bool bareIsSheet, const RefChange& change) {
    const QStringView s(formula);
    const qsizetype n = s.size();
    QString out;
    out.reserve(n + 8);
    // Lets a reference that follows an external workbook index never count as on the sheet.
    bool external = false;  // the last token was a workbook index "[1]"
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == '"') {
            const qsizetype j = stringLiteralEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            external = false;
            continue;
        }
        // A bracketed part is copied whole, with nesting counted. An unclosed bracket is copied to
        // the end of the text.
        if (c == '[') {
            int depth = 0;
            qsizetype j = i;
            for (; j < n; ++j) {
                if (s[j] == '[') ++depth;
                if (s[j] == ']' && --depth == 0) break;
            }
            j = qMin(j + 1, n);
            out += s.mid(i, j - i);
            i = j;
            external = true;
            continue;
        }
        QString qualifierText;
        QString qualifier;
        bool qualified = false;
        qsizetype start = i;
        if (c == '\'') {
            const qsizetype j = quotedEnd(s, i, &qualifier);
            if (j < n && s[j] == '!') {
                qualified = true;
                qualifierText = s.mid(i, j + 1 - i).toString();
                start = j + 1;
                // A quoted qualifier starting with '[' names another workbook, so its references
                // are never on the sheet.
                if (qualifier.startsWith('[')) external = true;
            } else {
                out += s.mid(i, j - i);
                i = j;
                external = false;
                continue;
            }
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j])) ++j;
            if (j < n && s[j] == '!') {
                qualified = true;
                qualifier = s.mid(i, j - i).toString();
                qualifierText = qualifier + '!';
                start = j + 1;
            } else if (j < n && s[j] == '(') {
                out += s.mid(i, j - i);
                i = j;
                external = false;
                continue;
            }
        } else {
            out += c;
            ++i;
            external = false;
            continue;
        }
        qsizetype length = 0;
        auto ref = matchA1Range(s, start, length);
        if (ref) {
            // Unqualified references count as on the sheet only when bareIsSheet is set.
            const bool onSheet = qualified ? !external && sameSheet(qualifier, sheet) : bareIsSheet;
            out += qualifierText;
            out += change(*ref, onSheet) ? a1Text(*ref) : QStringLiteral("#REF!");
            i = start + length;
        } else {
            // A name (or a qualified name): copied whole.
            out += qualifierText;
            qsizetype j = start;
            while (j < n && isWordChar(s[j])) ++j;
            // When no word character follows, as when "Sheet1!" is followed by '#', one character
            // is still copied so the scan always advances.
            if (j == start && j < n) ++j;
            out += s.mid(start, j - start);
            i = j;
        }
        external = false;
    }
    return out;
}

QString rewriteA1RangeList(const QString& list, const RefChange& change) {
    QStringList kept;
    // Items are split on spaces. An item that is not wholly one A1 reference is kept as it is,
    // every reference counts as on the sheet, and a false change drops the item.
    for (const QString& item : list.split(' ', Qt::SkipEmptyParts)) {
        qsizetype length = 0;
        auto ref = matchA1Range(item, 0, length);
        if (!ref || length != item.size()) {
            kept << item;
            continue;
        }
        if (change(*ref, true)) kept << a1Text(*ref);
    }
    return kept.join(' ');
}

QString rewriteOdfFormula(const QString& formula, const QString& sheet, bool bareIsSheet, const RefChange& change) {
    const QStringView s(formula);
    const qsizetype n = s.size();
    QString out;
    out.reserve(n + 8);
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == '"') {
            const qsizetype j = stringLiteralEnd(s, i);
            out += s.mid(i, j - i);
            i = j;
            continue;
        }
        // In this syntax only bracketed parts hold references; every other character is copied one
        // by one.
        if (c != '[') {
            out += c;
            ++i;
            continue;
        }
        // The closing bracket, passing over quoted sheet names.
        qsizetype j = i + 1;
        while (j < n && s[j] != ']') j = s[j] == '\'' ? quotedEnd(s, j, nullptr) : j + 1;
        const QStringView inner = s.mid(i + 1, qMax<qsizetype>(0, j - i - 1));
        qsizetype p = 0;
        auto range = matchOdfRange(inner, p);
        // Only a bracket whose whole content is one range is rewritten. Anything else is copied
        // with its brackets.
        if (range && p == inner.size()) {
            const bool onSheet = range->sheet1.isEmpty() ? bareIsSheet : sameSheet(range->sheet1, sheet);
            // A rejected reference loses its brackets too: the whole "[...]" becomes #REF!.
            out += change(range->ref, onSheet) ? '[' + odfText(*range) + ']' : QStringLiteral("#REF!");
        } else {
            out += s.mid(i, qMin(j + 1, n) - i);
        }
        i = qMin(j + 1, n);
    }
    return out;
}

QString rewriteOdfRangeList(const QString& list, const QString& sheet, const RefChange& change) {
    const QStringView s(list);
    QStringList kept;
    qsizetype p = 0;
    while (p < s.size()) {
        if (s[p] == ' ') {
            ++p;
            continue;
        }
        const qsizetype start = p;
        auto range = matchOdfRange(s, p);
        // A match must end at a space or at the end of the text. Otherwise the scan moves to the
        // next space outside quotes, and the item is kept as written.
        if (!range || (p < s.size() && s[p] != ' ')) {
            // Not understood: kept as it stands.
            while (p < s.size() && s[p] != ' ') p = s[p] == '\'' ? quotedEnd(s, p, nullptr) : p + 1;
            kept << s.mid(start, p - start).toString();
            continue;
        }
        // An item without a sheet part always counts as on the sheet.
        const bool onSheet = range->sheet1.isEmpty() || sameSheet(range->sheet1, sheet);
        if (change(range->ref, onSheet)) kept << odfText(*range);
    }
    return kept.join(' ');
}

}  // namespace vexo::office::sheetrefs

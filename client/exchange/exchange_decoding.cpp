/*
 * Turns the text of one element of an exchange file into a server value typed for its catalogue
 * column, or into a refusal text naming the column and the value. decodeExchangeValue picks a
 * converter by the column's type code. Exact numbers are checked for shape and decimals before
 * fb::Numeric parses them at the column's scale, and floating numbers go through std::from_chars.
 * Texts are recoded from UTF-8 to Windows-1251 and held to the column's width, while dates and
 * times share the small digit readers behind parseExchangeDateTime. On failure each converter
 * returns an empty value with the refusal, so ok() must be checked before the value is used.
 */
#include "exchange_decoding.h"

#include "data/text_codec.h"
#include "import_texts.h"

#include <QDate>

#include <charconv>
#include <cmath>
#include <limits>

namespace vexo::exchange {

namespace ft = field_type;

// A BLOB is text only with sub-type 1, so an empty element in any other BLOB becomes NULL even in
// a NOT NULL column.
bool CatalogueColumn::isText() const {
    return type == ft::kChar || type == ft::kVarchar || type == ft::kCstring || (type == ft::kBlob && subType == 1);
}

namespace {

// Only blanks are cut; tabs and other whitespace stay and later fail the shape checks.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads `count` digits (exactly, or 1..count when `atMost`) at `at`.
bool digits(std::string_view s, size_t& at, size_t count, bool atMost, int& out) {
    out = 0;
    size_t n = 0;
    // Reading stops at the first non-digit or after `count` digits, and `at` moves past what was
    // read. For example, "7.03" with count 2 and atMost reads 7 and leaves at = 1.
    while (at < s.size() && n < count && isDigit(s[at])) {
        out = out * 10 + (s[at] - '0');
        ++at;
        ++n;
    }
    // With atMost, 1 to count digits pass; otherwise exactly count are needed, so a three-digit
    // year fails.
    return atMost ? n > 0 : n == count;
}

bool expect(std::string_view s, size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}

bool parseTime(std::string_view s, size_t& at, int& h, int& m, int& sec) {
    sec = 0;
    if (!digits(s, at, 2, true, h) || !expect(s, at, ':') || !digits(s, at, 2, false, m)) return false;
    // Seconds are optional, but a ":" after the minutes must be followed by two digits. The comma
    // expression steps past the colon before reading them.
    if (at < s.size() && s[at] == ':' && !(++at, digits(s, at, 2, false, sec))) return false;
    // Hours take one or two digits below 24: "9:05" passes and "24:00" fails.
    return h < 24 && m < 60 && sec < 60;
}

// The shape of a decimal number: sign, digits, at most one "." or ",".
// Counts the decimals that are not trailing zeros.
bool decimalShape(std::string_view s, int& significantDecimals) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool anyDigit = false, point = false;
    int decimals = 0, lastNonZero = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' || s[i] == ',') {
            if (point) return false;
            point = true;
        } else if (isDigit(s[i])) {
            anyDigit = true;
            if (point) {
                ++decimals;
                // lastNonZero keeps the position of the last non-zero decimal, so "1,2500" gives 2
                // and "3.000" gives 0.
                if (s[i] != '0') lastNonZero = decimals;
            }
        } else {
            return false;
        }
    }
    significantDecimals = lastNonZero;
    // A lone sign or point has no digit and is refused; "5." passes with no decimals.
    return anyDigit;
}

// One pass over the pattern, so that a "%" in the value stays as it is.
Decoded refused(const QString& pattern, std::string_view fieldName, std::string_view text, const QString& extra = {}) {
    const QString field = QString::fromUtf8(fieldName.data(), static_cast<qsizetype>(fieldName.size()));
    const QString value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // A null `extra` means the pattern has only the field and value placeholders.
    return {fb::Value{}, extra.isNull() ? pattern.arg(field, value) : pattern.arg(field, value, extra)};
}

Decoded exactNumber(const CatalogueColumn& c, std::string_view field, std::string_view text) {
    const std::string_view s = trimmed(text);
    // scale is minus the decimals, so NUMERIC(15,2) with scale -2 gives 2.
    const int decimals = -c.scale;
    int significant = 0;
    if (!decimalShape(s, significant))
        return refused(decimals > 0 ? texts::kNotNumber : texts::kNotInteger, field, text);
    // Trailing zeros do not count: with 2 decimals "1.500" is accepted, while "1.505" is refused
    // with the count 2 in the text.
    if (significant > decimals) {
        if (decimals == 0) return refused(texts::kNotInteger, field, text);
        return refused(texts::kTooManyDecimals, field, text, QString::number(decimals));
    }
    fb::Numeric n;
    if (!fb::Numeric::parse(s, decimals, n)) return refused(texts::kOutOfRange, field, text);
    // n.units, the number in units of the last decimal, is held to the storage type's range. At
    // scale -2 in a SMALLINT column, "327.67" is 32767 units and just fits.
    const std::int64_t limit = c.type == ft::kSmallint  ? std::numeric_limits<std::int16_t>::max()
                               : c.type == ft::kInteger ? std::numeric_limits<std::int32_t>::max()
                                                        : std::numeric_limits<std::int64_t>::max();
    // -limit - 1 admits the two's-complement minimum, for example -32768 for SMALLINT.
    if (n.units > limit || n.units < -limit - 1) return refused(texts::kOutOfRange, field, text);
    // With no decimals the plain integer is stored, otherwise the scaled Numeric.
    if (decimals == 0) return {fb::Value(n.units), {}};
    return {fb::Value(n), {}};
}

Decoded floatingNumber(const CatalogueColumn& c, std::string_view field, std::string_view text) {
    std::string s(trimmed(text));
    for (char& ch : s)
        if (ch == ',') ch = '.';
    // std::from_chars rejects a leading "+", so it is dropped; a comma has already become the
    // decimal point.
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be consumed. An out-of-range result passes here so that it is reported
    // as out of range, while "inf" or "nan" spellings parse to non-finite values and are refused
    // as not a number.
    if (s.empty() || end != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
        (ec == std::errc() && !std::isfinite(v)))
        return refused(texts::kNotNumber, field, text);
    // A FLOAT column is held to float's largest value: "1e39" is refused there but accepted in
    // DOUBLE.
    const double limit = c.type == ft::kFloat ? std::numeric_limits<float>::max() : std::numeric_limits<double>::max();
    if (ec == std::errc::result_out_of_range || std::fabs(v) > limit)
        return refused(texts::kOutOfRange, field, text);
    return {fb::Value(v), {}};
}

Decoded textValue(const CatalogueColumn& c, std::string_view field, std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    bool ascii = true;
    // Pure ASCII is the same in UTF-8 and Windows-1251, so it is copied unchanged.
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80) ascii = false;
    if (ascii) {
        bytes.assign(text);
    } else {
        const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        for (qsizetype i = 0; i < unicode.size(); ++i) {
            // The conversion goes one UTF-16 unit at a time; a negative result means Windows-1251
            // has no byte for that character.
            const int b = data::cp1251Byte(unicode[i].unicode());
            if (b < 0) {
                // A character outside the BMP takes two units, and both are quoted so the refusal
                // shows the whole character.
                const qsizetype width = unicode[i].isHighSurrogate() && i + 1 < unicode.size() ? 2 : 1;
                return refused(texts::kNot1251, field, text, unicode.mid(i, width));
            }
            bytes.push_back(static_cast<char>(b));
        }
    }
    // BLOBs and columns with no known length skip the width check.
    const bool bounded = c.type != ft::kBlob && c.length > 0;
    if (bounded && bytes.size() > static_cast<size_t>(c.length)) {
        // Blanks beyond the width are what a fixed-width value is padded with.
        size_t end = bytes.size();
        while (end > static_cast<size_t>(c.length) && bytes[end - 1] == ' ') --end;
        // With width 3, "abc  " is cut to "abc" and kept, while "abcd" still has 4 bytes and is
        // refused with the width in the text.
        if (end > static_cast<size_t>(c.length)) {
            return refused(texts::kTooLong, field, text, QString::number(c.length));
        }
        bytes.resize(end);
    }
    return {fb::Value(std::move(bytes)), {}};
}

Decoded dateValue(const CatalogueColumn& c, std::string_view field, std::string_view text) {
    fb::Timestamp ts;
    // A TIME column first takes a bare "HH:NN[:SS]", then falls back to a full date and time and
    // keeps only the time.
    if (c.type == ft::kTime) {
        const std::string_view s = trimmed(text);
        size_t at = 0;
        int h, m, sec;
        if (parseTime(s, at, h, m, sec) && at == s.size()) return {fb::Value(fb::Time{h, m, sec, 0}), {}};
        if (!parseExchangeDateTime(text, ts)) return refused(texts::kNotTime, field, text);
        return {fb::Value(fb::Time{ts.hour, ts.minute, ts.second, 0}), {}};
    }
    if (!parseExchangeDateTime(text, ts)) return refused(texts::kNotDate, field, text);
    // A DATE column drops any time given in the text; TIMESTAMP keeps it.
    if (c.type == ft::kDate) return {fb::Value(ts.date), {}};
    return {fb::Value(ts), {}};
}

Decoded booleanValue(std::string_view field, std::string_view text) {
    // The comparison ignores case and surrounding whitespace, so " TRUE " gives true.
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed().toLower();
    if (s == "1" || s == "true" || s == "t") return {fb::Value(true), {}};
    if (s == "0" || s == "false" || s == "f") return {fb::Value(false), {}};
    return refused(texts::kNotBoolean, field, text);
}

}  // namespace

bool parseExchangeDateTime(std::string_view text, fb::Timestamp& out) {
    const std::string_view s = trimmed(text);
    size_t at = 0;
    int d, m, y;
    // The day and month take one or two digits and the year exactly four, so a one-digit day
    // passes and a two-digit year fails.
    if (!digits(s, at, 2, true, d) || !expect(s, at, '.') || !digits(s, at, 2, true, m) || !expect(s, at, '.') ||
        !digits(s, at, 4, false, y))
        return false;
    // QDate refuses days a month lacks, such as day 31 in month 4; years below 1 are refused too.
    if (!QDate::isValid(y, m, d) || y < 1) return false;
    int h = 0, min = 0, sec = 0;
    if (at < s.size()) {
        // A time needs exactly one blank after the date, and anything else left over refuses the
        // whole text.
        if (!expect(s, at, ' ')) return false;
        if (!parseTime(s, at, h, min, sec) || at != s.size()) return false;
    }
    // Fractions of a second are never read and stay 0.
    out = fb::Timestamp{fb::Date{y, m, d}, h, min, sec, 0};
    return true;
}

Decoded decodeExchangeValue(const CatalogueColumn& column, std::string_view fieldName, std::string_view utf8) {
    // Emptiness is tested before any trimming, so a text of only blanks is not NULL: a number
    // column refuses it and a text column keeps the blanks.
    if (utf8.empty()) {
        // An empty element in a NOT NULL VARCHAR column becomes the empty text.
        if (column.isText() && column.notNull) return {fb::Value(std::string()), {}};
        return {fb::Value{}, {}};
    }
    switch (column.type) {
        case ft::kSmallint:
        case ft::kInteger:
        case ft::kBigint: return exactNumber(column, fieldName, utf8);
        case ft::kFloat:
        case ft::kDFloat:
        case ft::kDouble: return floatingNumber(column, fieldName, utf8);
        case ft::kDate:
        case ft::kTime:
        case ft::kTimestamp: return dateValue(column, fieldName, utf8);
        case ft::kBoolean: return booleanValue(fieldName, utf8);
        case ft::kChar:
        case ft::kVarchar:
        case ft::kCstring:
        case ft::kBlob: return textValue(column, fieldName, utf8);
        // Type codes outside the list are refused whatever the text holds.
        default: return refused(texts::kUnsupportedType, fieldName, utf8);
    }
}

}  // namespace vexo::exchange

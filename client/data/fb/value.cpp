/*
 * Implements the numeric and conversion rules of Value: Numeric holds an integer count of units
 * and a decimal scale from 0 to 18, and kPow10 gives the factor for each scale. Parsing, rescaling
 * and comparison detect 64-bit overflow and report failure by returning false. Value's conversions
 * to integer, double and text switch on the held alternative, and parse strings strictly, throwing
 * an invalid_argument whose message shows the text through win1251ToUtf8.
 */
#include "value.h"

#include "win1251.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace vexo::fb {

namespace {

// Index n holds 10 to the power n, for n from 0 to 18, the largest power that fits in int64.
constexpr std::int64_t kPow10[] = {1,
                                   10,
                                   100,
                                   1000,
                                   10000,
                                   100000,
                                   1000000,
                                   10000000,
                                   100000000,
                                   1000000000,
                                   10000000000,
                                   100000000000,
                                   1000000000000,
                                   10000000000000,
                                   100000000000000,
                                   1000000000000000,
                                   10000000000000000,
                                   100000000000000000,
                                   1000000000000000000};

// True when a times b overflows; out then holds the wrapped product.
bool mulOverflows(std::int64_t a, std::int64_t b, std::int64_t& out) {
    return __builtin_mul_overflow(a, b, &out);
}

}  // namespace

std::string Numeric::toString() const {
    const bool negative = units < 0;
    // Work in unsigned so that INT64_MIN prints.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    std::string digits = std::to_string(magnitude);
    // Pads with zeros so at least one digit precedes the point: units -5 at scale 2 gives "5",
    // then "005", then "0.05", and finally "-0.05".
    if (scale > 0) {
        if (digits.size() <= static_cast<size_t>(scale))
            digits.insert(0, static_cast<size_t>(scale) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<size_t>(scale), 1, '.');
    }
    return negative ? "-" + digits : digits;
}

// Accepts blanks around an optional sign, digits and one point or comma, and scales to exactly
// scale decimals: "12,5" at scale 2 reads 125 with one decimal and is multiplied by 10 to 1250.
// Extra decimals pass only as zeros, so "1.230" passes at scale 2 and "1.234" fails; a lone sign
// or point has no digit and fails.
bool Numeric::parse(std::string_view text, int scale, Numeric& out) {
    if (scale < 0 || scale > 18) return false;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.size();
    while (end > i && text[end - 1] == ' ') --end;
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t units = 0;
    int decimals = -1;
    bool anyDigit = false;
    for (; i < end; ++i) {
        const char ch = text[i];
        if (ch == '.' || ch == ',') {
            if (decimals >= 0) return false;
            decimals = 0;
            continue;
        }
        if (ch < '0' || ch > '9') return false;
        anyDigit = true;
        if (decimals >= 0) {
            if (decimals == scale) {
                if (ch != '0') return false;  // more decimals than the column holds
                continue;
            }
            ++decimals;
        }
        if (mulOverflows(units, 10, units) || __builtin_add_overflow(units, ch - '0', &units)) return false;
    }
    if (!anyDigit) return false;
    const int have = decimals < 0 ? 0 : decimals;
    if (mulOverflows(units, kPow10[scale - have], units)) return false;
    out = Numeric{negative ? -units : units, scale};
    return true;
}

bool Numeric::rescaled(int newScale, Numeric& out) const {
    if (newScale < 0 || newScale > 18) return false;
    // Raising the scale multiplies and can overflow; lowering divides and succeeds only when
    // nothing is lost: {1250, 3} to scale 2 gives 125, {1255, 3} fails.
    if (newScale >= scale) {
        std::int64_t v;
        if (mulOverflows(units, kPow10[newScale - scale], v)) return false;
        out = Numeric{v, newScale};
        return true;
    }
    const std::int64_t div = kPow10[scale - newScale];
    if (units % div != 0) return false;
    out = Numeric{units / div, newScale};
    return true;
}

double Numeric::toDouble() const { return static_cast<double>(units) / static_cast<double>(kPow10[scale]); }

bool Numeric::operator==(const Numeric& o) const {
    if (scale == o.scale) return units == o.units;
    Numeric a, b;
    // Both sides go to the larger scale, so 1.5 and 1.50 compare equal; a side that overflows
    // there makes them unequal.
    const int s = scale > o.scale ? scale : o.scale;
    return rescaled(s, a) && o.rescaled(s, b) && a.units == b.units;
}

namespace {

std::string trimmedBlanks(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

std::invalid_argument notANumber(const std::string& text, bool whole) {
    return std::invalid_argument(std::string("Значение «") + win1251ToUtf8(text) +
                                 (whole ? "» не является целым числом." : "» не является числом."));
}

}  // namespace

std::int64_t Value::toInt64() const {
    if (auto p = std::get_if<std::int64_t>(&v_)) return *p;
    // Integer division truncates toward zero, so {-199, 2} gives -1.
    if (auto p = std::get_if<Numeric>(&v_)) return p->units / kPow10[p->scale];
    if (auto p = std::get_if<double>(&v_)) return static_cast<std::int64_t>(*p);
    if (auto p = std::get_if<bool>(&v_)) return *p ? 1 : 0;
    if (auto p = std::get_if<std::string>(&v_)) {
        const std::string t = trimmedBlanks(*p);
        std::int64_t v = 0;
        // from_chars refuses a leading plus, so it is skipped; text that is empty, out of int64
        // range or has anything after the digits throws.
        const char* first = t.data() + (!t.empty() && t[0] == '+' ? 1 : 0);
        const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size()) throw notANumber(*p, true);
        return v;
    }
    return 0;
}

double Value::toDouble() const {
    if (auto p = std::get_if<double>(&v_)) return *p;
    if (auto p = std::get_if<Numeric>(&v_)) return p->toDouble();
    if (auto p = std::get_if<std::int64_t>(&v_)) return static_cast<double>(*p);
    if (auto p = std::get_if<bool>(&v_)) return *p ? 1.0 : 0.0;
    if (auto p = std::get_if<std::string>(&v_)) {
        std::string t = trimmedBlanks(*p);
        // A comma is read as a decimal point, so "1,5" gives 1.5.
        for (char& ch : t)
            if (ch == ',') ch = '.';
        if (!t.empty() && t[0] == '+') t.erase(0, 1);
        // Digits, a point and an exponent only: no "inf" or "nan" either.
        double d = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
        if (t.empty() || ec != std::errc() || end != t.data() + t.size() ||
            t.find_first_not_of("0123456789.eE-") != std::string::npos)
            throw notANumber(*p, false);
        return d;
    }
    return 0.0;
}

std::string Value::toText() const {
    struct Visitor {
        // Null prints as empty text; times and timestamps drop their fractions.
        std::string operator()(Null) const { return {}; }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(const Numeric& v) const { return v.toString(); }
        // %.15g keeps 15 significant digits, so 0.1 prints as 0.1 rather than its full binary
        // expansion.
        std::string operator()(double v) const {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            return buf;
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const Date& d) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
            return buf;
        }
        std::string operator()(const Timestamp& t) const {
            char buf[48];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.date.year, t.date.month,
                          t.date.day, t.hour, t.minute, t.second);
            return buf;
        }
        std::string operator()(bool v) const { return v ? "TRUE" : "FALSE"; }
        std::string operator()(const Time& t) const {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
            return buf;
        }
    };
    return std::visit(Visitor{}, v_);
}

}  // namespace vexo::fb

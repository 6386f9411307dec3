#include "regional_format.h"

#include <QLocale>
#include <QTime>

#include <charconv>
#include <cstdint>

namespace vexo::exchange {

QString regionalDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString regionalDateTime(const QDateTime& when) { return when.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }

std::optional<QDateTime> parseRegionalDateTime(const QString& text) {
    const QString t = text.trimmed();
    // The C locale: the formats have no names in them, and the machine's own
    // locale must not matter. UTC: a time the clocks skipped locally is still a time.
    const QLocale c = QLocale::c();
    if (t.size() != 10 && t.size() != 19) return std::nullopt;
    const QDate d = c.toDate(t.left(10), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid()) return std::nullopt;
    if (t.size() == 10) return QDateTime(d, QTime(0, 0), Qt::UTC);
    if (t[10] != QLatin1Char(' ')) return std::nullopt;
    const QTime time = c.toTime(t.mid(11), QStringLiteral("HH:mm:ss"));
    if (!time.isValid()) return std::nullopt;
    return QDateTime(d, time, Qt::UTC);
}

void appendRegionalNumber(std::string& out, const fb::Numeric& value) {
    // The magnitude as unsigned, so that the smallest 64-bit value has one too.
    const bool negative = value.units < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value.units) : static_cast<std::uint64_t>(value.units);
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
    const size_t length = static_cast<size_t>(r.ptr - digits);
    const size_t scale = value.scale > 0 ? static_cast<size_t>(value.scale) : 0;
    // The fraction's digits without the zeros it ends with.
    size_t fractionEnd = length;
    size_t kept = scale;
    while (kept > 0 && fractionEnd > 0 && digits[fractionEnd - 1] == '0') {
        --fractionEnd;
        --kept;
    }
    if (kept > 0 && fractionEnd == 0) kept = 0;  // more zeros than digits: the value is 0
    if (magnitude == 0) kept = 0;
    if (negative && magnitude != 0) out.push_back('-');
    if (length > scale) out.append(digits, length - scale);
    else out.push_back('0');
    if (kept == 0) return;
    out.push_back(kDecimalSeparator);
    if (length < scale) out.append(scale - length, '0');
    const size_t fractionStart = length > scale ? length - scale : 0;
    out.append(digits + fractionStart, fractionEnd - fractionStart);
}

std::string regionalNumber(const fb::Numeric& value) {
    std::string out;
    appendRegionalNumber(out, value);
    return out;
}

}  // namespace vexo::exchange

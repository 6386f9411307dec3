/*
 * Reads the number ranges of control or calculation conditions and checks condition numbers
 * against them. A text counts as a number only when it is ASCII digits of the allowed length:
 * eight for a condition number A1, one to eight for a range end, one to three for FORMA.
 * RangeReader keeps one select on USLK or USLC for its whole life and filters rows by table on the
 * client side.
 */
#include "condition_ranges.h"

#include "data/text_codec.h"
#include "fb/statement.h"

namespace vexo::control {

namespace {

// Digits only, ASCII ones, at most `maxDigits`; blanks around are ignored.
std::optional<long long> digits(const QString& text, int minDigits, int maxDigits) {
    const QString t = text.trimmed();
    // Length is checked before the digits, so at most eight digits are summed and the value cannot
    // overflow.
    if (t.size() < minDigits || t.size() > maxDigits) return std::nullopt;
    long long n = 0;
    for (QChar c : t) {
        // Any other character, such as a sign or a letter in "12a", rejects the whole text.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

QString text(const fb::Value& v) { return v.isNull() ? QString() : data::fromCp1251(v.toText()); }

}  // namespace

QString rangeTable(ConditionKind kind) {
    return kind == ConditionKind::Control ? QStringLiteral("USLK") : QStringLiteral("USLC");
}

QString conditionTable(ConditionKind kind) {
    return kind == ConditionKind::Control ? QStringLiteral("POKAZ") : QStringLiteral("POKAZC");
}

// 360001 becomes "00360001".
QString conditionNumberText(long long number) { return QString::number(number).rightJustified(8, '0'); }

std::optional<long long> conditionNumber(const QString& a1) { return digits(a1, 8, 8); }

std::optional<long long> rangeEnd(const QString& text) { return digits(text, 1, 8); }

std::optional<int> formaNumber(const QString& forma) {
    const auto n = digits(forma, 1, 3);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

std::optional<ConditionRange> readRange(const QString& usl1, const QString& usl2) {
    const auto first = rangeEnd(usl1), last = rangeEnd(usl2);
    // If either end is no valid number the whole range is dropped.
    if (!first || !last) return std::nullopt;
    return ConditionRange{*first, *last};
}

bool inRange(const QString& a1, const ConditionRange& range) {
    const auto n = conditionNumber(a1);
    return n && range.contains(*n);
}

std::vector<fb::Value> rangeBounds(const ConditionRange& range) {
    // Both bounds are eight-digit, zero-padded text, so a text comparison against eight-digit A1
    // values follows numeric order.
    return {data::toCp1251(conditionNumberText(range.first)), data::toCp1251(conditionNumberText(range.last))};
}

RangeReader::RangeReader(fb::Transaction& transaction, ConditionKind kind) : transaction_(transaction), kind_(kind) {}

RangeReader::~RangeReader() = default;

std::vector<ConditionRange> RangeReader::ranges(int table) {
    // FORMA is matched as a number on this side: a text that is no number
    // would make the server's conversion fail, and "5" names table 5 as
    // "005" does. The range tables hold a few rows per table.
    if (!select_)
        select_ = std::make_unique<fb::Statement>(
            transaction_, data::toCp1251("select FORMA, USL1, USL2 from " + rangeTable(kind_) + " order by AUTOINC"));
    std::vector<ConditionRange> out;
    // Each call runs the statement again over all rows, in AUTOINC order, so ranges come back in
    // the order they were stored.
    select_->execute();
    while (select_->fetch()) {
        // A FORMA that is no number gives no value, which never equals `table`, so its row is
        // skipped.
        if (formaNumber(text(select_->value(0))) != table) continue;
        if (const auto range = readRange(text(select_->value(1)), text(select_->value(2)))) out.push_back(*range);
    }
    select_->close();
    return out;
}

}  // namespace vexo::control

/*
 * Builds the period lists a consolidation offers for each group periodicity, and the SQL period
 * conditions that go with them. Each PeriodItem pairs the code a result is stored under with the
 * entered periods it combines. Period codes are padded to three characters wherever they go into
 * SQL literals.
 */
#include "period_table.h"

#include "data/sql_text.h"

namespace vexo::consolidation {

namespace {

// Two-digit codes, for example months(1, 3) gives "01", "02", "03". When first > last the list is
// empty.
QStringList months(int first, int last) {
    QStringList out;
    for (int m = first; m <= last; ++m) out << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    return out;
}

const QStringList kMonthNames = {
    QStringLiteral("Январь"),   QStringLiteral("Февраль"), QStringLiteral("Март"),    QStringLiteral("Апрель"),
    QStringLiteral("Май"),      QStringLiteral("Июнь"),    QStringLiteral("Июль"),    QStringLiteral("Август"),
    QStringLiteral("Сентябрь"), QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"), QStringLiteral("Декабрь"),
};

const QString kFirstHalf = QStringLiteral("I полугодие");
const QString kNineMonths = QStringLiteral("1-3 кварталы");
const QString kSecondHalf = QStringLiteral("II полугодие");
const QString kWholeYear = QStringLiteral("Весь год");

// Quarter codes, which also serve as names when no quarter name is given.
const QStringList kQuarterCodes = {QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV")};

}  // namespace

std::vector<PeriodItem> periodItems(const QString& periodicity, const QStringList& quarterNames) {
    std::vector<PeriodItem> items;
    // A missing or short `quarterNames` falls back to the code, so an empty list names the
    // quarters "I" to "IV".
    const auto quarterName = [&](int q) { return quarterNames.value(q, kQuarterCodes[q]); };
    // Quarterly: each quarter is its own component, and the longer items combine quarter codes.
    if (periodicity == QStringLiteral("кв")) {
        for (int q = 0; q < 4; ++q) items.push_back({quarterName(q), kQuarterCodes[q], {kQuarterCodes[q]}});
        items.push_back({kFirstHalf, QStringLiteral("Iп"), {"I", "II"}});
        items.push_back({kNineMonths, QStringLiteral("1-3"), {"I", "II", "III"}});
        items.push_back({kSecondHalf, QStringLiteral("IIп"), {"III", "IV"}});
        items.push_back({kWholeYear, QStringLiteral("год"), kQuarterCodes});
    } else if (periodicity == QStringLiteral("пг")) {
        items.push_back({kFirstHalf, QStringLiteral("Iп"), {QStringLiteral("Iп")}});
        items.push_back({kSecondHalf, QStringLiteral("IIп"), {QStringLiteral("IIп")}});
        items.push_back({kWholeYear, QStringLiteral("год"), {QStringLiteral("Iп"), QStringLiteral("IIп")}});
    } else if (periodicity == QStringLiteral("гд")) {
        items.push_back({kWholeYear, QStringLiteral("год"), {QStringLiteral("год")}});
    } else if (periodicity == QStringLiteral("мс")) {
        for (int q = 0; q < 4; ++q) items.push_back({quarterName(q), kQuarterCodes[q], months(3 * q + 1, 3 * q + 3)});
        items.push_back({kFirstHalf, QStringLiteral("Iп"), months(1, 6)});
        items.push_back({kNineMonths, QStringLiteral("1-3"), months(1, 9)});
        items.push_back({kSecondHalf, QStringLiteral("IIп"), months(7, 12)});
        items.push_back({kWholeYear, QStringLiteral("год"), months(1, 12)});
        for (int m = 1; m <= 12; ++m) {
            const QString code = months(m, m).first();
            items.push_back({kMonthNames[m - 1], code, {code}});
        }
        // The cumulative periods that are no quarter, half-year or nine months.
        for (int last : {2, 4, 5, 7, 8, 10, 11})
            items.push_back({QStringLiteral("Январь - ") + kMonthNames[last - 1], QString::number(100 + last), months(1, last)});
    }
    return items;
}

int preselectedPeriodItem(const QString& periodicity, int mainPeriodPosition) {
    // Only the count is needed, and names do not change it, so no quarter names are passed.
    const int count = static_cast<int>(periodItems(periodicity, {}).size());
    int index = 0;
    // Quarterly positions map straight to items. Half-yearly positions are moved by 4, so position
    // 4 is the first half. Every other periodicity stays at 0.
    if (periodicity == QStringLiteral("кв"))
        index = mainPeriodPosition;
    else if (periodicity == QStringLiteral("пг"))
        index = mainPeriodPosition - 4;
    // A position outside the list falls back to the first item.
    return index >= 0 && index < count ? index : 0;
}

std::optional<int> numPer(const QString& periodicity) {
    if (periodicity == QStringLiteral("кв")) return 4;
    if (periodicity == QStringLiteral("мс")) return 12;
    return std::nullopt;
}

// Shorter codes are padded with blanks. A code of three or more characters is kept as it is,
// without cutting.
QString paddedPeriod(const QString& code) { return code.leftJustified(3, QLatin1Char(' ')); }

// One component gives no parentheses. For example, {"I","II"} gives " and (tbl.period='I  ' or
// tbl.period='II ')".
QString tblPeriodCondition(const QStringList& components, bool qualified) {
    const QString column = qualified ? QStringLiteral("tbl.period=") : QStringLiteral("period=");
    QStringList terms;
    for (const QString& c : components) terms << column + data::sqlQuote(paddedPeriod(c));
    if (terms.size() == 1) return QStringLiteral(" and ") + terms.first();
    return QStringLiteral(" and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
}

QString svodPeriodCondition(const QString& code) {
    return QStringLiteral(" and svod.period=") + data::sqlQuote(paddedPeriod(code));
}

}  // namespace vexo::consolidation

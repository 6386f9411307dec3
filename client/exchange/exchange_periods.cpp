/*
 * Translates between the period names of the list, the period codes stored in tbl.period, and data
 * file prefixes. namedPeriod turns a name into a kind and a number. periodCodes expands that into
 * codes under a periodicity: padded for export, unpadded and more permissive for import filters.
 * periodNameOfCode goes the other way, and both directions share the same name constants and range
 * ends.
 */
#include "exchange_periods.h"

#include "data/sql_text.h"
#include "workspace/period_rules.h"

namespace vexo::exchange {

namespace {

// Index 0 is January; namedPeriod and periodNameOfCode convert between index and month number.
const QStringList& monthNames() {
    static const QStringList names{QStringLiteral("Январь"),  QStringLiteral("Февраль"), QStringLiteral("Март"),
                                   QStringLiteral("Апрель"),  QStringLiteral("Май"),     QStringLiteral("Июнь"),
                                   QStringLiteral("Июль"),    QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                                   QStringLiteral("Октябрь"), QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

// The last months of the cumulative periods "Январь - Февраль" … "Январь - Ноябрь".
constexpr int kRangeEnds[] = {2, 4, 5, 7, 8, 10, 11};

// Index plus one is the quarter number.
const QStringList& quarterCodes() {
    static const QStringList codes{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                   QStringLiteral("IV")};
    return codes;
}

// These names are shared by namedPeriod and periodNameOfCode, so a name and its code map to each
// other.
const QString kFirstHalf = QStringLiteral("I полугодие");
const QString kSecondHalf = QStringLiteral("II полугодие");
const QString kNineMonths = QStringLiteral("1-3 кварталы");
const QString kYear = QStringLiteral("Весь год");

// rangeName(4) gives "Январь - Апрель".
QString rangeName(int lastMonth) { return monthNames()[0] + QStringLiteral(" - ") + monthNames()[lastMonth - 1]; }

// monthCode(3) gives "03".
QString monthCode(int month) { return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')); }

// What a period name of the list stands for.
struct NamedPeriod {
    enum Kind { None, Month, Range, Quarter, FirstHalf, NineMonths, SecondHalf, Year } kind = None;
    int number = 0;  // the month (1-12), the range's last month, the quarter (1-4)
};

// Checked in order: months, ranges, quarters under both namings, halves, nine months, then the
// year. An untrimmed match fails nowhere since the name is trimmed; an unknown name yields kind
// None.
NamedPeriod namedPeriod(const QString& periodName) {
    const QString name = periodName.trimmed();
    if (const qsizetype m = monthNames().indexOf(name); m >= 0) return {NamedPeriod::Month, int(m) + 1};
    for (int last : kRangeEnds)
        if (name == rangeName(last)) return {NamedPeriod::Range, last};
    for (bool monthsNaming : {false, true})
        if (const qsizetype q = workspace::quarterNames(monthsNaming).indexOf(name); q >= 0)
            return {NamedPeriod::Quarter, int(q) + 1};
    if (name == kFirstHalf) return {NamedPeriod::FirstHalf, 0};
    if (name == kNineMonths) return {NamedPeriod::NineMonths, 0};
    if (name == kSecondHalf) return {NamedPeriod::SecondHalf, 0};
    if (name == kYear) return {NamedPeriod::Year, 0};
    return {};
}

// months(1, 3) gives "01", "02", "03"; an empty list when from exceeds to.
QStringList months(int from, int to) {
    QStringList out;
    for (int m = from; m <= to; ++m) out << monthCode(m);
    return out;
}

// quarters(2, 3) takes mid(1, 2): "II", "III".
QStringList quarters(int from, int to) { return quarterCodes().mid(from - 1, to - from + 1); }

// Unpadded codes of a named period under a periodicity; a single month goes
// with every periodicity only when `monthAnywhere`.
QStringList periodCodes(const QString& periodName, const QString& periodicity, bool monthAnywhere) {
    // An unrecognised periodicity leaves only ranges, and months when monthAnywhere, with codes.
    const NamedPeriod p = namedPeriod(periodName);
    const QString kind = periodicity.trimmed();
    const bool monthly = kind == QStringLiteral("мс"), quarterly = kind == QStringLiteral("кв");
    const bool halfYearly = kind == QStringLiteral("пг"), yearly = kind == QStringLiteral("гд");
    switch (p.kind) {
        case NamedPeriod::Month: return monthly || monthAnywhere ? months(p.number, p.number) : QStringList{};
        // A range expands to months 1..n under any periodicity, export included.
        case NamedPeriod::Range: return months(1, p.number);
        case NamedPeriod::Quarter:
            // Quarter 2 under a monthly group gives months 4 to 6.
            if (monthly) return months(p.number * 3 - 2, p.number * 3);
            if (quarterly) return quarters(p.number, p.number);
            return {};
        case NamedPeriod::FirstHalf:
            if (monthly) return months(1, 6);
            if (quarterly) return quarters(1, 2);
            if (halfYearly) return {QStringLiteral("Iп")};
            return {};
        case NamedPeriod::NineMonths:
            if (monthly) return months(1, 9);
            if (quarterly) return quarters(1, 3);
            return {};
        case NamedPeriod::SecondHalf:
            if (monthly) return months(7, 12);
            if (quarterly) return quarters(3, 4);
            if (halfYearly) return {QStringLiteral("IIп")};
            return {};
        case NamedPeriod::Year:
            if (monthly) return months(1, 12);
            if (quarterly) return quarters(1, 4);
            if (halfYearly) return {QStringLiteral("Iп"), QStringLiteral("IIп")};
            if (yearly) return {QStringLiteral("год")};
            return {};
        case NamedPeriod::None: break;
    }
    return {};
}

}  // namespace

// "I" becomes "I  "; leftJustified does not cut, so longer codes stay as they are.
QString storedPeriodCode(const QString& code) { return code.trimmed().leftJustified(3, QLatin1Char(' ')); }

QStringList exportPeriodCodes(const QString& periodName, const QString& periodicity) {
    QStringList codes = periodCodes(periodName, periodicity, false);
    for (QString& c : codes) c = storedPeriodCode(c);
    return codes;
}

QString exportPeriodCondition(const QStringList& storedCodes) {
    if (storedCodes.isEmpty()) return {};
    QStringList comparisons;
    for (const QString& code : storedCodes) comparisons << QStringLiteral("tbl.period=") + data::sqlQuote(code);
    // A month keeps its parentheses even alone: the form the stored files were written with.
    const bool month = !storedCodes.first().isEmpty() && storedCodes.first()[0].isDigit();
    if (storedCodes.size() == 1 && !month) return QStringLiteral(" ") + comparisons.first();
    return QStringLiteral(" (") + comparisons.join(QStringLiteral(" or ")) + ")";
}

QStringList importPeriodFilter(const QString& periodName, const QString& periodicity) {
    return periodCodes(periodName, periodicity, true);
}

QString periodFilePrefix(const QString& periodName) {
    const NamedPeriod p = namedPeriod(periodName);
    switch (p.kind) {
        case NamedPeriod::Month: return monthCode(p.number) + "_";
        // A range ending in April gives "104_".
        case NamedPeriod::Range: return QStringLiteral("1%1_").arg(p.number, 2, 10, QLatin1Char('0'));
        case NamedPeriod::Quarter: return quarterCodes()[p.number - 1] + "_";
        case NamedPeriod::FirstHalf: return QStringLiteral("Iп_");
        case NamedPeriod::NineMonths: return QStringLiteral("1-3_");
        case NamedPeriod::SecondHalf: return QStringLiteral("IIп_");
        case NamedPeriod::Year: return QStringLiteral("год_");
        case NamedPeriod::None: break;
    }
    return {};
}

QString periodNameOfCode(const QString& code, bool monthsNaming) {
    const QString c = code.trimmed();
    // Two digits are read as a month; "13" or "00" yields an empty name.
    if (c.size() == 2 && c[0].isDigit() && c[1].isDigit()) {
        const int m = c.toInt();
        return m >= 1 && m <= 12 ? monthNames()[m - 1] : QString();
    }
    if (const qsizetype q = quarterCodes().indexOf(c); q >= 0) return workspace::quarterNames(monthsNaming)[q];
    if (c == QStringLiteral("Iп")) return kFirstHalf;
    if (c == QStringLiteral("IIп")) return kSecondHalf;
    if (c == QStringLiteral("год")) return kYear;
    if (c == QStringLiteral("1-3")) return kNineMonths;
    // Three-character cumulative codes such as "102" reach this loop and map to "Январь -
    // Февраль".
    for (int last : kRangeEnds)
        if (c == QStringLiteral("1%1").arg(last, 2, 10, QLatin1Char('0'))) return rangeName(last);
    return {};
}

}  // namespace vexo::exchange

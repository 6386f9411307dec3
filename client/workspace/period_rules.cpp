/*
 * Maps a theme's periodicity code ("кв", "пг", "мс", "гд", compared after trimming) to what may be
 * chosen for it. That covers positions in the period list, stored PERIOD codes and the names the
 * list shows. Each function branches on the same four codes and gives a fallback for any other
 * code: the input unchanged, true, false or an empty list.
 */
#include "period_rules.h"

#include "data/reporting_year.h"

namespace vexo::workspace {

using namespace period_pos;

QString periodicityWords(const QString& periodicity) {
    const QString p = periodicity.trimmed();
    if (p == QStringLiteral("кв")) return QStringLiteral("квартал");
    if (p == QStringLiteral("пг")) return QStringLiteral("полугодие");
    if (p == QStringLiteral("мс")) return QStringLiteral("месяц");
    if (p == QStringLiteral("гд")) return QStringLiteral("год");
    return p;
}

// A period of the theme's own kind that is already selected is returned as is. Otherwise the month
// picks the period just ended.
int defaultPeriodIndex(const QString& periodicity, int month, int current) {
    const QString p = periodicity.trimmed();
    if (p == QStringLiteral("кв")) {
        if (current >= kFirstQuarter && current <= kLastQuarter) return current;
        if (month == 1) return 3;  // the year just ended: its fourth quarter
        // Months 2-4 give the first quarter, so month 5 gives index 1 and month 8 gives index 2.
        if (month <= 4) return 0;
        if (month <= 7) return 1;
        if (month <= 10) return 2;
        return 3;
    }
    if (p == QStringLiteral("пг")) {
        if (current == kFirstHalf || current == kSecondHalf) return current;
        if (month == 1) return kSecondHalf;
        // January gives the previous second half. Months 2-7 give the first half, and 8-12 the
        // second.
        return month <= 7 ? kFirstHalf : kSecondHalf;
    }
    if (p == QStringLiteral("мс")) {
        // Any position from kJanuary up is kept as selected.
        if (current >= kJanuary) return current;
        if (month == 1) return kDecember;
        // Month m maps to position kJanuary + (m - 2). For example, month 3 gives 8, the February
        // position.
        return month + 5;  // the month just ended
    }
    if (p == QStringLiteral("гд")) return kYear;
    // An unknown periodicity keeps the current selection, including -1.
    return current;
}

bool periodFits(const QString& periodicity, int index) {
    const QString p = periodicity.trimmed();
    // Quarter themes also accept any position after kDecember.
    if (p == QStringLiteral("кв")) return (index >= kFirstQuarter && index <= kLastQuarter) || index > kDecember;
    if (p == QStringLiteral("пг")) return index == kFirstHalf || index == kSecondHalf;
    if (p == QStringLiteral("мс")) return index >= kJanuary && index <= kDecember;
    if (p == QStringLiteral("гд")) return index == kYear;
    return true;
}

int defaultYear(const QDate& today) { return data::reportingYearOn(today.year(), today.month()); }

QStringList quarterNames(bool monthsNaming) {
    if (monthsNaming)
        return {QStringLiteral("За 3 месяца"), QStringLiteral("За 6 месяцев"), QStringLiteral("За 9 месяцев"),
                QStringLiteral("За 12 месяцев")};
    return {QStringLiteral("I квартал"), QStringLiteral("II квартал"), QStringLiteral("III квартал"),
            QStringLiteral("IV квартал")};
}

namespace {

const QStringList& quarterCodes() {
    static const QStringList codes{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                                   QStringLiteral("IV")};
    return codes;
}

}  // namespace

int quarterOfCode(const QString& periodCode) {
    // indexOf returns -1 for any code not in the list. The match is exact and case-sensitive after
    // trimming.
    return static_cast<int>(quarterCodes().indexOf(periodCode.trimmed()));
}

QString periodListName(const QString& periodCode, const QString& storedName, bool monthsNaming) {
    const int quarter = quarterOfCode(periodCode);
    return quarter >= 0 ? quarterNames(monthsNaming)[quarter] : storedName.trimmed();
}

QString newRowPeriodCode(const QString& periodName) {
    static const QStringList months{QStringLiteral("Январь"),   QStringLiteral("Февраль"), QStringLiteral("Март"),
                                    QStringLiteral("Апрель"),   QStringLiteral("Май"),     QStringLiteral("Июнь"),
                                    QStringLiteral("Июль"),     QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                                    QStringLiteral("Октябрь"),  QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    const QString name = periodName.trimmed();
    // Both namings are tried, so either label the list shows maps back to its code: "За 6 месяцев"
    // gives index 1, which gives "II".
    for (bool monthsNaming : {false, true}) {
        const qsizetype quarter = quarterNames(monthsNaming).indexOf(name);
        if (quarter >= 0) return quarterCodes()[quarter];
    }
    if (name == QStringLiteral("Весь год")) return QStringLiteral("год");
    if (name == QStringLiteral("I полугодие")) return QStringLiteral("Iп");
    if (name == QStringLiteral("II полугодие")) return QStringLiteral("IIп");
    const qsizetype month = months.indexOf(name);
    // A month name becomes its 1-based number padded to two digits: "Март" gives "03".
    return month >= 0 ? QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0')) : QString();
}

bool reportingPeriodOf(const QString& periodicity, const QString& periodCode) {
    const QString p = periodicity.trimmed(), c = periodCode.trimmed();
    if (p == QStringLiteral("кв")) return quarterOfCode(c) >= 0;
    if (p == QStringLiteral("пг")) return c == QStringLiteral("Iп") || c == QStringLiteral("IIп");
    if (p == QStringLiteral("мс")) {
        bool ok = false;
        const int month = c.toInt(&ok);
        // The two-character test rejects "3" even though it parses, so only "01".."12" pass.
        return ok && c.size() == 2 && month >= 1 && month <= 12;
    }
    if (p == QStringLiteral("гд")) return c == QStringLiteral("год");
    return false;
}

// Each list joins the codes of the other periodicities. Month codes "01".."12" are in no list, so
// they are never refused, and an unknown periodicity refuses nothing.
QStringList refusedPeriods(const QString& periodicity) {
    // The cumulative periods "102".."111" belong to the monthly themes only.
    const QStringList cumulative{"102", "104", "105", "107", "108", "110", "111"};
    const QStringList quarters{"I", "II", "III", "IV"};
    const QStringList halves{QStringLiteral("Iп"), QStringLiteral("IIп")};
    const QString year = QStringLiteral("год");
    const QString p = periodicity.trimmed();
    if (p == QStringLiteral("кв")) return halves + QStringList{year} + cumulative;
    if (p == QStringLiteral("пг")) return quarters + QStringList{year} + cumulative;
    if (p == QStringLiteral("мс")) return quarters + QStringList{year} + halves;
    if (p == QStringLiteral("гд")) return quarters + halves + cumulative;
    return {};
}

bool periodRefused(const QString& periodicity, const QString& periodCode) {
    // The lists are built again on every call.
    return refusedPeriods(periodicity).contains(periodCode.trimmed());
}

}  // namespace vexo::workspace

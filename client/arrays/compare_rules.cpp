/*
 * Chooses free TEMP fields for an analytical table's deviation and percentage, and maps a period
 * list index to its code. compareFields picks the deviation first, so the percentage has to avoid
 * it as well as the shown fields.
 */
#include "compare_rules.h"

#include "consolidation/period_table.h"

namespace vexo::arrays {

namespace {

QString nField(int n) { return QStringLiteral("N%1").arg(n); }

// Example: preferred N30..N27 with N30 shown gives N29; when all four are taken the search runs
// down from N26; an empty result means N1 to N30 are all taken.
QString firstFree(const QStringList& preferred, const QStringList& taken) {
    for (const QString& f : preferred)
        if (!taken.contains(f, Qt::CaseInsensitive)) return f;
    for (int n = 26; n >= 1; --n)
        if (!taken.contains(nField(n), Qt::CaseInsensitive)) return nField(n);
    return {};
}

}  // namespace

CompareFields compareFields(const QStringList& shownFields) {
    CompareFields out;
    out.deviation = firstFree({nField(30), nField(29), nField(28), nField(27)}, shownFields);
    QStringList taken = shownFields;
    taken << out.deviation;
    out.percentage = firstFree({nField(28), nField(27), nField(29), nField(30)}, taken);
    return out;
}

QString comparePeriodCode(const QString& periodicity, const QStringList& quarterNames, int index) {
    const auto items = consolidation::periodItems(periodicity, quarterNames);
    if (index < 0 || index >= static_cast<int>(items.size())) return {};
    return items[static_cast<size_t>(index)].code;
}

}  // namespace vexo::arrays

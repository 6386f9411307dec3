/*
 * Keeps the analytical table's knowledge of its indicator and builds new indicator rows. take()
 * copies the RF or OBL value, chosen by the reference, into both comparison and stored. differs()
 * compares the two after kopecks(), and label() shows the stored value.
 */
#include "compare_indicator.h"

#include "compare_texts.h"

namespace vexo::arrays {

void IndicatorState::take(const std::optional<Indicator>& found, CompareReference reference) {
    present = found.has_value();
    if (!found) return;
    const std::optional<fb::Numeric>& value = reference == CompareReference::Country ? found->rf : found->obl;
    // A found indicator without the chosen value still counts as present, with value 0.
    comparison = value ? value->toDouble() : 0.0;
    stored = comparison;
    naim = found->naim.trimmed();
}

bool IndicatorState::differs() const {
    return IndicatorStore::kopecks(comparison).units != IndicatorStore::kopecks(stored).units;
}

QString IndicatorState::label() const {
    if (!present) return texts::kNoIndicator;
    return naim + QStringLiteral(" (") + indicatorValueText(stored) + QLatin1Char(')');
}

QString indicatorValueText(double value) { return QString::number(value, 'g', 15); }

NewIndicator newIndicator(const IndicatorKey& key, const NewIndicatorTexts& t, double comparison) {
    NewIndicator n;
    n.key = key;
    n.naim = t.rowItem + QStringLiteral(" / ") + t.columnItem;
    n.tbl = t.tableName;
    n.lpu = t.lpu;
    n.rowName = t.rowItem;
    n.colName = t.columnItem;
    // A comparison of 0 or below leaves OBL unset instead of storing it.
    if (comparison > 0) n.obl = comparison;
    return n;
}

}  // namespace vexo::arrays

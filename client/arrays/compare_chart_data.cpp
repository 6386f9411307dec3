/*
 * Collects what the analytical table's chart draws. addMember and setIndicator pass each value
 * through finite(), so NaN and infinities never reach a bar or the line. range() then spans zero,
 * every bar and the indicator, and indicatorLegend() appends the indicator's value to its caption.
 */
#include "compare_chart_data.h"

#include <algorithm>
#include <cmath>

namespace vexo::arrays {

namespace {

// Empty stays empty, and a NaN or infinity becomes empty too, so callers only have to test for
// presence.
std::optional<double> finite(std::optional<double> v) {
    if (v && std::isfinite(*v)) return v;
    return std::nullopt;
}

}  // namespace

void CompareChartData::addMember(const QString& name, std::optional<double> value) {
    value = finite(value);
    if (!value) return;
    names << name;
    values.push_back(*value);
}

void CompareChartData::setIndicator(std::optional<double> value, const QString& caption) {
    indicator = finite(value);
    indicatorCaption = caption;
}

// Example: values 3 and 7 with indicator -2 give (-2, 7); no values and no indicator give (0, 0).
std::pair<double, double> CompareChartData::range() const {
    // Bars grow from zero, so zero is always in view.
    double low = 0, high = 0;
    for (const double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    if (indicator) {
        low = std::min(low, *indicator);
        high = std::max(high, *indicator);
    }
    return {low, high};
}

QString CompareChartData::indicatorLegend() const {
    if (!indicator) return indicatorCaption;
    return indicatorCaption + QStringLiteral(" (") + QString::number(*indicator, 'g', 15) + QStringLiteral(")");
}

}  // namespace vexo::arrays

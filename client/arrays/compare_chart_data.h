#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vexo::arrays {

// What the analytical table's chart draws: one bar per member that has a
// value in the chosen column, in the order given, and the comparison value
// (the indicator) as a line across them. A member without a value gets no
// bar and no place on the axis; a value of 0 is a value.
struct CompareChartData {
    QString title;          // what the table is of: row, column, period
    QString columnCaption;  // the chosen column, the bars' legend
    QStringList names;      // members with a value
    std::vector<double> values;  // one per name
    std::optional<double> indicator;
    QString indicatorCaption;    // "Ср. показатель по области", "... по РФ"

    // Adds a member; an empty value (or one that is not a number) gets no bar.
    void addMember(const QString& name, std::optional<double> value);
    // The indicator's line; none when there is no indicator or it is not a number.
    void setIndicator(std::optional<double> value, const QString& caption);
    // What the value axis must show: zero, every bar and the indicator.
    std::pair<double, double> range() const;
    // The legend entry of the line: caption and value.
    QString indicatorLegend() const;
};

}  // namespace vexo::arrays

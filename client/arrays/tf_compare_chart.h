#pragma once

#include "compare_chart_data.h"

#include <QDialog>

class QBarSet;
class QChart;
class QChartView;
class QLineSeries;

namespace vexo::arrays {

// The analytical table as a chart: a bar per member with a value in the
// chosen column, the indicator as a horizontal line over all of them.
class TfCompareChart : public QDialog {
    Q_OBJECT
public:
    explicit TfCompareChart(const CompareChartData& data, QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }
    QBarSet* bars() const { return bars_; }
    QLineSeries* indicatorLine() const { return line_; }  // null without an indicator

private:
    QChart* chart_;
    QChartView* view_ = nullptr;
    QBarSet* bars_ = nullptr;
    QLineSeries* line_ = nullptr;
};

}  // namespace vexo::arrays

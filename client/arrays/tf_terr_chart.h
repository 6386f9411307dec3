#pragma once

#include "terr_time_chart_data.h"

#include <QDialog>

class QChart;
class QChartView;

namespace vexo::arrays {

// The territorial array as a chart: one line per chosen member over the
// periods of the year.
class TfTerrChart : public QDialog {
    Q_OBJECT
public:
    TfTerrChart(const TerrChartData& data, const QString& title, QWidget* parent = nullptr);

    QChart* chart() const { return chart_; }

private:
    QChart* chart_;
    QChartView* view_;
};

}  // namespace vexo::arrays

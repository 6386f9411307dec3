#pragma once

#include <QChartView>
#include <QDialog>

namespace vexo::arrays {

// Puts a drawn chart into its window: antialiased, 1000 x 600 unless the
// window's size and place are remembered under `placement`, saved again
// when it closes. Gives the view.
QChartView* placeChart(QDialog& window, QChart* chart, const char* placement);

}  // namespace vexo::arrays

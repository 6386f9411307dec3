/*
 * Puts a chart view into a dialog and keeps the dialog's size and place under a placement key.
 */
#include "chart_window.h"

#include "workspace/form_placement.h"

#include <QBoxLayout>

namespace vexo::arrays {

QChartView* placeChart(QDialog& window, QChart* chart, const char* placement) {
    auto* view = new QChartView(chart, &window);
    view->setObjectName("ChartView");
    view->setRenderHint(QPainter::Antialiasing);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    // The 1000 x 600 size is set before the restore, so a remembered geometry wins over it.
    window.resize(1000, 600);
    workspace::restoreWindowGeometry(window, placement);
    // The connection's context is the window itself, so it goes away with the window it refers to.
    QObject::connect(&window, &QDialog::finished, &window,
                     [&window, placement] { workspace::saveWindowGeometry(window, placement); });
    return view;
}

}  // namespace vexo::arrays

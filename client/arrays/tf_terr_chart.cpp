#include "tf_terr_chart.h"

#include "chart_window.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>

namespace vexo::arrays {

namespace {

const char* const kPlacement = "TfTerrChart/geometry";

}  // namespace

TfTerrChart::TfTerrChart(const TerrChartData& data, const QString& title, QWidget* parent)
    : QDialog(parent), chart_(new QChart), view_(nullptr) {
    setObjectName("TfTerrChart");
    setWindowTitle(QStringLiteral("Диаграмма территориального временного массива"));
    setSizeGripEnabled(true);
    chart_->setTitle(title);
    // Beside the plot, one name a line: under it the names would be cut short.
    chart_->legend()->setAlignment(Qt::AlignRight);

    // Point k of a line stands over the k-th period's title.
    auto* axisX = new QBarCategoryAxis(chart_);
    axisX->append(data.periods);
    auto* axisY = new QValueAxis(chart_);
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);

    double low = 0, high = 0;
    const int count = static_cast<int>(data.series.size());
    for (int i = 0; i < count; ++i) {
        const TerrChartSeries& s = data.series[static_cast<size_t>(i)];
        // A missing period breaks the line: each run of present values is
        // its own piece under the member's one legend entry.
        auto* points = new QScatterSeries(chart_);
        points->setName(s.name);
        points->setMarkerSize(7);
        // Hues spread over the circle: the theme's few colours come round again.
        points->setColor(QColor::fromHsv(i * 360 / count, 210, 200));
        chart_->addSeries(points);
        points->attachAxis(axisX);
        points->attachAxis(axisY);
        QLineSeries* piece = nullptr;
        for (size_t k = 0; k < s.values.size(); ++k) {
            if (!s.values[k]) {
                piece = nullptr;
                continue;
            }
            const double v = *s.values[k];
            low = std::min(low, v);
            high = std::max(high, v);
            points->append(static_cast<qreal>(k), v);
            if (!piece) {
                piece = new QLineSeries(chart_);
                piece->setColor(points->color());
                chart_->addSeries(piece);
                piece->attachAxis(axisX);
                piece->attachAxis(axisY);
                for (QLegendMarker* m : chart_->legend()->markers(piece)) m->setVisible(false);
            }
            piece->append(static_cast<qreal>(k), v);
        }
    }
    axisY->setRange(low, high > low ? high : low + 1);
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%g"));

    view_ = placeChart(*this, chart_, kPlacement);
}

}  // namespace vexo::arrays

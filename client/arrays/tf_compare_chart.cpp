#include "tf_compare_chart.h"

#include "chart_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

namespace vexo::arrays {

namespace {

const char* const kPlacement = "TfCompareChart/geometry";
// More bars than this: names turned and the values left off the bars.
constexpr int kCrowded = 12;

}  // namespace

TfCompareChart::TfCompareChart(const CompareChartData& data, QWidget* parent) : QDialog(parent), chart_(new QChart) {
    setObjectName("TfCompareChart");
    setWindowTitle(QStringLiteral("Диаграмма аналитической таблицы"));
    setSizeGripEnabled(true);
    chart_->setTitle(data.title);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    const int count = static_cast<int>(data.names.size());

    auto* axisX = new QBarCategoryAxis(chart_);
    axisX->append(data.names);
    // Names read upwards and whole when there are many of them.
    if (count > kCrowded) axisX->setLabelsAngle(-90);
    axisX->setTruncateLabels(false);
    auto* axisY = new QValueAxis(chart_);
    chart_->addAxis(axisX, Qt::AlignBottom);
    chart_->addAxis(axisY, Qt::AlignLeft);

    auto* series = new QBarSeries(chart_);
    bars_ = new QBarSet(data.columnCaption, series);
    for (const double v : data.values) bars_->append(v);
    bars_->setLabelColor(Qt::black);
    series->append(bars_);
    if (count <= kCrowded) {
        series->setLabelsVisible(true);
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        series->setLabelsFormat(QStringLiteral("@value"));
    }
    chart_->addSeries(series);
    series->attachAxis(axisX);
    series->attachAxis(axisY);

    if (data.indicator) {
        // Across the whole width: from the left edge of the first category
        // to the right edge of the last.
        line_ = new QLineSeries(chart_);
        line_->setName(data.indicatorLegend());
        QPen pen(Qt::red);
        pen.setWidth(2);
        line_->setPen(pen);
        const qreal right = count > 0 ? count - 0.5 : 0.5;
        line_->append(-0.5, *data.indicator);
        line_->append(right, *data.indicator);
        chart_->addSeries(line_);
        line_->attachAxis(axisX);
        line_->attachAxis(axisY);
    }

    const auto [low, high] = data.range();
    axisY->setRange(low, high > low ? high : low + 1);
    axisY->applyNiceNumbers();
    axisY->setLabelFormat(QStringLiteral("%g"));

    view_ = placeChart(*this, chart_, kPlacement);
}

}  // namespace vexo::arrays

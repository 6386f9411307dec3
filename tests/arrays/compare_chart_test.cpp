// The analytical table's chart: what it is built from, and the series the
// window makes of it (no pixels).
#include "arrays/compare_chart_data.h"
#include "arrays/tf_compare_chart.h"
#include "qstring_print.h"

#include <QApplication>
#include <QBarSet>
#include <QLineSeries>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vexo::arrays;

namespace {

CompareChartData members(std::initializer_list<std::pair<const char*, std::optional<double>>> list) {
    CompareChartData d;
    d.columnCaption = QStringLiteral("Работа койки, дней");
    for (const auto& [name, value] : list) d.addMember(QString::fromUtf8(name), value);
    return d;
}

}  // namespace

// Members without a value (or with no number) get no bar; 0 is a value; the
// order is kept.
TEST(CompareChartData, OnlyMembersWithAValueGetABarInTheirOrder) {
    const CompareChartData d = members({{"Березовская ЦРБ", 310.5},
                                        {"Каменская ЦРБ", std::nullopt},
                                        {"Луговская ЦРБ", 0.0},
                                        {"Озёрская ЦРБ", std::numeric_limits<double>::quiet_NaN()},
                                        {"Зелмская область", 318.4}});
    EXPECT_EQ(d.names, (QStringList{"Березовская ЦРБ", "Луговская ЦРБ", "Зелмская область"}));
    EXPECT_EQ(d.values, (std::vector<double>{310.5, 0.0, 318.4}));
}

// The value axis shows zero, every bar and the indicator, whichever lies outside.
TEST(CompareChartData, RangeHoldsZeroTheBarsAndTheIndicator) {
    struct Case {
        const char* what;
        CompareChartData data;
        std::optional<double> indicator;
        std::pair<double, double> range;
    } cases[] = {
        {"bars above zero, indicator among them", members({{"a", 10}, {"b", 30}}), 20.0, {0, 30}},
        {"indicator above every bar", members({{"a", 10}, {"b", 30}}), 305.0, {0, 305}},
        {"a negative bar", members({{"a", -5}, {"b", 3}}), 1.0, {-5, 3}},
        {"indicator below zero", members({{"a", 2}}), -4.0, {-4, 2}},
        {"no bars, the indicator alone", members({{"a", std::nullopt}}), 1.35, {0, 1.35}},
        {"no indicator", members({{"a", 7}}), std::nullopt, {0, 7}},
        {"an indicator that is no number", members({{"a", 7}}), std::numeric_limits<double>::infinity(), {0, 7}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.data.setIndicator(c.indicator, QStringLiteral("Ср. показатель по области"));
        EXPECT_EQ(c.data.range(), c.range);
        EXPECT_EQ(c.data.indicator.has_value(), c.indicator && std::isfinite(*c.indicator));
    }
}

TEST(CompareChartData, TheLineIsNamedByItsCaptionAndValue) {
    CompareChartData d = members({{"a", 1}});
    d.setIndicator(318.4, QStringLiteral("Ср. показатель по области"));
    EXPECT_EQ(d.indicatorLegend(), "Ср. показатель по области (318.4)");
    d.setIndicator(std::nullopt, QStringLiteral("Ср. показатель по РФ"));
    EXPECT_EQ(d.indicatorLegend(), "Ср. показатель по РФ");
}

// The window: one bar a member with a value, the line from the first bar's
// left edge to the last one's right edge at the indicator's height.
TEST(TfCompareChart, BarsAndTheIndicatorLineAcrossThem) {
    CompareChartData d = members({{"a", 10}, {"b", std::nullopt}, {"c", 30}});
    d.setIndicator(20, QStringLiteral("Ср. показатель по РФ"));
    TfCompareChart window(d);
    ASSERT_EQ(window.bars()->count(), 2);
    EXPECT_EQ(window.bars()->at(1), 30);
    ASSERT_TRUE(window.indicatorLine());
    const QList<QPointF> line = window.indicatorLine()->points();
    EXPECT_EQ(line, (QList<QPointF>{{-0.5, 20}, {1.5, 20}}));

    d.setIndicator(std::nullopt, {});
    TfCompareChart without(d);
    EXPECT_EQ(without.indicatorLine(), nullptr);
}

// For looking at the chart with one's own eyes: VEXO_CHART_SCREENSHOTS=folder
// saves a few members and a crowded district breakdown as drawn.
TEST(TfCompareChart, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_CHART_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_CHART_SCREENSHOTS to a folder";
    CompareChartData few = members({{"Березовская ЦРБ", 296.1},
                                    {"Каменская ЦРБ", std::nullopt},
                                    {"Луговская ЦРБ", 331.7},
                                    {"Озёрская ЦРБ", 0.0},
                                    {"Зона 1", 312.9}});
    few.title = QStringLiteral("Ф.30 т.3600, строка 001, Весь год 2023");
    few.setIndicator(318.4, QStringLiteral("Ср. показатель по области"));
    CompareChartData many;
    many.columnCaption = few.columnCaption;
    many.title = few.title;
    for (int i = 0; i < 40; ++i)
        many.addMember(QStringLiteral("Участковая больница № %1").arg(i + 1), 250 + (i * 37) % 120);
    many.setIndicator(305.0, QStringLiteral("Ср. показатель по РФ"));
    int n = 0;
    for (const CompareChartData* d : {&few, &many}) {
        TfCompareChart window(*d);
        window.resize(1000, 600);
        window.show();
        EXPECT_TRUE(window.grab().save(QStringLiteral("%1/compare-chart-%2.png").arg(folder).arg(++n)));
    }
}

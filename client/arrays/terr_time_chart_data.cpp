/*
 * Turns chosen lines of the territorial array's dataset into chart series: one series per valid
 * row index, named by the trimmed "lpu_" value and valued from N1..Np, with a null value or a
 * missing field kept as an empty slot.
 */
#include "terr_time_chart_data.h"

#include "data/dataset.h"

namespace vexo::arrays {

TerrChartData terrChartData(data::Dataset& lines, const std::vector<TerrPeriod>& periods, std::vector<int> rows) {
    TerrChartData chart;
    for (const TerrPeriod& p : periods) chart.periods << p.name;
    if (rows.empty())
        for (int r = 0; r < lines.recordCount(); ++r) rows.push_back(r);
    const int name = lines.fieldIndex(QStringLiteral("lpu_"));
    std::vector<int> fields;
    // Field k stands for period k; a field the dataset lacks gives index -1 and an empty value in
    // every series.
    for (size_t k = 1; k <= periods.size(); ++k) fields.push_back(lines.fieldIndex(QStringLiteral("N") + QString::number(k)));
    for (int r : rows) {
        // Indices outside the dataset are skipped, so the series may be fewer than the rows asked
        // for.
        if (r < 0 || r >= lines.recordCount()) continue;
        TerrChartSeries s;
        s.name = name >= 0 ? lines.valueAt(r, name).toString().trimmed() : QString();
        for (int f : fields) {
            if (f < 0) {
                s.values.push_back(std::nullopt);
                continue;
            }
            const fb::Value v = lines.rawAt(r, f);
            s.values.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        }
        chart.series.push_back(std::move(s));
    }
    return chart;
}

}  // namespace vexo::arrays

#pragma once

#include "terr_time_run.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::data {
class Dataset;
}

namespace vexo::arrays {

// What the territorial array's chart draws: the period titles along the
// bottom and one line per chosen member; a period without a value leaves a
// gap rather than a zero.
struct TerrChartSeries {
    QString name;
    std::vector<std::optional<double>> values;  // one per period
};

struct TerrChartData {
    QStringList periods;
    std::vector<TerrChartSeries> series;
};

// The lines at `rows` of the array's dataset (member name in "lpu_", the
// periods in N1..Np); every line when `rows` is empty. The dataset's
// position is kept.
TerrChartData terrChartData(data::Dataset& lines, const std::vector<TerrPeriod>& periods, std::vector<int> rows);

}  // namespace vexo::arrays

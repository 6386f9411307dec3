#pragma once

#include "consolidation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vexo::test {

inline constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

inline std::string yearText(int y) { return std::to_string(y); }

// One cell of a member as the test reads it itself: the rows of `source`
// ("tbl" or "svod") of that code and row over the periods, added up; NaN
// when there is none.
inline double sourceCell(SvodDemo& d, const std::string& source, int table, const std::string& lpu,
                         const std::vector<std::string>& periods, int year, const std::string& row,
                         const std::string& field) {
    std::string in;
    for (const std::string& p : periods) in += (in.empty() ? "'" : ",'") + p + "'";
    const auto rows = d.read("select sum(" + field + "), count(" + field + ") from " + source +
                             " where ntbl=" + std::to_string(table) + " and lpu='" + lpu + "' and god=" +
                             yearText(year) + " and \"ROW\"='" + row + "' and period in (" + in + ")");
    if (rows.empty() || rows[0][1] == "0") return kNone;
    return std::stod(rows[0][0]);
}

inline double number(const std::string& text) { return text.empty() ? kNone : std::stod(text); }

// Equal within half a hundredth, NaN only with NaN.
inline ::testing::AssertionResult sameValue(double actual, double expected) {
    if (std::isnan(actual) && std::isnan(expected)) return ::testing::AssertionSuccess();
    if (std::isnan(actual) != std::isnan(expected) || std::fabs(actual - expected) > 0.005)
        return ::testing::AssertionFailure() << actual << " instead of " << expected;
    return ::testing::AssertionSuccess();
}

}  // namespace vexo::test

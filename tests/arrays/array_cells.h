#pragma once

#include "consolidation/sql_rows.h"
#include "consolidation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// One line of an array's TEMP rows: its code and N1..N30 (NaN for empty).
struct ArrayLine {
    std::string lpu;
    std::array<double, 30> n;
    bool empty() const {
        return std::all_of(n.begin(), n.end(), [](double v) { return std::isnan(v); });
    }
};

inline std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The lines of a run as the window reads them: in the data module's own transaction.
inline std::vector<ArrayLine> linesOf(SvodDemo& d, qint64 run) {
    QString sql = "select lpu";
    for (int k = 1; k <= 30; ++k) sql += ", n" + QString::number(k);
    sql += " from temp where autoinc=" + QString::number(run) + " order by tipsvoda";
    std::vector<ArrayLine> out;
    for (const QStringList& row : consolidation::queryRows(d.dm, sql)) {
        ArrayLine l{row[0].trimmed().toStdString(), {}};
        for (int k = 0; k < 30; ++k) l.n[k] = row[k + 1].isEmpty() ? std::nan("") : row[k + 1].toDouble();
        out.push_back(l);
    }
    return out;
}

inline std::vector<std::string> codes(const std::vector<ArrayLine>& lines) {
    std::vector<std::string> out;
    for (const ArrayLine& l : lines) out.push_back(l.lpu);
    return out;
}

}  // namespace vexo::test

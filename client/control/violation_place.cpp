/*
 * Extracts every cell reference from a violation's value text, in the order the references appear,
 * using one global regular expression.
 */
#include "violation_place.h"

#include <QRegularExpression>

namespace vexo::control {

std::vector<CellPlace> cellsNamed(const QString& nums) {
    // Form, table and row are runs of non-space characters, the column is digits, the year (four
    // digits) and the parenthesised institution are optional, and each reference must end before "
    // =". A missing year gives 0 and a missing institution gives an empty string; "ф.01200 т.1000
    // стр.001 гр.4 = 15" gives 01200, 1000, 001, 4, 0 and an empty institution.
    static const QRegularExpression cell(QStringLiteral(
        "ф\\.(\\S+) т\\.(\\S+) стр\\.(\\S+) гр\\.(\\d+)(?: за (\\d{4}) г\\.)?(?: \\(([^)\\s]+)\\))? ="));
    std::vector<CellPlace> out;
    for (auto it = cell.globalMatch(nums); it.hasNext();) {
        const auto m = it.next();
        out.push_back({m.captured(1), m.captured(2), m.captured(3), m.captured(4).toInt(),
                       m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(), m.captured(6)});
    }
    return out;
}

}  // namespace vexo::control

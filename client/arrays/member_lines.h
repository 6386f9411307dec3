#pragma once

#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"
#include "fb/value.h"

#include <QString>

#include <vector>

namespace vexo::data {
class TfDM;
}
namespace vexo::consolidation {
class MemberSet;
}

namespace vexo::arrays {

// One line of an array: the values N1..N30 of one LPU.
struct MemberLine {
    QString lpu;
    std::vector<fb::Value> n;
};

// The cell range a line is read from.
struct MemberLinesScope {
    consolidation::RunMode mode = consolidation::RunMode::CurrentTable;
    int ntbl = 0;
    int year = 0;
    consolidation::PeriodItem period;
    QString row = QStringLiteral("001");
};

// Every row of a select "lpu, n1..n30", in its order.
std::vector<MemberLine> readLines(data::TfDM& dm, const QString& sql);

// One line per LPU of the rows of `scope` (mode 1 TBL, mode 2 SVOD), in LPU
// order. Over several periods each institution's periods are combined by the
// columns' rules, as consolidating that institution alone would store them
// (first, last, mean over the periods it reported); only the LPU of
// `members` are read then. Otherwise the rows are summed. Throws when the
// rows cannot be read.
std::vector<MemberLine> readMemberLines(data::TfDM& dm, const MemberLinesScope& scope,
                                        const consolidation::MemberSet& members);

// A codifier record with its members, nested consolidations expanded
// (every level, each member once); empty when the code has no record.
consolidation::RunTerritory readRunTerritory(data::TfDM& dm, const QString& lpu, bool fullNames);

}  // namespace vexo::arrays

#pragma once

// What the pieces of a consolidation run share: the plan of one table and
// the state kept between runs of one window. Private to the run.

#include "consolidation_run.h"
#include "sum_sql.h"
#include "ui/dialogs.h"

#include <QString>

#include <optional>

namespace vexo::consolidation {

namespace run_parts {

// A stop asked for between two statements: the unit goes back.
struct Stopped {};

enum class Kind { MultiRow, SingleSum, List, Positions, Nothing };

// A message shown and kept as the result's.
inline void say(RunResult& result, const QString& text, const QString& caption, ui::Icon icon) {
    result.message = text;
    ui::messageBox({text, caption, icon, ui::Buttons::Ok, ui::Answer::Ok});
}

}  // namespace run_parts

struct ConsolidationRun::State {
    bool inGroup = false;
    bool groupAsked = false;
    bool groupYes = false;

    // The list run just before, whose scratch rows a positions table sums.
    struct ListRun {
        qint64 run = 0;
        QString lpu;
        QString period;
        int year = 0;
    };
    std::optional<ListRun> lastList;
    // The list rows kept past their own run for the positions table.
    std::optional<qint64> keptRun;

    // The scratch total of the last single-row sum, for a manual correction.
    struct TotalKey {
        int ntbl = 0;
        QString lpu;
        QString period;  // padded
        int year = 0;
    };
    std::optional<TotalKey> total;
};

// Everything one table's run works with, fixed before the first statement.
struct ConsolidationRun::Plan {
    RunRequest req;
    int n = 0;
    int year = 0;
    QString a;
    QString code;    // padded consolidation period code
    QString ownC;
    bool isConsolidation = false;
    bool singleInstitution = false;  // the first member is the record's own code
    run_parts::Kind kind = run_parts::Kind::Nothing;
    QString tableCondition;          // tbl.Ntbl=N or the group condition
    QString svodTableCondition;      // SVOD.Ntbl=N or the group condition on svod
    QString resultCondition;
    TblScope scope;
    ColumnRules rules{};
    bool combine = false;            // several periods and a column that is not summed
    qint64 runNumber = 0;
    bool rebuild = true;
    bool details = false;
    bool districts = false;
    int districtTotal = 0;
    std::optional<qint64> listRun;
};

}  // namespace vexo::consolidation

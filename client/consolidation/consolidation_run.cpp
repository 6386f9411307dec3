/*
 * Drives consolidation runs. run and runGroup reset the per-run flags and hand each table to
 * runOne. runOne plans the table, builds it inside one data-module unit, turns a stop or an error
 * into an outcome, records the list or total state that later calls use, and opens the grid's
 * dataset with a select chosen by the table's kind. exec and checkStop let a stop request cut in
 * between any two build statements.
 */
#include "consolidation_run.h"

#include "consolidation_run_parts.h"
#include "consolidation_texts.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "fb/error.h"
#include "scratch_runs.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"

namespace vexo::consolidation {

using namespace run_parts;

namespace {

bool isLockConflict(const fb::Error& e) {
    // lock conflict, deadlock, update conflict, a key another transaction holds
    for (long code : {335544345L, 335544336L, 335544451L, 335544665L, 335544349L})
        if (e.hasCode(code)) return true;
    return false;
}

}  // namespace

ConsolidationRun::ConsolidationRun(data::TfDM& dm) : dm_(dm), state_(std::make_unique<State>()) {}

ConsolidationRun::~ConsolidationRun() = default;

// groupAsked is cleared, so a single run asks the stored-result question again even after a group
// run.
RunResult ConsolidationRun::run(const RunRequest& request) {
    state_->inGroup = false;
    state_->groupAsked = false;
    cancelled_ = false;
    missing_.clear();
    return runOne(request);
}

RunResult ConsolidationRun::runGroup(const RunRequest& first, const std::vector<TableInfo>& tables,
                                     const std::function<bool(const TableInfo&, RunRequest&)>& beforeTable) {
    state_->inGroup = true;
    state_->groupAsked = false;
    state_->groupYes = false;
    cancelled_ = false;
    missing_.clear();
    RunResult last;
    // req is reused across tables: changes beforeTable makes to other fields carry into later
    // tables, while table and currentTable are reset each time.
    RunRequest req = first;
    for (const TableInfo& t : tables) {
        req.table = t;
        req.currentTable = t.ntbl;
        if (beforeTable && !beforeTable(t, req)) break;
        last = runOne(req);
        // Failed and Refused tables do not end the loop; with an empty list the result is a
        // default RunResult, whose outcome is Failed.
        if (last.outcome == RunResult::Outcome::Cancelled || last.outcome == RunResult::Outcome::Interrupted) break;
    }
    state_->inGroup = false;
    return last;
}

RunResult ConsolidationRun::runOne(const RunRequest& request) {
    RunResult result;
    const auto report = [&](int percent) {
        if (progress) progress(percent);
    };

    Plan p;
    // On false, plan has already set the outcome and any message.
    if (!plan(request, p, result)) return result;
    report(10);

    // One unit per table: all of it is stored, or none.
    try {
        dm_.runUnit([&] { build(p); });
    } catch (const Stopped&) {
        say(result, texts::kInterrupted, ui::kCaptionMessage, ui::Icon::Information);
        result.outcome = RunResult::Outcome::Interrupted;
        report(0);
        return result;
    } catch (const fb::Error& e) {
        // openResult gets an empty select here, so it only sets showsTemp and nulls the dataset;
        // nothing is reopened.
        say(result, isLockConflict(e) ? texts::kBusyKey : texts::kBuildFailed, ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Failed;
        openResult(result, p.kind == Kind::SingleSum || p.kind == Kind::List, QString());
        return result;
    } catch (const std::exception&) {
        say(result, texts::kBuildFailed, ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Failed;
        return result;
    }

    // Recorded only after a successful unit, so a positions table never sums the rows of a list
    // build that failed or was stopped.
    if (p.kind == Kind::List)
        state_->lastList = State::ListRun{p.runNumber, p.a, p.code, p.year};
    if (p.kind == Kind::SingleSum) state_->total = State::TotalKey{p.n, p.a, p.code, p.year};

    result.outcome = p.rebuild ? RunResult::Outcome::Built : RunResult::Outcome::ShownExisting;
    const QString run = QString::number(p.runNumber);
    switch (p.kind) {
    case Kind::MultiRow:
        // Row descriptions come from the main window's table when one is given, else from the
        // consolidated table.
        openResult(result, false, rowsGridSelect(p.resultCondition, request.currentTable ? request.currentTable : p.n, p.year));
        break;
    case Kind::SingleSum:
        openResult(result, true,
                   QStringLiteral("select * from temp, kodif where temp.autoinc=") + run +
                       QStringLiteral(" and temp.lpu=kodif.a order by kodif.c"));
        break;
    case Kind::List:
        openResult(result, true,
                   QStringLiteral("select * from temp where autoinc=") + run +
                       (request.table.orderSp.isEmpty() ? QString() : QStringLiteral(" order by lpu,") + request.table.orderSp.trimmed()));
        break;
    // Reached by Positions; Nothing never gets here because plan returns false for it.
    default:
        openResult(result, false, QStringLiteral("select * from svod where ") + p.resultCondition);
        break;
    }
    report(100);
    return result;
}

QString ConsolidationRun::rowsGridSelect(const QString& resultCondition, int rowsTable, int year) {
    // With no metadata year the god filters are left out, and the subselects below pick the latest
    // god, then the lowest c, per row.
    const std::optional<int> version = grid::metadataYear(rowsTable, year);
    const QString versionCondition = version ? QStringLiteral(" and \"ROWS\".god=") + QString::number(*version) : QString();
    const QString inner = QStringLiteral(" from \"ROWS\" r where r.tbl=") + QString::number(rowsTable) +
                          (version ? QStringLiteral(" and r.god=") + QString::number(*version) : QString()) +
                          QStringLiteral(" and r.a=svod.\"ROW\" order by r.god desc, r.c)");
    // One description per row even where the year rule names none and
    // several years describe the row: the latest.
    return QStringLiteral("select * from svod, \"ROWS\" where ") + resultCondition + QStringLiteral(" and tbl=") +
           QString::number(rowsTable) + QStringLiteral(" ") + versionCondition +
           QStringLiteral(" and svod.\"ROW\"=\"ROWS\".a and \"ROWS\".god=(select first 1 r.god") + inner +
           QStringLiteral(" and \"ROWS\".c=(select first 1 r.c") + inner + QStringLiteral(" order by \"ROWS\".item");
}

void ConsolidationRun::openResult(RunResult& result, bool temp, const QString& select) {
    data::Dataset* ds = temp ? dm_.temp : dm_.svod;
    result.showsTemp = temp;
    result.dataset = nullptr;
    // gridSelect keeps its old value on an empty select; on an open failure it holds the new
    // select while dataset stays null.
    if (select.isEmpty()) return;
    result.gridSelect = select;
    try {
        ds->close();
        ds->setSelectSql(select);
        ds->open();
        result.dataset = ds;
    } catch (const std::exception&) {
        const QString text = temp ? texts::kTempOpenFailed : texts::kSvodOpenFailed;
        result.message = text;
        ui::showError(text);
    }
}

void ConsolidationRun::checkStop() {
    // Events run before the check, so a stop clicked during a long statement is seen at the next
    // one.
    if (letEventsRun) letEventsRun();
    if (stopRequested && stopRequested()) throw Stopped{};
}

void ConsolidationRun::exec(const QString& sql) {
    // Checked before each statement, so a stop always lands between statements and the unit is
    // rolled back as a whole.
    checkStop();
    dm_.execSql(sql);
}

}  // namespace vexo::consolidation

/*
 * Prepares one table's consolidation before anything is built. It loads the workspace settings,
 * clears the previous run's scratch rows and takes a new run number. It then reads the chosen
 * KODIF record into territory_, works out the table condition and the table's kind, and asks the
 * questions the build needs, so a Plan is complete before the first change. It returns false
 * whenever the result is already final: the outcome and message are set, and sometimes the stored
 * result is opened.
 */
#include "consolidation_run.h"

#include "composition.h"
#include "consolidation_run_parts.h"
#include "consolidation_texts.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "district_count.h"
#include "scratch_runs.h"
#include "sql_rows.h"
#include "ui/dialogs.h"
#include "workspace/workspace_settings.h"

#include <QHash>
#include <QRegularExpression>

#include <utility>

namespace vexo::consolidation {

namespace {

using data::sqlQuote;
using namespace run_parts;

// The fields of a scratch row a list may be sorted by.
bool isTempColumn(const QString& name) {
    static const QRegularExpression kField(QStringLiteral(
        "^(autoinc|ntbl|lpu|period|god|row|tipsvoda|n([1-9]|[12][0-9]|30)|c([1-9]|1[0-2])|s([1-9]|1[0-9]|2[0-2])|"
        "d([1-9]|1[0-2]))$"));
    // Names are trimmed and lowered first, so " N15 " matches; n31, c13 or s23 do not, because
    // each numbered family has its own upper bound.
    return kField.match(name.trimmed().toLower()).hasMatch();
}

}  // namespace

// The checks and questions of one table, before anything is changed;
// false when the result is already final.
bool ConsolidationRun::plan(const RunRequest& request, Plan& p, RunResult& result) {
    // Settings are read fresh on every run, so a changed NewLpuB, medVersion or KodZelmObl takes
    // effect on the next table.
    workspace::WorkspaceSettings settings;
    {
        data::SettingsStore store(dm_);
        settings.load(store);
    }

    p.req = request;
    p.year = request.year;
    lastYear_ = request.year;
    const TableInfo& table = request.table;
    p.n = table.ntbl;

    // The scratch rows of the last run go; a list run stays for the
    // positions table that may follow it.
    const std::optional<State::ListRun> previousList = std::exchange(state_->lastList, std::nullopt);
    const bool mayNeedList = table.vidSvoda == kPositionsKind;
    // Rows of the previous list run are kept only when this table is of the positions kind and
    // such a run exists.
    const std::optional<qint64> kept = mayNeedList && previousList ? std::optional<qint64>(previousList->run) : std::nullopt;
    cleanTemp(dm_, runNumber_, kept);
    // A run kept earlier but not kept now is deleted here, so kept list rows outlive their own run
    // by at most one more run.
    if (state_->keptRun && state_->keptRun != kept)
        dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*state_->keptRun), true);
    state_->keptRun = kept;
    runNumber_ = newRunNumber(dm_);
    p.runNumber = *runNumber_;
    // Cleared before any early return, so storeTotalRow cannot correct the total of an earlier
    // table after this run refuses or fails.
    state_->total.reset();
    if (progress) progress(0);

    // The chosen record.
    const std::vector<QStringList> record = queryRows(
        dm_, QStringLiteral("select a, b, b1, c, a3 from kodif where a=") + sqlQuote(request.lpu.trimmed()));
    if (record.empty()) {
        say(result, texts::kUnknownTerritory.arg(request.lpu.trimmed()),
            ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Refused;
        return false;
    }
    // Columns follow the select above: 0=a, 1=b, 2=b1, 3=c, 4=a3; a non-empty a3 marks a
    // consolidation.
    const QStringList& r = record.front();
    p.a = r[0].trimmed();
    p.ownC = r[3].trimmed();
    p.isConsolidation = !r[4].trimmed().isEmpty();
    territory_ = {};
    territory_.code = p.a;
    territory_.name = (settings.newLpuB ? r[2] : r[1]).trimmed();
    territory_.composition = p.isConsolidation ? r[4].trimmed() : p.ownC;
    territory_.members = recordMembers(r[4], p.ownC);
    p.singleInstitution = !territory_.members.isEmpty() && territory_.members.first() == p.ownC;

    // The members checked for missing data (derived tables only).
    const bool derived = table.groupCode == QStringLiteral("999");
    // Started with the unexpanded members, before nested consolidations are expanded below.
    if (derived && p.isConsolidation) missing_.start(territory_.members);

    // Nested consolidations expanded, the periods fixed.
    territory_.expanded = expandMembers(territory_.members, readCodifierEntries(dm_));
    p.code = paddedPeriod(request.period.code);

    // One institution over one period is no consolidation.
    if (!p.isConsolidation && !request.period.multiPeriod() && !request.navigation) {
        say(result, texts::kNotConsolidating, ui::kCaptionMessage, ui::Icon::Information);
        result.outcome = RunResult::Outcome::NotConsolidating;
        if (progress) progress(0);
        return false;
    }

    // The tables read: one, or the sources of a summary table.
    if (request.mode == RunMode::TableGroup) {
        QStringList terms, svodTerms;
        QList<int> tables;
        // Empty items are skipped, so "4;;6;" reads as "4;6" and gives "(tbl.nTbl=4 or
        // tbl.nTbl=6)", the same terms on svod, and tables {4,6}; toInt also turns "04" into 4.
        for (const QString& item : table.fromTbl.split(QLatin1Char(';'))) {
            const QString number = item.trimmed();
            if (number.isEmpty()) continue;
            static const QRegularExpression kWhole(QStringLiteral("^[0-9]+$"));
            if (!kWhole.match(number).hasMatch()) {
                say(result, texts::kBadFromTbl.arg(QString::number(p.n), table.fromTbl, number), ui::kCaptionError,
                    ui::Icon::Error);
                result.outcome = RunResult::Outcome::Refused;
                return false;
            }
            terms << QStringLiteral("tbl.nTbl=") + QString::number(number.toInt());
            svodTerms << QStringLiteral("svod.nTbl=") + QString::number(number.toInt());
            tables << number.toInt();
        }
        // Reached when fromTbl holds only separators or blanks, e.g. "" or ";;"; the whole value
        // is then quoted as the bad item.
        if (terms.isEmpty()) {
            say(result, texts::kBadFromTbl.arg(QString::number(p.n), table.fromTbl, table.fromTbl), ui::kCaptionError,
                ui::Icon::Error);
            result.outcome = RunResult::Outcome::Refused;
            return false;
        }
        p.tableCondition = QStringLiteral("(") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
        p.svodTableCondition = QStringLiteral("(") + svodTerms.join(QStringLiteral(" or ")) + QStringLiteral(")");
        p.scope.tables = tables;
    } else {
        p.tableCondition = QStringLiteral("tbl.Ntbl=") + QString::number(p.n);
        p.svodTableCondition = QStringLiteral("SVOD.Ntbl=") + QString::number(p.n);
        p.scope.tables = {p.n};
    }
    p.scope.tableCondition = p.tableCondition;
    p.scope.year = p.year;
    p.scope.periods = request.period.components;

    // The kind of this table in this year.
    const bool multiRow = isMultiRow(dm_, p.n, p.year);
    result.multiRow = multiRow;
    // A table with fixed rows is MultiRow whatever its vidSvoda says; only other tables are sorted
    // out by vidSvoda.
    if (multiRow)
        p.kind = Kind::MultiRow;
    else if (table.vidSvoda == kSumKind)
        p.kind = Kind::SingleSum;
    else if (table.vidSvoda == kListKind)
        p.kind = Kind::List;
    else if (table.vidSvoda == kPositionsKind)
        p.kind = Kind::Positions;
    else
        p.kind = Kind::Nothing;
    // orderSp is spliced verbatim into the ORDER BY of the list's grid select in runOne, so only a
    // known scratch column name is accepted.
    if (p.kind == Kind::List && !table.orderSp.isEmpty() && !isTempColumn(table.orderSp)) {
        say(result, texts::kBadOrderSp.arg(table.orderSp, QString::number(p.n)), ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Refused;
        return false;
    }

    // Which members of a derived table's consolidation sent something.
    if (derived && p.isConsolidation) missing_.check(dm_, p.n, p.year, request.period.code);

    // A result stored before. List tables keep theirs in the scratch
    // rows only, so SVOD is not theirs to ask about or to clear.
    p.resultCondition = QStringLiteral("Ntbl=") + QString::number(p.n) + QStringLiteral(" and period=") + sqlQuote(p.code) +
                        QStringLiteral(" and svod.god=") + QString::number(p.year) + QStringLiteral(" and lpu=") +
                        sqlQuote(p.a);
    const QString resultSelect = QStringLiteral("select * from svod where ") + p.resultCondition;
    // The Nothing kind still opens the stored svod rows for this table, period, year and record,
    // and reports 100%.
    if (p.kind == Kind::Nothing) {
        result.outcome = RunResult::Outcome::NothingToDo;
        openResult(result, false, resultSelect);
        if (progress) progress(100);
        return false;
    }
    // List tables skip the stored-result check, so rebuild stays true for them; rebuild also stays
    // true when no stored row exists.
    if (p.kind != Kind::List) {
        const qint64 stored =
            dm_.scalarInt(QStringLiteral("select count(*) from svod where ") + p.resultCondition);
        if (stored > 0) {
            // Navigation always shows the stored result; in a group, the answer given for the
            // first table with a stored result is reused for the later ones.
            if (request.navigation) {
                p.rebuild = false;
            } else if (state_->inGroup && state_->groupAsked) {
                p.rebuild = !state_->groupYes;
            } else {
                const ui::Answer answer =
                    ui::messageBox({texts::kExistingQuestion, ui::kCaptionQuestion, ui::Icon::Question,
                                    ui::Buttons::YesNoCancel, ui::Answer::Yes});
                if (answer == ui::Answer::Cancel) {
                    cancelled_ = true;
                    result.outcome = RunResult::Outcome::Cancelled;
                    return false;
                }
                // Yes keeps and shows the stored result; No rebuilds it; Cancel ends the run and,
                // in runGroup, the loop.
                p.rebuild = answer == ui::Answer::No;
                if (state_->inGroup) {
                    state_->groupAsked = true;
                    state_->groupYes = answer == ui::Answer::Yes;
                }
            }
        }
    }

    // Positions sum the list made just before for the same territory,
    // period and year; without it there is nothing to sum.
    if (p.kind == Kind::Positions && p.rebuild) {
        // The list must match this record, padded period and year; otherwise the stored svod
        // result is shown with a warning.
        if (!previousList || previousList->lpu != p.a || previousList->period != p.code || previousList->year != p.year) {
            say(result, texts::kNoListRun, ui::kCaptionMessage, ui::Icon::Warning);
            result.outcome = RunResult::Outcome::Refused;
            openResult(result, false, resultSelect);
            return false;
        }
        p.listRun = previousList->run;
    }

    // The questions of a single-row sum, asked before any change.
    const bool quiet = state_->inGroup || request.navigation;
    if (p.kind == Kind::SingleSum) {
        // A single institution always gets details; otherwise quiet runs leave details false
        // without asking.
        if (p.singleInstitution)
            p.details = true;
        else if (!quiet)
            p.details = ui::askYesNo(texts::kDetailQuestion);
        // Without medVersion districtTotal stays 0, so the district question is never asked and
        // districts stays false.
        p.districtTotal = settings.medVersion ? districtCount(p.a, settings.kodZelmObl) : 0;
        if (p.districtTotal > 0 && !quiet) p.districts = ui::askYesNo(texts::kDistrictQuestion);
    }

    p.rules = readColumnRules(dm_, p.n, p.year);
    // Combining only applies over several periods, and only when at least one column rule is
    // combined.
    p.combine = request.period.multiPeriod() && anyCombined(p.rules);
    return true;
}

}  // namespace vexo::consolidation

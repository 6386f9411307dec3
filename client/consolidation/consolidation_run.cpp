#include "consolidation_run.h"

#include "composition.h"
#include "consolidation_texts.h"
#include "control/control_run.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "fb/error.h"
#include "member_condition.h"
#include "scratch_runs.h"
#include "sql_rows.h"
#include "sum_sql.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"
#include "workspace/workspace_settings.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace vexo::consolidation {

namespace {

using data::sqlQuote;

const QString kSumKind = QStringLiteral("свод:_сумма");
const QString kListKind = QStringLiteral("свод:список");
const QString kPositionsKind = QStringLiteral("свод:крДолж");

// Districts of the territories whose single-row sums may show them.
int districtCount(const QString& code, const QString& regionCode) {
    static const QHash<QString, int> kCounts = {
        {QStringLiteral("019999"), 27}, {QStringLiteral("018000"), 25}, {QStringLiteral("015009"), 50},
        {QStringLiteral("015555"), 28}, {QStringLiteral("016666"), 29}, {QStringLiteral("016665"), 29},
        {QStringLiteral("018270"), 27}, {QStringLiteral("015011"), 50}, {QStringLiteral("015050"), 27},
        {QStringLiteral("017778"), 28},
    };
    if (code == regionCode) return 28;
    return kCounts.value(code, 0);
}

// The fields of a scratch row a list may be sorted by.
bool isTempColumn(const QString& name) {
    static const QRegularExpression kField(QStringLiteral(
        "^(autoinc|ntbl|lpu|period|god|row|tipsvoda|n([1-9]|[12][0-9]|30)|c([1-9]|1[0-2])|s([1-9]|1[0-9]|2[0-2])|"
        "d([1-9]|1[0-2]))$"));
    return kField.match(name.trimmed().toLower()).hasMatch();
}

// A stop asked for between two statements: the unit goes back.
struct Stopped {};

enum class Kind { MultiRow, SingleSum, List, Positions, Nothing };

bool isLockConflict(const fb::Error& e) {
    // lock conflict, deadlock, update conflict, a key another transaction holds
    for (long code : {335544345L, 335544336L, 335544451L, 335544665L, 335544349L})
        if (e.hasCode(code)) return true;
    return false;
}

}  // namespace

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

ConsolidationRun::ConsolidationRun(data::TfDM& dm) : dm_(dm), state_(std::make_unique<State>()) {}

ConsolidationRun::~ConsolidationRun() = default;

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
    Kind kind = Kind::Nothing;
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
    RunRequest req = first;
    for (const TableInfo& t : tables) {
        req.table = t;
        req.currentTable = t.ntbl;
        if (beforeTable && !beforeTable(t, req)) break;
        last = runOne(req);
        if (last.outcome == RunResult::Outcome::Cancelled || last.outcome == RunResult::Outcome::Interrupted) break;
    }
    state_->inGroup = false;
    return last;
}

RunResult ConsolidationRun::runOne(const RunRequest& request) {
    RunResult result;
    const auto say = [&](const QString& text, const QString& caption, ui::Icon icon) {
        result.message = text;
        ui::messageBox({text, caption, icon, ui::Buttons::Ok, ui::Answer::Ok});
    };
    const auto report = [&](int percent) {
        if (progress) progress(percent);
    };

    workspace::WorkspaceSettings settings;
    {
        data::SettingsStore store(dm_);
        settings.load(store);
    }

    Plan p;
    p.req = request;
    p.year = request.year;
    lastYear_ = request.year;
    const TableInfo& table = request.table;
    p.n = table.ntbl;

    // The scratch rows of the last run go; a list run stays for the
    // positions table that may follow it.
    const std::optional<State::ListRun> previousList = std::exchange(state_->lastList, std::nullopt);
    const bool mayNeedList = table.vidSvoda == kPositionsKind;
    const std::optional<qint64> kept = mayNeedList && previousList ? std::optional<qint64>(previousList->run) : std::nullopt;
    cleanTemp(dm_, runNumber_, kept);
    if (state_->keptRun && state_->keptRun != kept)
        dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*state_->keptRun), true);
    state_->keptRun = kept;
    runNumber_ = newRunNumber(dm_);
    p.runNumber = *runNumber_;
    state_->total.reset();
    report(0);

    // The chosen record.
    const std::vector<QStringList> record = queryRows(
        dm_, QStringLiteral("select a, b, b1, c, a3 from kodif where a=") + sqlQuote(request.lpu.trimmed()));
    if (record.empty()) {
        say(QStringLiteral("Территория с кодом %1 не найдена в справочнике.").arg(request.lpu.trimmed()),
            ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Refused;
        return result;
    }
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
    if (derived && p.isConsolidation) missing_.start(territory_.members);

    // Nested consolidations expanded, the periods fixed.
    territory_.expanded = expandMembers(territory_.members, readCodifierEntries(dm_));
    p.code = paddedPeriod(request.period.code);

    // One institution over one period is no consolidation.
    if (!p.isConsolidation && !request.period.multiPeriod() && !request.navigation) {
        say(texts::kNotConsolidating, ui::kCaptionMessage, ui::Icon::Information);
        result.outcome = RunResult::Outcome::NotConsolidating;
        report(0);
        return result;
    }

    // The tables read: one, or the sources of a summary table.
    if (request.mode == RunMode::TableGroup) {
        QStringList terms, svodTerms;
        for (const QString& item : table.fromTbl.split(QLatin1Char(';'))) {
            const QString number = item.trimmed();
            if (number.isEmpty()) continue;
            static const QRegularExpression kWhole(QStringLiteral("^[0-9]+$"));
            if (!kWhole.match(number).hasMatch()) {
                say(texts::kBadFromTbl.arg(QString::number(p.n), table.fromTbl, number), ui::kCaptionError,
                    ui::Icon::Error);
                result.outcome = RunResult::Outcome::Refused;
                return result;
            }
            terms << QStringLiteral("tbl.nTbl=") + QString::number(number.toInt());
            svodTerms << QStringLiteral("svod.nTbl=") + QString::number(number.toInt());
        }
        if (terms.isEmpty()) {
            say(texts::kBadFromTbl.arg(QString::number(p.n), table.fromTbl, table.fromTbl), ui::kCaptionError,
                ui::Icon::Error);
            result.outcome = RunResult::Outcome::Refused;
            return result;
        }
        p.tableCondition = QStringLiteral("(") + terms.join(QStringLiteral(" or ")) + QStringLiteral(")");
        p.svodTableCondition = QStringLiteral("(") + svodTerms.join(QStringLiteral(" or ")) + QStringLiteral(")");
    } else {
        p.tableCondition = QStringLiteral("tbl.Ntbl=") + QString::number(p.n);
        p.svodTableCondition = QStringLiteral("SVOD.Ntbl=") + QString::number(p.n);
    }
    p.scope = {p.tableCondition, p.year, request.period.components};

    // The kind of this table in this year.
    const bool multiRow = isMultiRow(dm_, p.n, p.year);
    result.multiRow = multiRow;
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
    if (p.kind == Kind::List && !table.orderSp.isEmpty() && !isTempColumn(table.orderSp)) {
        say(texts::kBadOrderSp.arg(table.orderSp, QString::number(p.n)), ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Refused;
        return result;
    }

    // Which members of a derived table's consolidation sent something.
    if (derived && p.isConsolidation) missing_.check(dm_, p.n, p.year, request.period.code);

    // A result stored before. List tables keep theirs in the scratch
    // rows only, so SVOD is not theirs to ask about or to clear.
    p.resultCondition = QStringLiteral("Ntbl=") + QString::number(p.n) + QStringLiteral(" and period=") + sqlQuote(p.code) +
                        QStringLiteral(" and svod.god=") + QString::number(p.year) + QStringLiteral(" and lpu=") +
                        sqlQuote(p.a);
    const QString resultSelect = QStringLiteral("select * from svod where ") + p.resultCondition;
    if (p.kind == Kind::Nothing) {
        result.outcome = RunResult::Outcome::NothingToDo;
        openResult(result, false, resultSelect);
        report(100);
        return result;
    }
    if (p.kind != Kind::List) {
        const qint64 stored =
            dm_.scalarInt(QStringLiteral("select count(*) from svod where ") + p.resultCondition);
        if (stored > 0) {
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
                    return result;
                }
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
        if (!previousList || previousList->lpu != p.a || previousList->period != p.code || previousList->year != p.year) {
            say(texts::kNoListRun, ui::kCaptionMessage, ui::Icon::Warning);
            result.outcome = RunResult::Outcome::Refused;
            openResult(result, false, resultSelect);
            return result;
        }
        p.listRun = previousList->run;
    }

    // The questions of a single-row sum, asked before any change.
    const bool quiet = state_->inGroup || request.navigation;
    if (p.kind == Kind::SingleSum) {
        if (p.singleInstitution)
            p.details = true;
        else if (!quiet)
            p.details = ui::askYesNo(texts::kDetailQuestion);
        p.districtTotal = settings.medVersion ? districtCount(p.a, settings.kodZelmObl) : 0;
        if (p.districtTotal > 0 && !quiet) p.districts = ui::askYesNo(texts::kDistrictQuestion);
    }

    p.rules = readColumnRules(dm_, p.n, p.year);
    p.combine = request.period.multiPeriod() && anyCombined(p.rules);
    report(10);

    // One unit per table: all of it is stored, or none.
    try {
        dm_.runUnit([&] { build(p); });
    } catch (const Stopped&) {
        say(texts::kInterrupted, ui::kCaptionMessage, ui::Icon::Information);
        result.outcome = RunResult::Outcome::Interrupted;
        report(0);
        return result;
    } catch (const fb::Error& e) {
        say(isLockConflict(e) ? texts::kBusyKey : texts::kBuildFailed, ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Failed;
        openResult(result, p.kind == Kind::SingleSum || p.kind == Kind::List, QString());
        return result;
    } catch (const std::exception&) {
        say(texts::kBuildFailed, ui::kCaptionError, ui::Icon::Error);
        result.outcome = RunResult::Outcome::Failed;
        return result;
    }

    if (p.kind == Kind::List)
        state_->lastList = State::ListRun{p.runNumber, p.a, p.code, p.year};
    if (p.kind == Kind::SingleSum) state_->total = State::TotalKey{p.n, p.a, p.code, p.year};

    result.outcome = p.rebuild ? RunResult::Outcome::Built : RunResult::Outcome::ShownExisting;
    const QString run = QString::number(p.runNumber);
    switch (p.kind) {
    case Kind::MultiRow:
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
                       (table.orderSp.isEmpty() ? QString() : QStringLiteral(" order by lpu,") + table.orderSp.trimmed()));
        break;
    default:
        openResult(result, false, resultSelect);
        break;
    }
    report(100);
    return result;
}

QString ConsolidationRun::rowsGridSelect(const QString& resultCondition, int rowsTable, int year) {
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
    if (letEventsRun) letEventsRun();
    if (stopRequested && stopRequested()) throw Stopped{};
}

void ConsolidationRun::exec(const QString& sql) {
    checkStop();
    dm_.execSql(sql);
}

void ConsolidationRun::build(const Plan& p) {
    const QString run = QString::number(p.runNumber);
    const QString n = QString::number(p.n);
    const QString y = QString::number(p.year);
    const QString key = QStringLiteral(" as ntbl,") + y + QStringLiteral(" as god,") + sqlQuote(p.code) +
                        QStringLiteral(" as period,");
    // The expanded members, stored for this unit only.
    const qint64 scratch = newRunNumber(dm_);
    MemberSet(territory_.expanded).store(dm_, scratch);
    const QString members = MemberSet::storedJoin(scratch, QStringLiteral("tbl.lpu"));
    // Several periods with rules of their own: when each institution reported.
    std::optional<qint64> presence;
    if (p.combine && (p.kind == Kind::MultiRow || p.kind == Kind::SingleSum)) {
        presence = newRunNumber(dm_);
        exec(presenceInsert(p.scope, members, *presence));
    }
    presence_ = presence.value_or(0);

    if (p.rebuild && p.kind != Kind::List) exec(QStringLiteral("delete from svod where ") + p.resultCondition);

    switch (p.kind) {
    case Kind::MultiRow: {
        if (!p.rebuild) break;
        sumRows(p, members, key);
        // Rows without a description of the table in this year are not part of it.
        const int rowsTable = p.req.currentTable ? p.req.currentTable : p.n;
        const std::optional<int> version = grid::metadataYear(rowsTable, p.year);
        exec(QStringLiteral("delete from svod where ") + p.resultCondition +
             QStringLiteral(" and not exists (select 1 from \"ROWS\" r where r.tbl=") + QString::number(rowsTable) +
             (version ? QStringLiteral(" and r.god=") + QString::number(*version) : QString()) +
             QStringLiteral(" and r.a=svod.\"ROW\")"));
        if (progress) progress(75);
        calculate(p);
        break;
    }
    case Kind::SingleSum:
        singleRowSum(p, members, key);
        break;
    case Kind::List:
        exec(pieces::kListHead + run + pieces::kListColumns + QStringLiteral(" from tbl") + members + QStringLiteral(" where ") +
             p.tableCondition + QStringLiteral(" and god=") + y + tblPeriodCondition(p.scope.periods));
        break;
    case Kind::Positions: {
        if (!p.rebuild) break;
        QStringList sums, values;
        for (int k = 1; k <= kNumericColumns; ++k) {
            sums << QStringLiteral("coalesce(sum(t.n%1),0) n%1").arg(k);
            values << QStringLiteral("x.n%1").arg(k);
        }
        // Every position gets a row, and a number of its own to keep it apart.
        exec(QStringLiteral("insert into svod (tipsvoda,lpu,ntbl,god,period,\"ROW\",s1,") +
             valuesOf(QString()).remove(QLatin1Char('.')) + QStringLiteral(") select gen_id(GEN_COLUMNS_ID,1),") +
             sqlQuote(p.a) + QStringLiteral(",") + n + QStringLiteral(",") + y + QStringLiteral(",") + sqlQuote(p.code) +
             QStringLiteral(",'001',x.a,") + values.join(QLatin1Char(',')) + QStringLiteral(" from (select d.a a,") +
             sums.join(QLatin1Char(',')) +
             QStringLiteral(" from dolgn d left join (select t.s1, ") + valuesOf(QStringLiteral("t")) +
             QStringLiteral(" from temp t where t.autoinc=") + QString::number(*p.listRun) +
             QStringLiteral(" and exists (select 1 from kodif k where k.a=t.lpu and (k.a3 is null or trim(k.a3)=''))) t"
                            " on t.s1=d.a group by d.a) x"));
        if (progress) progress(75);
        calculate(p);
        break;
    }
    case Kind::Nothing:
        break;
    }
    exec(QStringLiteral("delete from temp where autoinc=") + QString::number(scratch));
    if (presence) exec(QStringLiteral("delete from temp where autoinc=") + QString::number(*presence));
}

void ConsolidationRun::sumRows(const Plan& p, const QString& members, const QString& key) {
    const QString n = QString::number(p.n);
    const QString from = QStringLiteral("from tbl") + members + QStringLiteral(" where ") + p.scope.where();
    if (!p.combine) {
        exec(pieces::kSvodHead + data::sqlEscape(p.a) + QStringLiteral("' as lpu,") + n + key + QStringLiteral("tbl.\"ROW\", ") +
             pieces::kTblSums + from + QStringLiteral(" group by tbl.\"ROW\",tbl.tipsvoda"));
    } else if (!hasAverage(p.rules)) {
        // First and last periods picked per institution within one grouping by row.
        exec(QStringLiteral("insert into svod ") + pieces::kSvodColumns + QStringLiteral(" select tbl.tipsvoda,") +
             sqlQuote(p.a) + QStringLiteral(",") + n + QStringLiteral(",") + QString::number(p.year) + QStringLiteral(",") +
             sqlQuote(p.code) + QStringLiteral(",tbl.\"ROW\",max(tbl.c1),") + combinedColumns(p.scope, p.rules) +
             QStringLiteral(" from tbl") + presenceJoin(presence_) + QStringLiteral(" where ") + p.scope.where() +
             QStringLiteral(" group by tbl.\"ROW\",tbl.tipsvoda"));
    } else {
        // Each institution's lines combined over the periods (averages
        // rounded as the lines hold them), then added up.
        exec(QStringLiteral("insert into svod ") + pieces::kSvodColumns + QStringLiteral(" select m.tipsvoda,") + sqlQuote(p.a) +
             QStringLiteral(",") + n + QStringLiteral(",") + QString::number(p.year) + QStringLiteral(",") + sqlQuote(p.code) +
             QStringLiteral(",m.r,max(m.c1),") + sumsOf(QStringLiteral("m")) + QStringLiteral(" from (") +
             memberLinesSelect(p.scope, presence_, p.rules, true) + QStringLiteral(") m group by m.r, m.tipsvoda"));
    }
    if (progress) progress(50);
}

void ConsolidationRun::singleRowSum(const Plan& p, const QString& members, const QString& key) {
    const QString run = QString::number(p.runNumber);
    const QString n = QString::number(p.n);
    const QString y = QString::number(p.year);
    const QString from = QStringLiteral(" from tbl") + members + QStringLiteral(" where ") + p.scope.where();
    const QString row001 = QStringLiteral("'001' as \"ROW\", ");
    const QString head = QStringLiteral(",") + n + QStringLiteral(",") + y + QStringLiteral(",") + sqlQuote(p.code) +
                         QStringLiteral(",'001',");

    // The stored result stands as the total.
    if (!p.rebuild)
        exec(pieces::kCopyHead + run + pieces::kCopyList + QStringLiteral("from svod where ") + p.resultCondition);

    // Detail rows, one per institution; an institution's own row is its total.
    if (p.details && !(p.singleInstitution && !p.rebuild)) {
        if (p.combine)
            exec(QStringLiteral("insert into temp ") + pieces::kTempColumns + QStringLiteral(" select m.tipsvoda,m.lpu") + head +
                 run + QStringLiteral(",m.c1,") + valuesOf(QStringLiteral("m")) + QStringLiteral(" from (") +
                 memberLinesSelect(p.scope, presence_, p.rules, false) + QStringLiteral(") m"));
        else
            exec(pieces::kDetailHead + n + key + row001 + run + pieces::kTblDetailSums + from +
                 QStringLiteral(" group by lpu,tipsvoda"));
    }
    if (progress) progress(40);

    // Districts, from their own stored consolidations.
    if (p.districts) {
        for (int k = 1; k <= p.districtTotal; ++k) {
            const QString d = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            checkStop();
            const qint64 rows = dm_.scalarInt(QStringLiteral("select cast(count(*) as integer) from tbl where ") +
                                              p.tableCondition + QStringLiteral(" and god=") + y +
                                              tblPeriodCondition(p.scope.periods) + QStringLiteral(" and lpu like '__") + d +
                                              QStringLiteral("__'"));
            if (rows <= 0) continue;
            exec(pieces::kDistrictHead + d + QStringLiteral("00' as lpu,") + n + key + row001 + run + pieces::kDistrictList +
                 QStringLiteral(" from SVOD where ") + p.svodTableCondition + QStringLiteral(" and god=") + y +
                 svodPeriodCondition(p.code.trimmed()) + QStringLiteral(" and lpu like '__") + d + QStringLiteral("00'"));
        }
    }
    if (progress) progress(50);

    // The total of a composition: with districts always, else only when
    // a member has rows (an aggregate over nothing still gives a row).
    if (p.rebuild && !p.singleInstitution) {
        const QString having = p.districts ? QString() : QStringLiteral(" having count(*)>0");
        if (!p.combine)
            exec(pieces::kTotalHead + data::sqlEscape(p.a) + QStringLiteral("' as lpu,") + n + key + row001 + run +
                 pieces::kTblDetailSums + from + having);
        else
            exec(QStringLiteral("insert into temp ") + pieces::kTempColumns + QStringLiteral(" select 1,") + sqlQuote(p.a) + head +
                 run + QStringLiteral(",max(m.c1),") + sumsOf(QStringLiteral("m")) + QStringLiteral(" from (") +
                 memberLinesSelect(p.scope, presence_, p.rules, false) + QStringLiteral(") m") + having);
    }
    if (progress) progress(75);

    // The total stored as the consolidation's row "001".
    if (p.rebuild) {
        const QString n30 = valuesOf(QString()).remove(QLatin1Char('.'));
        exec(QStringLiteral("insert into svod (tipsvoda,lpu,ntbl,god,period,\"ROW\",") + n30 +
             QStringLiteral(") select first 1 0,lpu,ntbl,god,period,'001',") + n30 +
             QStringLiteral(" from temp where autoinc=") + run + QStringLiteral(" and ntbl=") + n +
             QStringLiteral(" and lpu=") + sqlQuote(p.a) + QStringLiteral(" and period=") + sqlQuote(p.code) +
             QStringLiteral(" and god=") + y + QStringLiteral(" order by tipsvoda desc"));
        calculate(p);
    }
}

void ConsolidationRun::calculate(const Plan& p) {
    if (p.req.mode != RunMode::CurrentTable || !p.rebuild) return;
    checkStop();
    control::ControlRun calc(dm_, control::RunMode::Count);
    calc.interrupted = stopRequested;
    calc.letEventsRun = letEventsRun;
    const control::ControlTable table{p.n, p.req.table.formKod, p.req.table.tblKod, p.req.table.name, p.req.table.vidSvoda};
    control::ControlScope scope;
    scope.lpu = p.a;
    scope.lpuName = territory_.name;
    scope.periodCode = p.code.trimmed();
    scope.year = p.year;
    scope.dataSet = QStringLiteral("svod");
    // "some": the procedures then leave the scratch rows of every run alone.
    scope.several = true;
    scope.theme = p.req.table.groupCode;
    const control::TableOutcome out = calc.runTable(table, scope, false);
    if (out.interrupted) throw Stopped{};
    if (!out.processed || p.kind != Kind::SingleSum) return;
    // The calculated row shown in the scratch total.
    QStringList set;
    for (int k = 1; k <= kNumericColumns; ++k) set << QStringLiteral("n%1=s.n%1").arg(k);
    exec(QStringLiteral("merge into temp t using (select ") + valuesOf(QString()).remove(QLatin1Char('.')) +
         QStringLiteral(" from svod where \"ROW\"='001' and tipsvoda=0 and ntbl=") + QString::number(p.n) +
         QStringLiteral(" and lpu=") + sqlQuote(p.a) + QStringLiteral(" and period=") + sqlQuote(p.code) +
         QStringLiteral(" and god=") + QString::number(p.year) + QStringLiteral(") s on t.autoinc=") +
         QString::number(p.runNumber) + QStringLiteral(" and t.ntbl=") + QString::number(p.n) + QStringLiteral(" and t.lpu=") +
         sqlQuote(p.a) + QStringLiteral(" and t.period=") + sqlQuote(p.code) + QStringLiteral(" and t.god=") +
         QString::number(p.year) + QStringLiteral(" when matched then update set ") + set.join(QLatin1Char(',')));
}

void ConsolidationRun::storeTotalRow() {
    if (!state_->total || !runNumber_) return;
    const State::TotalKey& k = *state_->total;
    const QString n30 = valuesOf(QString()).remove(QLatin1Char('.'));
    QStringList set;
    for (int i = 1; i <= kNumericColumns; ++i) set << QStringLiteral("n%1=t.n%1").arg(i);
    dm_.runUnit([&] {
        // The first scratch row of the key, as the grid shows it.
        dm_.execSql(QStringLiteral("merge into svod s using (select first 1 ntbl,lpu,period,god,") + n30 +
                    QStringLiteral(" from temp where autoinc=") + QString::number(*runNumber_) + QStringLiteral(" and ntbl=") +
                    QString::number(k.ntbl) + QStringLiteral(" and lpu=") + sqlQuote(k.lpu) +
                    QStringLiteral(" and period=") + sqlQuote(k.period) + QStringLiteral(" and god=") +
                    QString::number(k.year) +
                    QStringLiteral(" order by tipsvoda desc) t on s.ntbl=t.ntbl and s.lpu=t.lpu and s.period=t.period and "
                                   "s.god=t.god and s.\"ROW\"='001' and s.tipsvoda=0 when matched then update set ") +
                    set.join(QLatin1Char(',')) +
                    QStringLiteral(" when not matched then insert (tipsvoda,lpu,ntbl,god,period,\"ROW\",") + n30 +
                    QStringLiteral(") values (0,t.lpu,t.ntbl,t.god,t.period,'001',") +
                    valuesOf(QStringLiteral("t")) + QStringLiteral(")"));
    });
}

void ConsolidationRun::finish() {
    cleanTemp(dm_, runNumber_);
    if (state_->keptRun && state_->keptRun != runNumber_)
        dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*state_->keptRun), true);
    state_->keptRun.reset();
    state_->lastList.reset();
    runNumber_.reset();
}

QString ConsolidationRun::missingLogPath(const QString& folder) const {
    return QDir(folder).filePath(MissingTerritories::kFileName);
}

bool ConsolidationRun::writeMissingLog(const QString& folder, const QString& formKod, const QString& tblKod,
                                       bool singleTable) {
    if (cancelled_) return false;
    workspace::WorkspaceSettings settings;
    {
        data::SettingsStore store(dm_);
        settings.load(store);
    }
    QHash<QString, QString> names;
    const QString field = settings.newLpuB ? QStringLiteral("b1") : QStringLiteral("b");
    for (const QStringList& row : queryRows(dm_, QStringLiteral("select c, ") + field + QStringLiteral(" from kodif")))
        if (!names.contains(row[0].trimmed())) names.insert(row[0].trimmed(), row[1]);
    MissingTerritories::Heading heading;
    heading.stamp = QDateTime::currentDateTime();
    heading.year = lastYear_;
    heading.territory = territory_.name;
    heading.formKod = formKod;
    heading.tblKod = tblKod;
    heading.singleTable = singleTable;
    return missing_.write(folder, heading, [&](const QString& code) { return names.value(code); });
}

}  // namespace vexo::consolidation

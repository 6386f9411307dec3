/*
 * Builds one consolidation unit described by a Plan. The expanded members are stored under a
 * scratch run number, and per-institution presence rows are added when periods are combined. On a
 * rebuild the old SVOD result is deleted, and the work then branches by kind. MultiRow sums rows
 * into SVOD and drops rows the year's table does not describe. SingleSum assembles details,
 * districts and a total in TEMP, then stores the total as row "001". List copies TBL rows into
 * TEMP. Positions sums a listed run per position. Calculation runs only for a rebuilt current
 * table, and the scratch rows are deleted at the end.
 */
#include "consolidation_run.h"

#include "consolidation_run_parts.h"
#include "consolidation_texts.h"
#include "control/control_run.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "member_condition.h"
#include "scratch_runs.h"
#include "sum_sql.h"
#include "workspace/grid/metadata_year.h"

namespace vexo::consolidation {

using data::sqlQuote;
using namespace run_parts;

void ConsolidationRun::build(const Plan& p) {
    const QString run = QString::number(p.runNumber);
    const QString n = QString::number(p.n);
    const QString y = QString::number(p.year);
    // The shared key fragment that follows the table number: year as god, quoted period code as
    // period.
    const QString key = QStringLiteral(" as ntbl,") + y + QStringLiteral(" as god,") + sqlQuote(p.code) +
                        QStringLiteral(" as period,");
    // The expanded members, stored for this unit only.
    const qint64 scratch = newRunNumber(dm_);
    MemberSet(territory_.expanded).store(dm_, scratch);
    const QString members = MemberSet::storedJoin(scratch, QStringLiteral("tbl.lpu"));
    // Several periods with rules of their own: when each institution reported.
    std::optional<qint64> presence;
    // Presence rows are needed only when periods are combined for the summing kinds; otherwise
    // presence_ is 0.
    if (p.combine && (p.kind == Kind::MultiRow || p.kind == Kind::SingleSum)) {
        presence = newRunNumber(dm_);
        exec(presenceInsert(p.scope, scratch, *presence));
    }
    presence_ = presence.value_or(0);

    // List writes only into TEMP, so it leaves the stored result alone.
    if (p.rebuild && p.kind != Kind::List) exec(QStringLiteral("delete from svod where ") + p.resultCondition);

    switch (p.kind) {
    case Kind::MultiRow: {
        // Without a rebuild, the stored result is kept as it is.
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
        // The members' TBL rows for the year and the plan's periods are copied into TEMP under the
        // run number.
        exec(pieces::kListHead + run + pieces::kListColumns + QStringLiteral(" from tbl") + members + QStringLiteral(" where ") +
             p.tableCondition + QStringLiteral(" and god=") + y + tblPeriodCondition(p.scope.periods));
        break;
    case Kind::Positions: {
        // Without a rebuild, the stored result is kept as it is.
        if (!p.rebuild) break;
        QStringList sums, values;
        for (int k = 1; k <= kNumericColumns; ++k) {
            // The left join gives a position without rows zeros through coalesce, not nulls.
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
    // Deletes the member rows of this unit; the presence rows go next, when they were made.
    exec(QStringLiteral("delete from temp where autoinc=") + QString::number(scratch));
    if (presence) exec(QStringLiteral("delete from temp where autoinc=") + QString::number(*presence));
}

void ConsolidationRun::sumRows(const Plan& p, const QString& members, const QString& key) {
    const QString n = QString::number(p.n);
    const QString from = QStringLiteral("from tbl") + members + QStringLiteral(" where ") + p.scope.where();
    // Without combining, rows are grouped by row code and tipsvoda across all members. With
    // combining, the first and last periods are chosen per institution, or averages go through
    // member lines before the addition.
    if (!p.combine) {
        exec(pieces::kSvodHead + data::sqlEscape(p.a) + QStringLiteral("' as lpu,") + n + key + QStringLiteral("tbl.\"ROW\", ") +
             pieces::kTblSums + from + QStringLiteral(" group by tbl.\"ROW\",tbl.tipsvoda"));
    } else if (!hasAverage(p.rules)) {
        // First and last periods picked per institution within one grouping by row.
        exec(QStringLiteral("insert into svod ") + pieces::kSvodColumns + QStringLiteral(" select tbl.tipsvoda,") +
             sqlQuote(p.a) + QStringLiteral(",") + n + QStringLiteral(",") + QString::number(p.year) + QStringLiteral(",") +
             sqlQuote(p.code) + QStringLiteral(",tbl.\"ROW\",max(tbl.c1),") + combinedColumns(p.rules) +
             QStringLiteral(" from tbl") + presenceJoin(presence_) + QStringLiteral(" where ") + p.scope.whereAnyPeriod() +
             QStringLiteral(" group by tbl.\"ROW\",tbl.tipsvoda"));
    } else {
        // Each institution's lines combined over the periods (averages
        // rounded as the lines hold them), then added up.
        exec(QStringLiteral("insert into svod ") + pieces::kSvodColumns + QStringLiteral(" select m.tipsvoda,") + sqlQuote(p.a) +
             QStringLiteral(",") + n + QStringLiteral(",") + QString::number(p.year) + QStringLiteral(",") + sqlQuote(p.code) +
             QStringLiteral(",m.r,max(m.c1),") + sumsOf(QStringLiteral("m")) + QStringLiteral(" from (") +
             memberLinesSelect(p.scope, presence_, p.rules, true) + QStringLiteral(") m group by m.r, m.tipsvoda"));
    }
    // Progress is reported only when a callback is set.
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
        // With combining, each institution's lines come from memberLinesSelect; otherwise TBL is
        // grouped by lpu and tipsvoda.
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
            // The district number is padded to two digits, so 3 becomes "03".
            const QString d = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            // Stop is checked for each district, so a long list can be interrupted.
            checkStop();
            // For district "03", TBL rows with lpu like '__03__' are counted; a district without
            // rows is skipped.
            const qint64 rows = dm_.scalarInt(QStringLiteral("select cast(count(*) as integer) from tbl where ") +
                                              p.tableCondition + QStringLiteral(" and god=") + y +
                                              tblPeriodCondition(p.scope.periods) + QStringLiteral(" and lpu like '__") + d +
                                              QStringLiteral("__'"));
            if (rows <= 0) continue;
            // The district's own stored consolidation (lpu like '__0300') is copied into TEMP as a
            // row of its own.
            exec(pieces::kDistrictHead + d + QStringLiteral("00' as lpu,") + n + key + row001 + run + pieces::kDistrictList +
                 QStringLiteral(" from SVOD where ") + p.svodTableCondition + QStringLiteral(" and god=") + y +
                 svodPeriodCondition(p.code.trimmed()) + QStringLiteral(" and lpu like '__") + d + QStringLiteral("00'"));
        }
    }
    if (progress) progress(50);

    // The total of a composition: with districts always, else only when
    // a member has rows (an aggregate over nothing still gives a row).
    if (p.rebuild && !p.singleInstitution) {
        // Without districts, "having count(*)>0" stops an empty aggregate from adding a total of
        // nothing.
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
        // Of the TEMP rows for the key under this run, the one with the highest tipsvoda is stored
        // as row "001" of type 0.
        exec(QStringLiteral("insert into svod (tipsvoda,lpu,ntbl,god,period,\"ROW\",") + n30 +
             QStringLiteral(") select first 1 0,lpu,ntbl,god,period,'001',") + n30 +
             QStringLiteral(" from temp where autoinc=") + run + QStringLiteral(" and ntbl=") + n +
             QStringLiteral(" and lpu=") + sqlQuote(p.a) + QStringLiteral(" and period=") + sqlQuote(p.code) +
             QStringLiteral(" and god=") + y + QStringLiteral(" order by tipsvoda desc"));
        calculate(p);
    }
}

void ConsolidationRun::calculate(const Plan& p) {
    // Calculation runs only for the current-table mode and a rebuilt result.
    if (p.req.mode != RunMode::CurrentTable || !p.rebuild) return;
    checkStop();
    control::ControlRun calc(dm_, control::RunMode::Count);
    // The calculation shares the run's stop flag and event handling.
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
    // An interrupted calculation throws Stopped, which leaves build before its scratch rows are
    // deleted.
    if (out.interrupted) throw Stopped{};
    // Only SingleSum shows the calculated values in its TEMP total.
    if (!out.processed || p.kind != Kind::SingleSum) return;
    // The calculated row shown in the scratch total.
    QStringList set;
    for (int k = 1; k <= kNumericColumns; ++k) set << QStringLiteral("n%1=s.n%1").arg(k);
    // Copies the calculated SVOD row "001" into this run's TEMP rows for the key. The merge only
    // updates, so a missing TEMP row is not added.
    exec(QStringLiteral("merge into temp t using (select ") + valuesOf(QString()).remove(QLatin1Char('.')) +
         QStringLiteral(" from svod where \"ROW\"='001' and tipsvoda=0 and ntbl=") + QString::number(p.n) +
         QStringLiteral(" and lpu=") + sqlQuote(p.a) + QStringLiteral(" and period=") + sqlQuote(p.code) +
         QStringLiteral(" and god=") + QString::number(p.year) + QStringLiteral(") s on t.autoinc=") +
         QString::number(p.runNumber) + QStringLiteral(" and t.ntbl=") + QString::number(p.n) + QStringLiteral(" and t.lpu=") +
         sqlQuote(p.a) + QStringLiteral(" and t.period=") + sqlQuote(p.code) + QStringLiteral(" and t.god=") +
         QString::number(p.year) + QStringLiteral(" when matched then update set ") + set.join(QLatin1Char(',')));
}

}  // namespace vexo::consolidation

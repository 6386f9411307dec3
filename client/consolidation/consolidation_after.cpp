/*
 * Handles the steps after a consolidation's build: it stores an edited total row back into SVOD,
 * clears the run's scratch rows in TEMP, and writes the log of missing territories. finish resets
 * the kept run, the last list and the run number, so later calls find nothing left to delete.
 */
#include "consolidation_run.h"

#include "consolidation_run_parts.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "scratch_runs.h"
#include "sql_rows.h"
#include "sum_sql.h"
#include "workspace/workspace_settings.h"

#include <QDir>
#include <QHash>

namespace vexo::consolidation {

using data::sqlQuote;

void ConsolidationRun::storeTotalRow() {
    // Does nothing without a total key or a current run number.
    if (!state_->total || !runNumber_) return;
    const State::TotalKey& k = *state_->total;
    // The bare column list, used both by the select and by the insert.
    const QString n30 = valuesOf(QString()).remove(QLatin1Char('.'));
    QStringList set;
    for (int i = 1; i <= kNumericColumns; ++i) set << QStringLiteral("n%1=t.n%1").arg(i);
    // Row "001" of type 0 for the key is updated when it exists and inserted otherwise; "first 1 …
    // order by tipsvoda desc" picks the scratch row with the highest tipsvoda.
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
    // The kept run is deleted here only when it differs from the current run, which cleanTemp has
    // already handled.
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
    // A cancelled run writes no log and returns false.
    if (cancelled_) return false;
    workspace::WorkspaceSettings settings;
    {
        data::SettingsStore store(dm_);
        settings.load(store);
    }
    QHash<QString, QString> names;
    // The setting newLpuB selects full names (b1) over short ones (b).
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
    // An unknown code gives a null string from names.value.
    return missing_.write(folder, heading, [&](const QString& code) { return names.value(code); });
}

}  // namespace vexo::consolidation

/*
 * Copies one row of one table for one codifier entry and year into the scratch table TEMP. Entered
 * rows from TBL and stored consolidations from SVOD are copied under two separate run numbers, and
 * the grid reads both. Each run first drops the rows of the previous run, and finish drops them as
 * well, so each window keeps at most one pair of run numbers in TEMP.
 */
#include "time_array_run.h"

#include "consolidation/scratch_runs.h"
#include "data/data_module.h"
#include "data/sql_text.h"

namespace vexo::arrays {

namespace {

// Tags each copied row with the run number in autoinc and copies columns n1 to n30 unchanged.
// Every period of the year is taken.
QString copySql(const QString& source, qint64 run, const TimeArrayRequest& r) {
    QString fields;
    for (int k = 1; k <= 30; ++k) fields += QStringLiteral(",n") + QString::number(k);
    return QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc") + fields +
           QStringLiteral(") select tipsvoda,lpu,ntbl,god,period,\"ROW\",") + QString::number(run) + fields +
           QStringLiteral(" from ") + source + QStringLiteral(" where Ntbl=") + QString::number(r.ntbl) +
           QStringLiteral(" and \"ROW\"=") + data::sqlQuote(r.row) + QStringLiteral(" and lpu=") +
           data::sqlQuote(r.entry) + QStringLiteral(" and god=") + QString::number(r.year);
}

}  // namespace

QString timeArrayRow(bool multiRow, const QString& chosen) {
    // For a table without fixed rows the chosen code is ignored.
    return multiRow ? chosen.trimmed() : QStringLiteral("001");
}

QString TimeArrayRun::ownRows() const {
    // Before any run there is no number to name, so the condition is on a null autoinc.
    if (!entered_) return QStringLiteral("autoinc is null");
    return QStringLiteral("autoinc in (") + QString::number(*entered_) + QStringLiteral(",") +
           QString::number(*stored_) + QStringLiteral(")");
}

void TimeArrayRun::dropOwnRows() {
    consolidation::cleanTemp(dm_, entered_);
    // The entered run is cleared through cleanTemp and the stored run is deleted here directly.
    if (stored_) dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*stored_), true);
    entered_.reset();
    stored_.reset();
}

void TimeArrayRun::finish() { dropOwnRows(); }

TimeArrayResult TimeArrayRun::run(const TimeArrayRequest& r) {
    // Removes the previous run's rows so that repeated runs do not pile up in TEMP.
    dropOwnRows();
    entered_ = consolidation::newRunNumber(dm_);
    stored_ = consolidation::newRunNumber(dm_);
    TimeArrayResult result;
    result.gridSelect = QStringLiteral("select * from temp where ") + ownRows() + QStringLiteral(" order by god,period");
    hooks.report(0);
    dm_.execSql(copySql(QStringLiteral("Tbl"), *entered_, r));
    hooks.report(50);
    // Stop is checked only between the two copies; an interrupted run keeps its TBL rows and
    // counts them.
    if (hooks.stop()) {
        result.outcome = TimeArrayResult::Outcome::Interrupted;
    } else {
        dm_.execSql(copySql(QStringLiteral("svod"), *stored_, r));
        hooks.report(100);
    }
    // Commits before counting, so the count and the grid see the copied rows.
    dm_.commitRetaining();
    result.lines = static_cast<int>(dm_.scalarInt(QStringLiteral("select count(*) from temp where ") + ownRows()));
    return result;
}

}  // namespace vexo::arrays

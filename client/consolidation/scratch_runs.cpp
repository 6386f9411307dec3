/*
 * Hands out run numbers for the rows each run writes into the shared TEMP table, and removes those
 * rows afterwards. When only one attachment exists, the whole table can be emptied. Otherwise only
 * one run's rows are deleted.
 */
#include "scratch_runs.h"

#include "data/data_module.h"
#include "fb/statement.h"
#include "fb/transaction.h"

namespace vexo::consolidation {

qint64 newRunNumber(data::TfDM& dm) {
    // gen_id advances the generator by 1 and returns the new value, so each call gets a number no
    // other call has had.
    return dm.scalarInt(QStringLiteral("select gen_id(GEN_COLUMNS_ID,") + QStringLiteral("1") +
                        QStringLiteral(") from rdb$database"));
}

// Same as the three-argument form with no kept run.
void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun) { cleanTemp(dm, previousRun, std::nullopt); }

void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun, std::optional<qint64> keptRun) {
    // As the only attachment no other user can have rows in TEMP, so everything except the kept
    // run goes.
    if (dm.userAttachments() == 1) {
        dm.execSql(keptRun ? QStringLiteral("delete from temp where autoinc<>") + QString::number(*keptRun)
                           : QStringLiteral("delete from temp"),
                   true);
        return;
    }
    // Nothing is deleted when there is no previous run or when it is the kept run.
    if (previousRun && previousRun != keptRun)
        dm.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*previousRun), true);
}

}  // namespace vexo::consolidation

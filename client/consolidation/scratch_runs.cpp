#include "scratch_runs.h"

#include "data/data_module.h"
#include "fb/statement.h"
#include "fb/transaction.h"

namespace vexo::consolidation {

qint64 newRunNumber(data::TfDM& dm) {
    return dm.scalarInt(QStringLiteral("select gen_id(GEN_COLUMNS_ID,") + QStringLiteral("1") +
                        QStringLiteral(") from rdb$database"));
}

int userAttachments(data::TfDM& dm) {
    // The monitoring tables are one picture per transaction: a fresh one
    // sees who is attached now, embedded processes included.
    fb::Transaction tr(dm.attachment(), {false, false, fb::Isolation::ReadCommitted});
    fb::Statement st(tr, "select count(*) from mon$attachments where mon$system_flag = 0");
    st.execute();
    st.fetch();
    const int users = static_cast<int>(st.value(0).toInt64());
    st.close();
    tr.commit();
    return users;
}

void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun) { cleanTemp(dm, previousRun, std::nullopt); }

void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun, std::optional<qint64> keptRun) {
    if (userAttachments(dm) == 1) {
        dm.execSql(keptRun ? QStringLiteral("delete from temp where autoinc<>") + QString::number(*keptRun)
                           : QStringLiteral("delete from temp"),
                   true);
        return;
    }
    if (previousRun && previousRun != keptRun)
        dm.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(*previousRun), true);
}

}  // namespace vexo::consolidation

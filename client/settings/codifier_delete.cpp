/*
 * Deletes codifier rows from kodif by their A3 column: rows with a null or blank A3 for
 * territories, rows with a non-blank A3 for consolidations. Any pending edit of lpu is posted
 * first, and lpu is refreshed after the delete.
 */
#include "codifier_delete.h"

#include "data/data_module.h"

namespace vexo::settings {

namespace {

void deleteWhere(data::TfDM& dm, const QString& condition) {
    dm.lpu->post();
    dm.execSql(QStringLiteral("delete from kodif where ") + condition, true);
    dm.lpu->refresh();
}

}  // namespace

void deleteAllTerritories(data::TfDM& dm) { deleteWhere(dm, QStringLiteral("(a3 is null) or (trim(a3) = '')")); }

void deleteAllConsolidations(data::TfDM& dm) {
    deleteWhere(dm, QStringLiteral("(a3 is not null) and (trim(a3) <> '')"));
}

}  // namespace vexo::settings

/*
 * Registers the two analysis-list menu handlers on the main window, once per window: install looks
 * for an existing launcher by object name among the window's direct children before it makes one.
 * Each opener does nothing while the main window has no current table.
 */
#include "list_launcher.h"

#include "tf_list_lpu.h"
#include "tf_list_tbl.h"
#include "workspace/tf_main.h"

namespace vexo::arrays {

using workspace::MenuItem;

ListLauncher& ListLauncher::install(workspace::TfMain& main) {
    if (auto* existing = main.findChild<ListLauncher*>(QStringLiteral("ListLauncher"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ListLauncher(main);  // owned by the main window
}

ListLauncher::ListLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("ListLauncher"));
    main.setMenuHandler(MenuItem::ReportedTerritories, [this] { openReportedTerritories(); });
    main.setMenuHandler(MenuItem::FilledTables, [this] { openFilledTables(); });
}

void ListLauncher::openReportedTerritories() {
    if (!main_.currentTableInfo()) return;
    (new TfListLPU(main_))->show();  // freed when closed
}

void ListLauncher::openFilledTables() {
    if (!main_.currentTableInfo()) return;
    // The QPointer turns null when the window is freed on close, so the next choice makes a new
    // one; while the window is open it is only brought forward.
    if (!listTbl_) listTbl_ = new TfListTbl(main_);  // freed when closed
    listTbl_->show();
    listTbl_->raise();
    listTbl_->activateWindow();
}

}  // namespace vexo::arrays

/*
 * A menu handler per mode opens one transfer window: the territory window when the main window's
 * theme code is "999", the ordinary one otherwise. Each window is shown through a replaceable
 * function and destroyed when that function returns.
 */
#include "transfer_launcher.h"

#include "data/data_module.h"
#include "tf_move.h"
#include "tf_move_gso.h"
#include "ui/app_error.h"
#include "workspace/tf_main.h"

namespace vexo::exchange {

using workspace::MenuItem;

TransferLauncher& TransferLauncher::install(workspace::TfMain& main) {
    // The parent set in the constructor is what frees the object, together with the main window.
    return *new TransferLauncher(main);  // owned by the main window
}

TransferLauncher::TransferLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName("TransferLauncher");
    showMove_ = [](TfMove& w) { w.exec(); };
    showGroup_ = [](TfMoveGSO& w) { w.exec(); };
    main.setMenuHandler(MenuItem::CopyData, [this] { open(TransferMode::Copy); });
    main.setMenuHandler(MenuItem::MoveData, [this] { open(TransferMode::Move); });
}

void TransferLauncher::open(TransferMode mode) {
    if (!main_.settleEditsForWindow()) return;
    main_.guarded([&] {
        const workspace::CatalogueTable* info = main_.currentTableInfo();
        if (!info) return;
        // A thrown rights error ends the guarded block before the main window's events or filter
        // are touched.
        if (!main_.rights().mayView(info->ntbl)) throw AppError(workspace::TfMain::kNoRights);
        if (!main_.rights().mayEdit(info->ntbl)) throw AppError(workspace::TfMain::kNoEditRights);

        data::TfDM& dm = main_.dataModule();
        // The rows change under the main window's grid: none of its row events meanwhile.
        struct Restore {
            workspace::TfMain& main;
            bool lpuFiltered;
            bool group;
            ~Restore() {
                data::TfDM& dm = main.dataModule();
                if (group && dm.lpu) dm.setLpuFiltered(lpuFiltered);
                main.setDataEventsEnabled(true);
                main.refreshState();
            }
        } restore{main_, dm.lpu && dm.lpu->isFiltered(), main_.themeCode().trimmed() == QStringLiteral("999")};
        main_.setDataEventsEnabled(false);
        if (restore.group) {
            if (dm.lpu) dm.setLpuFiltered(false);
            TfMoveGSO window(main_, mode, &main_);
            showGroup_(window);
        } else {
            TfMove window(main_, mode, &main_);
            showMove_(window);
        }
    });
}

}  // namespace vexo::exchange

/*
 * Connects the reference and structure export menu items to two windows. Each click goes through
 * openAndRefresh, which first settles pending edits and then opens the window inside
 * main_.guarded. A local Refresh object selects the main window's data again when openAndRefresh
 * returns, either normally or by an exception. choice_ is handed to every TfExportTbl created
 * here.
 */
#include "reference_launcher.h"

#include "tf_export_spr.h"
#include "ui/cursor_guard.h"
#include "workspace/tf_main.h"

#include <memory>

namespace vexo::exchange {

using workspace::MenuItem;

ReferenceLauncher& ReferenceLauncher::install(workspace::TfMain& main) {
    // Parented to the main window by the constructor, so Qt deletes it with the window.
    return *new ReferenceLauncher(main);  // owned by the main window
}

ReferenceLauncher::ReferenceLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName("ReferenceLauncher");
    showModal_ = [](ReferenceExportWindow& window) { window.exec(); };
    main.setMenuHandler(MenuItem::ExportRefs, [this] { N5Click(); });
    main.setMenuHandler(MenuItem::ExportStructure, [this] { N72Click(); });
}

void ReferenceLauncher::openAndRefresh(const std::function<void()>& open) {
    // Refresh is built after this check, so an unsettled edit means no window and no refresh.
    if (!main_.settleEditsForWindow()) return;
    // The main window's data is read again however the window ended.
    struct Refresh {
        workspace::TfMain& main;
        ~Refresh() { main.guarded([this] { main.selectData(); }); }
    } refresh{main_};
    main_.guarded(open);
}

void ReferenceLauncher::N5Click() {
    // The click handlers ignore whether a file was written.
    openAndRefresh([this] { OpenExportSpr(); });
}

void ReferenceLauncher::N72Click() {
    openAndRefresh([this] { OpenExportTbl(); });
}

bool ReferenceLauncher::OpenExportSpr() {
    std::unique_ptr<TfExportSpr> window;
    {
        // The hourglass lasts only while the window is built, not through the modal loop.
        ui::HourglassCursor hourglass;
        window = std::make_unique<TfExportSpr>(main_, &main_);
    }
    showModal_(*window);
    // The window still exists here, so its result is read after the modal loop returns.
    return window->exported();
}

bool ReferenceLauncher::OpenExportTbl() {
    std::unique_ptr<TfExportTbl> window;
    {
        ui::HourglassCursor hourglass;
        window = std::make_unique<TfExportTbl>(main_, choice_, &main_);
    }
    showModal_(*window);
    return window->exported();
}

}  // namespace vexo::exchange

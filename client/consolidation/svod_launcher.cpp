/*
 * Hooks the main window's consolidation menu items and tool button, and opens the consolidation
 * window modally in one of two modes. The pop-up chooser and the modal show are replaceable
 * functions, set in the constructor to a QMenu and to exec(). Each start checks rights and settles
 * pending edits before the window is built.
 */
#include "svod_launcher.h"

#include "launch_workspace.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace vexo::consolidation {

using workspace::MenuItem;

const QString SvodLauncher::kCurrentTableItem = QStringLiteral("Свод по текущей таблице");
const QString SvodLauncher::kGroupItem = QStringLiteral("Свод по группе таблиц");

SvodLauncher& SvodLauncher::install(workspace::TfMain& main, SvodServices services) {
    // The main window is the QObject parent, so the launcher is deleted with it.
    auto* launcher = new SvodLauncher(main, services);  // owned by the main window
    return *launcher;
}

SvodLauncher::SvodLauncher(workspace::TfMain& main, SvodServices services)
    : QObject(&main), main_(main), services_(services) {
    setObjectName(QStringLiteral("SvodLauncher"));
    chooseMode_ = [this](const QStringList& items) {
        QMenu popup(&main_);
        for (const QString& text : items) popup.addAction(text);
        const QAction* chosen = popup.exec(QCursor::pos());
        // Maps the chosen action back to its position in items, so 0 and 1 follow the order
        // passed. A dismissed menu returns null, which gives -1.
        return chosen ? static_cast<int>(popup.actions().indexOf(const_cast<QAction*>(chosen))) : -1;
    };
    showModal_ = [](TfSvod& window) { window.exec(); };
    main.setMenuHandler(MenuItem::Svod, [this] { N17Click(); });
    main.setMenuHandler(MenuItem::ToolSvod, [this] { N17Click(); });
    main.setMenuHandler(MenuItem::SvodTable, [this] { N31Click(); });
    main.setMenuHandler(MenuItem::SvodGroup, [this] { N49Click(); });
}

void SvodLauncher::N17Click() {
    // With no groups in the catalogue there is nothing to choose between, so the current table
    // starts at once.
    if (main_.catalogue().groups().empty()) {
        N31Click();
        return;
    }
    const int chosen = chooseMode_({kCurrentTableItem, kGroupItem});
    // Any other result, such as -1 from a dismissed pop-up, starts nothing.
    if (chosen == 0) N31Click();
    if (chosen == 1) N49Click();
}

void SvodLauncher::N31Click() {
    main_.guarded([this] { start(RunMode::CurrentTable); });
}

void SvodLauncher::N49Click() {
    main_.guarded([this] { start(RunMode::TableGroup); });
}

void SvodLauncher::start(RunMode mode) {
    const workspace::CatalogueTable* table = main_.currentTableInfo();
    if (!table) return;
    // Consolidating writes the table's results: seeing it is not enough.
    if (!main_.rights().mayView(table->ntbl) || !main_.rights().mayEdit(table->ntbl))
        throw AppError(workspace::TfMain::kNoRights);
    // A false result from settling the main window's edits aborts the start before the window is
    // built.
    if (!main_.settleEditsForWindow()) return;
    btnSvodClick(mode);
}

void SvodLauncher::btnSvodClick(RunMode mode) {
    // Lives until this method returns, which is after the modal window has closed.
    const LaunchWorkspace around(main_);
    TfSvod window(main_, mode, services_, &main_);
    {
        // The window is prepared under an hourglass before it is shown. showEvent then finds
        // prepared_ set and does not prepare it a second time.
        ui::HourglassCursor hourglass;
        window.FormShow();
    }
    showModal_(window);
}

}  // namespace vexo::consolidation

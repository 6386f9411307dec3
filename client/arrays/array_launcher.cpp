/*
 * Registers array kinds by menu item and, on a menu choice, opens the kind's window over the
 * current table of the main window. The launcher attaches to the main window as a named child, so
 * install finds and reuses it. A menu choice passes through start's checks before open builds the
 * window through the kind's factory. The window is prepared under an hourglass and then shown
 * modally.
 */
#include "array_launcher.h"

#include "array_texts.h"
#include "consolidation/launch_workspace.h"
#include "consolidation/sum_sql.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

namespace vexo::arrays {

using consolidation::RunMode;
using workspace::MenuItem;

// A second install on the same window returns the first launcher, found by the object name the
// constructor sets; the services passed then are ignored.
ArrayLauncher& ArrayLauncher::install(workspace::TfMain& main, ArrayServices services) {
    if (auto* existing = main.findChild<ArrayLauncher*>(QStringLiteral("ArrayLauncher"), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new ArrayLauncher(main, services);  // owned by the main window
}

ArrayLauncher::ArrayLauncher(workspace::TfMain& main, ArrayServices services)
    : QObject(&main), main_(main), services_(services) {
    setObjectName(QStringLiteral("ArrayLauncher"));
    showModal_ = [](ArrayWindow& window) { window.exec(); };
}

void ArrayLauncher::registerArray(ArrayKind kind) {
    const MenuItem item = kind.item;
    kinds_[item] = std::move(kind);
    // The parent item stands alone when there are no summary tables: the current table then.
    main_.setMenuHandler(item, [this, item] { start(item, RunMode::CurrentTable); });
    // Among the item's Action children, the first runs the current table and every later one a
    // table group; with two children, the first gets CurrentTable and the second TableGroup.
    int sub = 0;
    for (const workspace::MenuItemInfo& info : workspace::menuItems()) {
        if (info.parent != item || info.kind != workspace::ItemKind::Action) continue;
        const RunMode mode = sub++ == 0 ? RunMode::CurrentTable : RunMode::TableGroup;
        main_.setMenuHandler(info.id, [this, item, mode] { start(item, mode); });
    }
}

void ArrayLauncher::start(MenuItem item, RunMode mode) {
    const auto kind = kinds_.find(item);
    if (kind == kinds_.end()) return;
    // Checks run in order, and the first failing one ends the launch; missing rights throw, while
    // the others return quietly or after a message.
    main_.guarded([&] {
        const workspace::CatalogueTable* table = main_.currentTableInfo();
        if (!table) return;
        if (!main_.rights().mayView(table->ntbl)) throw AppError(workspace::TfMain::kNoRights);
        if (!main_.settleEditsForWindow()) return;
        if (table->vidSvoda.trimmed() != consolidation::kSumKind) {
            ui::showInfo(texts::pointless(kind->second.messageName));
            return;
        }
        if (kind->second.needsRows &&
            !consolidation::isMultiRow(main_.dataModule(), table->ntbl.trimmed().toInt(), main_.year())) {
            ui::showInfo(texts::pointlessSingleRow(kind->second.messageName));
            return;
        }
        open(kind->second, mode);
    });
}

void ArrayLauncher::open(const ArrayKind& kind, RunMode mode) {
    // The launch workspace is held for the whole opening, modal display included.
    const consolidation::LaunchWorkspace around(main_);
    std::unique_ptr<ArrayWindow> window = kind.factory(main_, mode, services_);
    if (!window) return;
    {
        ui::HourglassCursor hourglass;
        window->FormShow();
    }
    showModal_(*window);
}

}  // namespace vexo::arrays

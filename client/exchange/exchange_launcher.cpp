/*
 * Sets up the main window's exchange menu items and opens the export window or the import opener
 * for them. The export item is bound on construction; the two load items are bound only once
 * setImportOpener supplies an opener. Before either window, miExchangeClick points the main
 * window's codifier dataset at kInstitutionsOnly. A local guard object puts back the saved
 * statement and filter when the handler returns, then reopens the dataset and reselects the main
 * window's data.
 */
#include "exchange_launcher.h"

#include "data/data_module.h"
#include "tf_export.h"
#include "ui/cursor_guard.h"
#include "workspace/tf_main.h"

namespace vexo::exchange {

using workspace::MenuItem;

// Rows of kodif with a3 null or empty, ordered by c.
const QString ExchangeLauncher::kInstitutionsOnly = QStringLiteral("select * from kodif where (a3 is null)or(a3='') order by c");

ExchangeLauncher& ExchangeLauncher::install(workspace::TfMain& main) {
    // The QObject parent set in the constructor makes the main window delete the launcher, and
    // find() reaches it as a direct child.
    return *new ExchangeLauncher(main);  // owned by the main window
}

ExchangeLauncher* ExchangeLauncher::find(workspace::TfMain& main) {
    return main.findChild<ExchangeLauncher*>(QString(), Qt::FindDirectChildrenOnly);
}

ExchangeLauncher::ExchangeLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName("ExchangeLauncher");
    // By default exec() blocks until the export window closes; setShowModal can replace this.
    showModal_ = [](TfExport& window) { window.exec(); };
    main.setMenuHandler(MenuItem::ExportData, [this] { miExchangeClick(1); });
}

void ExchangeLauncher::setImportOpener(ImportOpener opener) {
    importOpener_ = std::move(opener);
    main_.setMenuHandler(MenuItem::ImportData, [this] { miExchangeClick(2); });
    main_.setMenuHandler(MenuItem::ImportRefs, [this] { miExchangeClick(3); });
}

void ExchangeLauncher::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

void ExchangeLauncher::miExchangeClick(int tag) {
    // Tags outside 1..3 are ignored, and so are tags 2 and 3 until an opener is set.
    if (tag < 1 || tag > 3 || (tag != 1 && !importOpener_)) return;
    // If the main window cannot settle its pending edits, the codifier is left untouched.
    if (!main_.settleEditsForWindow()) return;
    data::TfDM& dm = main_.dataModule();
    // The main window's codifier as it was: its statement and its filter.
    struct Codifier {
        workspace::TfMain& main;
        QString select;
        int filterMode;
        bool filtered;
        // This runs when miExchangeClick returns, after guarded, so the saved statement and filter
        // come back whatever the window did. Errors are reported here rather than thrown, because
        // throwing out of a destructor would terminate.
        ~Codifier() {
            try {
                data::TfDM& dm = main.dataModule();
                data::Dataset& lpu = *dm.lpu;
                lpu.close();
                lpu.setSelectSql(select);
                dm.setLpuFilterMode(filterMode);
                dm.setLpuFiltered(filtered);
                lpu.open();
                main.selectData();
            } catch (...) {
                main.ApplicationEvents1Exception(std::current_exception());
            }
        }
    } restore{main_, dm.lpu->selectSql(), dm.lpuFilterMode(), dm.lpu->isFiltered()};
    // Any exception goes to the main window's handler instead of leaving the menu slot; restore
    // still runs afterwards.
    guarded([&] {
        data::Dataset& lpu = *dm.lpu;
        lpu.close();
        lpu.setSelectSql(kInstitutionsOnly);
        lpu.open();
        // The results of OpenDataExport and importOpener_ are not used here.
        if (tag == 1) OpenDataExport();
        else importOpener_(tag == 2 ? QStringLiteral("base") : QStringLiteral("sprav"));
    });
}

bool ExchangeLauncher::OpenDataExport() {
    TfExport window(main_, &main_);
    {
        // The hourglass covers only FormShow; its scope ends before the modal loop starts.
        ui::HourglassCursor hourglass;
        window.FormShow();
    }
    showModal_(window);
    return window.exported();
}

}  // namespace vexo::exchange

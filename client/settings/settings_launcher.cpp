/*
 * Registers the tabs that are made anew for each opening, hooks two menu items to open the dialog
 * in full or territory mode, and runs the dialog. open notes the codifier dataset's SQL, current
 * row, filter mode and filter flag, then builds the dialog with "Общие", "Вид" and the registered
 * tabs, shows it through showModal_, and hands any saved settings to the main window. Once the
 * dialog is destroyed, it puts the codifier back as it was, refreshes the open condition datasets
 * and has the main window select its data again.
 */
#include "settings_launcher.h"

#include "data/data_module.h"
#include "condition_tab.h"
#include "consolidation_tab.h"
#include "general_tab.h"
#include "territory_tab.h"
#include "view_tab.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

namespace vexo::settings {

using workspace::MenuItem;

// The launcher is looked up by object name among the main window's direct children, so repeated
// calls return the same launcher.
SettingsLauncher& SettingsLauncher::install(workspace::TfMain& main) {
    if (auto* existing =
            main.findChild<SettingsLauncher*>(QStringLiteral("SettingsLauncher"), Qt::FindDirectChildrenOnly))
        return *existing;
    // The QObject parent set in the constructor makes the main window delete it.
    return *new SettingsLauncher(main);  // owned by the main window
}

SettingsLauncher::SettingsLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName(QStringLiteral("SettingsLauncher"));
    // By default the dialog is shown modally; setShowModal replaces this for tests.
    showModal_ = [](TFConfig& dialog) { dialog.exec(); };
    addTab({QStringLiteral("Территория"), TFConfig::Mode::Territory,
            [](SettingsContext& context, TFConfig& dialog) -> SettingsTab* {
                auto* tab = new TerritoryTab(context);
                dialog.setDefaultButton(tab->btnApply);
                tab->setNavigatorShown(dialog.mode() == TFConfig::Mode::Full);
                tab->moveToDefault();
                // A double click chose the territory: the window closes as "&Закрыть" closes it.
                QObject::connect(tab, &TerritoryTab::closeRequested, &dialog, &TFConfig::reject);
                return tab;
            }});
    addTab({QStringLiteral("Своды"), std::nullopt,
            [](SettingsContext& context, TFConfig&) -> SettingsTab* { return new ConsolidationTab(context); }});
    // One tab is registered per condition kind; each maker reads the catalogue and current table
    // when the dialog is built, not when the tab is registered.
    for (const auto kind : {control::ConditionKind::Control, control::ConditionKind::Calculation})
        addTab({kind == control::ConditionKind::Control ? QStringLiteral("Условия контроля") : QStringLiteral("Условия подсчета"),
                std::nullopt, [this, kind](SettingsContext& context, TFConfig&) -> SettingsTab* {
                    return new ConditionTab(context, kind, main_.catalogue(), main_.currentTable());
                }});
    main.setMenuHandler(MenuItem::Settings, [this] { open(TFConfig::Mode::Full); });
    main.setMenuHandler(MenuItem::DefaultTerritory, [this] { open(TFConfig::Mode::Territory); });
}

bool SettingsLauncher::hasTab(const QString& title) const {
    for (const TabMaker& m : makers_)
        if (m.title == title) return true;
    return false;
}

void SettingsLauncher::open(TFConfig::Mode mode, const Configure& configure, const QString& firstTab) {
    data::TfDM& dm = main_.dataModule();
    // What a launched dialog moves is given back afterwards.
    data::Dataset& lpu = *dm.lpu;
    const QString lpuSql = lpu.selectSql();
    // The code A of the current codifier row, or empty when the dataset is closed or has no
    // current row; it is used afterwards to return to that row.
    const QString lpuAt = lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A") : QString();
    const int filterMode = dm.lpuFilterMode();
    const bool filtered = lpu.isFiltered();

    SettingsContext context{dm, main_.rights().isReservedUser(), main_.settings().newLpuB};
    GeneralSettings settings(dm);
    {
        TFConfig dialog(context, settings, mode, &main_);
        const bool full = mode == TFConfig::Mode::Full;
        dialog.addTab(QStringLiteral("Общие"), [&] { return new GeneralTab(context, settings); }, full);
        dialog.addTab(QStringLiteral("Вид"), [&] {
            auto* view = new ViewTab(context, settings);
            view->applyColumns = [this](const workspace::WorkspaceSettings& s) { main_.applyColumnSettings(s); };
            return view;
        }, full);
        for (const TabMaker& m : makers_)
            if (full || m.aloneIn == mode) dialog.addTab(m.title, [&context, &dialog, make = m.make] { return make(context, dialog); });
        if (configure) configure(dialog);
        dialog.prepare();
        if (!firstTab.isEmpty()) dialog.showTab(firstTab);
        showModal_(dialog);
        // The settings are taken on only when the dialog saved them.
        if (dialog.saved) main_.applySettings(*dialog.saved);
    }

    // The SQL is reset only when a tab changed it; the dataset is closed first so that the old SQL
    // takes effect when it reopens below.
    if (lpu.selectSql() != lpuSql) {
        lpu.close();
        lpu.setSelectSql(lpuSql);
    }
    dm.setLpuFilterMode(filterMode);
    dm.setLpuFiltered(filtered);
    if (!lpu.isOpen()) lpu.open();
    // Returns to the row that was current, if there was one.
    if (!lpuAt.isEmpty()) lpu.locate("A", lpuAt);
    for (data::Dataset* conditions : {dm.POKAZ, dm.pokazC})
        if (conditions && conditions->isOpen()) conditions->refresh();
    main_.selectDataAfterSettings();
}

}  // namespace vexo::settings

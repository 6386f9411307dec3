/*
 * Builds the demo main window with the control, office export, settings and consolidation
 * launchers installed, each modal show replaced by a hook. A hook shows the window, lets the
 * test's callback drive it, then closes it unless it already closed itself. Office checks and
 * document opening always succeed here, and settings openings are only counted.
 */
#include "svod_fixture.h"

#include "control/control_launcher.h"
#include "control/control_window.h"
#include "data/data_module.h"
#include "office/export/office_export_launcher.h"
#include "settings/codifier_grid.h"
#include "settings/settings_launcher.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vexo::test {

SvodDemo::SvodDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    control_ = &control::ControlLauncher::install(main());
    control_->setShowModal([this](control::ControlWindow& w) {
        w.show();
        w.FormShow();
        if (driveControl) driveControl(w);
        if (w.isVisible()) w.close();
    });
    office_ = &office::OfficeExportLauncher::install(main());
    office_->setInstalledCheck([](office::DocumentKind, office::OfficeFamily) { return true; });
    main().setDocumentOpener([](const QString&) { return true; });
    auto& settings = settings::SettingsLauncher::install(main());
    settings.setShowModal([this](settings::TFConfig&) { ++settingsOpened; });
    // The control, office and settings launchers must exist first, since the consolidation
    // launcher is handed all three.
    launcher_ = &consolidation::SvodLauncher::install(main(), {control_, office_, &settings});
    // Records what the mode pop-up offered and answers with the test's `choice`, so -1 stands for
    // no mode chosen.
    launcher_->setChooseMode([this](const QStringList& items) {
        offered = items;
        return choice;
    });
    launcher_->setShowModal([this](consolidation::TfSvod& w) {
        ++launched;
        w.show();
        // Lets events queued by showing run before `drive`, so the test sees the window as
        // prepared for the user.
        QApplication::processEvents();
        if (drive) drive(w);
        if (w.isVisible()) w.close();
    });
}

void SvodDemo::pickRecord(consolidation::TfSvod& w, const QString& code) { pickLpu(*w.DBGrid2, code); }

void SvodDemo::pickPeriod(consolidation::TfSvod& w, const QString& name) { pickItem(*w.ComboBox1, name); }

void SvodDemo::consolidate(consolidation::TfSvod& w, const QString& code, const QString& period) {
    pickRecord(w, code);
    pickPeriod(w, period);
    w.btnSvod->click();
    QApplication::processEvents();
}

QStringList SvodDemo::listedCodes() {
    QStringList codes;
    const int a = dm.lpu->fieldIndex("A");
    // Codes are trimmed because the field's text may carry padding.
    for (int r = 0; r < dm.lpu->recordCount(); ++r) codes << dm.lpu->valueAt(r, a).toString().trimmed();
    return codes;
}

QString shownText(const consolidation::TfSvod& w, int row, const QString& field) {
    const auto& columns = w.DBGrid1->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return w.DBGrid1->gridModel()->index(row, c).data().toString();
    // A missing field yields this marker text instead of failing, so a test's comparison shows
    // which column was absent.
    return QStringLiteral("<no column %1>").arg(field);
}

}  // namespace vexo::test

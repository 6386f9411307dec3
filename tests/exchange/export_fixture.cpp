/*
 * Sets up the demo main window for export tests: it creates the export folder, answers folder
 * dialogs with chosenFolder, only notes documents it is asked to open, and installs the exchange
 * launcher. When the launcher shows the export window, the fixture counts the launch, hooks the
 * table chooser, lets the test drive the window, and closes it if it is still open. The helpers
 * act through the window's own controls.
 */
#include "export_fixture.h"

#include "chooser_driver.h"
#include "exchange/tf_choice_tbl.h"
#include "settings/codifier_grid.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::test {

ExportDemo::ExportDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    QDir().mkpath(exportFolder());
    chosenFolder = exportFolder();
    // The folder dialog's answer is read when the dialog is asked, so changing chosenFolder
    // affects later choices.
    main().setFolderChooser([this](const QString&, const QString&) { return chosenFolder; });
    main().setDocumentOpener([this](const QString& path) {
        opened << path;
        return true;
    });
    launcher_ = &exchange::ExchangeLauncher::install(main());
    launcher_->setShowModal([this](exchange::TfExport& w) {
        ++launched;
        w.showChooser = chooserDrivenBy(driveChooser);
        w.show();
        QApplication::processEvents();
        // Events are processed first so the window is fully shown before the test drives it.
        if (drive) drive(w);
        if (w.isVisible()) w.close();
    });
}

void ExportDemo::chooseFolder(exchange::TfExport& w, const QString& folder) {
    // The answer is set before the click, so the button's chooser returns this folder.
    chosenFolder = folder;
    w.btnFolder->click();
}

void ExportDemo::pickRecord(exchange::TfExport& w, const QString& code) { pickLpu(*w.DBGrid1, code); }

void ExportDemo::pickPeriod(exchange::TfExport& w, const QString& name) { pickItem(*w.cbPeriod, name); }

}  // namespace vexo::test

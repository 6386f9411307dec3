/*
 * Builds the import demo fixture. The constructor replaces the main window's file chooser and
 * document opener with recorders. It then installs the import launcher, whose modal display shows
 * the window, runs `drive` and closes the window if it is still open. loadFile types a path into
 * the window and clicks its load button.
 */
#include "import_window_fixture.h"

#include "chooser_driver.h"
#include "exchange/tf_choice_tbl.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vexo::test {

ImportDemo::ImportDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    main().setFileChooser([this](const QString& title, const QString&, const QString& filter) {
        // Each request is logged as "title|filter", and the answer is whatever chosenFile holds at
        // that moment.
        fileDialogs << title + "|" + filter;
        return chosenFile;
    });
    main().setDocumentOpener([this](const QString& path) {
        opened << path;
        return true;
    });
    auto& imports = exchange::ImportLauncher::install(main());
    imports.setShowModal([this](exchange::TfImport& w) {
        ++launched;
        w.showChooser = chooserDrivenBy(driveChooser);
        w.show();
        // Pending events are handled so the window has settled before `drive` or the chooser
        // touches it.
        QApplication::processEvents();
        if (drive) drive(w);
        if (w.isVisible()) w.close();
    });
}

void ImportDemo::loadFile(exchange::TfImport& w, const QString& path) {
    w.edFile->setText(QDir::toNativeSeparators(path));
    w.btnLoad->click();
}

}  // namespace vexo::test

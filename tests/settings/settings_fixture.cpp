/*
 * Installs the settings launcher on the demo main window and replaces how it shows a dialog: each
 * dialog is counted and shown, passed to the test's drive hook if one is set, and closed with its
 * Close button. If it still stays open, it is recorded and shut.
 */
#include "settings_fixture.h"

#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vexo::test {

SettingsDemo::SettingsDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    launcher_ = &settings::SettingsLauncher::install(main());
    launcher_->setShowModal([this](settings::TFConfig& dialog) {
        ++opened;
        dialog.show();
        QApplication::processEvents();
        if (drive) drive(dialog);
        if (dialog.isVisible()) dialog.btnClose->click();
        stayedOpen = dialog.isVisible();
        if (stayedOpen) dialog.QDialog::done(0);  // let the test go on
    });
}

void SettingsDemo::openBy(workspace::MenuItem item) { trigger(item); }

}  // namespace vexo::test

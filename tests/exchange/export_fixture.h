#pragma once

#include "demo_main.h"
#include "exchange/exchange_launcher.h"
#include "exchange/tf_export.h"
#include "qstring_print.h"
#include "workspace/menu_items.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vexo::test {

// The demo's main window with the exchange windows plugged in. The export
// window is shown as the user sees it; `drive` works it like the user, and
// it is closed afterwards unless it closed itself. Folders are chosen in
// `chosenFolder` (a private one), documents opened only noted.
struct ExportDemo : DemoMain {
    explicit ExportDemo(const std::vector<std::string>& setupSql = {});

    exchange::ExchangeLauncher& launcher() { return *launcher_; }
    std::function<void(exchange::TfExport&)> drive;
    // The table chooser opened from the window: what to do in it before "Закрыть".
    std::function<void(exchange::TFChoiceTbl&)> driveChooser;
    int launched = 0;
    QString chosenFolder;   // what the folder dialog answers; "" for Cancel
    QStringList opened;     // documents handed to the system

    // The folder chosen through the window's button.
    void chooseFolder(exchange::TfExport& w, const QString& folder);
    // The record of `code` in the window's list, the period by name.
    void pickRecord(exchange::TfExport& w, const QString& code);
    void pickPeriod(exchange::TfExport& w, const QString& name);
    QString exportFolder() const { return folder() + "out"; }

private:
    exchange::ExchangeLauncher* launcher_ = nullptr;
};

}  // namespace vexo::test

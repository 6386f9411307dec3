#pragma once

#include "demo_main.h"
#include "exchange/exchange_launcher.h"
#include "exchange/import_launcher.h"
#include "exchange/tf_import.h"
#include "qstring_print.h"
#include "workspace/menu_items.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vexo::exchange {
class TFChoiceTbl;
}

namespace vexo::test {

// The demo's main window with the exchange windows plugged in, the load
// window shown as the user sees it: `drive` works it like the user, and it
// is closed afterwards unless it closed itself. The file dialog answers
// `chosenFile`; documents are only noted.
struct ImportDemo : DemoMain {
    explicit ImportDemo(const std::vector<std::string>& setupSql = {});

    std::function<void(exchange::TfImport&)> drive;
    // The table chooser opened from the window: what to do in it before "Закрыть".
    std::function<void(exchange::TFChoiceTbl&)> driveChooser;
    int launched = 0;
    QString chosenFile;
    QStringList fileDialogs;  // "title|filter" of every file dialog asked for
    QStringList opened;       // documents handed to the system

    // The window's "Загрузить" on a file.
    void loadFile(exchange::TfImport& w, const QString& path);
    QString journal() const { return folder() + "Import.log"; }
};

}  // namespace vexo::test

/*
 * Opens the load window for a mode and reports whether a load finished. It is opened either from
 * the main window or automatically when the program's upg folder holds a reference update.
 * ImportLauncher attaches itself to the main window's ExchangeLauncher, installing one first if
 * none exists, and that handler calls open with the mode.
 */
#include "import_launcher.h"

#include "exchange_launcher.h"
#include "import_texts.h"
#include "tf_import.h"
#include "ui/cursor_guard.h"
#include "ui/wait_window.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace vexo::exchange {

bool OpenImport(data::TfDM& dm, const QString& programFolder, workspace::TfMain* main, const QString& mode,
                bool automatic, const ShowImport& show) {
    ui::HourglassCursor hourglass;
    std::unique_ptr<ui::WaitWindow> wait;
    // The waiting window is created only when the application object is a QApplication, so runs
    // without widgets skip it.
    if (automatic && qobject_cast<QApplication*>(QCoreApplication::instance()))
        wait = std::make_unique<ui::WaitWindow>(texts::kWaitReferences);
    TfImport window(dm, programFolder, main, mode, automatic, main);
    // A supplied show callback takes precedence over both the automatic and the modal path.
    if (show) {
        show(window);
    } else if (automatic) {
        window.show();
        window.FormShow();
    } else {
        window.exec();
    }
    return window.finishedLoad();
}

bool applyReferenceUpdate(data::TfDM& dm, const QString& programFolder, const ShowImport& show) {
    // Without the file nothing is opened and false is returned; with it, true is returned whatever
    // the load's outcome.
    if (!QFileInfo(QDir(programFolder).filePath(QStringLiteral("upg/sprav.xml"))).isFile()) return false;
    OpenImport(dm, programFolder, nullptr, TfImport::kReferenceMode, true, show);
    return true;
}

ImportLauncher& ImportLauncher::install(workspace::TfMain& main) {
    ExchangeLauncher* exchange = ExchangeLauncher::find(main);
    if (!exchange) exchange = &ExchangeLauncher::install(main);
    // The QObject parent passed in the constructor is the main window, which deletes it.
    return *new ImportLauncher(main, *exchange);  // owned by the main window
}

ImportLauncher::ImportLauncher(workspace::TfMain& main, ExchangeLauncher& exchange) : QObject(&main), main_(main) {
    setObjectName("ImportLauncher");
    exchange.setImportOpener([this](const QString& mode) { return open(mode); });
}

bool ImportLauncher::open(const QString& mode) {
    return OpenImport(main_.dataModule(), main_.programFolder(), &main_, mode, false, show_);
}

}  // namespace vexo::exchange

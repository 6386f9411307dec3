#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vexo::data {
class TfDM;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class ExchangeLauncher;
class TfImport;

// How a load window is shown: modally (the manual loads), or shown and
// worked through at once (the automatic update), unless a test drives it.
using ShowImport = std::function<void(TfImport& window)>;

// Opens the load window for a mode ("base" or "sprav"): the hourglass, then
// the window; in the automatic use first the waiting window "Идет обновление
// справочников программы.    Ждите...", and the window loads the update
// folder's "sprav.xml" as it is shown. Returns the finish flag: true when a
// load ran to its end. `main` is null only in the automatic use.
bool OpenImport(data::TfDM& dm, const QString& programFolder, workspace::TfMain* main, const QString& mode,
                bool automatic, const ShowImport& show = {});

// The reference update of every connection: when the update folder holds
// "sprav.xml", it is loaded automatically; true when a load ran.
bool applyReferenceUpdate(data::TfDM& dm, const QString& programFolder, const ShowImport& show = {});

// The two load items of the main window ("&Загрузка данных..." F5 and its
// tool button, "Загрузка справочников..."), opened through the exchange
// items' handler (installed with it when the main window has none yet),
// which also puts the codifier back afterwards.
class ImportLauncher : public QObject {
    Q_OBJECT
public:
    static ImportLauncher& install(workspace::TfMain& main);
    ImportLauncher(workspace::TfMain& main, ExchangeLauncher& exchange);

    void setShowModal(ShowImport show) { show_ = std::move(show); }
    bool open(const QString& mode);

private:
    workspace::TfMain& main_;
    ShowImport show_;
};

}  // namespace vexo::exchange

#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TfExport;

// Starts the exchange windows from the main window. One handler serves the
// three items, told apart by their tag: 1 the export ("&Выгрузка данных...",
// F4, its tool button), 2 the data load ("&Загрузка данных...", F5, its tool
// button), 3 the reference load ("Загрузка справочников..."). Around either
// window the main window's codifier lists institutions only; afterwards its
// statement comes back, the codifier is read anew and the main window's data
// selected again, also when the window ended with an error.
class ExchangeLauncher : public QObject {
    Q_OBJECT
public:
    static ExchangeLauncher& install(workspace::TfMain& main);
    // The one installed on the main window; null before install.
    static ExchangeLauncher* find(workspace::TfMain& main);
    explicit ExchangeLauncher(workspace::TfMain& main);

    static const QString kInstitutionsOnly;  // the codifier's statement around the windows

    // The loads are the import window's: it opens one for the mode ("base"
    // or "sprav") and returns whether it ran to its end. Until it is given,
    // the two load items stay unavailable.
    using ImportOpener = std::function<bool(const QString& mode)>;
    void setImportOpener(ImportOpener opener);

    // How the export window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(TfExport& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    // The handler of the three items.
    void miExchangeClick(int tag);
    // The export window, shown; true when a file was written.
    bool OpenDataExport();

private:
    void guarded(const std::function<void()>& action);

    workspace::TfMain& main_;
    ImportOpener importOpener_;
    ShowModal showModal_;
};

}  // namespace vexo::exchange

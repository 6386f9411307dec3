#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class ReferenceExportWindow;

// Opens the reference export ("Выгрузка справочников...", N5Click) and the
// structure export ("Экспорт структуры таблиц", N72Click; the item stays
// hidden) from the main window, whose data is selected again afterwards,
// also when the window ended with an error. The structure export's table
// choice lives here: kept from one opening of its chooser to the next while
// the program runs, empty at first.
class ReferenceLauncher : public QObject {
    Q_OBJECT
public:
    static ReferenceLauncher& install(workspace::TfMain& main);
    explicit ReferenceLauncher(workspace::TfMain& main);

    // How a window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(ReferenceExportWindow& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    void N5Click();
    void N72Click();
    // The windows, shown; true when a file was written.
    bool OpenExportSpr();
    bool OpenExportTbl();

    const QStringList& structureChoice() const { return choice_; }

private:
    void openAndRefresh(const std::function<void()>& open);

    workspace::TfMain& main_;
    ShowModal showModal_;
    QStringList choice_;
};

}  // namespace vexo::exchange

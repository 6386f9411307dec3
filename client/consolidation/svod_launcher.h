#pragma once

#include "consolidation_run.h"
#include "tf_svod.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::consolidation {

// Starts the consolidation window from the main window: "&Своды" (Ctrl+S),
// its sub-items and the tool button "Работа со сводами". Around the window
// the main window's period list shows every period, and afterwards its
// institutions list and its table come back as the workspace shows them.
class SvodLauncher : public QObject {
    Q_OBJECT
public:
    static SvodLauncher& install(workspace::TfMain& main, SvodServices services = {});
    SvodLauncher(workspace::TfMain& main, SvodServices services);

    static const QString kCurrentTableItem;  // "Свод по текущей таблице"
    static const QString kGroupItem;         // "Свод по группе таблиц"

    // The pop-up of the two modes; returns the item chosen, -1 for none.
    using ChooseMode = std::function<int(const QStringList& items)>;
    void setChooseMode(ChooseMode choose) { chooseMode_ = std::move(choose); }
    // How the window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(TfSvod& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    // "&Своды" and the tool button: the pop-up when there are summary
    // tables, else the current table at once.
    void N17Click();
    // "Свод по текущей таблице" (mode 1), "Свод по группе таблиц" (mode 2).
    void N31Click();
    void N49Click();

private:
    void start(RunMode mode);
    // The main window's part: the window shown, and the workspace given back.
    void btnSvodClick(RunMode mode);

    workspace::TfMain& main_;
    SvodServices services_;
    ChooseMode chooseMode_;
    ShowModal showModal_;
};

}  // namespace vexo::consolidation

#pragma once

#include <QObject>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TfUnnecRec;

// Opens 'Поиск "лишних" записей' from its item of the hidden submenu
// "&База данных" (N43Click). While the window is open every codifier entry
// counts (the territory filter off) and deleted rows wait for the next commit
// (the commit after each deleted row and the data events off); afterwards
// the events, the filter and the main window's selection come back and its
// data is read again, also when the window ended with an error.
class RedundantLauncher : public QObject {
    Q_OBJECT
public:
    static RedundantLauncher& install(workspace::TfMain& main);
    explicit RedundantLauncher(workspace::TfMain& main);

    // How the window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(TfUnnecRec& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    void N43Click();

private:
    workspace::TfMain& main_;
    ShowModal showModal_;
};

}  // namespace vexo::exchange

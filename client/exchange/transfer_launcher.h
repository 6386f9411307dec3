#pragma once

#include "transfer_texts.h"

#include <QObject>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TfMove;
class TfMoveGSO;

// Starts the transfer windows from the main window's "С&копировать данные..."
// and "&Перенести данные...": after the rights to the current table, with the
// data events of the main window's rows off while the window is open; the
// derived tables ("999") get the territory window with the codifier's
// territory filter off. Everything comes back afterwards, also after an error.
class TransferLauncher : public QObject {
    Q_OBJECT
public:
    static TransferLauncher& install(workspace::TfMain& main);
    explicit TransferLauncher(workspace::TfMain& main);

    // How the windows are shown: modally, unless a test drives them.
    using ShowMove = std::function<void(TfMove&)>;
    using ShowGroup = std::function<void(TfMoveGSO&)>;
    void setShowModal(ShowMove move, ShowGroup group) {
        showMove_ = std::move(move);
        showGroup_ = std::move(group);
    }

    void open(TransferMode mode);

private:
    workspace::TfMain& main_;
    ShowMove showMove_;
    ShowGroup showGroup_;
};

}  // namespace vexo::exchange

#pragma once

#include "array_window.h"

#include "workspace/menu_items.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// Starts the array windows from the main window's "&Анализ" items. Each
// array registers how its window is made; an array not registered keeps
// its items unavailable.
class ArrayLauncher : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<ArrayWindow>(workspace::TfMain& main, consolidation::RunMode mode,
                                                               ArrayServices services)>;
    struct ArrayKind {
        // The parent item of the array: RowArray, ColArray, RowTimeArray, ...
        workspace::MenuItem item;
        // "строчного массива": the array as the messages name it.
        QString messageName;
        // The array makes no sense for a single-row table.
        bool needsRows = false;
        Factory factory;
    };

    // The launcher of the main window, made on first use (owned by the main window).
    static ArrayLauncher& install(workspace::TfMain& main, ArrayServices services = {});
    ArrayLauncher(workspace::TfMain& main, ArrayServices services);

    // Puts the array on its three menu items.
    void registerArray(ArrayKind kind);

    // How a window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(ArrayWindow& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    // The checks, then the window around the main window's workspace.
    void start(workspace::MenuItem item, consolidation::RunMode mode);

private:
    void open(const ArrayKind& kind, consolidation::RunMode mode);

    workspace::TfMain& main_;
    ArrayServices services_;
    ShowModal showModal_;
    std::map<workspace::MenuItem, ArrayKind> kinds_;
};

}  // namespace vexo::arrays

#pragma once

#include "tf_list_tbl.h"

#include <QObject>
#include <QPointer>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// Opens the two lists from "&Анализ": a new list of reporting territories at
// every choice; the list of filled tables once, brought forward as it is
// while it stays open.
class ListLauncher : public QObject {
    Q_OBJECT
public:
    // The launcher of the main window, made on first use (owned by the main window).
    static ListLauncher& install(workspace::TfMain& main);
    explicit ListLauncher(workspace::TfMain& main);

    void openReportedTerritories();
    void openFilledTables();
    TfListTbl* filledTables() const { return listTbl_; }

private:
    workspace::TfMain& main_;
    QPointer<TfListTbl> listTbl_;
};

}  // namespace vexo::arrays

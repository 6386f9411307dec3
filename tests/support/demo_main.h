#pragma once

#include "data/data_module.h"
#include "scripted_dialogs.h"
#include "startup/error_report.h"
#include "test_database.h"
#include "workspace/menu_items.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemView;
class QComboBox;

namespace vexo::workspace {
class TfMain;
}

namespace vexo::test {

// The main window on a private copy of the demo database, in a program
// folder of its own, its clock in November of the demo's last year and
// passwords off. What a subsystem plugs in goes in `beforeShow`.
class DemoMain {
public:
    // `setupSql` changes the copy before the program attaches (UTF-8).
    explicit DemoMain(const std::vector<std::string>& setupSql = {},
                      const std::function<void(workspace::TfMain&)>& beforeShow = {});
    ~DemoMain();
    DemoMain(const DemoMain&) = delete;
    DemoMain& operator=(const DemoMain&) = delete;

    workspace::TfMain& main() { return *main_; }
    data::TfDM dm;
    ScriptedDialogs dialogs;
    int year = 0;  // the demo's last year

    // The main window on a table of the catalogue for an institution, period and year.
    void openTable(int table, const QString& lpu, const QString& period, int year);
    // In a window of a subsystem, as the user picks: the codifier record of
    // `code` through the grid that lists `dm.lpu`, an item of a drop-down list
    // by its text. Either fails the test when the choice is not there.
    void pickLpu(QAbstractItemView& grid, const QString& code);
    static void pickItem(QComboBox& box, const QString& text);
    // A menu item as the user clicks it; the test fails when it is disabled.
    void trigger(workspace::MenuItem item);

    QString folder() const;  // ends with "/"
    // What another workstation reads of the copy (UTF-8, "none" for no row or null).
    std::string stored(const std::string& sql);
    void run(const std::string& sql);

private:
    TempDir folder_{"vexo-demo"};
    fb::ConnectParams params_;
    std::unique_ptr<startup::ErrorReport> errors_;
    std::unique_ptr<workspace::TfMain> main_;
};

}  // namespace vexo::test

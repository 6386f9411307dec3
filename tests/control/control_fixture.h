#pragma once

#include "control/control_launcher.h"
#include "data/data_module.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "startup/error_report.h"
#include "test_database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::test {

// The main window on a private copy of the demo database, in a program
// folder of its own, with the control items plugged in. A launched window is
// shown and prepared as the user would see it; `drive` then works it like the
// user, and it is closed afterwards unless it closed itself.
struct ControlDemo {
    // `setupSql` changes the copy before the program attaches (UTF-8).
    explicit ControlDemo(const std::vector<std::string>& setupSql = {});
    ~ControlDemo();

    workspace::TfMain& main() { return *main_; }
    control::ControlLauncher& launcher() { return *launcher_; }
    data::TfDM dm;
    ScriptedDialogs dialogs;
    int year = 0;  // the demo's last year, L
    std::function<void(control::ControlWindow&)> drive;
    int launched = 0;

    // The main window on a table of the catalogue for an institution, period and year.
    void openTable(int table, const QString& lpu, const QString& period, int year);
    // In a launched window: the institution, the period by name, the table by number.
    void pickInstitution(control::ControlWindow& w, const QString& code);
    void pickPeriod(control::ControlWindow& w, const QString& name);
    void pickTable(control::ControlWindow& w, int table);

    QString folder() const;
    QString logPath() const { return folder() + "error.txt"; }
    // error.txt as lines; every line must end with CR LF, the date of the
    // stamp lines reads "[date]".
    QStringList logLines() const;
    QByteArray logBytes() const;
    // What another workstation reads of the copy (UTF-8, "none" for no row or null).
    std::string stored(const std::string& sql);
    void run(const std::string& sql);

private:
    TempDir folder_{"vexo-control"};
    fb::ConnectParams params_;
    std::unique_ptr<startup::ErrorReport> errors_;
    std::unique_ptr<workspace::TfMain> main_;
    control::ControlLauncher* launcher_ = nullptr;
};

// The header line of a table in the log, with the date as "[date]".
QString headerLine(int year, const QString& institution, const QString& form, const QString& table);

}  // namespace vexo::test

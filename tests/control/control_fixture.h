#pragma once

#include "control/control_launcher.h"
#include "demo_main.h"
#include "qstring_print.h"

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

// The demo's main window with the control items plugged in. A launched
// window is shown and prepared as the user would see it; `drive` then works it
// like the user, and it is closed afterwards unless it closed itself.
struct ControlDemo : DemoMain {
    // `setupSql` changes the copy before the program attaches (UTF-8).
    explicit ControlDemo(const std::vector<std::string>& setupSql = {});

    control::ControlLauncher& launcher() { return *launcher_; }
    std::function<void(control::ControlWindow&)> drive;
    int launched = 0;
    // In a launched window: the institution, the period by name, the table by number.
    void pickInstitution(control::ControlWindow& w, const QString& code);
    void pickPeriod(control::ControlWindow& w, const QString& name);
    void pickTable(control::ControlWindow& w, int table);

    QString logPath() const { return folder() + "error.txt"; }
    // error.txt as lines; every line must end with CR LF, the date of the
    // stamp lines reads "[date]".
    QStringList logLines() const;
    QByteArray logBytes() const;

private:
    control::ControlLauncher* launcher_ = nullptr;
};

// The header line of a table in the log, with the date as "[date]".
QString headerLine(int year, const QString& institution, const QString& form, const QString& table);

}  // namespace vexo::test

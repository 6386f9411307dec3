#pragma once

#include "consolidation/svod_launcher.h"
#include "consolidation/tf_svod.h"
#include "demo_main.h"
#include "qstring_print.h"
#include "workspace/menu_items.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vexo::control {
class ControlLauncher;
class ControlWindow;
}
namespace vexo::office {
class OfficeExportLauncher;
}

namespace vexo::test {

// The demo's main window with the consolidation window plugged in, beside
// the control windows, the office exports and the settings dialog it starts.
// A launched window is shown and prepared as the user sees it; `drive` then
// works it like the user, and it is closed afterwards unless it closed itself.
struct SvodDemo : DemoMain {
    explicit SvodDemo(const std::vector<std::string>& setupSql = {});

    consolidation::SvodLauncher& launcher() { return *launcher_; }
    control::ControlLauncher& control() { return *control_; }
    office::OfficeExportLauncher& office() { return *office_; }

    std::function<void(consolidation::TfSvod&)> drive;
    int launched = 0;
    // The pop-up of the two modes: what it offered, and the item chosen (-1: none).
    QStringList offered;
    int choice = 0;
    // A control window started from the consolidation window.
    std::function<void(control::ControlWindow&)> driveControl;
    int settingsOpened = 0;

    // In the window: the codifier record, the period by name.
    void pickRecord(consolidation::TfSvod& w, const QString& code);
    void pickPeriod(consolidation::TfSvod& w, const QString& name);
    // "Сформировать", the record and period chosen first.
    void consolidate(consolidation::TfSvod& w, const QString& code, const QString& period);
    // The codes of the codifier list in its order.
    QStringList listedCodes();

private:
    consolidation::SvodLauncher* launcher_ = nullptr;
    control::ControlLauncher* control_ = nullptr;
    office::OfficeExportLauncher* office_ = nullptr;
};

// Text of a result grid cell as shown (dataset row, field).
QString shownText(const consolidation::TfSvod& w, int row, const QString& field);

}  // namespace vexo::test

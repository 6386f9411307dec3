#pragma once

#include "demo_main.h"
#include "qstring_print.h"
#include "settings/settings_launcher.h"
#include "workspace/menu_items.h"

#include <functional>
#include <string>
#include <vector>

namespace vexo::test {

// The demo's main window with the settings dialog plugged in. An opened
// dialog is shown and prepared as the user would see it; `drive` then works
// it like the user and closes it (it is closed with "&Закрыть" otherwise).
struct SettingsDemo : DemoMain {
    explicit SettingsDemo(const std::vector<std::string>& setupSql = {});

    settings::SettingsLauncher& launcher() { return *launcher_; }
    std::function<void(settings::TFConfig&)> drive;
    int opened = 0;
    bool stayedOpen = false;  // the dialog was still open after drive and one close

    void openBy(workspace::MenuItem item);
    std::string nastr(const char* key) { return stored(std::string("select B from NASTR where A = '") + key + "'"); }

private:
    settings::SettingsLauncher* launcher_ = nullptr;
};

}  // namespace vexo::test

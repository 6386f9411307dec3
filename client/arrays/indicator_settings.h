#pragma once

#include "indicator_store.h"

#include <optional>

namespace vexo::settings {
class SettingsLauncher;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// Puts the tab "Показатели" into the settings dialog, last, for its full
// mode and as the one tab of its indicators mode. Once per launcher.
void registerIndicatorTab(settings::SettingsLauncher& launcher);

// Opens the settings dialog with the tab "Показатели" alone; with `toAdd` a new indicator
// row is appended and posted when the tab is shown and "По алфавиту" is disabled.
void openIndicatorList(workspace::TfMain& main, const std::optional<NewIndicator>& toAdd);

}  // namespace vexo::arrays

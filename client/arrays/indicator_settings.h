#pragma once

#include "indicator_store.h"

#include <optional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// Opens the settings dialog with the tab "Показатели" alone; with `toAdd` a new indicator
// row is appended and posted when the tab is shown and "По алфавиту" is disabled.
void openIndicatorList(workspace::TfMain& main, const std::optional<NewIndicator>& toAdd);

}  // namespace vexo::arrays

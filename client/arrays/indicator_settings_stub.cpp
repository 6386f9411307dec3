#include "indicator_settings.h"

#include "data/data_module.h"
#include "workspace/tf_main.h"

namespace vexo::arrays {

// Until the settings dialog has its tab "Показатели": the new indicator is
// stored as the tab would post it, nothing is shown.
void openIndicatorList(workspace::TfMain& main, const std::optional<NewIndicator>& toAdd) {
    if (toAdd) IndicatorStore(main.dataModule().transaction()).add(*toAdd);
}

}  // namespace vexo::arrays

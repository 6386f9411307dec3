#include "indicator_settings.h"

#include "indicator_tab.h"
#include "settings/settings_launcher.h"

#include <QCheckBox>

namespace vexo::arrays {

void registerIndicatorTab(settings::SettingsLauncher& launcher) {
    if (launcher.hasTab(IndicatorTab::kTitle)) return;
    launcher.addTab({IndicatorTab::kTitle, settings::TFConfig::Mode::Indicators,
                     [](settings::SettingsContext& context, settings::TFConfig&) -> settings::SettingsTab* {
                         return new IndicatorTab(context);
                     }});
}

void openIndicatorList(workspace::TfMain& main, const std::optional<NewIndicator>& toAdd) {
    auto& launcher = settings::SettingsLauncher::install(main);
    registerIndicatorTab(launcher);
    // The default territory is not touched: the territory tab is not made in
    // this mode, and the codifier is given back as it was when the dialog closes.
    launcher.open(settings::TFConfig::Mode::Indicators, [&toAdd](settings::TFConfig& dialog) {
        if (!toAdd) return;
        if (auto* tab = qobject_cast<IndicatorTab*>(dialog.tab(IndicatorTab::kTitle))) tab->requestAddition(*toAdd);
        // The new row stays where it is shown.
        dialog.cbAlphabet->setEnabled(false);
    });
}

}  // namespace vexo::arrays

/*
 * Holds the remembered and pending default territory, writes the pending one to LPUDefa on apply,
 * and on closing decides whether to save, discard or stay open.
 */
#include "territory_choice.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "ui/dialogs.h"

namespace vexo::settings {

void TerritoryChoice::rowChanged(const QString& code) {
    pending_ = code;
    // Any row move enables the button, even a move back to the stored territory.
    applyEnabled_ = true;
}

void TerritoryChoice::apply() {
    // Posted at once: the other workstations and the main window's next
    // selection read the key from the server.
    data::SettingsStore(dm_).write(QStringLiteral("LPUDefa"), pending_, true);
    applyEnabled_ = false;
}

bool TerritoryChoice::confirmClose(QWidget* parent) {
    if (!applyEnabled_) return true;
    const ui::Answer answer =
        ui::messageBox({QStringLiteral("Сохранить изменения на закладке \"Территория\"?"), QStringLiteral("Сохранение"),
                        ui::Icon::Question, ui::Buttons::YesNoCancel, ui::Answer::Yes},
                       parent);
    if (answer == ui::Answer::Yes) {
        apply();
        return true;
    }
    if (answer == ui::Answer::No) return true;
    // On Cancel, applyEnabled_ keeps its value, so the question is asked again at the next close.
    returnToRemembered();
    return false;
}

void TerritoryChoice::returnToRemembered() {
    dm_.setLpuFilterMode(0);
    dm_.setLpuFiltered(true);
    if (!remembered_.isEmpty()) dm_.lpu->locate(QStringLiteral("A"), remembered_);
    pending_ = remembered_;
}

}  // namespace vexo::settings

#pragma once

#include "general_settings.h"
#include "settings_tab.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

namespace vexo::settings {

// "Вид": column visibility, the colour of the marked cells, the quarters' names.
class ViewTab : public SettingsTab {
    Q_OBJECT
public:
    ViewTab(SettingsContext& context, GeneralSettings& settings, QWidget* parent = nullptr);

    // The grids that show the change at once (the main window's, and the
    // windows of later work that are open); set by the dialog.
    std::function<void(const workspace::WorkspaceSettings&)> applyColumns;

    QCheckBox* cbShowNstr;
    QCheckBox* cbShowPerLpu;
    QCheckBox* cbColorCells;
    QLabel* lblIn;
    QComboBox* cbCellsColor;
    QLabel* lblColour;
    QRadioButton* rbQuarterNames;
    QRadioButton* rbMonthNames;

public slots:
    void cbColorCellsClick(bool on);
    void rgNazvPerClick();

private:
    GeneralSettings& settings_;
};

}  // namespace vexo::settings

#pragma once

#include "settings_tab.h"
#include "territory_choice.h"
#include "workspace/grid/dataset_navigator.h"

#include <functional>

class QPushButton;
class QToolButton;

namespace vexo::settings {

class CodifierGrid;
class TfWizardSvod;

// The tab "Территория": institutions and plain territories of the codifier,
// the choice of the default territory, new territories through the wizard.
class TerritoryTab : public SettingsTab {
    Q_OBJECT
public:
    explicit TerritoryTab(SettingsContext& context, QWidget* parent = nullptr);

    TerritoryChoice& choice() { return choice_; }

    void enter() override;
    void leave() override;
    bool settleEdits() override;
    bool hasAlphabeticalOrder() const override { return true; }
    void setAlphabeticalOrder(bool on) override;

    // The dialog being shown: the codifier goes to the default territory
    // (LPUDefa), which becomes the remembered one.
    void moveToDefault();
    // The current codifier row becomes the remembered territory.
    void rememberCurrent();
    // The first step of closing (the dialog has made this tab active):
    // false keeps the window open.
    bool confirmClose() override;
    // The codifier back on institutions and plain territories, at the
    // remembered territory.
    void returnToRemembered();
    // The territory mode of the dialog goes without the navigator.
    void setNavigatorShown(bool on);
    // Delete-all: shown with the navigator's delete button, enabled while
    // the codifier, as filtered now, has rows.
    void refreshDeleteAll();

    // Shows the wizard modally; tests drive it instead.
    std::function<void(TfWizardSvod&)> runWizard;

    // Components.
    CodifierGrid* DBGrid2 = nullptr;
    grid::DatasetNavigator* dbnLpu = nullptr;
    QToolButton* btnDelAllLpu = nullptr;
    QPushButton* btnApply = nullptr;  // "При&менить", the dialog's default button

signals:
    // A double click chose the territory: the window closes.
    void closeRequested();

public slots:
    void btnApplyClick();
    void btnDelAllLpuClick();
    void DBGrid2DblClick();
    void dbnLpuClick(grid::DatasetNavigator::Button button);

private:
    QString currentCode() const;
    void rowChanged();
    void syncApply();
    void openWizard();

    TerritoryChoice choice_;
    bool active_ = false;
    bool alphabetical_ = false;
    // The reaction to row changes, suspended while the tab itself moves the codifier.
    bool reacting_ = true;
};

}  // namespace vexo::settings

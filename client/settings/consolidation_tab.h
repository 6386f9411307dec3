#pragma once

#include "settings_tab.h"
#include "workspace/grid/dataset_navigator.h"

#include <functional>

class QTextEdit;
class QToolButton;

namespace vexo::settings {

class CodifierGrid;
class TfWizardSvod;

// The tab "Своды": the codifier's consolidations with the names of their
// members, new ones made by the wizard.
class ConsolidationTab : public SettingsTab {
    Q_OBJECT
public:
    explicit ConsolidationTab(SettingsContext& context, QWidget* parent = nullptr);

    void enter() override;
    void leave() override;
    bool settleEdits() override;
    bool hasAlphabeticalOrder() const override { return true; }
    void setAlphabeticalOrder(bool on) override;

    // Delete-all: shown with the navigator's delete button, enabled while
    // the codifier, as filtered now, has rows.
    void refreshDeleteAll();
    // "Состав свода: …" of the current consolidation.
    void showComposition();

    // Shows the wizard modally; tests drive it instead.
    std::function<void(TfWizardSvod&)> runWizard;

    // Components.
    CodifierGrid* DBGridEh5 = nullptr;
    QTextEdit* RxRichEdit1 = nullptr;
    grid::DatasetNavigator* dbnSvod = nullptr;
    QToolButton* btnDelAllSvod = nullptr;

public slots:
    void btnDelAllSvodClick();
    void dbnSvodClick(grid::DatasetNavigator::Button button);

private:
    void openWizard();
    void applyOrder();

    bool active_ = false;
    bool alphabetical_ = false;
};

}  // namespace vexo::settings

#pragma once

#include "indicator_store.h"
#include "settings/settings_tab.h"

#include <optional>

class QLabel;

namespace vexo::grid {
class DatasetNavigator;
}
namespace vexo::settings {
class CodifierGrid;
}

namespace vexo::arrays {

// The tab "Показатели" of the settings dialog: the indicator list
// (dataset analytic) for every user. Names and the two values are typed
// here, the national value RF only here; the cell an indicator belongs to
// is shown under the grid and is not edited. Every post and delete is
// committed at once by the dataset.
class IndicatorTab : public settings::SettingsTab {
    Q_OBJECT
public:
    static const QString kTitle;  // "Показатели"

    explicit IndicatorTab(settings::SettingsContext& context, QWidget* parent = nullptr);

    // An indicator the analytical table asks to add: appended and posted
    // when the tab is entered, then current.
    void requestAddition(const NewIndicator& indicator) { toAdd_ = indicator; }

    void enter() override;
    void leave() override;
    bool settleEdits() override;
    bool hasAlphabeticalOrder() const override { return true; }
    void setAlphabeticalOrder(bool on) override;

    // "select * from analytic", by name when alphabetical.
    static QString selectSql(bool alphabetical);

    // Components.
    settings::CodifierGrid* DBGrid1 = nullptr;
    grid::DatasetNavigator* DBNavigator1 = nullptr;
    QLabel* lblTbl = nullptr;
    QLabel* lblLpu = nullptr;
    QLabel* lblRow = nullptr;
    QLabel* lblCol = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the list in the order asked, back at the indicator of `autoinc`
    // (the current one when none is given).
    void reopen(std::optional<qint64> autoinc = std::nullopt);
    void refreshLabels();
    QString territoryName(const QString& code) const;

    bool alphabetical_ = false;
    bool active_ = false;
    std::optional<NewIndicator> toAdd_;
};

}  // namespace vexo::arrays

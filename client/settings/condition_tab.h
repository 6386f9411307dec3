#pragma once

#include "condition_browser.h"
#include "settings_tab.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QRadioButton;
class QStackedWidget;

namespace vexo::grid {
class DatasetNavigator;
class TDBGridEh;
}  // namespace vexo::grid
namespace vexo::workspace {
class CatalogueLists;
}

namespace vexo::settings {

// "Условия контроля" (USLK, POKAZ) or "Условия подсчета" (USLC, POKAZC): the
// tables of the catalogue above, the ranges of the chosen table at the left,
// the conditions of the current range at the right. A double click or Enter
// on a table loads its ranges, on a range its conditions. Only the reserved
// user edits; everyone else moves through read-only grids.
class ConditionTab : public SettingsTab {
    Q_OBJECT
public:
    static const QString kHint;  // of the lists and the ranges grid
    static constexpr int kWideList = 466;
    static constexpr int kRangesWidth = 200;

    // Opens on the workspace's current table (its position in the catalogue).
    ConditionTab(SettingsContext& context, control::ConditionKind kind, const workspace::CatalogueLists& catalogue,
                 int currentTable, QWidget* parent = nullptr);
    ~ConditionTab() override;

    QString caption() const { return texts_.caption; }
    ConditionBrowser& browser() { return *browser_; }

    // The table list takes the keys.
    void enter() override;
    // What a cell editor holds goes into its row; the row stays in edit.
    void leave() override;
    // What a cell editor holds goes into its row, then both rows are posted.
    bool settleEdits() override;

    // Components.
    QStackedWidget* lists;
    QListWidget* ListBox1;  // source tables
    QListWidget* ListBox2;  // group tables
    QGroupBox* rgTables;    // " Таблицы "
    QRadioButton* rbSource;
    QRadioButton* rbGroup;
    grid::TDBGridEh* gridRanges;
    grid::TDBGridEh* gridConditions;
    grid::DatasetNavigator* navRanges;
    grid::DatasetNavigator* navConditions;
    QCheckBox* cbAllRanges;
    QCheckBox* cbAllConditions;

public slots:
    void tableListClick();
    void openTable();
    void openRange();
    void cbAllRangesClick(bool checked);
    void cbAllConditionsClick(bool checked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTab();
    void fillLists(int currentTable);
    QListWidget* visibleList() const;

    ConditionTexts texts_;
    std::unique_ptr<ConditionBrowser> browser_;
};

}  // namespace vexo::settings

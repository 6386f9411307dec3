#pragma once

#include "control/condition_ranges.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vexo::data {
class Dataset;
class TfDM;
}  // namespace vexo::data
namespace vexo::workspace {
class CatalogueLists;
}

namespace vexo::settings {

// The texts that tell the control tab from the calculation tab.
struct ConditionTexts {
    QString caption;        // of the tab
    QString allRanges;      // box under the ranges
    QString allConditions;  // box under the conditions
    static ConditionTexts of(control::ConditionKind kind);
};

// A table of the upper lists: its title and its number as the catalogue holds it.
struct ConditionTable {
    QString title;
    QString ntbl;
};

// What a condition tab of the settings dialog shows, without the window:
// the tables of the catalogue (source tables, and the group tables when
// there are any), the ranges of the opened table or of all tables, and the
// conditions of the current range or all conditions. The two grids work on
// datasets of their own over USLK/POKAZ or USLC/POKAZC; a posted row is
// committed at once. Every requery first posts what is being edited and is
// refused, the edit kept, when that post fails.
class ConditionBrowser : public QObject {
    Q_OBJECT
public:
    enum class TableList { Source, Group };
    // Refusals of a range whose ends are not condition numbers ("%1": the end).
    static const QString kBadRangeEnd;
    static const QString kMissingRangeEnd;

    // `mayEdit`: the reserved user; anyone else only looks.
    ConditionBrowser(data::TfDM& dm, control::ConditionKind kind, const workspace::CatalogueLists& catalogue,
                     bool mayEdit);
    ~ConditionBrowser() override;

    control::ConditionKind kind() const { return kind_; }
    bool mayEdit() const { return mayEdit_; }

    // The upper lists.
    const std::vector<ConditionTable>& tables(TableList list) const;
    bool hasGroups() const { return !groups_.empty(); }
    TableList tableList() const { return list_; }
    void setTableList(TableList list) { list_ = list; }
    // Position in each list; -1 for none.
    int selectedTable(TableList list) const;
    void selectTable(TableList list, int position);

    // Loads the ranges of the table selected in the visible list, then the
    // conditions of its first range. False when a pending edit could not be
    // posted (nothing is loaded then).
    bool openSelectedTable();
    // NTBL of the table whose ranges are shown; empty before the first.
    QString openedTable() const { return opened_.ntbl; }

    // "Показать все записи" under either grid; false as above.
    bool setAllRanges(bool on);
    bool allRanges() const { return allRanges_; }
    bool setAllConditions(bool on);
    bool allConditions() const { return allConditions_; }

    // Loads the conditions of the current range; false as above.
    bool openCurrentRange();
    // The range whose conditions are shown: none while all conditions are
    // shown, or when there is no range, or it stands for no condition.
    std::optional<control::ConditionRange> shownRange() const { return shownRange_; }

    data::Dataset& ranges() { return *ranges_; }
    data::Dataset& conditions() { return *conditions_; }

    // Posts what either grid still edits; false when a post failed (the
    // failure has been reported, the edit stays).
    bool settleEdits();

private:
    void loadRanges();
    void loadConditions();
    // After a range is posted its conditions are shown at once.
    void rangePosted();
    // The number a new range takes: the table selected in the visible list.
    QString newRangeForma() const;

    data::TfDM& dm_;
    control::ConditionKind kind_;
    bool mayEdit_;
    std::vector<ConditionTable> tables_, groups_;
    TableList list_ = TableList::Source;
    int selectedSource_ = -1, selectedGroup_ = -1;
    ConditionTable opened_;
    bool allRanges_ = false, allConditions_ = false;
    std::optional<control::ConditionRange> shownRange_;
    std::unique_ptr<data::Dataset> ranges_, conditions_;
};

}  // namespace vexo::settings

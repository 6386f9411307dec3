/*
 * Fills the period box and the codifier list that the consolidation window and the array windows
 * both show. Periods come from the main window's theme periodicity and period names; the codifier
 * list opens through openCodifierList and then gets its columns and selection.
 */
#include "window_lists.h"

#include "codifier_list.h"
#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>

namespace vexo::consolidation {

void fillPeriodBox(QComboBox& box, std::vector<PeriodItem>& items, const workspace::TfMain& main, bool keep) {
    const QString periodicity = main.themePeriodicity().trimmed();
    std::vector<PeriodItem> fresh = periodItems(periodicity, workspace::quarterNames(main.settings().nazvPer));
    const int kept = box.currentIndex();
    // Compared before `items` is replaced: four old quarters and four new ones keep index 2, while
    // twelve new items fall back to the preselected one.
    const bool same = keep && fresh.size() == items.size();
    items = std::move(fresh);
    // Blocked signals keep clear, addItem and setCurrentIndex from reaching the box's handlers.
    const QSignalBlocker quiet(&box);
    box.clear();
    for (const PeriodItem& p : items) box.addItem(p.name);
    // An empty list leaves the box with no current item.
    if (items.empty()) return;
    box.setCurrentIndex(same && kept >= 0 ? kept : preselectedPeriodItem(periodicity, main.periodIndex()));
}

void showCodifierList(settings::CodifierGrid& grid, data::TfDM& dm, bool showLpu, bool alphabetical, bool fullNames,
                      const QString& positionOn) {
    openCodifierList(dm, showLpu, alphabetical, fullNames, positionOn);
    const QString title = showLpu ? QStringLiteral("Своды/Учреждения") : QStringLiteral("Своды");
    // Field B1 or B depending on `fullNames`, with the code in A.
    grid.setColumns({fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("A")},
                    {title, QStringLiteral("Код")}, {});
    // The name takes what the code leaves.
    grid.fitCodeColumn(1, 6);
    grid.horizontalHeader()->setStretchLastSection(false);
    grid.horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The row of the dataset's current record is selected when it has one.
    if (dm.lpu->recNo() >= 0) grid.selectRow(dm.lpu->recNo());
}

}  // namespace vexo::consolidation

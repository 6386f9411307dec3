#pragma once

#include <QString>

#include <vector>

namespace vexo::workspace {
class CatalogueLists;
}

// The tables chosen in the table chooser, and the forms its openers take them in.
namespace vexo::exchange {

// One table of the chooser: its number (TBLNAME.NTBL) and title.
struct ChoiceTable {
    int ntbl = 0;
    QString title;
};

// The tables of a theme in the order the main window lists them.
std::vector<ChoiceTable> groupTables(const workspace::CatalogueLists& catalogue, const QString& themeCode);

// The three forms the chosen table numbers are handed over in:
// the export's condition " and (tbl.ntbl=1 or tbl.ntbl=5)" (empty for none),
QString choiceExportCondition(const std::vector<int>& tables);
// the list "1;5" (the export's _TABLES_ and the load's table filter),
QString choiceList(const std::vector<int>& tables);
// and the transfer's condition " (ntbl=1 or ntbl=5) " (empty for none).
QString choiceTransferCondition(const std::vector<int>& tables);

// The setting ChoiceTbl: the positions of the ticked items, each followed by ";".
QString choiceSetting(const std::vector<int>& positions);
std::vector<int> parseChoiceSetting(const QString& setting);

}  // namespace vexo::exchange

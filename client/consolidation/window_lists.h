#pragma once

#include "period_table.h"

#include <QString>

#include <vector>

class QComboBox;

namespace vexo::data {
class TfDM;
}
namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::consolidation {

// The lists the consolidation window and the array windows share.

// The period items of the main window's theme into `box`; the item that
// stood chosen stays when `keep` and the list is the same length, else the
// one the main window's period points at.
void fillPeriodBox(QComboBox& box, std::vector<PeriodItem>& items, const workspace::TfMain& main, bool keep);

// The codifier list ("Своды/Учреждения" or "Своды" and "Код") on the record
// `positionOn` (see openCodifierList), names stretched.
void showCodifierList(settings::CodifierGrid& grid, data::TfDM& dm, bool showLpu, bool alphabetical, bool fullNames,
                      const QString& positionOn);

}  // namespace vexo::consolidation

#pragma once

#include "office/grid_snapshot.h"

namespace vexo::grid {
class TDBGridEh;
}

namespace vexo::office {

// The grid as it is now: every column (hidden ones too) and every row.
GridSnapshot snapshotOf(const grid::TDBGridEh& grid);
// What the user marked: the visible columns and rows of a marked block of
// more than one cell, or the whole visible grid when none is marked.
GridSnapshot selectionOf(const grid::TDBGridEh& grid);
// True when a block of more than one cell is marked.
bool hasMarkedBlock(const grid::TDBGridEh& grid);

}  // namespace vexo::office

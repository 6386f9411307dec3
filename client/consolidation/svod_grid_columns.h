#pragma once

#include "workspace/grid/grid_column.h"

#include <QColor>
#include <QVector>

namespace vexo::consolidation {

// The result grid's columns from the columns the main window built for the
// same table: the first three and every row column are read-only on a grey
// ground, and so is every other column unless the user may correct results
// by hand (the administrator "sa"). Captions, widths, formats and lists stay.
QVector<grid::GridColumn> resultColumns(const QVector<grid::GridColumn>& tableColumns, bool mayCorrect,
                                        const QColor& grey);

}  // namespace vexo::consolidation

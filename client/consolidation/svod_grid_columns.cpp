/*
 * Copies the main window's column set for the result grid, then locks the key columns, or every
 * column when hand correction is not allowed, and greys them.
 */
#include "svod_grid_columns.h"

#include "workspace/grid/table_columns.h"

namespace vexo::consolidation {

QVector<grid::GridColumn> resultColumns(const QVector<grid::GridColumn>& tableColumns, bool mayCorrect,
                                        const QColor& grey) {
    QVector<grid::GridColumn> out = tableColumns;
    for (int i = 0; i < out.size(); ++i) {
        grid::GridColumn& c = out[i];
        const QString title = c.title.trimmed();
        // Key columns are the first three by position, any row field, and any whose trimmed
        // caption is one of the period, year, institution or territory titles.
        const bool key = i < 3 || grid::TableColumns::isRowField(c.field) || title == QStringLiteral("Период") ||
                         title == QStringLiteral("Год") || title == QStringLiteral("Учреждение") ||
                         title == QStringLiteral("Территория");
        if (key || !mayCorrect) {
            c.readOnly = true;
            c.color = grey;
        }
    }
    return out;
}

}  // namespace vexo::consolidation

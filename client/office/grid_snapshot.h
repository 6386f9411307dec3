#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace vexo::office {

// What a column holds, as far as documents care.
enum class ColumnType { Text, Integer, ExactNumber, Date, Other };

// A grid column as an export sees it: its field, caption and number format.
struct SnapshotColumn {
    QString field;      // N7, C2, row_A, lpu_, ...
    QString title;      // levels joined by "|"
    int decimals = -1;  // a number shown with that many places; -1: not a number column
    ColumnType type = ColumnType::Text;
    bool visible = true;
};

// A cell: the stored value (null for NULL) and the text the grid shows.
struct SnapshotCell {
    QVariant value;
    QString shown;
};

// The table of a grid at the moment of an export, in grid order: every
// column (hidden ones too, the rules decide), every row.
struct GridSnapshot {
    std::vector<SnapshotColumn> columns;
    std::vector<std::vector<SnapshotCell>> rows;

    int columnCount() const { return static_cast<int>(columns.size()); }
    int rowCount() const { return static_cast<int>(rows.size()); }
    const SnapshotCell& cell(int row, int column) const {
        return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
    }
};

}  // namespace vexo::office

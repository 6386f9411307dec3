/*
 * Copies a grid's columns and rows into a GridSnapshot. snapshotOf takes every column and model
 * row. selectionOf narrows to the bounding box of the marked cells, or the whole grid, and keeps
 * only visible columns. Both hand index lists to read, which resolves each column's dataset field,
 * classifies it with typeOf, and stores each cell's value together with its displayed text.
 */
#include "grid_snapshot_reader.h"

#include "data/dataset.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_pane.h"

#include <QDate>
#include <QItemSelectionModel>

#include <algorithm>

namespace vexo::office {

namespace {

// The scale decides first: 0 gives Integer and a positive scale gives ExactNumber. A negative
// scale goes on to text length, a missing field and a missing dataset, any of which gives Text.
// Only then is the dataset scanned, where the first non-null value decides: a date gives Date, a
// float or double gives Other, and anything else gives Text. A column whose values are all null is
// Text.
ColumnType typeOf(const grid::GridModel& model, const data::Dataset* ds, int column, int field) {
    const int scale = model.fieldScale(column);
    if (scale == 0) return ColumnType::Integer;
    if (scale > 0) return ColumnType::ExactNumber;
    if (model.textLength(column) > 0 || field < 0 || !ds) return ColumnType::Text;
    // Neither text nor an exact number: the values tell.
    for (int r = 0; r < ds->recordCount(); ++r) {
        const QVariant v = ds->valueAt(r, field);
        if (v.isNull() || !v.isValid()) continue;
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return ColumnType::Date;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return ColumnType::Other;
        return ColumnType::Text;
    }
    return ColumnType::Text;
}

// Returns an empty snapshot when the grid has no model. The same row index r is used for
// model->index and for ds->valueAt.
GridSnapshot read(const grid::TDBGridEh& grid, const std::vector<int>& columns, const std::vector<int>& rows) {
    GridSnapshot s;
    const grid::GridModel* model = grid.gridModel();
    const data::Dataset* ds = grid.dataSource();
    if (!model) return s;
    std::vector<int> fields;
    for (int c : columns) {
        const grid::GridColumn& gc = grid.columns().at(c);
        // -1 when there is no dataset; read treats any negative field as a display-only column and
        // falls back to the shown text.
        const int field = ds ? ds->fieldIndex(gc.field) : -1;
        fields.push_back(field);
        s.columns.push_back({gc.field, gc.title, gc.decimals, typeOf(*model, ds, c, field), gc.visible});
    }
    for (int r : rows) {
        std::vector<SnapshotCell> row;
        row.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) {
            // The displayed string is taken for every cell, field-backed ones too, so dumps can
            // repeat exactly what the grid shows.
            const QString shown = model->index(r, columns[i]).data(Qt::DisplayRole).toString();
            // Display-only columns (names of institutions, rows, references) hold their text.
            const QVariant value = fields[i] >= 0 ? ds->valueAt(r, fields[i]) : (shown.isEmpty() ? QVariant() : QVariant(shown));
            row.push_back({value, shown});
        }
        s.rows.push_back(std::move(row));
    }
    return s;
}

}  // namespace

GridSnapshot snapshotOf(const grid::TDBGridEh& grid) {
    std::vector<int> columns, rows;
    for (int c = 0; c < grid.columnCount(); ++c) columns.push_back(c);
    const int count = grid.gridModel() ? grid.gridModel()->rowCount() : 0;
    for (int r = 0; r < count; ++r) rows.push_back(r);
    return read(grid, columns, rows);
}

bool hasMarkedBlock(const grid::TDBGridEh& grid) {
    const QItemSelectionModel* selection = grid.mainView() ? grid.mainView()->selectionModel() : nullptr;
    // A single selected index is not a block; at least two are needed.
    return selection && selection->selectedIndexes().size() > 1;
}

GridSnapshot selectionOf(const grid::TDBGridEh& grid) {
    std::vector<int> columns, rows;
    const QItemSelectionModel* selection = grid.mainView() ? grid.mainView()->selectionModel() : nullptr;
    const QModelIndexList marked = selection ? selection->selectedIndexes() : QModelIndexList();
    const auto visible = [&](int c) { return grid.columns().at(c).visible; };
    if (marked.size() > 1) {
        // The marked cells are reduced to their rectangle: for example (2,1), (5,3) and (4,0) give
        // rows 2..5 and columns 0..3, including unmarked cells inside it.
        int top = marked.front().row(), bottom = top, left = marked.front().column(), right = left;
        for (const QModelIndex& i : marked) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
            left = std::min(left, i.column());
            right = std::max(right, i.column());
        }
        for (int c = left; c <= right; ++c)
            if (visible(c)) columns.push_back(c);
        for (int r = top; r <= bottom; ++r) rows.push_back(r);
    } else {
        for (int c = 0; c < grid.columnCount(); ++c)
            if (visible(c)) columns.push_back(c);
        const int count = grid.gridModel() ? grid.gridModel()->rowCount() : 0;
        for (int r = 0; r < count; ++r) rows.push_back(r);
    }
    return read(grid, columns, rows);
}

}  // namespace vexo::office

/*
 * CodifierModel greys chosen columns and makes every column read-only when editing is not allowed.
 * CodifierGrid shows the model as a single-row-selection table and keeps its current cell and the
 * dataset's current row in step. Moves of the dataset call followDataset, and moves made by the
 * user reach currentChanged, which moves the dataset. The following_ flag stops either path from
 * triggering the other.
 */
#include "codifier_grid.h"

#include "data/dataset.h"
#include "workspace/grid/grid_errors.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>

#include <algorithm>

namespace vexo::settings {

void CodifierModel::setMayEdit(bool on) {
    // A full reset repaints every cell, because both the read-only set and the background of the
    // grey columns change.
    beginResetModel();
    mayEdit_ = on;
    QList<int> all;
    if (!on)
        for (int c = 0; c < columnCount(); ++c) all << c;
    // With rights, only the grey columns are read-only. Without them, every column is: for 3
    // columns the list is {0, 1, 2}.
    setReadOnlyColumns(on ? grey_ : all);
    endResetModel();
}

QVariant CodifierModel::data(const QModelIndex& index, int role) const {
    // isGrey is false without edit rights, so the grey columns then fall through to the normal
    // colours.
    if (role == Qt::BackgroundRole && index.isValid() && isGrey(index.column()))
        return QApplication::palette().color(QPalette::Button);
    return DatasetModel::data(index, role);
}

CodifierGrid::CodifierGrid(data::Dataset* dataset, QWidget* parent)
    : QTableView(parent), dataset_(dataset), model_(new CodifierModel(dataset, this)) {
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    connect(dataset_, &data::Dataset::currentChanged, this, &CodifierGrid::followDataset);
    // After a model reset the grid goes back to the dataset's current row.
    connect(dataset_, &data::Dataset::modelReset, this, [this] { followDataset(dataset_->recNo()); });
}

void CodifierGrid::setColumns(const QStringList& fields, const QStringList& titles, QList<int> greyColumns) {
    // Grey columns and columns are set before setMayEdit, because setMayEdit reads grey_ and
    // columnCount() to build the read-only list.
    model_->setGreyColumns(greyColumns);
    model_->setColumns(fields, titles);
    model_->setMayEdit(mayEdit_);
    // A closed dataset passes -1, which clears the current index.
    followDataset(dataset_->isOpen() ? dataset_->recNo() : -1);
}

void CodifierGrid::setMayEdit(bool on, EditTriggers triggers) {
    mayEdit_ = on;
    model_->setMayEdit(on);
    setEditTriggers(on ? triggers : NoEditTriggers);
    followDataset(dataset_->isOpen() ? dataset_->recNo() : -1);
}

void CodifierGrid::fitCodeColumn(int column, int characters) {
    const QFontMetrics metrics(font());
    // The width of `characters` zeros: a 4-character code is measured as "0000". The column takes
    // the larger of that and the title, plus 16 pixels.
    const int text = metrics.horizontalAdvance(QString(characters, QLatin1Char('0')));
    const int title = horizontalHeader()->fontMetrics().horizontalAdvance(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    horizontalHeader()->setSectionResizeMode(column, QHeaderView::Fixed);
    setColumnWidth(column, std::max(text, title) + 16);
}

void CodifierGrid::commitOpenEditor() {
    // Open editors are direct children of the viewport; hidden ones are skipped.
    for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!editor->isVisible() || !itemDelegate()) continue;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void CodifierGrid::followDataset(int row) {
    // This guard keeps the current-index change below from calling back into moveTo.
    if (following_) return;
    following_ = true;
    QModelIndex at;
    if (row >= 0 && dataset_->isOpen())
        at = model_->index(row, currentIndex().isValid() ? currentIndex().column() : 0);
    if (at != currentIndex()) {
        // A grid of several chosen rows keeps its choice when the dataset moves.
        if (selectionMode() == QAbstractItemView::SingleSelection) setCurrentIndex(at);
        else selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
    if (at.isValid()) scrollTo(at);
    following_ = false;
}

void CodifierGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Nothing is done when followDataset caused the change, when the index is invalid or the
    // dataset closed, or when the dataset is already on that row.
    if (following_ || !current.isValid() || !dataset_->isOpen() || current.row() == dataset_->recNo()) return;
    following_ = true;
    try {
        dataset_->moveTo(current.row());
    } catch (...) {
        // The row being left could not be posted: the grid stays on it.
        grid::reportError(std::current_exception());
    }
    following_ = false;
    // following_ is cleared first so that, when moveTo failed or landed elsewhere, the grid is put
    // back on the dataset's actual row.
    if (dataset_->recNo() != current.row()) followDataset(dataset_->recNo());
}

void CodifierGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    emit entered();
}

bool CodifierGrid::settleEdit() {
    // The editor's text has to reach the dataset before the post, or the typed value would be left
    // out of it.
    commitOpenEditor();
    try {
        dataset_->post();
    } catch (...) {
        grid::reportError(std::current_exception());
        return false;
    }
    return true;
}

}  // namespace vexo::settings

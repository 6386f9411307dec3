/*
 * Builds a data-aware grid from two GridPane views on one GridModel. A frozen pane shows the first
 * visible columns and a scrolling main pane the rest, with a thin separator between them. Both
 * panes share the main pane's selection model and keep their vertical scroll bars linked, so one
 * current cell and one row position serve both. Column widths start in baseWidths_ and are copied
 * to both panes; with autoFit_ the scrolling columns are stretched to fill the viewport. The
 * current cell follows the dataset's record and moves it in turn, and syncing_ is raised around
 * every programmatic change so these handlers do not set one another off.
 */
#include "data_grid.h"

#include "data/dataset.h"
#include "grid_errors.h"
#include "grid_pane.h"
#include "multi_level_header.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vexo::grid {

namespace {

bool isEditing(const data::Dataset* ds) {
    return ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert);
}

// Splits on whitespace and "|", so the widest single word sets the caption's width.
int longestWordWidth(const QString& text, const QFontMetrics& fm) {
    int widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\s|]+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest;
}

}  // namespace

TDBGridEh::TDBGridEh(QWidget* parent)
    : QWidget(parent), frozen_(new GridPane(this)), separator_(new QWidget(this)), main_(new GridPane(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frozen_);
    layout->addWidget(separator_);
    layout->addWidget(main_, 1);
    frozen_->setObjectName("frozenPane");
    main_->setObjectName("mainPane");
    frozen_->setFrameShape(QFrame::NoFrame);
    main_->setFrameShape(QFrame::NoFrame);
    frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen_->hide();
    separator_->setFixedWidth(2);
    separator_->setAutoFillBackground(true);
    separator_->setBackgroundRole(QPalette::Dark);
    separator_->hide();

    for (GridPane* pane : {frozen_, main_}) {
        // With no permission set, every cell may be edited; columnBeyond lets keyboard moves cross
        // between the panes.
        pane->editAllowed = [this](const QModelIndex& index) {
            return !editPermission_ || editPermission_(index.column(), index.row());
        };
        pane->columnBeyond = [this, pane](int column, int direction) { return columnBeyond(pane, column, direction); };
        pane->installEventFilter(this);
        connect(pane->horizontalHeader(), &QHeaderView::sectionResized, this, &TDBGridEh::onSectionResized);
    }
    // Fitted widths follow the room the scrolled pane really has: it changes
    // when the frozen pane takes its width or a vertical scroll bar appears.
    main_->viewport()->installEventFilter(this);
    connect(main_->verticalScrollBar(), &QScrollBar::valueChanged, frozen_->verticalScrollBar(), &QScrollBar::setValue);
    connect(frozen_->verticalScrollBar(), &QScrollBar::valueChanged, main_->verticalScrollBar(), &QScrollBar::setValue);
    // Rows stay level: the frozen pane leaves room for the other's scroll bar.
    connect(main_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int min, int max) {
        frozen_->setHorizontalScrollBarPolicy(max > min ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    });
    setFocusProxy(main_);
}

TDBGridEh::~TDBGridEh() = default;

void TDBGridEh::setDataSource(data::Dataset* dataset) {
    // Returns only when the same dataset already has a model, or when old and new are both null;
    // otherwise the old connections go and a fresh model is built.
    if (dataset == dataset_ && (model_ || !dataset)) return;
    if (dataset_) disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    attachModel();
}

void TDBGridEh::attachModel() {
    // The old model is deleted only after both panes hold the new one (or none), so no view is
    // left pointing at a deleted model.
    GridModel* old = model_;
    model_ = nullptr;
    if (!dataset_) {
        frozen_->setModel(nullptr);
        main_->setModel(nullptr);
        delete old;
        return;
    }
    model_ = new GridModel(dataset_, this);
    model_->setGridReadOnly(readOnly_);
    model_->setColorProvider(colorProvider_);
    model_->setGridColumns(columns_);
    main_->setModel(model_);
    frozen_->setModel(model_);
    // The frozen pane gives up its own selection model for the main pane's; a view does not delete
    // a replaced selection model, so it is deleted here.
    QItemSelectionModel* own = frozen_->selectionModel();
    frozen_->setSelectionModel(main_->selectionModel());
    delete own;
    delete old;
    connect(main_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TDBGridEh::onCurrentChanged);
    connect(dataset_, &data::Dataset::currentChanged, this, &TDBGridEh::followDataset);
    // A reset puts the cursor back on the dataset's current record.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (dataset_) followDataset(dataset_->recNo());
    });
    applyColumns();
    followDataset(dataset_->recNo());
}

void TDBGridEh::setColumns(const QVector<GridColumn>& columns) {
    columns_ = columns;
    if (model_) model_->setGridColumns(columns_);
    applyColumns();
}

void TDBGridEh::applyColumns() {
    baseWidths_.assign(static_cast<size_t>(columns_.size()), 0);
    for (int i = 0; i < columns_.size(); ++i)
        baseWidths_[static_cast<size_t>(i)] = columns_[i].width >= 0 ? columns_[i].width : autoWidth(columns_[i], i);
    applyPaneColumns();
}

int TDBGridEh::autoWidth(const GridColumn& column, int index) const {
    const QFontMetrics fm = main_->fontMetrics();
    // Example: a scale above 0 allows 12 characters, which at an average width of 7 pixels gives
    // 7*12+8=92. A last title level "Total amount" whose wider word measures 40 gives 50. The
    // larger, 92, is used, capped at kMaxAutoWidth.
    int chars = 20;
    if (model_) {
        const int scale = model_->fieldScale(index);
        const int length = model_->textLength(index);
        if (scale > 0) chars = 12;
        else if (scale == 0) chars = 6;
        else if (length > 0) chars = length;
        else if (column.list.isSet()) chars = 100;
    }
    const int data = fm.averageCharWidth() * chars + 8;
    const QStringList levels = column.title.split('|');
    const int caption = longestWordWidth(levels.value(levels.size() - 1), fm) + 10;
    return std::min(std::max(data, caption), int(GridColumn::kMaxAutoWidth));
}

// Returns one past the model index of the last frozen column, or 0. Example: visibility T,F,T,T
// with frozenCols_ 2 gives 3 visible, so wanted is min(2,2)=2. Counting down at columns 0 and 2
// returns 3, freezing columns 0 to 2 with column 1 hidden.
int TDBGridEh::frozenEnd() const {
    int visible = 0;
    for (const GridColumn& c : columns_) visible += c.visible ? 1 : 0;
    // One visible column at least stays in the scrolling pane.
    int wanted = std::min(frozenCols_, visible - 1);
    if (wanted <= 0) return 0;
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].visible && --wanted == 0) return i + 1;
    return 0;
}

void TDBGridEh::applyPaneColumns() {
    syncing_ = true;
    const int end = frozenEnd();
    for (int i = 0; i < columns_.size(); ++i) {
        const bool visible = columns_[i].visible;
        // Each visible column shows in exactly one pane and hidden ones in neither; both panes
        // still get the base width.
        frozen_->setColumnHidden(i, !visible || i >= end);
        main_->setColumnHidden(i, !visible || i < end);
        frozen_->setColumnWidth(i, baseWidths_[static_cast<size_t>(i)]);
        main_->setColumnWidth(i, baseWidths_[static_cast<size_t>(i)]);
    }
    syncing_ = false;
    frozen_->setVisible(end > 0);
    separator_->setVisible(end > 0);
    updateFrozenWidth();
    // Under autoFit the main pane never scrolls sideways.
    main_->setHorizontalScrollBarPolicy(autoFit_ ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (autoFit_) fitColumns();
    applyHeaderHeights();
}

void TDBGridEh::applyHeaderHeights() {
    QStringList titles;
    std::vector<int> widths;
    std::vector<bool> hidden, vertical;
    for (int i = 0; i < columns_.size(); ++i) {
        titles << columns_[i].title;
        // columnWidth gives 0 for hidden columns, otherwise the width in the pane showing the
        // column, which may be a fitted one.
        widths.push_back(columnWidth(i));
        hidden.push_back(!columns_[i].visible);
        vertical.push_back(columns_[i].verticalTitle);
    }
    const QVector<int> heights = MultiLevelHeaderView::measureLevelHeights(
        titles, widths, hidden, main_->multiHeader()->fontMetrics(), 5, vertical);
    for (GridPane* pane : {frozen_, main_}) {
        pane->multiHeader()->setVerticalSections(vertical);
        pane->multiHeader()->setLevelHeights(heights);
        pane->refreshGeometries();
    }
}

int TDBGridEh::columnWidth(int column) const {
    if (column < 0 || column >= columns_.size() || !columns_[column].visible) return 0;
    return (isFrozen(column) ? frozen_ : main_)->columnWidth(column);
}

void TDBGridEh::updateFrozenWidth() {
    int width = 0;
    for (int i = 0; i < frozenEnd(); ++i)
        if (columns_[i].visible) width += frozen_->columnWidth(i);
    frozen_->setFixedWidth(width);
}

void TDBGridEh::fitColumns() {
    if (!autoFit_) return;
    const int available = main_->viewport()->width();
    const int end = frozenEnd();
    long total = 0;
    for (int i = end; i < columns_.size(); ++i)
        if (columns_[i].visible) total += baseWidths_[static_cast<size_t>(i)];
    // Nothing is shared out when no scrolling column has width or the viewport has no room.
    if (total <= 0 || available <= 0) return;
    syncing_ = true;
    int used = 0, last = -1;
    for (int i = end; i < columns_.size(); ++i) {
        if (!columns_[i].visible) continue;
        // Example: base widths 100 and 300 in an 801-pixel viewport have a total of 400, so the
        // widths are 100*801/400=200 and 300*801/400=600. That uses 800, and the last column gets
        // the remaining pixel, becoming 601. When the 8-pixel floor pushes the sum past the room,
        // nothing is taken back.
        const int w = std::max(8, static_cast<int>(baseWidths_[static_cast<size_t>(i)] * available / total));
        main_->setColumnWidth(i, w);
        used += w;
        last = i;
    }
    if (last >= 0 && used < available) main_->setColumnWidth(last, main_->columnWidth(last) + available - used);
    syncing_ = false;
}

void TDBGridEh::setFrozenCols(int count) {
    // Negative counts are treated as 0.
    frozenCols_ = std::max(count, 0);
    applyPaneColumns();
}

void TDBGridEh::setAutoFitColWidths(bool on) {
    if (autoFit_ == on) return;
    autoFit_ = on;
    if (!on) {
        // Gives the main pane back its base widths before the fitted ones are dropped.
        for (int i = 0; i < columns_.size(); ++i) main_->setColumnWidth(i, baseWidths_[static_cast<size_t>(i)]);
    }
    applyPaneColumns();
}

void TDBGridEh::setReadOnly(bool on) {
    readOnly_ = on;
    if (model_) model_->setGridReadOnly(on);
}

void TDBGridEh::setCellColorProvider(GridModel::ColorProvider provider) {
    colorProvider_ = std::move(provider);
    if (model_) model_->setColorProvider(colorProvider_);
}

void TDBGridEh::setEditPermission(std::function<bool(int, int)> permission) { editPermission_ = std::move(permission); }

QModelIndex TDBGridEh::currentIndex() const { return main_->selectionModel() ? main_->currentIndex() : QModelIndex(); }

// The main pane is asked only when the frozen one succeeded.
bool TDBGridEh::commitEditor() { return frozen_->commitOpenEditor() && main_->commitOpenEditor(); }

GridPane* TDBGridEh::paneOf(int column) const { return isFrozen(column) ? frozen_ : main_; }

void TDBGridEh::setCurrentCell(int row, int column) {
    if (!model_) return;
    const QModelIndex index = model_->index(row, column);
    if (!index.isValid()) return;
    GridPane* pane = paneOf(column);
    pane->setCurrentIndex(index);
    pane->scrollTo(index);
}

int TDBGridEh::columnBeyond(GridPane* pane, int column, int direction) const {
    const int end = frozenEnd();
    // From the frozen pane going right, the answer is the first visible scrolling column after
    // column; from the main pane going left, it is the last visible frozen column before it, and
    // -1 means none. Example: with frozenEnd 3, going left from column 3 starts at min(2,2)=2.
    if (pane == frozen_ && direction > 0) {
        for (int i = std::max(column + 1, end); i < columns_.size(); ++i)
            if (columns_[i].visible) return i;
    }
    if (pane == main_ && direction < 0) {
        for (int i = std::min(column - 1, end - 1); i >= 0; --i)
            if (columns_[i].visible) return i;
    }
    return -1;
}

void TDBGridEh::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (syncing_ || !dataset_ || !dataset_->isOpen()) return;
    if (current.isValid()) {
        GridPane* pane = paneOf(current.column());
        GridPane* other = pane == main_ ? frozen_ : main_;
        // Moves the keyboard focus to the pane that shows the new cell.
        if (other->hasFocus()) pane->setFocus();
        pane->scrollTo(current);
    }
    const bool leaving = previous.isValid() && current != previous;
    try {
        // Leaving a cell while the row is edited first lets columnExit handlers act; the row is
        // posted only if they left it in edit.
        if (leaving && isEditing(dataset_)) {
            emit columnExit();
            if (isEditing(dataset_)) dataset_->post();
        }
        if (current.isValid() && current.row() != dataset_->recNo()) dataset_->moveTo(current.row());
    } catch (...) {
        // The row stays in edit and the cursor where it was.
        restoreCell(previous);
        reportError(std::current_exception());
    }
}

void TDBGridEh::restoreCell(const QModelIndex& index) {
    if (!index.isValid() || !main_->selectionModel()) return;
    syncing_ = true;
    // Done under syncing_, so putting the cursor back does not run onCurrentChanged again.
    main_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    syncing_ = false;
}

void TDBGridEh::followDataset(int row) {
    if (syncing_ || !model_ || row < 0 || !main_->selectionModel()) return;
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.row() == row) return;
    // Keeps the current column when there is one; otherwise the loop takes the first visible
    // column, and with none visible nothing moves.
    int column = current.isValid() ? current.column() : -1;
    for (int i = 0; column < 0 && i < columns_.size(); ++i)
        if (columns_[i].visible) column = i;
    if (column < 0) return;
    syncing_ = true;
    const QModelIndex index = model_->index(row, column);
    main_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    paneOf(column)->scrollTo(index);
    syncing_ = false;
}

void TDBGridEh::onSectionResized(int logical, int, int newSize) {
    if (syncing_ || logical < 0 || logical >= columns_.size()) return;
    // The user dragged a border: the width is the column's from now on.
    syncing_ = true;
    (sender() == frozen_->horizontalHeader() ? main_ : frozen_)->setColumnWidth(logical, newSize);
    syncing_ = false;
    if (autoFit_) {
        // Under autoFit the present widths become the new base, hidden columns as 0, and the refit
        // runs from the event loop after the header has finished this resize.
        for (int i = 0; i < columns_.size(); ++i) baseWidths_[static_cast<size_t>(i)] = columnWidth(i);
        QTimer::singleShot(0, this, [this] { fitColumns(); applyHeaderHeights(); });
    } else {
        baseWidths_[static_cast<size_t>(logical)] = newSize;
        if (isFrozen(logical)) updateFrozenWidth();
        QTimer::singleShot(0, this, &TDBGridEh::applyHeaderHeights);
    }
}

void TDBGridEh::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (autoFit_) {
        fitColumns();
        applyHeaderHeights();
    }
}

void TDBGridEh::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (autoFit_) {
        fitColumns();
        applyHeaderHeights();
    }
}

bool TDBGridEh::eventFilter(QObject* watched, QEvent* event) {
    // A viewport resize caused by fitting itself arrives while syncing_ is up and is ignored.
    if (watched == main_->viewport() && event->type() == QEvent::Resize && autoFit_ && !syncing_) {
        fitColumns();
        applyHeaderHeights();
    }
    // Escape outside a cell editor gives up the changes of the row.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        (watched == main_ || watched == frozen_) && isEditing(dataset_)) {
        dataset_->cancel();
        // Returning true keeps the key from reaching the pane.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vexo::grid

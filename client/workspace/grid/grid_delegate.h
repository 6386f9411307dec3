#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

namespace vexo::grid {

class GridModel;

// Draws and edits the grid's cells: numbers typed only as numbers, lists as
// drop-downs of names, up/down buttons that step a value, and the full text
// of a cell that does not fit as its tooltip.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kButtonWidth = 14;
    static constexpr int kListRows = 20;

    explicit GridDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The button area of a cell that shows one; empty otherwise.
    static QRect buttonRect(const QStyleOptionViewItem& option, const QModelIndex& index);

    // The cell editor open now, if any.
    QWidget* openEditor() const { return editor_; }
    // Whether the editor's text may be stored in the cell; if not, says why.
    bool acceptsEditorValue(QWidget* editor, const QModelIndex& index) const;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    static const GridModel* gridModel(const QModelIndex& index);
    // A refused value goes back into a new editor of its cell.
    void reopen(QWidget* editor, const QModelIndex& index, const QString& text) const;

    mutable bool popupOnOpen_ = false;
    mutable QPointer<QWidget> editor_;
    mutable QPersistentModelIndex retypeAt_;
    mutable QString retype_;
};

}  // namespace vexo::grid

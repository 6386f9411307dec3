/*
 * Edits and paints the grid's cells, choosing the editor from the column's GridColumn and what the
 * GridModel reports: a combo box for list columns, a spin box for whole-number up/down columns, a
 * validated right-aligned line edit for numbers, and the default editor otherwise. A number the
 * model's NumberEntry refuses is never written. The key that would leave the editor is swallowed,
 * or setModelData reports the refusal and reopen() puts the cell back in edit with the typed text,
 * which setEditorData restores. Painting adds a list or up/down button at the right edge where it
 * can change something. Right-aligned text too wide for its room shows as '#' characters, and
 * helpEvent gives the full text as a tooltip. A click on that button steps the value or opens the
 * editor with its list dropped down.
 */
#include "grid_delegate.h"

#include "grid_model.h"
#include "ui/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimer>
#include <QToolTip>

namespace vexo::grid {

namespace {

// Null when the index is not from a GridModel or its column lies beyond the column metadata.
const GridColumn* columnOf(const QModelIndex& index) {
    auto* model = qobject_cast<const GridModel*>(index.model());
    if (!model || index.column() >= model->gridColumns().size()) return nullptr;
    return &model->gridColumn(index.column());
}

// Buttons only where they can change something.
bool showsButton(const QModelIndex& index) {
    // An editable up/down column always shows its button; a list column shows it only with
    // alwaysShowButton.
    const GridColumn* c = columnOf(index);
    return c && (c->alwaysShowButton || c->upDown) && (c->list.isSet() || c->upDown) &&
           (index.flags() & Qt::ItemIsEditable);
}

}  // namespace

const GridModel* GridDelegate::gridModel(const QModelIndex& index) { return qobject_cast<const GridModel*>(index.model()); }

// The button is kButtonWidth wide at the cell's right edge. A cell narrower than twice that gets
// an empty rect and keeps its room for the value; callers read a null rect as no button.
QRect GridDelegate::buttonRect(const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!showsButton(index) || option.rect.width() < 2 * kButtonWidth) return {};
    return QRect(option.rect.right() - kButtonWidth + 1, option.rect.top(), kButtonWidth, option.rect.height());
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GridModel* model = gridModel(index);
    const GridColumn* column = columnOf(index);
    if (!model || !column) return QStyledItemDelegate::createEditor(parent, option, index);

    if (column->list.isSet()) {
        auto* combo = new QComboBox(parent);
        // Each choice supplies the shown text and the key stored in the field, which becomes the
        // item's data.
        combo->setMaxVisibleItems(kListRows);
        for (const GridModel::Choice& c : model->choices(index.column())) combo->addItem(c.first, c.second);
        // As wide as the column at least; wider names widen the list.
        combo->view()->setMinimumWidth(std::max(option.rect.width(), combo->view()->sizeHintForColumn(0) + 24));
        // popupOnOpen_ is true only during editorEvent's own edit() call; it is cleared here so a
        // later plain edit does not pop up. The popup waits for the next event-loop pass so the
        // combo is placed first.
        if (popupOnOpen_) {
            popupOnOpen_ = false;
            QTimer::singleShot(0, combo, &QComboBox::showPopup);
        }
        // The combo is not recorded in editor_, so the key check in eventFilter never applies to
        // it.
        return combo;
    }
    const int scale = model->fieldScale(index.column());
    // Only whole-number fields get a spin box; an up/down column with decimals falls through to
    // number entry.
    if (column->upDown && scale == 0) {
        auto* spin = new QSpinBox(parent);
        spin->setRange(-999999999, 999999999);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spin->setFrame(false);
        // editor_ records the latest editor, so eventFilter checks keys only on that one.
        editor_ = spin;
        return spin;
    }
    if (const std::optional<NumberEntry> entry = model->numberEntry(index.column())) {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The validator limits what can be typed; the finished text is still judged by refusal in
        // acceptsEditorValue.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(entry->pattern()), edit));
        editor_ = edit;
        return edit;
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setFrame(false);
        // The text length limit applies only when the model reports a positive length.
        if (const int length = model->textLength(index.column()); length > 0) edit->setMaxLength(length);
    }
    editor_ = editor;
    return editor;
}

// Only a modified line edit on a number column can be refused; everything else passes. A non-empty
// refusal text is shown as a warning over the editor's window, and false is returned.
bool GridDelegate::acceptsEditorValue(QWidget* editor, const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const GridModel* model = gridModel(index);
    if (!edit || !model || !edit->isModified()) return true;
    const std::optional<NumberEntry> entry = model->numberEntry(index.column());
    if (!entry) return true;
    const QString why = entry->refusal(edit->text());
    if (why.isEmpty()) return true;
    ui::messageBox({why, ui::kCaptionAttention, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok}, editor->window());
    return false;
}

// The view is taken as the editor's grandparent (the viewport's parent). The text and index are
// stored for setEditorData, and the cell is reselected and edited on the next event-loop pass,
// because this runs from setModelData while the old editor is still closing.
void GridDelegate::reopen(QWidget* editor, const QModelIndex& index, const QString& text) const {
    auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr);
    if (!view) return;
    retypeAt_ = index;
    retype_ = text;
    const QPointer<QAbstractItemView> alive(view);
    const QPersistentModelIndex at(index);
    QTimer::singleShot(0, view, [this, alive, at] {
        // Gone when the grid was rebuilt meanwhile: the refusal was said.
        if (!alive || !at.isValid() || alive->model() != at.model()) return;
        alive->setCurrentIndex(at);
        alive->edit(at);
    });
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    // Leaving the editor by a key asks first whether the number fits.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* editor = qobject_cast<QWidget*>(object);
        // Return, Enter, Tab and Backtab on the tracked editor are checked against the view's
        // current cell; when refused, the event is eaten and focus kept, so the value is neither
        // committed nor moved away from.
        if (editor && editor == editor_ &&
            (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            auto* view = qobject_cast<QAbstractItemView*>(editor->parentWidget() ? editor->parentWidget()->parentWidget()
                                                                                 : nullptr);
            if (view && !acceptsEditorValue(editor, view->currentIndex())) {
                editor->setFocus();
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Keys are compared trimmed, so a padded stored key still matches its item; no match
        // leaves the combo with no selection.
        const QString key = value.toString().trimmed();
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).toString().trimmed() == key) {
                combo->setCurrentIndex(i);
                return;
            }
        combo->setCurrentIndex(-1);
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Text that is not a whole number gives 0.
        spin->setValue(value.toString().toInt());
        return;
    }
    // The kept text is used once, for the cell it was refused in, then forgotten.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && retypeAt_.isValid() && retypeAt_ == index) {
        // A refused number is given back to be put right.
        edit->setText(retype_);
        edit->setModified(true);
        retypeAt_ = QPersistentModelIndex();
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && gridModel(index) &&
                                                        gridModel(index)->fieldScale(index.column()) > 0) {
        // The exact value without trailing decimal zeros: 12.50 is typed over as 12.5.
        QString text = value.toString();
        // Only text with a point is trimmed: "1200" keeps its zeros, while "12.00" becomes "12."
        // and then "12".
        if (text.contains('.')) {
            while (text.endsWith('0')) text.chop(1);
            if (text.endsWith('.')) text.chop(1);
        }
        edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Written only when an item is chosen and its key differs, so reselecting the same item
        // does not start an edit of the row.
        if (combo->currentIndex() >= 0 && combo->currentData() != index.data(Qt::EditRole))
            model->setData(index, combo->currentData(), Qt::EditRole);
        return;
    }
    if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // An emptied spin box leaves the cell as it was. A null cell reads as 0, so it is written
        // even when the spin value is 0.
        if (spin->text().trimmed().isEmpty()) return;
        if (index.data(Qt::EditRole).toString().toInt() != spin->value() || index.data(Qt::EditRole).isNull())
            model->setData(index, spin->value(), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // An editor left as it was changes nothing (and starts no edit of the row).
        if (!edit->isModified()) return;
        // A number that does not fit is never stored cut: the operator is told
        // and gets the cell back with what was typed.
        if (!acceptsEditorValue(editor, index)) {
            reopen(editor, index, edit->text());
            return;
        }
        // The text is passed as typed; turning it into the field's value is left to the model.
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QRect button = buttonRect(option, index);
    // The background is drawn over the whole cell with no text first, then the text is kept to the
    // left of the button.
    if (!button.isNull()) {
        // The background runs under the button too.
        QStyleOptionViewItem background = cell;
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        cell.rect.setRight(button.left() - 1);
    }
    // A number too wide for its column shows as #### (its full text as the
    // tooltip), never as a misleading part of its digits.
    if ((cell.displayAlignment & Qt::AlignRight) && !cell.text.isEmpty()) {
        // Only right-aligned text is treated, as a number. The room is the width less a margin on
        // each side, and the count of '#' is the room divided by the width of '#', at least 1: a
        // room of 40 with an 8-pixel '#' gives 5.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, widget) + 1;
        const int room = cell.rect.width() - 2 * margin;
        if (cell.fontMetrics.horizontalAdvance(cell.text) > room)
            cell.text = QString(std::max(1, room / std::max(1, cell.fontMetrics.horizontalAdvance('#'))), '#');
    }
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    if (button.isNull()) return;

    QStyleOptionButton face;
    // The bevel sits one pixel inside the button. An up/down column splits it at half height with
    // the up arrow on top; a list column gets a single down arrow.
    face.rect = button.adjusted(1, 1, -1, -1);
    face.state = QStyle::State_Enabled | QStyle::State_Raised;
    style->drawControl(QStyle::CE_PushButtonBevel, &face, painter, widget);
    QStyleOption arrow;
    arrow.state = QStyle::State_Enabled;
    arrow.palette = option.palette;
    const GridColumn* column = columnOf(index);
    if (column && column->upDown) {
        const int half = face.rect.height() / 2;
        arrow.rect = QRect(face.rect.left(), face.rect.top(), face.rect.width(), half);
        style->drawPrimitive(QStyle::PE_IndicatorArrowUp, &arrow, painter, widget);
        arrow.rect = QRect(face.rect.left(), face.rect.top() + half, face.rect.width(), face.rect.height() - half);
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
    } else {
        arrow.rect = face.rect;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
    }
}

// A left press on the button of an editable cell is consumed. On an up/down column the upper half
// steps +1 and the lower half -1. Otherwise the editor opens with popupOnOpen_ set, so the list
// drops at once; createEditor runs inside edit(), so the flag is reset right after.
bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect button = buttonRect(option, index);
        if (mouse->button() == Qt::LeftButton && button.contains(mouse->position().toPoint()) &&
            (model->flags(index) & Qt::ItemIsEditable)) {
            const GridColumn* column = columnOf(index);
            auto* grid = qobject_cast<GridModel*>(model);
            if (column && column->upDown && grid) {
                const bool up = mouse->position().y() < button.center().y();
                grid->step(index, up ? 1 : -1);
                return true;
            }
            if (auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget))) {
                popupOnOpen_ = true;
                view->setCurrentIndex(index);
                view->edit(index);
                popupOnOpen_ = false;
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    // A tooltip appears only when the text does not fit the room: the cell less 3 pixels each side
    // and less the button. Otherwise any shown tooltip is hidden. Every tooltip event is consumed,
    // so the default tooltip is never shown.
    if (event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    QRect room = option.rect.adjusted(3, 0, -3, 0);
    if (const QRect button = buttonRect(option, index); !button.isNull()) room.setRight(button.left() - 1);
    if (!text.isEmpty() && option.fontMetrics.horizontalAdvance(text) > room.width()) {
        QToolTip::showText(event->globalPos(), text, view, option.rect);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace vexo::grid

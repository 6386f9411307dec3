/*
 * A row of tool buttons that moves through a dataset's rows, adds, deletes, edits, posts and
 * cancels, with each button's enabled state kept in step with the dataset. The constructor builds
 * one button per Button value in enum order, and every click goes through click(), which first
 * emits clicked and then, unless the button is intercepted or no open dataset is attached, calls
 * the matching dataset operation. setDataset connects the dataset's change signals to
 * refreshState, so enabling follows inserts, removals, cursor moves and edits without the caller
 * asking. Icons come from the widget's style and are shared per style through a hidden child
 * object.
 */
#include "dataset_navigator.h"

#include "data/dataset.h"
#include "grid_errors.h"
#include "ui/dialogs.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QStyle>
#include <QToolButton>

#include <array>

namespace vexo::grid {

namespace {

// Each button maps to a standard style pixmap; the final return is reached only for a value
// outside the enum.
QStyle::StandardPixmap iconOf(DatasetNavigator::Button b) {
    switch (b) {
        case DatasetNavigator::First: return QStyle::SP_MediaSkipBackward;
        case DatasetNavigator::Prior: return QStyle::SP_MediaSeekBackward;
        case DatasetNavigator::Next: return QStyle::SP_MediaSeekForward;
        case DatasetNavigator::Last: return QStyle::SP_MediaSkipForward;
        case DatasetNavigator::Insert: return QStyle::SP_FileDialogNewFolder;
        case DatasetNavigator::Delete: return QStyle::SP_TrashIcon;
        case DatasetNavigator::Edit: return QStyle::SP_FileDialogDetailedView;
        case DatasetNavigator::Post: return QStyle::SP_DialogApplyButton;
        case DatasetNavigator::Cancel: return QStyle::SP_DialogCancelButton;
    }
    return QStyle::SP_CustomBase;
}

// The style reads its icons from image files on every request; a window with
// several navigators would decode them again for each one. The icons are kept
// with the style, so they go when it goes.
class NavigatorIcons : public QObject {
public:
    // The style is the parent, so the cache is deleted with it; the object name is what iconFor
    // searches for, so the two strings must match.
    explicit NavigatorIcons(QStyle* style) : QObject(style) {
        setObjectName(QStringLiteral("NavigatorIcons"));
        // Button values are used directly as array indexes, so they must run from 0 to
        // kButtonCount - 1.
        for (int i = 0; i < DatasetNavigator::kButtonCount; ++i)
            icons[i] = style->standardIcon(iconOf(static_cast<DatasetNavigator::Button>(i)));
    }
    std::array<QIcon, DatasetNavigator::kButtonCount> icons;
};

// The cache is looked up among the style's direct children by name; the first navigator on a style
// creates it and later ones reuse it, so each icon is decoded once per style.
QIcon iconFor(QStyle* style, DatasetNavigator::Button b) {
    auto* kept = static_cast<NavigatorIcons*>(style->findChild<QObject*>(QStringLiteral("NavigatorIcons"), Qt::FindDirectChildrenOnly));
    if (!kept) kept = new NavigatorIcons(style);  // owned by the style
    return kept->icons[b];
}

// Post and Cancel only mean something in Edit or Insert state; a null dataset counts as not
// editing.
bool editing(const data::Dataset* ds) {
    return ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert);
}

}  // namespace

// Tooltips given to each button when it is made; setHint replaces them for a single navigator.
QString DatasetNavigator::defaultHint(Button b) {
    switch (b) {
        case First: return QStringLiteral("Первая запись");
        case Prior: return QStringLiteral("Предыдущая запись");
        case Next: return QStringLiteral("Следующая запись");
        case Last: return QStringLiteral("Последняя запись");
        case Insert: return QStringLiteral("Вставить запись");
        case Delete: return QStringLiteral("Удалить запись");
        case Edit: return QStringLiteral("Редактировать запись");
        case Post: return QStringLiteral("Сохранить изменения");
        case Cancel: return QStringLiteral("Отменить изменения");
    }
    return {};
}

DatasetNavigator::DatasetNavigator(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        auto* button = new QToolButton(this);
        button->setIcon(iconFor(style(), b));
        button->setToolTip(defaultHint(b));
        button->setAutoRaise(false);
        layout->addWidget(button);
        buttons_.insert(b, button);
        // b is captured by value, so each lambda keeps its own button.
        connect(button, &QToolButton::clicked, this, [this, b] { click(b); });
    }
    layout->addStretch(1);  // the buttons keep together at the left
    // With no dataset yet, open is false and every button starts disabled.
    refreshState();
}

void DatasetNavigator::setDataset(data::Dataset* dataset) {
    // Drops every connection from the previous dataset to this navigator, so its signals no longer
    // refresh this one.
    if (dataset_) disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &data::Dataset::modelReset, this, &DatasetNavigator::refreshState);
        connect(dataset_, &data::Dataset::rowInserted, this, &DatasetNavigator::refreshState);
        connect(dataset_, &data::Dataset::rowRemoved, this, &DatasetNavigator::refreshState);
        connect(dataset_, &data::Dataset::rowChanged, this, &DatasetNavigator::refreshState);
        connect(dataset_, &data::Dataset::currentChanged, this, &DatasetNavigator::refreshState);
    }
    refreshState();
}

// Buttons missing from the list are hidden; an empty list hides all of them.
void DatasetNavigator::setVisibleButtons(const QList<Button>& visible) {
    for (auto it = buttons_.begin(); it != buttons_.end(); ++it) it.value()->setVisible(visible.contains(it.key()));
}

// isHidden rather than isVisible, so the answer holds even while the navigator itself is not on
// screen.
bool DatasetNavigator::isButtonVisible(Button b) const { return !buttons_.value(b)->isHidden(); }

void DatasetNavigator::setHint(Button b, const QString& hint) { buttons_.value(b)->setToolTip(hint); }

QString DatasetNavigator::hint(Button b) const { return buttons_.value(b)->toolTip(); }

// All nine enabled states are recomputed from scratch. With 5 rows and recNo 0, First and Prior
// are off and Next and Last on; at recNo 4 it is the reverse. A closed or null dataset gives at =
// -1 and rows = false, and the rows check short-circuits before recordCount is called on a null
// pointer.
void DatasetNavigator::refreshState() {
    data::Dataset* ds = dataset_;
    const bool open = ds && ds->isOpen();
    const bool rows = open && ds->recordCount() > 0;
    const bool edit = editing(ds);
    const int at = open ? ds->recNo() : -1;
    buttons_[First]->setEnabled(rows && at > 0);
    buttons_[Prior]->setEnabled(rows && at > 0);
    buttons_[Next]->setEnabled(rows && at < ds->recordCount() - 1);
    buttons_[Last]->setEnabled(rows && at < ds->recordCount() - 1);
    const bool writable = open && !ds->isReadOnly();
    buttons_[Insert]->setEnabled(writable);
    buttons_[Delete]->setEnabled(writable && rows);
    // Edit is off while the row is already being edited or inserted.
    buttons_[Edit]->setEnabled(writable && rows && !edit);
    buttons_[Post]->setEnabled(edit);
    buttons_[Cancel]->setEnabled(edit);
}

// clicked is emitted before anything else, even for intercepted buttons, so a listener can act in
// the button's place; the state is refreshed on every path.
void DatasetNavigator::click(Button b) {
    emit clicked(b);
    if (intercepted_.contains(b) || !dataset_ || !dataset_->isOpen()) {
        refreshState();
        return;
    }
    try {
        switch (b) {
            case First: dataset_->first(); break;
            case Prior: dataset_->prior(); break;
            case Next: dataset_->next(); break;
            case Last: dataset_->last(); break;
            case Insert: dataset_->insert(); break;
            case Delete:
                // Deletion needs confirmation, with Cancel as the default answer; only Ok removes
                // the row.
                if (ui::messageBox({QStringLiteral("Удалить текущую запись?"), ui::kCaptionDelete, ui::Icon::Question,
                                    ui::Buttons::OkCancel, ui::Answer::Cancel},
                                   this) == ui::Answer::Ok)
                    dataset_->remove();
                break;
            case Edit: dataset_->edit(); break;
            case Post: dataset_->post(); break;
            case Cancel: dataset_->cancel(); break;
        }
    } catch (...) {
        // A failing dataset operation is reported here instead of leaving the slot, and the
        // buttons are still refreshed afterwards.
        reportError(std::current_exception());
    }
    refreshState();
}

}  // namespace vexo::grid

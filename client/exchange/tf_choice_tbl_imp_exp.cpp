/*
 * Shows the table list for import and export rights and edits the caller's QStringList in place.
 * The constructor builds a TableChoiceList from the table catalogue and the caller's choice, then
 * adds one checkable row per item, and from then on list_ holds the ticks. A click on a row writes
 * its tick into list_. The all and group buttons change list_, and showTicks copies list_ back to
 * the rows. done writes the ticked items' table numbers back into the caller's list.
 */
#include "tf_choice_tbl_imp_exp.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexo::exchange {

const QString TfChoiceTblImpExp::kCaption = QStringLiteral("Выбор таблиц");

namespace {

// The choice as the rights list the tick list is made from: "5;12;".
QString asList(const QStringList& choice) {
    QString out;
    // Each number is followed by ";": {"5", "12"} gives "5;12;", and an empty choice gives an
    // empty string.
    for (const QString& n : choice) out += n + QLatin1Char(';');
    return out;
}

}  // namespace

TfChoiceTblImpExp::TfChoiceTblImpExp(data::TfDM& dm, QStringList& choice, QWidget* parent)
    : QDialog(parent), list_(startup::TableChoiceList::readCatalogue(dm), asList(choice)), choice_(choice) {
    setObjectName("TfChoiceTblImpExp");
    setWindowTitle(kCaption);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    for (const startup::TableChoiceItem& item : list_.items()) {
        auto* row = new QListWidgetItem(item.text(), CheckListBox1);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    // The rows get their check boxes only here, since the loop above sets no check state.
    showTicks();
    // Connected after the first showTicks, and showTicks blocks signals, so only the user's own
    // clicks reach list_. Widget row i is item i of list_.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        list_.setTicked(CheckListBox1->row(item), item->checkState() == Qt::Checked);
    });

    btnSelectAll = new QPushButton(QStringLiteral("Выбрать все"), this);
    btnSelectAll->setObjectName("btnSelectAll");
    btnClearAll = new QPushButton(QStringLiteral("Отменить все"), this);
    btnClearAll->setObjectName("btnClearAll");
    sbSelectGroup = new QToolButton(this);
    sbSelectGroup->setObjectName("sbSelectGroup");
    sbSelectGroup->setText(QStringLiteral("гр"));
    sbSelectGroup->setToolTip(QStringLiteral("Выбрать группу"));
    sbClearGroup = new QToolButton(this);
    sbClearGroup->setObjectName("sbClearGroup");
    sbClearGroup->setText(QStringLiteral("гр"));
    sbClearGroup->setToolTip(QStringLiteral("Отменить группу"));
    // Tell the two "гр" apart at a glance: the one that clears is struck out.
    QFont struck = sbClearGroup->font();
    struck.setStrikeOut(true);
    sbClearGroup->setFont(struck);
    btnClose = new QPushButton(QStringLiteral("&Закрыть"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);

    connect(btnSelectAll, &QPushButton::clicked, this, &TfChoiceTblImpExp::btnSelectAllClick);
    connect(btnClearAll, &QPushButton::clicked, this, &TfChoiceTblImpExp::btnClearAllClick);
    connect(sbSelectGroup, &QToolButton::clicked, this, &TfChoiceTblImpExp::sbSelectGroupClick);
    connect(sbClearGroup, &QToolButton::clicked, this, &TfChoiceTblImpExp::sbClearGroupClick);
    // Close only accepts; done gathers the choice.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnClearAll);
    buttons->addWidget(sbSelectGroup);
    buttons->addWidget(sbClearGroup);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);
    resize(760, 460);
}

void TfChoiceTblImpExp::showTicks() {
    // Without the blocker, each setCheckState would fire itemChanged and write back into list_
    // while list_ is being shown.
    const QSignalBlocker quiet(CheckListBox1);
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(list_.items()[static_cast<size_t>(i)].ticked ? Qt::Checked
                                                                                           : Qt::Unchecked);
}

void TfChoiceTblImpExp::btnSelectAllClick() {
    list_.setAll(true);
    showTicks();
}

void TfChoiceTblImpExp::btnClearAllClick() {
    list_.setAll(false);
    showTicks();
}

// Without a selected entry the group buttons do nothing: setGroup passes over -1.
void TfChoiceTblImpExp::sbSelectGroupClick() {
    list_.setGroup(CheckListBox1->currentRow(), true);
    showTicks();
}

void TfChoiceTblImpExp::sbClearGroupClick() {
    list_.setGroup(CheckListBox1->currentRow(), false);
    showTicks();
}

// Every way out passes here: Close, Escape and closing the window alike. The caller's list
// therefore always receives the ticks as they stand, whatever the result, and no tick at all
// leaves it empty.
void TfChoiceTblImpExp::done(int result) {
    choice_.clear();
    for (const startup::TableChoiceItem& item : list_.items())
        if (item.ticked) choice_ << item.ntbl;
    QDialog::done(result);
}

}  // namespace vexo::exchange

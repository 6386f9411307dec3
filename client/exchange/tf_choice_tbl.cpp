/*
 * Runs the table chooser. The constructor shows one checkable row per ChoiceTable, in the order
 * given, and ticks the rows whose positions the setting ChoiceTbl holds. done is the single exit:
 * it turns the ticks into a check state for the opener's box, saves the ticked positions and keeps
 * the ticked tables' numbers in chosen_.
 */
#include "tf_choice_tbl.h"

#include "check_list_frame.h"
#include "data/settings_store.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace vexo::exchange {

const QString TFChoiceTbl::kCaption = QStringLiteral("Выбор таблиц");
const QString TFChoiceTbl::kNoneChosen = QStringLiteral("Необходимо выбрать хотя бы одну таблицу!");

namespace {

const QString kSettingKey = QStringLiteral("ChoiceTbl");

}  // namespace

TFChoiceTbl::TFChoiceTbl(data::TfDM& dm, std::vector<ChoiceTable> tables, QWidget* parent)
    : QDialog(parent), dm_(dm), tables_(std::move(tables)) {
    setObjectName("TFChoiceTbl");
    setWindowTitle(kCaption);
    resize(460, 420);

    const CheckListFrame frame = buildCheckListFrame(*this);
    CheckListBox1 = frame.list;
    sbSelectAll = frame.selectAll;
    sbClearAll = frame.clearAll;
    btnClose = frame.close;
    connect(sbSelectAll, &QToolButton::clicked, this, &TFChoiceTbl::sbSelectAllClick);
    connect(sbClearAll, &QToolButton::clicked, this, &TFChoiceTbl::sbClearAllClick);

    // Positions are indices into tables_. A setting saved for a different list of tables ticks
    // whatever now stands at those indices.
    const std::vector<int> ticked = parseChoiceSetting(data::SettingsStore(dm_).read(kSettingKey, QString()));
    for (size_t i = 0; i < tables_.size(); ++i) {
        auto* item = new QListWidgetItem(tables_[i].title, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool on = std::find(ticked.begin(), ticked.end(), static_cast<int>(i)) != ticked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
}

TFChoiceTbl::~TFChoiceTbl() = default;

void TFChoiceTbl::setAllChecked(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFChoiceTbl::sbSelectAllClick() { setAllChecked(true); }

void TFChoiceTbl::sbClearAllClick() { setAllChecked(false); }

void TFChoiceTbl::done(int result) {
    std::vector<int> positions;
    int unticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) positions.push_back(i);
        else ++unticked;
    }
    // An empty list has unticked zero as well, so it closes with state_ Checked and chosen_ empty.
    if (positions.empty() && unticked > 0) {
        // state_ is set even on refusal, so tablesState reflects the last attempt.
        state_ = Qt::Unchecked;
        if (allTables_) allTables_->setCheckState(Qt::Unchecked);
        ui::showError(kNoneChosen);
        return;
    }
    // Example: three items with two ticked give PartiallyChecked; all three give Checked.
    state_ = unticked == 0 ? Qt::Checked : Qt::PartiallyChecked;
    if (allTables_) allTables_->setCheckState(state_);
    try {
        data::SettingsStore(dm_).write(kSettingKey, choiceSetting(positions));
    } catch (const std::exception& e) {
        // The choice stands for this time; only the next opening loses it.
        const auto* app = dynamic_cast<const AppError*>(&e);
        ui::showError(app ? app->text() : QString::fromUtf8(e.what()));
    }
    chosen_.clear();
    // List rows match indices in tables_, since the constructor added one row per table in order.
    for (int p : positions) chosen_.push_back(tables_[static_cast<size_t>(p)].ntbl);
    QDialog::done(result);
}

}  // namespace vexo::exchange

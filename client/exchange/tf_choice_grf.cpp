/*
 * Runs the column chooser of a copy. The constructor lists the source table's columns as the
 * target year's catalogue gives them. It keeps the choosable ones, with their ENG names in names_
 * parallel to the list rows, and ticks those whose positions the setting ChoiceGrf holds. done
 * reads the ticks back and refuses to close with none ticked. It then updates the opener's box,
 * saves the ticked positions and joins the ticked names into choice_.
 */
#include "tf_choice_grf.h"

#include "check_list_frame.h"
#include "chosen_tables.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "transfer_rules.h"
#include "transfer_texts.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace vexo::exchange {

namespace {
const QString kSettingKey = QStringLiteral("ChoiceGrf");
}

TFChoiceGrf::TFChoiceGrf(data::TfDM& dm, int sourceTable, int targetYear, QWidget* parent)
    : QDialog(parent), dm_(dm) {
    setObjectName("TFChoiceGrf");
    setWindowTitle(transfer_texts::kColumnsCaption);
    resize(420, 440);

    const CheckListFrame frame = buildCheckListFrame(*this);
    CheckListBox1 = frame.list;
    sbSelectAll = frame.selectAll;
    sbClearAll = frame.clearAll;
    btnClose = frame.close;
    connect(sbSelectAll, &QToolButton::clicked, this, &TFChoiceGrf::sbSelectAllClick);
    connect(sbClearAll, &QToolButton::clicked, this, &TFChoiceGrf::sbClearAllClick);

    // The columns as the target year describes the source table.
    const QString sql = "select eng, rus from Columns where tbl=" + QString::number(sourceTable) +
                        grid::metadataYearCondition(sourceTable, targetYear) + " order by next";
    // The setting holds positions in the list of choosable columns, not names. If the catalogue's
    // columns change, the same positions tick whatever columns now stand there.
    const std::vector<int> ticked = parseChoiceSetting(data::SettingsStore(dm_).read(kSettingKey, QString()));
    for (const QStringList& row : consolidation::queryRows(dm_, sql)) {
        const QString eng = row[0].trimmed();
        // A skipped column takes no position, so names_ entry i always matches list row i.
        if (!isChoosableColumn(eng)) continue;
        auto* item = new QListWidgetItem(columnCaption(row[1]), CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const int position = static_cast<int>(names_.size());
        const bool on = std::find(ticked.begin(), ticked.end(), position) != ticked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        names_ << eng;
    }
    if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
}

TFChoiceGrf::~TFChoiceGrf() = default;

void TFChoiceGrf::setAllChecked(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFChoiceGrf::sbSelectAllClick() { setAllChecked(true); }

void TFChoiceGrf::sbClearAllClick() { setAllChecked(false); }

void TFChoiceGrf::done(int result) {
    std::vector<int> positions;
    QStringList chosen;
    int unticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) {
            positions.push_back(i);
            chosen << names_.at(i);
        } else {
            ++unticked;
        }
    }
    // With an empty list unticked is zero too, so the dialog closes without error and choice_
    // stays empty.
    if (positions.empty() && unticked > 0) {
        if (allColumns_) allColumns_->setCheckState(Qt::Unchecked);
        ui::showError(transfer_texts::kNoColumnChosen);
        return;
    }
    // Every entry ticked gives Checked, some gives PartiallyChecked.
    if (allColumns_) allColumns_->setCheckState(unticked == 0 ? Qt::Checked : Qt::PartiallyChecked);
    // A failed save is reported but does not hold the dialog open.
    try {
        data::SettingsStore(dm_).write(kSettingKey, choiceSetting(positions));
    } catch (const std::exception& e) {
        // The choice stands for this copy; only the next opening loses it.
        const auto* app = dynamic_cast<const AppError*>(&e);
        ui::showError(app ? app->text() : QString::fromUtf8(e.what()));
    }
    // Example: ticked entries G1 and G3 give "G1;G3".
    choice_ = chosen.join(';');
    QDialog::done(result);
}

}  // namespace vexo::exchange

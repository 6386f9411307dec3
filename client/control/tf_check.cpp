/*
 * Adds the input-control and auto-calculation dialog on top of ControlWindow, with options to
 * close when finished, cover the whole form and skip relative indicators, plus a second progress
 * bar. btnCheckClick runs one table, or in Check mode with CheckBox2 every source table of the
 * main window's current form, each inside a Busy scope. Check mode writes the log per table and
 * shows the result images. Count mode stores inside a data-module unit and refreshes the grid. In
 * Check mode, CheckBox2 and CheckBox3 are saved to the placement store.
 */
#include "tf_check.h"

#include "control_log.h"
#include "control_texts.h"
#include "data/data_module.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include "startup/placement_store.h"
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace vexo::control {

namespace {

// Placement-store keys for the two remembered options.
const char* const kRemember2 = "TfCheck/CheckBox2";
const char* const kRemember3 = "TfCheck/CheckBox3";

int percent(int part, int whole) { return whole <= 0 ? 0 : static_cast<int>(std::lround(part * 100.0 / whole)); }

}  // namespace

TfCheck::TfCheck(workspace::TfMain& main, RunMode mode, LaunchFlags flags, QWidget* parent)
    : ControlWindow(main, mode, flags, parent) {
    setObjectName("TfCheck");
    setWindowTitle(QStringLiteral("Контроль ввода"));
    CheckBox1 = new QCheckBox(QStringLiteral("Закрыть окно по завершении процесса"), this);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(true);
    CheckBox1->hide();
    CheckBox2 = new QCheckBox(QStringLiteral("По всем таблицам формы"), this);
    CheckBox2->setObjectName("CheckBox2");
    CheckBox3 = new QCheckBox(QStringLiteral("Без контроля относительных показателей"), this);
    CheckBox3->setObjectName("CheckBox3");
    // With nothing stored, CheckBox2 starts unchecked and CheckBox3 checked.
    const auto settings = startup::placementStore();
    CheckBox2->setChecked(settings->value(kRemember2, false).toBool());
    CheckBox3->setChecked(settings->value(kRemember3, true).toBool());
    CheckBox3->hide();
    optionsArea()->addWidget(CheckBox1);
    optionsArea()->addWidget(CheckBox2);
    optionsArea()->addWidget(CheckBox3);
    lblProgress2 = new QLabel(this);
    lblProgress2->setObjectName("lblProgress2");
    ProgressBar2 = new QProgressBar(this);
    ProgressBar2->setObjectName("ProgressBar2");
    lblProgress2->hide();
    ProgressBar2->hide();
    keepPlace(lblProgress2);
    keepPlace(ProgressBar2);
    progressArea()->addWidget(lblProgress2);
    progressArea()->addWidget(ProgressBar2);
}

// Only Check mode saves the options, so a calculation window never overwrites them.
TfCheck::~TfCheck() {
    if (mode_ != RunMode::Check) return;
    const auto settings = startup::placementStore();
    settings->setValue(kRemember2, CheckBox2->isChecked());
    settings->setValue(kRemember3, CheckBox3->isChecked());
}

// In Check mode only theme "999" shows the relative-indicator box. Count mode renames the window
// and shows only the close-when-finished box.
void TfCheck::prepareMode() {
    if (mode_ == RunMode::Check) {
        CheckBox3->setVisible(main_.themeCode().trimmed() == QStringLiteral("999"));
        return;
    }
    setWindowTitle(QStringLiteral("Автоподсчет"));
    btnCheck->setText(QStringLiteral("&Подсчет"));
    lblTable->setText(QStringLiteral("Автоподсчет таблицы:"));
    CheckBox1->show();
    CheckBox2->hide();
    CheckBox3->hide();
}

// Runs the batch during preparation, with both buttons disabled. btnExit is enabled again before
// close, and the window then leaves through done.
void TfCheck::afterPrepare() {
    // Started by the consolidation window for its tables: at once, then closed.
    if (!flags_.batchConsolidation) return;
    btnCheck->setEnabled(false);
    btnExit->setEnabled(false);
    btnCheckClick();
    btnExit->setEnabled(true);
    close();
}

void TfCheck::showBusy(bool on) {
    ControlWindow::showBusy(on);
    lblProgress2->setVisible(on);
    ProgressBar2->setVisible(on);
}

// Relative indicators are checked only in Check mode, with the box visible and unchecked.
bool TfCheck::relativeChecked() const {
    return mode_ == RunMode::Check && !CheckBox3->isHidden() && !CheckBox3->isChecked();
}

// The first bar shows range k of ranges and the second item i of size; for example, 3 of 4 ranges
// gives 75.
void TfCheck::showProgress(int k, int ranges, int i, int size) {
    lblProgress1->setText(QString::number(k) + QStringLiteral(" из ") + QString::number(ranges));
    ProgressBar1->setValue(percent(k, ranges));
    lblProgress2->setText(QString::number(i) + QStringLiteral(" из ") + QString::number(size));
    ProgressBar2->setValue(percent(i, size));
}

// The window at work: the hourglass, the controls frozen, the progress
// shown, the data events off while CALC stores; all given back on every
// way out of the run.
class TfCheck::Busy {
public:
    // Marks the run as active, resets the second bar, turns data events off in Count mode and
    // attaches the hooks before the run starts.
    explicit Busy(TfCheck& w) : w_(w) {
        w_.setRunning(true);
        w_.ProgressBar2->setValue(0);
        if (w_.mode_ == RunMode::Count) w_.main_.setDataEventsEnabled(false);
        w_.hookRun(*w_.run_);
    }
    // Runs on every way out, exceptions included: it ends the run state, turns data events back on
    // and moves the violations to the window. The hourglass is released after this body.
    ~Busy() {
        w_.setRunning(false);
        if (w_.mode_ == RunMode::Count) w_.main_.setDataEventsEnabled(true);
        w_.keepViolations(*w_.run_);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TfCheck& w_;
    ui::HourglassCursor hourglass_;
};

// forgetStop drops a stop request left over from before. Count mode always runs the single table.
// The entry is copied before the run, and chooseDataSet runs before Busy, so its message box
// appears without the busy look.
void TfCheck::btnCheckClick() {
    if (runGuard_.running()) return;
    runGuard_.forgetStop();
    batchClean_ = true;
    ControlScope s;
    if (!scope(s)) return;
    try {
        if (mode_ == RunMode::Count || !CheckBox2->isChecked()) {
            const int row = visibleList()->currentRow();
            if (row < 0 || row >= static_cast<int>(visibleTables().size())) {
                ui::messageBox({texts::kChooseTable, ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok,
                                ui::Answer::Ok},
                               this);
                return;
            }
            const TableEntry entry = visibleTables()[static_cast<size_t>(row)];
            if (!chooseDataSet(s)) return;
            Busy busy(*this);
            runOne(entry, s, false);
        } else {
            runBatch(s);
        }
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
    runGuard_.forgetStop();
    // A calculation window closes itself when CheckBox1 is checked, also after an exception has
    // been reported.
    if (mode_ == RunMode::Count && CheckBox1->isChecked()) close();
}

// The batch follows the theme and form of the main window's current table, not the list selection.
// processedNumbers_ is shared by every table of the batch. A stop request is read before each
// table, and a failed svod open ends the batch.
void TfCheck::runBatch(ControlScope s) {
    // Every table of the form of the main window's current table.
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    if (!current) return;
    const QString theme = current->theme, form = current->formKod;
    processedNumbers_.clear();
    violations_.clear();
    log_->open();
    std::optional<TableOutcome> last;
    int shown = -1;
    // Only shown: the run needs no column metadata.
    const auto showTable = [this](int row) {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(row);
    };
    {
        Busy busy(*this);
        rbSource->setChecked(true);
        lists->setCurrentWidget(ListBox1);
        for (size_t i = 0; i < sourceTables_.size(); ++i) {
            const TableEntry entry = sourceTables_[i];
            if (entry.theme != theme || entry.table.formKod != form) continue;
            letEventsRun();
            if (runGuard_.stopRequested()) break;
            shown = static_cast<int>(i);
            if (busyShown_) showTable(shown);
            ControlScope table = s;
            if (!chooseDataSet(table)) break;
            log_->tableHeader(QDateTime::currentDateTime(), s.year, s.lpuName, entry.table.formKod,
                              entry.table.tblKod);
            last = runOne(entry, table, true);
        }
    }
    log_->close();
    if (shown >= 0) showTable(shown);
    // The images as the last table left them; an error anywhere in the batch shows.
    lblInfo->hide();
    // Shows success only if the last table was processed, clean and the whole batch was clean. If
    // the last table had nothing to check, one dirty table still shows the error image.
    if (last && last->processed)
        showResult(last->clean && batchClean_);
    else if (!batchClean_)
        showResult(false);
    else
        hideResult();
    if (last) btnLog->show();
}

// A single Check run starts a fresh violation list and log; batch runs share the log runBatch
// opened. Count runs store through runUnit, then refresh the open data rows.
TableOutcome TfCheck::runOne(const TableEntry& entry, const ControlScope& s, bool batch) {
    if (mode_ == RunMode::Check && !batch) {
        violations_.clear();
        log_->open();
        log_->tableHeader(QDateTime::currentDateTime(), s.year, s.lpuName, entry.table.formKod, entry.table.tblKod);
    }
    TableOutcome out;
    const auto runTable = [&] { out = run_->runTable(entry.table, s, batch, batch ? &processedNumbers_ : nullptr); };
    if (mode_ == RunMode::Count) {
        // What a calculation stores reaches the database whole, or not at all.
        main_.dataModule().runUnit(runTable);
        // The grid shows what CALC stored.
        data::Dataset* rows = main_.dataModule().tblYear;
        if (rows && rows->isOpen()) rows->refresh();
    } else {
        runTable();
        writeClosingLines(out, batch);
    }
    // "Прервать" stops the batch too.
    if (out.interrupted) runGuard_.requestStop();
    return out;
}

// A missing-data line names either no data or no conditions, depending on whether ranges exist.
// Any dirty table clears batchClean_. Single runs set the images or the info text and close the
// log; batch runs only write lines.
void TfCheck::writeClosingLines(const TableOutcome& out, bool batch) {
    if (!out.hasData) log_->line(out.ranges > 0 ? texts::kNoDataForControl : texts::kNoConditions);
    if (!out.clean) batchClean_ = false;
    if (out.processed) {
        if (!batch) {
            showResult(out.clean);
            lblInfo->hide();
        }
        if (out.clean) log_->line(texts::kNoErrors);
        if (out.repeated) log_->line(texts::kRepeated);
        if (out.interrupted) log_->line(texts::kInterrupted);
        log_->line(texts::kRule);
    } else if (batch) {
        if (out.repeated) log_->line(texts::kRepeated);
        log_->line(texts::kRule);
    } else {
        hideResult();
        showInfo(out.ranges > 0 ? texts::kNoDataForControl : texts::kNoConditions);
    }
    if (!batch) {
        btnLog->show();
        log_->close();
    }
}

}  // namespace vexo::control

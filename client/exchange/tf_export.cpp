/*
 * Drives the export window. On first show it fills the period list, sets the year and opens the
 * codifier list, then keeps the file path and the summary box in step with the period, year,
 * folder and current record. "Выгрузить" builds an ExportRequest from the controls and hands it to
 * DataExport inside a Busy scope; DataExport polls stopRequested, which reads interrupted_ as set
 * by "Прервать", closing or done. Tables picked in TFChoiceTbl are kept in chosenTables_, and the
 * condition and list are derived from them. Every handler runs through guarded, so an exception
 * reaches the main window's handler instead of leaving the slot.
 */
#include "tf_export.h"

#include "consolidation/codifier_list.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "exchange_journal.h"
#include "exchange_periods.h"
#include "export_texts.h"
#include "settings/codifier_grid.h"
#include "tf_choice_tbl.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace vexo::exchange {

// The window at work: "Отмена" reads "Прервать" and stops the export, the
// rest waits; all given back on every way out.
class TfExport::Busy {
public:
    // running_ makes the record-move and recompose handlers skip while the export runs.
    // interrupted_ is cleared so a stop left over from an earlier run does not end this one at
    // once.
    explicit Busy(TfExport& w) : w_(w) {
        w_.running_ = true;
        w_.interrupted_ = false;
        w_.btnCancel->setText(texts::kStop);
        for (QWidget* c : w_.locked()) c->setEnabled(false);
    }
    // Busy lives on the stack in btnExportClick, so this also runs when run() throws. btnChoice is
    // not in locked(); it is set from the tick state, as everywhere else. lWait is hidden here
    // because showWaiting may have shown it.
    ~Busy() {
        w_.running_ = false;
        w_.btnCancel->setText(texts::kCancel);
        for (QWidget* c : w_.locked()) c->setEnabled(true);
        w_.btnChoice->setEnabled(w_.cbAllTables->checkState() != Qt::Checked);
        w_.lWait->hide();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TfExport& w_;
    // Held for the Busy's lifetime, so the wait cursor ends with the run.
    ui::HourglassCursor hourglass_;
};

// export_ works on the main window's data module. The callbacks let DataExport show the wait
// label, pump events and ask whether to stop, without knowing the window.
TfExport::TfExport(workspace::TfMain& main, QWidget* parent)
    : QDialog(parent), main_(main), export_(main.dataModule()) {
    setObjectName("TfExport");
    buildWindow();
    wire();
    showChooser = [](TFChoiceTbl& chooser) { chooser.exec(); };
    export_.journal = journalPath(main_.programFolder(), kExportJournal);
    export_.showWaiting = [this](bool on) {
        lWait->setVisible(on);
        // Repainted at once because the export holds the event loop until the next letEventsRun.
        repaint();
    };
    // Pumping events is what lets a click on "Прервать" reach btnCancelClick during the run.
    export_.letEventsRun = [] { QApplication::processEvents(); };
    export_.stopRequested = [this] { return interrupted_; };
}

TfExport::~TfExport() = default;

// btnCancel is left out so it can stop the run. btnChoice and btnFolder are also left out; their
// handlers return early while running_ is set.
std::vector<QWidget*> TfExport::locked() const {
    return {cbPeriod, seYear, DBGrid1, cbSort, cbShowLpu, gbTables, gbFolder, edFile, cbSvod, btnExport, btnLog};
}

// Any exception is passed to the main window's handler, and the dialog stays open.
void TfExport::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

// Preparation waits for the first show. prepared_ keeps it to once.
void TfExport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!prepared_) guarded([this] { FormShow(); });
}

// prepared_ is set first so a second call returns at once. The year is set with signals blocked so
// no recompose runs before the codifier is open. The final recompose gives the first path.
void TfExport::FormShow() {
    if (prepared_) return;
    prepared_ = true;
    fillPeriods();
    {
        const QSignalBlocker still(seYear);
        seYear->setValue(main_.year());
    }
    edFolder->setText(QDir::toNativeSeparators(QDir::homePath()));
    openCodifier(consolidation::defaultCodifierRecord(main_.dataModule()));
    data::TfDM& dm = main_.dataModule();
    // Kept in scroll_ so done can drop it. Moves during an export are ignored, so the path stays
    // as it was.
    scroll_ = connect(dm.lpu, &data::Dataset::currentChanged, this, [this] {
        if (!running_) guarded([this] { recompose(); });
    });
    recompose();
}

// Picks the item whose text matches the main window's trimmed period name. With no match it takes
// the first item, for example index 0 of 5. With an empty list it takes -1.
void TfExport::fillPeriods() {
    const QSignalBlocker quiet(cbPeriod);
    cbPeriod->clear();
    const bool monthsNaming = main_.settings().nazvPer;
    for (const QStringList& row : consolidation::queryRows(main_.dataModule(), QStringLiteral("select a, b from period")))
        cbPeriod->addItem(workspace::periodListName(row[0], row[1], monthsNaming));
    const int current = cbPeriod->findText(main_.periodName().trimmed());
    cbPeriod->setCurrentIndex(current >= 0 ? current : (cbPeriod->count() > 0 ? 0 : -1));
}

// fullNames picks column B1 over B for the name. positionOn is the record code the reopened list
// should land on. The grid row follows the dataset's current record, if there is one.
void TfExport::openCodifier(const QString& positionOn) {
    data::TfDM& dm = main_.dataModule();
    const bool fullNames = main_.settings().newLpuB;
    consolidation::openCodifierList(dm, cbShowLpu->isChecked(), cbSort->isChecked(), fullNames, positionOn);
    DBGrid1->setColumns({fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")},
                        {QStringLiteral("Территория"), QStringLiteral("Код")}, {});
    DBGrid1->fitCodeColumn(1, 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (dm.lpu->recNo() >= 0) DBGrid1->selectRow(dm.lpu->recNo());
}

QString TfExport::currentCode() const {
    const data::Dataset& lpu = *main_.dataModule().lpu;
    // Empty when the list is closed or has no current row.
    return lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A").trimmed() : QString();
}

void TfExport::refreshSvodBox(const QString& periodName) {
    // "several" means the period maps to at least two export period codes under the theme's
    // periodicity.
    const bool several = exportPeriodCodes(periodName, main_.themePeriodicity()).size() >= 2;
    cbSvod->setVisible(svodOffered(main_.themeCode(), several, territory_));
}

// With no current record the name is empty and territory_ is false. territory_ is true when A3,
// trimmed, is not empty.
void TfExport::recompose() {
    const data::Dataset& lpu = *main_.dataModule().lpu;
    QString name;
    territory_ = false;
    if (lpu.isOpen() && lpu.recNo() >= 0) {
        name = lpu.text(main_.settings().newLpuB ? QStringLiteral("B1") : QStringLiteral("B"));
        territory_ = !lpu.text("A3").trimmed().isEmpty();
    }
    const QString periodName = cbPeriod->currentText();
    edFile->setText(QDir::toNativeSeparators(
        exportFilePath(QDir::fromNativeSeparators(edFolder->text()), periodFilePrefix(periodName), seYear->value(), name)));
    refreshSvodBox(periodName);
}

// tableGroup falls back to the theme code when there is no current table. svod needs the box both
// shown and ticked, so a hidden, ticked box asks for no summary.
ExportRequest TfExport::request() const {
    ExportRequest r;
    r.periodName = cbPeriod->currentText();
    r.periodicity = main_.themePeriodicity();
    r.themeCode = main_.themeCode();
    const workspace::CatalogueTable* table = main_.currentTableInfo();
    r.tableGroup = table ? table->theme : main_.themeCode();
    r.year = seYear->value();
    r.lpu = currentCode();
    switch (cbAllTables->checkState()) {
        case Qt::Checked: r.tables = TableChoice::All; break;
        case Qt::PartiallyChecked: r.tables = TableChoice::Chosen; break;
        case Qt::Unchecked: r.tables = TableChoice::None; break;
    }
    r.chosen = chosenTables_;
    r.svod = !cbSvod->isHidden() && cbSvod->isChecked();
    r.path = QDir::fromNativeSeparators(edFile->text());
    r.fullNames = main_.settings().newLpuB;
    return r;
}

// Refreshing the summary box first makes the svod value in request() agree with the current
// period. exported_ is set only for Written; any other outcome leaves it as it was.
void TfExport::btnExportClick() {
    if (running_ || !prepared_) return;
    // Grayed means tables were chosen; unticked means none were.
    if (cbAllTables->checkState() == Qt::Unchecked) {
        ui::showError(texts::kNoTableChosen);
        return;
    }
    guarded([this] {
        refreshSvodBox(cbPeriod->currentText());
        ExportResult result;
        {
            Busy busy(*this);
            result = export_.run(request());
        }
        if (result.outcome == ExportResult::Outcome::Written) exported_ = true;
    });
}

// During a run this only raises the flag; the run ends when DataExport polls it, and Busy restores
// the button.
void TfExport::btnCancelClick() {
    if (running_) {
        interrupted_ = true;
        return;
    }
    reject();
}

void TfExport::btnLogClick() {
    showJournal(journalPath(main_.programFolder(), kExportJournal),
                [this](const QString& path) { return main_.openDocument(path); });
}

// The old choice is cleared first, so a chooser that throws leaves nothing chosen. The chooser is
// handed cbAllTables, and the button state is read from whatever it leaves there.
void TfExport::btnChoiceClick() {
    if (running_) return;
    chosenCondition_.clear();
    chosenList_.clear();
    chosenTables_.clear();
    guarded([this] {
        TFChoiceTbl chooser(main_.dataModule(), groupTables(main_.catalogue(), main_.themeCode()), this);
        chooser.setAllTablesBox(cbAllTables);
        showChooser(chooser);
        chosenTables_ = chooser.chosenTables();
        chosenCondition_ = choiceExportCondition(chosenTables_);
        chosenList_ = choiceList(chosenTables_);
    });
    btnChoice->setEnabled(cbAllTables->checkState() != Qt::Checked);
}

void TfExport::btnFolderClick() {
    if (running_) return;
    const QString folder = main_.chooseFolder(QStringLiteral("Выберите папку для выгрузки"),
                                              QDir::fromNativeSeparators(edFolder->text()));
    // An empty result means the folder dialog was cancelled; the folder and path stay.
    if (folder.isEmpty()) return;
    edFolder->setText(QDir::toNativeSeparators(folder));
    guarded([this] { recompose(); });
}

// Qt steps a tristate box from grayed to ticked. Once that happens tristate is switched off, so
// later clicks only tick and untick.
void TfExport::cbAllTablesClick() {
    // The grayed state comes only from the chooser; a click goes between
    // ticked and unticked.
    if (cbAllTables->checkState() != Qt::PartiallyChecked) cbAllTables->setTristate(false);
    btnChoice->setEnabled(cbAllTables->checkState() != Qt::Checked);
}

// Closing during a run stops the export but keeps the window.
void TfExport::closeEvent(QCloseEvent* event) {
    if (running_) {
        interrupted_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and reject end here too. While running they only set the flag and the dialog stays.
void TfExport::done(int result) {
    if (running_) {
        interrupted_ = true;
        return;
    }
    // The codifier's moves no longer concern the window.
    disconnect(scroll_);
    QDialog::done(result);
}

}  // namespace vexo::exchange

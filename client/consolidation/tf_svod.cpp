/*
 * Runs consolidations in a dialog. It builds a RunRequest from the period, year and codifier
 * boxes, hands it to the run object, and shows the returned dataset in a grid whose columns come
 * from the main window's table. openSettings reloads the boxes from the main window's current
 * table. It is called again whenever the main window changes table, year or settings, with
 * syncing_ raised so the change handlers stay quiet. Derived tables (theme 999) add table
 * stepping, year following, control items and a missing-data log. While a run holds runGuard_, the
 * handlers that check running() do nothing.
 */
#include "tf_svod.h"

#include "codifier_list.h"
#include "composition_names.h"
#include "consolidation_texts.h"
#include "control/control_launcher.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "office/export/office_export_launcher.h"
#include "run_panel_busy.h"
#include "settings/codifier_grid.h"
#include "settings/settings_launcher.h"
#include "svod_export.h"
#include "svod_grid_columns.h"
#include "window_lists.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/form_placement.h"
#include "workspace/main_menu.h"
#include "workspace/period_panel.h"
#include "workspace/period_rules.h"
#include "workspace/table_navigation.h"
#include "workspace/tf_log.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace vexo::consolidation {

namespace {


// Rebuilds a main-window catalogue entry from a summary table so exports see its codes and title.
// formTbl is the two codes joined, and ntbl is the number as text. Bold rows and signatures are
// left empty here; chooseSummaryTable fills them.
workspace::CatalogueTable catalogueEntry(const TableInfo& t) {
    workspace::CatalogueTable c;
    c.theme = t.groupCode;
    c.formKod = t.formKod;
    c.tblKod = t.tblKod;
    c.formTbl = t.formKod + t.tblKod;
    c.ntbl = QString::number(t.ntbl);
    c.title = t.name;
    c.vidSvoda = t.vidSvoda;
    c.orderSp = t.orderSp;
    return c;
}

}  // namespace

QString svodCaption(const QString& formKod, const QString& tblKod) {
    // With formKod " 12 " and tblKod "3" this gives "Формирование свода (ф.12 т.3)".
    return QStringLiteral("Формирование свода (ф.") + formKod.trimmed() + QStringLiteral(" т.") + tblKod.trimmed() + ")";
}

// The window at work: the close button stops the run, the rest waits.
class TfSvod::Busy : public RunPanelBusy {
public:
    explicit Busy(TfSvod& w)
        : RunPanelBusy(w.runGuard_, w.locked(), {w.btnSvod, w.btnClose, w.Gauge, w.lWait, w.DBGrid1}) {}
};

TfSvod::TfSvod(workspace::TfMain& main, RunMode mode, SvodServices services, QWidget* parent)
    : QDialog(parent),
      main_(main),
      mode_(mode),
      services_(services),
      run_(main.dataModule()),
      tables_(main),
      options_(SvodListOptions::load()) {
    setObjectName("TfSvod");
    buildWindow();
    wire();
    showLog = [](workspace::TfLog& viewer) { viewer.exec(); };
    // The run reports progress to the gauge, asks the guard whether a stop was requested, and lets
    // Qt events run so the close button can be pressed mid-run.
    run_.progress = [this](int percent) { Gauge->setValue(percent); };
    run_.stopRequested = [this] { return runGuard_.stopRequested(); };
    run_.letEventsRun = [] { QApplication::processEvents(); };
}

TfSvod::~TfSvod() = default;

// The widgets disabled while a run goes. Busy takes them together with its own list of widgets
// used during the run.
std::vector<QWidget*> TfSvod::locked() const {
    return {DBGrid2, cbShowLpu, cbSort, ComboBox1, RxSEdit1, cbSomeTbl, CheckBox1, Panel8, btnLog,
            btnToWord, btnToExcel, btnToHtml, BtnConfig, menuBar};
}

void TfSvod::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Prepares on the first show only when FormShow has not been called yet; the launcher already
    // calls it before exec.
    if (!prepared_) main_.guarded([this] { FormShow(); });
}

void TfSvod::FormShow() {
    if (prepared_) return;
    prepared_ = true;
    // The align box starts from whether the main grid fits its column widths, and is false when
    // there is no main grid.
    cbAlign->setChecked(main_.DBGridEh1 && main_.DBGridEh1->autoFitColWidths());
    openSettings(false);
}

void TfSvod::openSettings(bool keep, const QString& record) {
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    if (!current) return;
    // syncing_ stays true until this returns, so yearChanged and listOptionsChanged ignore the box
    // changes made below.
    const QScopedValueRollback<bool> quiet(syncing_, true);
    setWindowTitle(svodCaption(current->formKod, current->tblKod));
    edForm->setText(workspace::formBoxText(current->formKod));
    edTable->setText(workspace::tableBoxText(current->tblKod));
    // Theme 999 marks derived tables. Only they get the navigation panel, the menu and its items.
    derived_ = main_.themeCode().trimmed() == QStringLiteral("999");
    Panel8->setVisible(derived_);
    menuBar->setVisible(derived_);
    for (QAction* a : {miControl, miInterForm, miInterYear, miPrev, miNext}) a->setEnabled(derived_);

    data::TfDM& dm = main_.dataModule();
    const bool summary = mode_ == RunMode::TableGroup;
    lblSomeTbl->setVisible(summary);
    cbSomeTbl->setVisible(summary);
    // A group run goes through the main window's tables, not through a summary table.
    CheckBox1->setEnabled(!summary);
    if (!summary) {
        // A table absent from TBLNAME still runs. readTable then yields an empty TableInfo with
        // ntbl 0, and its fields are filled from the main window's entry.
        const int n = current->ntbl.trimmed().toInt();
        table_ = readTable(dm, n).value_or(TableInfo{});
        if (table_.ntbl == 0) {
            table_.ntbl = n;
            table_.groupCode = current->theme;
            table_.formKod = current->formKod;
            table_.tblKod = current->tblKod;
            table_.name = current->title;
            table_.vidSvoda = current->vidSvoda;
            table_.orderSp = current->orderSp;
        }
        exportTable_ = *current;
    } else {
        // The summary list is read once per window, so later calls keep the user's choice in
        // cbSomeTbl.
        if (summaryTables_.empty()) {
            summaryTables_ = readSummaryTables(dm);
            for (const TableInfo& t : summaryTables_) cbSomeTbl->addItem(t.name);
            cbSomeTbl->setCurrentIndex(summaryTables_.empty() ? -1 : 0);
        }
        chooseSummaryTable();
    }
    fillPeriods(keep);
    // A fresh open positions the codifier list on the LPUDefa setting. A kept open positions it on
    // the record passed in.
    const QString at = keep ? record : data::SettingsStore(dm).read("LPUDefa", QString()).trimmed();
    openCodifier(at);
    // The year comes from the main window only on a fresh open. Callers that keep put their own
    // year back afterwards.
    if (!keep) RxSEdit1->setValue(main_.year());
    refreshNavigation();
    refreshButtons();
}

void TfSvod::chooseSummaryTable() {
    const int i = cbSomeTbl->currentIndex();
    // An empty or out-of-range choice leaves table_ and exportTable_ as they were.
    if (i < 0 || i >= static_cast<int>(summaryTables_.size())) return;
    table_ = summaryTables_[static_cast<size_t>(i)];
    exportTable_ = catalogueEntry(table_);
    // The form's look is the main window's table's: bold rows and signatures come from it.
    if (const workspace::CatalogueTable* current = main_.currentTableInfo()) {
        exportTable_.isBold = current->isBold;
        exportTable_.podpis = current->podpis;
    }
}

void TfSvod::fillPeriods(bool keep) { fillPeriodBox(*ComboBox1, periods_, main_, keep); }

void TfSvod::openCodifier(const QString& positionOn) {
    showCodifierList(*DBGrid2, main_.dataModule(), cbShowLpu->isChecked(), cbSort->isChecked(),
                     main_.settings().newLpuB, positionOn);
}

QString TfSvod::currentCode() const {
    const data::Dataset& lpu = *main_.dataModule().lpu;
    // Returns empty when the list is closed or has no current record, and consolidate treats that
    // as nothing to run.
    return lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A").trimmed() : QString();
}

void TfSvod::listOptionsChanged() {
    options_.showLpu = cbShowLpu->isChecked();
    options_.alphabetical = cbSort->isChecked();
    options_.save();
    // The options are saved at every change. The list reopens only after preparation and outside
    // openSettings, on the current record.
    if (prepared_ && !syncing_) main_.guarded([this] { openCodifier(currentCode()); });
}

RunRequest TfSvod::request(bool navigation) const {
    RunRequest r;
    r.mode = mode_;
    r.table = table_;
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    // Without a main-window table, the consolidated table's own number is used.
    r.currentTable = current ? current->ntbl.trimmed().toInt() : table_.ntbl;
    r.periodicity = main_.themePeriodicity().trimmed();
    const int i = ComboBox1->currentIndex();
    // An out-of-range period index leaves the request's default period.
    if (i >= 0 && i < static_cast<int>(periods_.size())) r.period = periods_[static_cast<size_t>(i)];
    r.year = RxSEdit1->value();
    r.lpu = currentCode();
    r.navigation = navigation;
    return r;
}

void TfSvod::btnSvodClick() {
    if (runGuard_.running() || !prepared_) return;
    main_.guarded([this] { consolidate(false); });
}

void TfSvod::consolidate(bool navigation) {
    // Needs both a selected record and a period; otherwise it returns without running.
    if (currentCode().isEmpty() || ComboBox1->currentIndex() < 0) return;
    const QString remembered = currentCode();
    btnLog->hide();
    // A group run comes only from the button, never from navigation. It also needs the box checked
    // and enabled, which it is not in summary mode.
    const bool group = !navigation && CheckBox1->isChecked() && CheckBox1->isEnabled();
    RunResult result;
    {
        Busy busy(*this);
        // runGroup gets this request for the first table. beforeGroupTable updates it for each
        // table after that.
        const RunRequest first = request(navigation);
        if (group)
            result = run_.runGroup(first, formTables(main_.dataModule(), table_),
                                   [this](const TableInfo& t, RunRequest& r) { return beforeGroupTable(t, r); });
        else
            result = run_.run(first);
    }
    // The list as the boxes say, on the record consolidated, whatever the run read.
    data::Dataset& lpu = *main_.dataModule().lpu;
    // The run may have reopened the codifier dataset with another select. Comparing its SQL with
    // the one the boxes would give decides between reopening the list and just relocating the
    // remembered record.
    if (!lpu.isOpen() ||
        lpu.selectSql() != codifierListSelect(cbShowLpu->isChecked(), cbSort->isChecked(), main_.settings().newLpuB))
        openCodifier(remembered);
    else if (lpu.locate("A", remembered))
        DBGrid2->selectRow(lpu.recNo());
    // The missing-data log is written only for derived tables and only when the run was not
    // cancelled. The log button shows when writeMissingLog returns true.
    if (derived_ && !run_.cancelled()) {
        const workspace::CatalogueTable* current = main_.currentTableInfo();
        btnLog->setVisible(run_.writeMissingLog(main_.programFolder(), current ? current->formKod : table_.formKod,
                                                current ? current->tblKod : table_.tblKod, !group));
    }
    showResult(result);
}

// Called by runGroup before each table; returning false stops the group. It switches the main
// window to the table when needed and rereads the settings on the same record, so r carries the
// table just opened.
bool TfSvod::beforeGroupTable(const TableInfo& t, RunRequest& r) {
    if (runGuard_.stopRequested()) return false;
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    if (!current || current->ntbl.trimmed().toInt() != t.ntbl)
        if (!tables_.switchTo(t.ntbl)) return false;
    openSettings(true, r.lpu);
    r.table = table_;
    r.currentTable = t.ntbl;
    return !runGuard_.stopRequested();
}

void TfSvod::showResult(const RunResult& result) {
    result_ = result;
    // A failed or empty run leaves the earlier result attached, while result_ and the buttons
    // follow the new run.
    if (result.dataset && result.dataset->isOpen())
        attachResult(result.dataset);
    else if (shown_ && shown_->isOpen())
        attachResult(shown_);  // the result shown before stands
    refreshButtons();
}

void TfSvod::attachResult(data::Dataset* dataset) {
    nameFromWholeCodifier(main_.dataModule(), *dataset);
    const bool byHand = main_.rights().isReservedUser();
    const grid::TDBGridEh* tableGrid = main_.DBGridEh1;
    DBGrid1->setDataSource(nullptr);
    // Columns and frozen count are taken from the main table grid, or none when there is no main
    // grid. The data source is cleared before the columns change and set again after.
    DBGrid1->setColumns(resultColumns(tableGrid ? tableGrid->columns() : QVector<grid::GridColumn>{}, byHand,
                                      grid::TableGridBuilder::buttonFace()));
    DBGrid1->setFrozenCols(tableGrid ? tableGrid->frozenCols() : 0);
    DBGrid1->setDataSource(dataset);
    // The grid is editable only for the reserved user, matching the columns resultColumns leaves
    // open.
    DBGrid1->setReadOnly(!byHand);
    DBGrid1->setAutoFitColWidths(cbAlign->isChecked());
    shown_ = dataset;
}

void TfSvod::refreshButtons() {
    const data::Dataset* ds = DBGrid1->dataSource();
    // Export needs at least one row and an office service. The settings button and control items
    // depend only on their services.
    const bool rows = ds && ds->isOpen() && ds->recordCount() > 0;
    btnToWord->setEnabled(rows && services_.office);
    btnToExcel->setEnabled(rows && services_.office);
    btnToHtml->setEnabled(rows && services_.office);
    BtnConfig->setEnabled(services_.settings != nullptr);
    for (QAction* a : {miControl, miInterForm, miInterYear}) a->setEnabled(derived_ && services_.control);
}

void TfSvod::refreshNavigation() {
    const bool first = tables_.atFirst(), last = tables_.atLast();
    btnPrev->setEnabled(!first);
    miPrev->setEnabled(derived_ && !first);
    btnNext->setEnabled(!last);
    miNext->setEnabled(derived_ && !last);
}

void TfSvod::moveAndConsolidate(const std::function<bool()>& move) {
    // Shared by go, previous and next, and only between runs, after preparation, in derived
    // tables. The year is saved before the move and put back with its signal blocked, so
    // yearChanged does not push it to the main window. A consolidation follows only a successful
    // move.
    if (runGuard_.running() || !prepared_ || !derived_) return;
    main_.guarded([&] {
        const int year = RxSEdit1->value();
        const QString record = currentCode();
        const bool moved = move();
        // The main window opened its table anew: the codifier list and the result went with it.
        openSettings(true, record);
        {
            const QSignalBlocker quiet(RxSEdit1);
            RxSEdit1->setValue(year);
        }
        if (moved) consolidate(true);
        refreshButtons();
    });
}

void TfSvod::btnGoClick() {
    moveAndConsolidate([this] { return tables_.goTo(edForm->text(), edTable->text()); });
}

void TfSvod::btnPrevClick() {
    moveAndConsolidate([this] { return tables_.step(false); });
}

void TfSvod::btnNextClick() {
    moveAndConsolidate([this] { return tables_.step(true); });
}

void TfSvod::yearChanged(int year) {
    // The main window follows only in derived tables, and only on a user change between runs. A
    // year it already shows is left alone.
    if (!prepared_ || syncing_ || runGuard_.running() || !derived_) return;
    // In the derived tables the main window follows the year.
    main_.guarded([&] {
        workspace::PeriodPanel* panel = main_.pnlPeriod;
        if (panel->seYear->value() == year) return;
        const QString record = currentCode();
        panel->seYear->setValue(year);
        openSettings(true, record);
        {
            const QSignalBlocker quiet(RxSEdit1);
            RxSEdit1->setValue(year);
        }
        refreshButtons();
    });
}

bool TfSvod::correctsByHand() const {
    // Hand correction needs the reserved user, a single-row result shown from TEMP, a sum table,
    // and the grid still showing that result.
    return main_.rights().isReservedUser() && result_.showsTemp && !result_.multiRow &&
           table_.vidSvoda.trimmed() == kSumKind && shown_ && DBGrid1->dataSource() == shown_;
}

void TfSvod::gridLeft() {
    if (runGuard_.running() || !correctsByHand()) return;
    main_.guarded([this] {
        // An editor value the grid refuses stops here, before anything is posted or stored.
        if (!DBGrid1->commitEditor()) return;
        data::Dataset* ds = DBGrid1->dataSource();
        if (ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert)) ds->post();
        run_.storeTotalRow();
    });
}

void TfSvod::btnCloseClick() {
    // While a run goes, mayLeave decides; a false answer keeps the window open.
    if (!runGuard_.mayLeave()) return;
    close();
}

void TfSvod::closeEvent(QCloseEvent* event) {
    if (!runGuard_.mayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfSvod::done(int result) {
    if (!runGuard_.mayLeave()) return;
    // Every way out passes through done: pending hand corrections are stored and the geometry is
    // saved. The grid is detached before the datasets are closed.
    gridLeft();
    workspace::saveWindowGeometry(*this, kPlacementKey);
    DBGrid1->setDataSource(nullptr);
    // TEMP is cleaned as before a run; what the window opened is closed, whatever fails.
    data::TfDM& dm = main_.dataModule();
    // Errors from cleaning and closing are swallowed so the dialog always finishes.
    try {
        run_.finish();
    } catch (...) {
    }
    for (data::Dataset* ds : {dm.svod, dm.temp}) {
        try {
            if (ds && ds->isOpen()) ds->close();
        } catch (...) {
        }
    }
    QDialog::done(result);
}

void TfSvod::btnLogClick() {
    workspace::TfLog viewer(run_.missingLogPath(main_.programFolder()), QStringLiteral("Check"), this);
    showLog(viewer);
}

void TfSvod::exportTo(office::DocumentKind kind) {
    if (!services_.office || runGuard_.running()) return;
    main_.guarded([&] {
        SvodExport from;
        from.grid = DBGrid1;
        from.table = &exportTable_;
        from.territory = &run_.territory();
        from.periodName = ComboBox1->currentText();
        from.year = RxSEdit1->value();
        // The web page export gets no composition names, so they are not read for it.
        if (kind != office::DocumentKind::WebPage)
            from.compositionNames =
                compositionNames(main_.dataModule(), run_.territory().composition, main_.settings().newLpuB);
        services_.office->exportConsolidation(kind, exportSource(kind, from));
    });
}

void TfSvod::btnToWordClick() { exportTo(office::DocumentKind::WordProcessor); }

void TfSvod::btnToExcelClick() { exportTo(office::DocumentKind::Spreadsheet); }

void TfSvod::btnToHtmlClick() { exportTo(office::DocumentKind::WebPage); }

void TfSvod::BtnConfigClick() {
    if (!services_.settings || runGuard_.running()) return;
    main_.guarded([this] {
        const int year = RxSEdit1->value();
        const QString record = currentCode();
        services_.settings->open(settings::TFConfig::Mode::Full);
        // The main window took the settings on and opened its table anew.
        openSettings(true, record);
        {
            const QSignalBlocker quiet(RxSEdit1);
            RxSEdit1->setValue(year);
        }
        // If the settings dialog left the shown dataset closed, it is reopened and attached anew.
        if (shown_ && !shown_->isOpen()) {
            shown_->open();
            attachResult(shown_);
        }
        refreshButtons();
    });
}

void TfSvod::launchControl(int which) {
    // The calculation (F10) works in every group, the control items in "999".
    if (!services_.control || runGuard_.running() || (which != 3 && !derived_)) return;
    control::LaunchFlags flags;
    flags.fromConsolidation = true;
    flags.territory = currentCode();
    const RunRequest r = request(false);
    flags.periodCode = r.period.code;
    flags.year = r.year;
    // The territory is kept so the codifier list can be put back on it after the control run.
    const QString at = flags.territory;
    switch (which) {
        case 0: services_.control->launchCheck(control::RunMode::Check, flags); break;
        case 1: services_.control->launchInter(1, flags); break;
        case 2: services_.control->launchInter(2, flags); break;
        case 3: services_.control->launchCheck(control::RunMode::Count, flags); break;
    }
    data::Dataset& lpu = *main_.dataModule().lpu;
    if (lpu.isOpen() && lpu.locate("A", at)) DBGrid2->selectRow(lpu.recNo());
    // A calculation changed the consolidated rows shown.
    if (shown_ && shown_->isOpen()) shown_->refresh();
}

void TfSvod::miControlClick() { main_.guarded([this] { launchControl(0); }); }

void TfSvod::miInterFormClick() { main_.guarded([this] { launchControl(1); }); }

void TfSvod::miInterYearClick() { main_.guarded([this] { launchControl(2); }); }

void TfSvod::passToMain(bool showFormula) {
    QAction* item = main_.mainMenu().action(showFormula ? workspace::MenuItem::ShowCellFormula
                                                        : workspace::MenuItem::AutoCalcCell);
    // Triggers the main menu item only when it is visible and enabled there, so the main window's
    // own rules for it apply.
    if (item && item->isVisible() && item->isEnabled()) item->trigger();
}

// Shows the top panel when hidden and hides it when shown.
void TfSvod::togglePanel() { pnlTop->setVisible(pnlTop->isHidden()); }

}  // namespace vexo::consolidation

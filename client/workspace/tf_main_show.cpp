// The catalogue side of the main window: showing it, themes, periods and
// years, moving between tables, the state after every data selection.
#include "catalogue_panel.h"
#include "compact_bar.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "greeting.h"
#include "main_menu.h"
#include "period_panel.h"
#include "workspace/grid/data_grid.h"
#include "period_rules.h"
#include "program_files.h"
#include "startup/database_connection.h"
#include "table_navigation.h"
#include "territory_panel.h"
#include "tf_main.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>

namespace vexo::workspace {

// Fills and drives the catalogue side of the main window. FormShow rereads the settings, fills the
// period and theme combos, binds the table list to dm_.tblName, picks a period and year and opens
// the first table of the first theme. The other handlers react to theme, period, year, checkbox
// and navigation changes, and each path ends in openCurrentTable or refreshState, which in turn
// calls refreshMenu. The flag syncing_ stops the table view and the tblName cursor from echoing
// each other's moves, while current_, themeIndex_ and periodOnEnter_ hold the chosen table, theme
// and last accepted period between calls.
void TfMain::FormShow() {
    // Returns before shown_ is set when the data module is not connected, or when a connection
    // object exists but is not ready, so nothing is hooked or filled until a later call.
    if (!dm_.isConnected() || (connection_ && !connection_->isReady())) return;
    ui::HourglassCursor hourglass;
    shown_ = true;
    hookDataEvents();
    pnlTop->imgGreeting->showFor(today());

    // Settings, read anew: another workstation may have changed them.
    dm_.nastr->open();  // posts a write still pending, then fetches anew
    data::SettingsStore store(dm_);
    settings_.load(store);
    {
        // The blocker keeps cbExpEmptyClick from firing, which would write the value just read
        // straight back to the store.
        const QSignalBlocker quiet(cbExpEmpty);
        cbExpEmpty->setChecked(settings_.expEmpty);
    }
    // Passing false only sets the checkbox and the menu action: no write to the store and no
    // selectionChanged, since the value has just been read.
    setTerritoryOnly(settings_.lpuYn, false);

    // Periods in their stored order, without the cumulative ones; the quarters named by NazvPer.
    if (!dm_.period->isOpen()) dm_.period->open();
    dm_.setPeriodFilter(true);
    {
        const QSignalBlocker quiet(pnlPeriod->cbPeriod);
        // If the list shrank, a remembered index past its end also becomes -1; for example, 5
        // periods now and 7 before gives -1.
        const int previous = pnlPeriod->cbPeriod->currentIndex();
        pnlPeriod->cbPeriod->clear();
        // Field positions are looked up once, outside the row loop; A and B of each row, with
        // nazvPer, give the shown name.
        const int a = dm_.period->fieldIndex("A"), b = dm_.period->fieldIndex("B");
        for (int row = 0; row < dm_.period->recordCount(); ++row)
            pnlPeriod->cbPeriod->addItem(periodListName(dm_.period->valueAt(row, a).toString(),
                                                        dm_.period->valueAt(row, b).toString(), settings_.nazvPer));
        // Nothing is chosen on the first show, so that the default period applies.
        pnlPeriod->cbPeriod->setCurrentIndex(previous < pnlPeriod->cbPeriod->count() ? previous : -1);
    }

    // Themes and the catalogue lists.
    catalogue_.load(dm_);
    // Reset because the catalogue was just reloaded, and an old index could now point at another
    // table.
    current_ = -1;
    {
        const QSignalBlocker quiet(pnlTop->cbTheme);
        pnlTop->cbTheme->clear();
        for (const Theme& t : catalogue_.themes()) pnlTop->cbTheme->addItem(t.name);
        // -1 when the catalogue has no themes; the blocker means cbThemeChange does not run for
        // this change.
        themeIndex_ = catalogue_.themes().empty() ? -1 : 0;
        pnlTop->cbTheme->setCurrentIndex(themeIndex_);
    }
    bindTableList();

    // Must follow the theme fill, since it reads the periodicity of the theme at themeIndex_.
    chooseDefaultPeriod();
    if (!dm_.lpu->isOpen()) dm_.lpu->open();
    dm_.setLpuFilterMode(0);
    dm_.setLpuFiltered(true);
    {
        // The year goes in before the first table opens, so that it opens for that year.
        syncing_ = true;
        // syncing_ is true only while the value is set; in this file only the table-list selection
        // handlers test it.
        pnlPeriod->seYear->setValue(defaultYear(today()));
        syncing_ = false;
    }
    // In full-screen mode the compact bar is shown instead of the upper panel.
    showUpperHalf(!fullScreen_);
    refreshMenu();

    // With no themes no table is opened, and front() below would have no element to return.
    if (themeIndex_ < 0) {
        refreshState();
        return;
    }
    restrictTablesToTheme(catalogue_.themes().front().code);
    // Throws AppError when the theme has no usable table; FormShow does not catch it, so it
    // reaches the caller after the window state is refreshed.
    openCurrentTable();
}

// Shows column B of dm_.tblName in the table view and links the two both ways: a row picked in the
// view moves the dataset cursor, and a cursor move or reset in the dataset reselects the view row.
void TfMain::bindTableList() {
    QTableView* view = pnlTop->dbgTables;
    // Already bound to the same dataset: returning here keeps the connections below from being
    // made twice.
    if (tablesModel_ && tablesModel_->dataset() == dm_.tblName) return;
    auto* model = new data::DatasetModel(dm_.tblName, this);
    model->setColumns({QStringLiteral("B")});
    QItemSelectionModel* oldSelection = view->selectionModel();
    view->setModel(model);
    // setModel gives the view a new selection model and leaves the old one to the caller, so it is
    // deleted here.
    delete oldSelection;
    delete tablesModel_;
    tablesModel_ = model;
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& index) {
        if (syncing_ || !index.isValid() || !dm_.tblName->isOpen()) return;
        syncing_ = true;
        // moveTo emits currentChanged; with syncing_ raised, syncTableListSelection returns at
        // once instead of selecting the row again.
        dm_.tblName->moveTo(index.row());
        syncing_ = false;
        // Only the cursor moves here; the table itself is opened by other paths, such as
        // btnGoClick or moveInTables.
        refreshPeriodicityLabel();
    });
    connect(dm_.tblName, &data::Dataset::currentChanged, this, [this] { syncTableListSelection(); });
    connect(dm_.tblName, &data::Dataset::modelReset, this, [this] { syncTableListSelection(); });
}

// Mirrors the tblName cursor into the view.
void TfMain::syncTableListSelection() {
    if (syncing_ || !tablesModel_ || !dm_.tblName) return;
    QTableView* view = pnlTop->dbgTables;
    // A closed dataset gives -1, which falls into the branch that clears the selection, as does a
    // record number beyond the model's rows.
    const int row = dm_.tblName->isOpen() ? dm_.tblName->recNo() : -1;
    syncing_ = true;
    if (row >= 0 && row < tablesModel_->rowCount()) {
        const QModelIndex index = tablesModel_->index(row, 0);
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->scrollTo(index);
    } else {
        view->selectionModel()->clearSelection();
    }
    syncing_ = false;
}

// Limits dm_.tblName to the tables of one theme, ordered by form code and then table code; the
// code is escaped before it goes into the SQL text.
void TfMain::restrictTablesToTheme(const QString& code) {
    const QString sql =
        "select * from tblName where tblName='" + data::sqlEscape(code) + "' order by formkod,tblkod";
    // The text is compared first, so choosing the same theme again leaves the query alone.
    if (dm_.tblName->selectSql() != sql) dm_.tblName->setSelectSql(sql);
    if (!dm_.tblName->isOpen()) dm_.tblName->open();
}

const CatalogueTable* TfMain::currentTableInfo() const {
    // nullptr when no table is current, that is when current_ is -1 or past the catalogue's table
    // count.
    return current_ >= 0 && current_ < catalogue_.tableCount() ? &catalogue_.table(current_) : nullptr;
}

QString TfMain::themeCode() const {
    const auto& themes = catalogue_.themes();
    // Empty text when themeIndex_ is -1 or outside the theme list.
    return themeIndex_ >= 0 && themeIndex_ < static_cast<int>(themes.size())
               ? themes[static_cast<size_t>(themeIndex_)].code
               : QString();
}

QString TfMain::themePeriodicity() const {
    const auto& themes = catalogue_.themes();
    return themeIndex_ >= 0 && themeIndex_ < static_cast<int>(themes.size())
               ? themes[static_cast<size_t>(themeIndex_)].periodicity
               : QString();
}

// -1 while no period is chosen.
int TfMain::periodIndex() const { return pnlPeriod->cbPeriod->currentIndex(); }

QString TfMain::periodName() const { return pnlPeriod->cbPeriod->currentText(); }

int TfMain::year() const { return pnlPeriod->seYear->value(); }

bool TfMain::periodOnly() const { return pnlPeriod->cbPeriodOnly->isChecked(); }

bool TfMain::territoryOnly() const { return pnlTerritory->cbTerritoryOnly->isChecked(); }

void TfMain::refreshPeriodicityLabel() { pnlTop->lblPeriodicity->setText(periodicityWords(themePeriodicity())); }

// Picks the period suited to the theme's periodicity, the current month and the present choice.
void TfMain::chooseDefaultPeriod() {
    if (catalogue_.themes().empty()) return;
    QComboBox* box = pnlPeriod->cbPeriod;
    const int index = defaultPeriodIndex(themePeriodicity(), today().month(), box->currentIndex());
    // The index is applied only when it is in range and differs; the blocker keeps cbPeriodChange
    // from opening the table a second time.
    if (index >= 0 && index < box->count() && index != box->currentIndex()) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
    // Records the period that periodOrYearChanged falls back on, whether or not the index changed.
    periodOnEnter_ = box->currentIndex();
    refreshPeriodicityLabel();
}

// Shows the table under the tblName cursor: codes, title, comments button, rights and list
// selection, then announces it through tableOpening.
void TfMain::openCurrentTable() {
    data::Dataset& tables = *dm_.tblName;
    // The dataset must be open, non-empty, positioned on a row and have a non-blank title;
    // otherwise the window is cleared and refreshed before the throw, so it shows the empty state.
    if (!tables.isOpen() || tables.isEmpty() || tables.recNo() < 0 || tables.text("B").trimmed().isEmpty()) {
        current_ = -1;
        showTableTitle({});
        setCommentsButtonVisible(false);
        refreshState();
        throw AppError(kNoTables);
    }
    const QString title = tables.text("B").trimmed();
    const QString formKod = tables.text("FORMKOD").trimmed();
    const QString tblKod = tables.text("TBLKOD").trimmed();
    // -1 when the title is not in the catalogue; then NTBL comes from the dataset row and the
    // table kind is empty.
    current_ = catalogue_.indexOfTitle(title);

    showFormAndTableCodes(formBoxText(formKod), tableBoxText(tblKod));
    showTableTitle(title);
    refreshPeriodicityLabel();
    const CatalogueTable* info = currentTableInfo();
    const QString ntbl = info ? info->ntbl : tables.text("NTBL").trimmed();
    setCommentsButtonVisible(ProgramFiles(programFolder_).hasComments(ntbl));
    dm_.setCurrentTableKind(info ? info->vidSvoda : QString());
    // The grid is expected to call setRowMode once it has read the table's columns.
    rowMode_ = false;  // until the grid has read the table's columns
    refreshTableRights();
    syncTableListSelection();

    // refreshState comes after the signal, so the record count is read after any directly
    // connected handler has run.
    emit tableOpening(title, formKod, tblKod);
    refreshState();
}

void TfMain::showFormAndTableCodes(const QString& formCode, const QString& tableCode) {
    // Both the upper panel and the compact bar are set, so either one shows the same codes when
    // showUpperHalf switches between them.
    for (QLineEdit* e : {pnlTop->edForm, pnlCompact->edForm}) e->setText(formCode);
    for (QLineEdit* e : {pnlTop->edTable, pnlCompact->edTable}) e->setText(tableCode);
}

void TfMain::showTableTitle(const QString& title) {
    lblTitle->setText(title);
    lblTitle->setToolTip(title);
    lblTitle->setStatusTip(title);
}

void TfMain::setCommentsButtonVisible(bool visible) { btnComments->setVisible(visible); }

void TfMain::refreshTableRights() {
    // With no catalogue entry the table counts as accessible; otherwise rights_ decides by ntbl.
    const CatalogueTable* info = currentTableInfo();
    setTableAccessible(!info || rights_.mayView(info->ntbl));
}

void TfMain::setTableAccessible(bool accessible) {
    tableAccessible_ = accessible;
    // pnlGrid switches between the grid and the no-rights label, and the navigators are hidden
    // along with the grid.
    pnlGrid->setCurrentWidget(accessible ? gridHost_ : static_cast<QWidget*>(lblNoRights));
    gridHost_->setEnabled(accessible);
    pnlPeriod->navigatorHost->setVisible(accessible);
    pnlCompact->navigatorHost->setVisible(accessible);
    // mayViewTable is one of the menu inputs, so the menu is recomputed.
    refreshMenu();
}

void TfMain::tickReportingPeriodOnly() {
    // Blocked so that cbPeriodOnlyClick does not reopen the table.
    const QSignalBlocker quiet(pnlPeriod->cbPeriodOnly);
    pnlPeriod->cbPeriodOnly->setChecked(true);
}

// Out-of-range indexes, including -1 from a cleared combo, are ignored.
void TfMain::cbThemeChange(int index) {
    if (index < 0 || index >= static_cast<int>(catalogue_.themes().size())) return;
    settlePendingEdit();  // while the row is still checked by its own theme's periods
    themeIndex_ = index;
    // The combo is set only when the call came from elsewhere, such as the menu; blocked so this
    // handler does not run again.
    if (pnlTop->cbTheme->currentIndex() != index) {
        const QSignalBlocker quiet(pnlTop->cbTheme);
        pnlTop->cbTheme->setCurrentIndex(index);
    }
    const Theme& theme = catalogue_.themes()[static_cast<size_t>(index)];
    // -1 when the theme has no tables; then the locate is skipped and openCurrentTable throws.
    current_ = catalogue_.firstOfTheme(theme.code);
    restrictTablesToTheme(theme.code);
    // Puts the tblName cursor on the theme's first catalogue table, so that openCurrentTable shows
    // it.
    if (current_ >= 0) dm_.tblName->locate("B", catalogue_.table(current_).title);
    chooseDefaultPeriod();
    refreshMenu();  // the items of the derived tables follow the theme
    openCurrentTable();
}

// The period, year and period-only handlers all go through periodOrYearChanged.
void TfMain::cbPeriodChange(int) { periodOrYearChanged(); }

void TfMain::seYearChange(int) { periodOrYearChanged(); }

void TfMain::cbPeriodOnlyClick(bool) { periodOrYearChanged(); }

void TfMain::periodOrYearChanged() {
    QComboBox* box = pnlPeriod->cbPeriod;
    // A period that does not fit the theme is quietly replaced by periodOnEnter_; if that is -1 or
    // out of range, the unfitting period is kept and recorded instead. A year change tests the
    // unchanged period the same way.
    if (!periodFits(themePeriodicity(), box->currentIndex()) && periodOnEnter_ >= 0 && periodOnEnter_ < box->count()) {
        // A period of another kind: the one chosen before comes back.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(periodOnEnter_);
    } else {
        periodOnEnter_ = box->currentIndex();
    }
    // The table is reopened in both branches.
    openCurrentTable();
}

void TfMain::cbTerritoryOnlyClick(bool checked) { setTerritoryOnly(checked, true); }

// The checkbox and the menu action are always set; only with store is LPUyn written as 1 or 0, the
// setting updated, selectionChanged emitted and the state refreshed.
void TfMain::setTerritoryOnly(bool on, bool store) {
    {
        const QSignalBlocker quiet(pnlTerritory->cbTerritoryOnly);
        pnlTerritory->cbTerritoryOnly->setChecked(on);
    }
    menu_->action(MenuItem::TerritoryOnly)->setChecked(on);
    if (!store) return;
    data::SettingsStore(dm_).write("LPUyn", on ? "1" : "0", true);
    settings_.lpuYn = on;
    emit selectionChanged();
    refreshState();
}

// Locking forces both options on: period-only is ticked silently, and territory-only is stored and
// announced only if it was off. Unlocking leaves both values as they are.
void TfMain::lockCheckBoxes(bool locked) {
    if (locked) {
        tickReportingPeriodOnly();
        if (!territoryOnly()) setTerritoryOnly(true, true);
    }
    pnlPeriod->cbPeriodOnly->setEnabled(!locked);
    pnlTerritory->cbTerritoryOnly->setEnabled(!locked);
    lockedCheckBoxes_ = locked;
    // checkBoxesLocked is a menu input.
    refreshMenu();
}

void TfMain::cbExpEmptyClick(bool checked) {
    // Stored as Y or N, the form that WorkspaceSettings::load reads back as true only for Y.
    data::SettingsStore(dm_).write("ExpEmpty", checked ? "Y" : "N", true);
    settings_.expEmpty = checked;
}

// Replaces every setting at once; the blocker stops cbExpEmptyClick from writing the value back.
void TfMain::applySettings(const WorkspaceSettings& s) {
    settings_ = s;
    const QSignalBlocker quiet(cbExpEmpty);
    cbExpEmpty->setChecked(s.expEmpty);
    refreshState();
}

void TfMain::applyColumnSettings(const WorkspaceSettings& s) {
    const CatalogueTable* table = currentTableInfo();
    // Skipped when no table is current, or outside row mode for a table of that exact summary
    // kind; only the two column flags are taken over.
    if (!table || (!rowMode_ && table->vidSvoda.trimmed() == QStringLiteral("свод:_сумма"))) return;
    settings_.showNstr = s.showNstr;
    settings_.showPerLpu = s.showPerLpu;
    // openCurrentTable can throw, so it runs through guarded, as in selectDataAfterSettings.
    guarded([this] { openCurrentTable(); });
}

void TfMain::selectDataAfterSettings() {
    if (currentTableInfo()) guarded([this] { openCurrentTable(); });
}

void TfMain::btnGoClick() {
    // Codes come from the upper panel's edits only.
    const GoToCodes codes = goToCodes(pnlTop->edForm->text(), pnlTop->edTable->text());
    if (catalogue_.indexOfFormTbl(codes.formTbl) < 0) return;
    // Only among the tables of the theme on screen.
    if (!dm_.tblName->isOpen() ||
        !dm_.tblName->locate(QStringList{"FORMKOD", "TBLKOD"}, QVariantList{codes.formKod, codes.tblKod}))
        return;
    openCurrentTable();
}

void TfMain::btnPrevClick() { moveInTables(false); }

void TfMain::btnNextClick() { moveInTables(true); }

void TfMain::moveInTables(bool forward) {
    data::Dataset& tables = *dm_.tblName;
    if (!tables.isOpen() || tables.isEmpty()) return;
    // F7 and F8 leave the cell without leaving the editor: its value first.
    if (DBGridEh1 && !DBGridEh1->commitEditor()) return;
    if (forward) tables.next();
    else tables.prior();
    // The key is trimmed FORMKOD followed by trimmed TBLKOD; a row unknown to the catalogue only
    // updates the menu.
    const QString formTbl = tables.text("FORMKOD").trimmed() + tables.text("TBLKOD").trimmed();
    if (catalogue_.indexOfFormTbl(formTbl) >= 0) openCurrentTable();
    else refreshMenu();
}

void TfMain::setRowMode(bool on) {
    rowMode_ = on;
    refreshState();
}

QString TfMain::databaseText() const {
    // With a connection object the text is its folder plus the fixed database file name; otherwise
    // the connect parameter is decoded from CP1251.
    if (connection_) return QStringLiteral("База: ") + connection_->databaseFolder() + startup::DatabaseConnection::kDatabaseFile;
    return QStringLiteral("База: ") + data::fromCp1251(dm_.connectParams().database);
}

void TfMain::refreshState() {
    // 0 when tblYear is missing or closed.
    const int rows = dm_.tblYear && dm_.tblYear->isOpen() ? dm_.tblYear->recordCount() : 0;
    stPanel1->setText(QStringLiteral("Количество записей: ") + QString::number(rows));
    stPanel2->setText(databaseText());

    if (dm_.nastr && dm_.lpu) {
        data::SettingsStore store(dm_);
        // A missing or blank LPUDefa both fall back to "000000".
        QString code = store.read("LPUDefa", "000000").trimmed();
        if (code.isEmpty()) code = QStringLiteral("000000");
        // With newLpuB the name comes from column B1 instead of B.
        const QString field = settings_.newLpuB ? QStringLiteral("B1") : QStringLiteral("B");
        QString name;
        if (dm_.lpu->isOpen() && dm_.lpu->locate("A", code)) {
            name = dm_.lpu->text(field);
        } else if (dm_.qLpu && dm_.qLpu->isOpen()) {
            // A consolidation is not among the institutions of the list.
            name = dm_.qLpu->lookup("A", code, field).toString();
        }
        pnlTerritory->lblLpuName->setText(name.trimmed());
        pnlTerritory->lblLpuName->setToolTip(name.trimmed());
        // Reread on every refresh, so a value changed in the store since load is picked up.
        settings_.rgMsOo = store.read("rgMS_OO", "0").trimmed() == "1" ? 1 : 0;
    }
    refreshMenu();
}

MenuInputs TfMain::menuInputs() const {
    MenuInputs in;
    in.userName = rights_.userName;
    in.administrator = rights_.administrator;
    in.passwordsOn = settings_.passwordsOn;
    in.groupTablesPresent = !catalogue_.groups().empty();
    in.themeCode = themeCode();
    in.periodOnly = periodOnly();
    in.territoryOnly = territoryOnly();
    in.checkBoxesLocked = lockedCheckBoxes_;
    // Counted the same way as the status bar count in refreshState.
    in.rowCount = dm_.tblYear && dm_.tblYear->isOpen() ? dm_.tblYear->recordCount() : 0;
    in.rowMode = rowMode_;
    const CatalogueTable* info = currentTableInfo();
    in.vidSvoda = info ? info->vidSvoda : QString();
    in.mayViewTable = tableAccessible_;
    const data::Dataset* tables = dm_.tblName;
    const bool any = tables && tables->isOpen() && !tables->isEmpty();
    // With no tables both ends are true; with 3 tables and recNo 2, atLastTable is 2 >= 2, true.
    in.atFirstTable = !any || tables->recNo() <= 0;
    in.atLastTable = !any || tables->recNo() >= tables->recordCount() - 1;
    return in;
}

void TfMain::refreshMenu() {
    menu_->apply(MenuState::compute(menuInputs()));
    // The buttons copy the enabled state of the menu actions, so buttons and menu always agree.
    const bool prev = menu_->action(MenuItem::Previous)->isEnabled();
    const bool next = menu_->action(MenuItem::Next)->isEnabled();
    for (QPushButton* b : {pnlTop->btnPrev, pnlCompact->btnPrev}) b->setEnabled(prev);
    for (QPushButton* b : {pnlTop->btnNext, pnlCompact->btnNext}) b->setEnabled(next);
    pnlTerritory->btnDefaultTerritory->setEnabled(menu_->action(MenuItem::DefaultTerritory)->isEnabled());
}

void TfMain::showUpperHalf(bool on) {
    // Exactly one of the upper panel and the compact bar is visible.
    pnlTop->setVisible(on);
    pnlCompact->setVisible(!on);
}

}  // namespace vexo::workspace

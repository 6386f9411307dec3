/*
 * Builds the shared array dialog and the frame around a run, leaving selectors, the run itself and
 * export to subclasses. On first show, FormShow reads the main window's current table (or, in
 * TableGroup mode, the summary tables), fills periods and year, has the subclass build and fill
 * its selectors, and opens the codifier list on the saved default record. A click on the run
 * button goes prepareRun, then a Busy frame around runArray, then the interrupted message and the
 * result grid. prepared_ and syncing_ keep the signal handlers from reloading while the window is
 * being filled. runGuard_ holds back closing and export while a run is on. done saves the
 * placement, drops the window's TEMP rows and closes the data module's temp dataset.
 */
#include "array_window.h"

#include "array_texts.h"
#include "consolidation/codifier_list.h"
#include "consolidation/run_panel_busy.h"
#include "consolidation/window_lists.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "settings/codifier_grid.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "workspace/catalogue_lists.h"
#include "workspace/form_placement.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/period_panel.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vexo::arrays {

using consolidation::RunMode;

namespace {

// Trimmed and case-insensitive, so "Period_ " or "GOD" are hidden too; showLines leaves such
// columns out of the result grid.
bool hiddenField(const QString& field) {
    const QString f = field.trimmed();
    return f.compare(QStringLiteral("period_"), Qt::CaseInsensitive) == 0 ||
           f.compare(QStringLiteral("god"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The window at work: "Прервать" on the close button, the rest waiting, the
// grid let go of its data, the codifier list's query and record kept. All
// given back on every way out of the run.
class ArrayWindow::Busy {
public:
    // Keeps the codifier query's SQL and the current code before the run, so the destructor can
    // put the list back as it was.
    explicit Busy(ArrayWindow& w)
        : w_(w), panel_(w.runGuard_, w.locked(), {w.btnSvod, w.btnClose, w.Gauge, w.lWait, w.DBGrid1}),
          lpu_(*w.main_.dataModule().lpu), select_(lpu_.selectSql()), record_(w.currentCode()) {}
    // Exceptions are swallowed because a throw from a destructor that runs during unwinding would
    // end the program. The panel_ member is destroyed after this body, so the codifier list is
    // restored before the panel is given back.
    ~Busy() {
        try {
            // Reopens only when the run closed the codifier dataset or changed its query; an
            // untouched list keeps its state.
            if (!lpu_.isOpen() || lpu_.selectSql() != select_) {
                lpu_.close();
                lpu_.setSelectSql(select_);
                lpu_.open();
            }
            // record_ is never empty here, since btnSvodClick returns before building Busy when
            // there is no current code.
            if (lpu_.locate("A", record_)) w_.DBGrid2->selectRow(lpu_.recNo());
        } catch (...) {
        }
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    ArrayWindow& w_;
    consolidation::RunPanelBusy panel_;
    data::Dataset& lpu_;
    QString select_;
    QString record_;
};

// options_ is loaded before buildWindow because buildWindow sets the two list checkboxes from it.
ArrayWindow::ArrayWindow(workspace::TfMain& main, RunMode mode, ArrayServices services, ArrayWindowTraits traits,
                         QWidget* parent)
    : QDialog(parent), main_(main), mode_(mode), services_(services), traits_(std::move(traits)),
      options_(consolidation::SvodListOptions::load()) {
    buildWindow();
}

ArrayWindow::~ArrayWindow() = default;

void ArrayWindow::buildWindow() {
    setWindowTitle(traits_.caption);
    setMinimumSize(kMinWidth, kMinHeight);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");

    data::TfDM& dm = main_.dataModule();
    DBGrid2 = new settings::CodifierGrid(dm.lpu, pnlTop);
    DBGrid2->setObjectName("DBGrid2");
    // The codifier list only chooses a record and is never edited.
    DBGrid2->setMayEdit(false, QAbstractItemView::NoEditTriggers);
    cbShowLpu = ui::namedCheckBox(QStringLiteral("Показывать учреждения в списке"), "cbShowLpu", pnlTop);
    cbSort = ui::namedCheckBox(QStringLiteral("По алфавиту"), "cbSort", pnlTop);
    cbShowLpu->setChecked(options_.showLpu);
    cbSort->setChecked(options_.alphabetical);

    lblF = new QLabel(pnlTop);
    lblF->setObjectName("lblF");
    lblT = new QLabel(pnlTop);
    lblT->setObjectName("lblT");
    lblT->setWordWrap(true);  // a long table name takes a second line, not the panel's width
    lblSomeTbl = new QLabel(QStringLiteral("Выберите сводную таблицу:"), pnlTop);
    cbSomeTbl = new QComboBox(pnlTop);
    cbSomeTbl->setObjectName("cbSomeTbl");
    lblPeriod = new QLabel(QStringLiteral("Отчетный период:"), pnlTop);
    ComboBox1 = new QComboBox(pnlTop);
    ComboBox1->setObjectName("ComboBox1");
    lblYear = new QLabel(QStringLiteral("Год:"), pnlTop);
    RxSEdit1 = new QSpinBox(pnlTop);
    RxSEdit1->setObjectName("RxSEdit1");
    RxSEdit1->setRange(1990, 2099);
    pnlSelectors = new QWidget(pnlTop);
    pnlSelectors->setObjectName("pnlSelectors");
    auto* selectors = new QGridLayout(pnlSelectors);
    selectors->setContentsMargins(0, 0, 0, 0);

    btnMarkAll = ui::namedButton(QStringLiteral("+"), "btnMarkAll", pnlTop);
    btnMarkAll->setToolTip(texts::kMarkAllColumns);
    btnUnmarkAll = ui::namedButton(QStringLiteral("-"), "btnUnmarkAll", pnlTop);
    btnUnmarkAll->setToolTip(texts::kUnmarkAllColumns);
    btnSvod = ui::namedButton(texts::kRun, "btnSvod", pnlTop);
    btnSvod->setDefault(true);
    btnClose = ui::namedButton(texts::kClose, "btnClose", pnlTop);
    // While a run is on, the close button carries the "Прервать" text, so its width covers the
    // longer text plus 24 px and the button does not resize between the two states.
    btnClose->setMinimumWidth(
        std::max(btnClose->sizeHint().width(), btnClose->fontMetrics().horizontalAdvance(texts::kStop) + 24));
    btnToWord = ui::namedButton(QStringLiteral("MS Word"), "btnToWord", pnlTop);
    btnToWord->setToolTip(QStringLiteral("Экспорт таблицы в MS Word"));
    btnToExcel = ui::namedButton(QStringLiteral("MS Excel"), "btnToExcel", pnlTop);
    btnToExcel->setToolTip(QStringLiteral("Экспорт таблицы в MS Excel"));
    btnToHtml = ui::namedButton(QStringLiteral("Internet Explorer"), "btnToHtml", pnlTop);
    btnToHtml->setToolTip(QStringLiteral("Экспорт таблицы в Internet Explorer"));
    lWait = new QLabel(texts::kWait, pnlTop);
    lWait->setObjectName("lWait");
    lWait->hide();
    Gauge = new QProgressBar(pnlTop);
    Gauge->setObjectName("Gauge");
    Gauge->setRange(0, 100);
    Gauge->hide();
    // Both keep their place in the layout when hidden, so showing them during a run does not shift
    // the action column.
    for (QWidget* w : {static_cast<QWidget*>(lWait), static_cast<QWidget*>(Gauge)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    auto* list = new QVBoxLayout;
    list->addWidget(DBGrid2, 1);
    // One under the other: side by side the list's width cuts the longer caption.
    list->addWidget(cbShowLpu);
    list->addWidget(cbSort);

    auto* choice = new QGridLayout;
    choice->addWidget(lblF, 0, 0, 1, 2);
    choice->addWidget(lblT, 1, 0, 1, 2);
    // The form and table labels share rows 0 and 1 with the summary table chooser; FormShow shows
    // only one pair, depending on the mode.
    choice->addWidget(lblSomeTbl, 0, 0, 1, 2);
    choice->addWidget(cbSomeTbl, 1, 0, 1, 2);
    choice->addWidget(lblPeriod, 2, 0);
    choice->addWidget(ComboBox1, 2, 1);
    choice->addWidget(lblYear, 3, 0);
    choice->addWidget(RxSEdit1, 3, 1, Qt::AlignLeft);
    choice->addWidget(pnlSelectors, 4, 0, 1, 2);
    auto* marks = new QHBoxLayout;
    marks->addWidget(btnMarkAll);
    marks->addWidget(btnUnmarkAll);
    marks->addStretch(1);
    choice->addLayout(marks, 5, 0, 1, 2);
    // The row holding the window's own selectors takes the spare height.
    choice->setRowStretch(4, 1);

    auto* actions = new QGridLayout;
    actions->addWidget(btnSvod, 0, 0);
    actions->addWidget(btnClose, 0, 1);
    actions->addWidget(btnToWord, 1, 0);
    actions->addWidget(btnToExcel, 1, 1);
    actions->addWidget(btnToHtml, 2, 0, 1, 2);
    actions->setRowStretch(3, 1);
    actions->addWidget(lWait, 4, 0, 1, 2);
    actions->addWidget(Gauge, 5, 0, 1, 2);

    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    // The list, the choice column and the actions share the width 3:2:1.
    top->addLayout(list, 3);
    top->addLayout(choice, 2);
    top->addLayout(actions, 1);

    DBGrid1 = new grid::TDBGridEh(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlTop);
    layout->addWidget(DBGrid1, 1);
    // This default size applies only when no placement key is given or nothing has been saved
    // under it.
    resize(kMinWidth + 100, 640);
    if (*traits_.placementKey) workspace::restoreWindowGeometry(*this, traits_.placementKey);

    connect(btnSvod, &QPushButton::clicked, this, &ArrayWindow::btnSvodClick);
    connect(btnClose, &QPushButton::clicked, this, &ArrayWindow::btnCloseClick);
    // While a run is on, a click on an export button does nothing.
    connect(btnToWord, &QPushButton::clicked, this, [this] { if (!running()) main_.guarded([this] { exportWord(); }); });
    connect(btnToExcel, &QPushButton::clicked, this,
            [this] { if (!running()) main_.guarded([this] { exportSpreadsheet(); }); });
    connect(btnToHtml, &QPushButton::clicked, this, [this] { if (!running()) main_.guarded([this] { exportHtml(); }); });
    // With no markList (the default), the mark buttons do nothing.
    const auto markAll = [this](bool on) {
        if (QListWidget* l = markList())
            for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnMarkAll, &QPushButton::clicked, this, [markAll] { markAll(true); });
    connect(btnUnmarkAll, &QPushButton::clicked, this, [markAll] { markAll(false); });
    connect(cbShowLpu, &QCheckBox::toggled, this, [this] { listOptionsChanged(); });
    connect(cbSort, &QCheckBox::toggled, this, [this] { listOptionsChanged(); });
    // Changing the summary table only matters after opening; the items added while FormShow fills
    // the box are ignored here, and FormShow picks the table itself.
    connect(cbSomeTbl, &QComboBox::currentIndexChanged, this, [this] {
        if (prepared_ && !syncing_) main_.guarded([this] {
            chooseSummaryTable();
            fillSelectors();
        });
    });
    connect(RxSEdit1, &QSpinBox::valueChanged, this, &ArrayWindow::yearChanged);
    // Alt with both the main Return key and the keypad Enter.
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &ArrayWindow::togglePanel);
}

// The controls handed to RunPanelBusy as the ones to hold during a run; the run button, the close
// button, the progress, the wait label and the result grid are passed separately as the run's
// frame.
std::vector<QWidget*> ArrayWindow::locked() const {
    return {DBGrid2, cbShowLpu, cbSort, cbSomeTbl, ComboBox1, RxSEdit1, pnlSelectors, btnMarkAll, btnUnmarkAll,
            btnToWord, btnToExcel, btnToHtml};
}

// FormShow leaves prepared_ unset when the main window has no current table, so opening is tried
// again on the next show.
void ArrayWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!prepared_) main_.guarded([this] { FormShow(); });
}

// prepared_ is set first, so a second call does nothing. syncing_ stays true until this function
// returns by any path, which lets the combo, checkbox and year handlers skip their reloads while
// the boxes are filled.
void ArrayWindow::FormShow() {
    if (prepared_) return;
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    if (!current) return;
    prepared_ = true;
    const QScopedValueRollback<bool> quiet(syncing_, true);
    buildSelectors(static_cast<QGridLayout*>(pnlSelectors->layout()));
    data::TfDM& dm = main_.dataModule();
    const bool summary = mode_ == RunMode::TableGroup;
    lblSomeTbl->setVisible(summary);
    cbSomeTbl->setVisible(summary);
    lblF->setVisible(!summary);
    lblT->setVisible(!summary);
    lblF->setText(QStringLiteral("Форма: ") + current->formKod.trimmed());
    lblT->setText(QStringLiteral("Таблица: ") + current->tblKod.trimmed() + QLatin1Char(' ') + current->title.trimmed());
    if (summary) {
        summaryTables_ = consolidation::readSummaryTables(dm);
        for (const consolidation::TableInfo& t : summaryTables_) cbSomeTbl->addItem(t.name);
        // The index is -1 when there are no summary tables; chooseSummaryTable then leaves table_
        // as it is.
        cbSomeTbl->setCurrentIndex(summaryTables_.empty() ? -1 : 0);
        chooseSummaryTable();
    } else {
        // Text that does not parse as a number gives 0; a table that cannot be read becomes an
        // empty TableInfo that still carries that number.
        const int n = current->ntbl.trimmed().toInt();
        table_ = consolidation::readTable(dm, n).value_or(consolidation::TableInfo{});
        table_.ntbl = n;
    }
    lblPeriod->setVisible(!traits_.ownPeriodBox);
    ComboBox1->setVisible(!traits_.ownPeriodBox);
    lblYear->setVisible(!traits_.ownPeriodBox);
    RxSEdit1->setVisible(!traits_.ownPeriodBox);
    consolidation::fillPeriodBox(*ComboBox1, periods_, main_, false);
    // The valueChanged this may cause reaches yearChanged, which returns because syncing_ is still
    // set.
    RxSEdit1->setValue(main_.year());
    fillSelectors();
    // The list opens on the record stored under the "LPUDefa" setting.
    openCodifier(data::SettingsStore(dm).read("LPUDefa", QString()).trimmed());
    // Office mode "1" (OpenOffice): no Word, and for some arrays no spreadsheet either.
    const bool openOffice = main_.settings().rgMsOo == 1;
    btnToWord->setVisible(!openOffice);
    btnToExcel->setVisible(!openOffice || traits_.spreadsheetInOpenOffice);
    refreshButtons();
}

// An index out of range, such as -1 for an empty box, leaves the previous table_ in place.
void ArrayWindow::chooseSummaryTable() {
    const int i = cbSomeTbl->currentIndex();
    if (i < 0 || i >= static_cast<int>(summaryTables_.size())) return;
    table_ = summaryTables_[static_cast<size_t>(i)];
}

void ArrayWindow::openCodifier(const QString& positionOn) {
    consolidation::showCodifierList(*DBGrid2, main_.dataModule(), cbShowLpu->isChecked(), cbSort->isChecked(),
                                    main_.settings().newLpuB, positionOn);
}

// The options are saved on every toggle, even before opening. The list is then reopened on the
// same record, so the position is kept.
void ArrayWindow::listOptionsChanged() {
    options_.showLpu = cbShowLpu->isChecked();
    options_.alphabetical = cbSort->isChecked();
    options_.save();
    if (prepared_ && !syncing_) main_.guarded([this] { openCodifier(currentCode()); });
}

// Ignored while filling, before opening and during a run.
void ArrayWindow::yearChanged(int year) {
    if (!prepared_ || syncing_ || running()) return;
    main_.guarded([&] {
        // In the derived tables the main window follows the year.
        if (main_.themeCode().trimmed() == QStringLiteral("999")) {
            // The record is taken before the main window's year changes, so the reopened list
            // stands on it again.
            const QString record = currentCode();
            // The value is set only when it differs, so a year the main window already shows is
            // not pushed back to it.
            if (main_.pnlPeriod->seYear->value() != year) main_.pnlPeriod->seYear->setValue(year);
            openCodifier(record);
        }
        fillSelectors();
    });
}

// Null when nothing is chosen or the index is past the list.
const consolidation::PeriodItem* ArrayWindow::period() const {
    const int i = ComboBox1->currentIndex();
    return i >= 0 && i < static_cast<int>(periods_.size()) ? &periods_[static_cast<size_t>(i)] : nullptr;
}

int ArrayWindow::year() const { return RxSEdit1->value(); }

// Empty when the codifier dataset is closed or stands on no record (recNo below 0).
QString ArrayWindow::currentCode() const {
    const data::Dataset& lpu = *main_.dataModule().lpu;
    return lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A").trimmed() : QString();
}

// Values out of range are clamped: 120 shows as 100, and -5 shows as 0.
void ArrayWindow::setProgress(int percent) { Gauge->setValue(std::clamp(percent, 0, 100)); }

void ArrayWindow::btnSvodClick() {
    if (running() || !prepared_) return;
    // A run needs a codifier record and, unless the window asks for its period itself, a chosen
    // period.
    if (currentCode().isEmpty() || (!traits_.ownPeriodBox && !period())) return;
    main_.guarded([this] {
        if (!prepareRun()) return;
        data::Dataset* shown = nullptr;
        bool stopped = false;
        {
            // Busy lives only in this block, so the codifier list and the panel are given back
            // before the message appears and the grid is set, even when runArray throws.
            Busy busy(*this);
            shown = runArray();
            stopped = stopRequested();
            // A stopped run leaves the bar at 0; a finished one, at 100.
            setProgress(stopped ? 0 : 100);
        }
        if (stopped) ui::showInfo(texts::kInterrupted);
        // Cleared after the message, so the next run does not start already stopped.
        runGuard_.forgetStop();
        // When runArray returns null, the result grid keeps whatever it already has.
        if (shown) {
            DBGrid1->setDataSource(shown);
        }
        refreshButtons();
    });
}

// Copies the main grid's columns in order, skipping hidden ones and numbered ones not asked for.
// frozen counts the kept columns among the main grid's first mainFrozen: with 3 frozen, of which
// column 1 is "god", the result freezes 2.
void ArrayWindow::showLines(data::Dataset* dataset, const QSet<QString>& shownNumbered) {
    const grid::TDBGridEh* tableGrid = main_.DBGridEh1;
    const grid::TableColumns& meta = main_.gridBuilder().columns();
    QVector<grid::GridColumn> columns;
    const QVector<grid::GridColumn> all = tableGrid ? tableGrid->columns() : QVector<grid::GridColumn>{};
    const int mainFrozen = tableGrid ? tableGrid->frozenCols() : 0;
    int frozen = 0;  // the main window's frozen columns that are still here
    for (int i = 0; i < all.size(); ++i) {
        grid::GridColumn c = all[i];
        if (hiddenField(c.field)) continue;
        const int at = meta.indexOfField(c.field);
        // A column missing from the metadata counts as not numbered and is kept.
        const bool numbered = at >= 0 && !meta.at(at).nstr.trimmed().isEmpty();
        if (numbered && !shownNumbered.contains(c.field.trimmed().toUpper())) continue;
        c.readOnly = true;
        c.color = grid::TableGridBuilder::buttonFace();
        columns << c;
        if (i < mainFrozen) ++frozen;
    }
    adjustColumns(columns, frozen);
    // The grid lets go of the dataset before nameFromWholeCodifier works on it and the columns are
    // replaced.
    DBGrid1->setDataSource(nullptr);
    consolidation::nameFromWholeCodifier(main_.dataModule(), *dataset);
    DBGrid1->setColumns(columns);
    DBGrid1->setFrozenCols(frozen);
    DBGrid1->setDataSource(dataset);
    DBGrid1->setReadOnly(true);
    // Widths are fitted when the main grid fits them or when fewer than 10 columns remain.
    DBGrid1->setAutoFitColWidths((tableGrid && tableGrid->autoFitColWidths()) || columns.size() < 10);
}

// The export buttons need an open result with at least one row and an office launcher in
// services_.
void ArrayWindow::refreshButtons() {
    const data::Dataset* ds = DBGrid1->dataSource();
    const bool rows = ds && ds->isOpen() && ds->recordCount() > 0;
    for (QPushButton* b : {btnToWord, btnToExcel, btnToHtml}) b->setEnabled(rows && services_.office);
}

// When there is no current table, a static empty entry is returned, so the reference always points
// at a live object.
const workspace::CatalogueTable& ArrayWindow::exportTable() const {
    static workspace::CatalogueTable none;
    const workspace::CatalogueTable* current = main_.currentTableInfo();
    return current ? *current : none;
}

// A run in progress can keep the window open.
void ArrayWindow::btnCloseClick() {
    if (!runGuard_.mayLeave()) return;
    close();
}

void ArrayWindow::togglePanel() {
    pnlTop->setVisible(pnlTop->isHidden());
    panelToggled(!pnlTop->isHidden());
}

// Closing from the title bar is refused in the same way while a run will not let the window go.
void ArrayWindow::closeEvent(QCloseEvent* event) {
    if (!runGuard_.mayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and close both end here through QDialog. The grid lets go of its dataset before dropLines
// removes the TEMP rows. Errors from dropping and from closing temp are swallowed, so the dialog
// still closes.
void ArrayWindow::done(int result) {
    if (!runGuard_.mayLeave()) return;
    if (*traits_.placementKey) workspace::saveWindowGeometry(*this, traits_.placementKey);
    DBGrid1->setDataSource(nullptr);
    try {
        dropLines();
    } catch (...) {
    }
    data::TfDM& dm = main_.dataModule();
    try {
        if (dm.temp && dm.temp->isOpen()) dm.temp->close();
    } catch (...) {
    }
    QDialog::done(result);
}

// The hooks capture this window, so they must not be used after it is gone; letEventsRun is the
// one that lets the window's events, including "Прервать", be handled.
ArrayRunHooks ArrayWindow::runHooks() {
    ArrayRunHooks hooks;
    hooks.progress = [this](int percent) { setProgress(percent); };
    hooks.stopRequested = [this] { return stopRequested(); };
    hooks.letEventsRun = [] { QApplication::processEvents(); };
    return hooks;
}

}  // namespace vexo::arrays

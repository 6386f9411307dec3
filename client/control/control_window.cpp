/*
 * Implements the shared base dialog for control and calculation runs. It builds the institution
 * grid, the two table lists, the period and year pickers, the progress and result widgets, and
 * then prepares them from the main window's data module the first time the window is shown.
 * Preparation turns off the institution filter (remembering its state), fills the lists for the
 * current theme, loads periods from PERIOD and picks the starting institution, period and year.
 * Subclasses read the choices through scope and chooseDataSet, wrap a run in setRunning, let
 * hookRun supply throttled events, stop checks and progress, and collect violations with
 * keepViolations. done puts the filter back and closes svod only if this window opened it.
 */
#include "control_window.h"

#include "control_log.h"
#include "control_texts.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "data/settings_store.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"
#include "workspace/period_rules.h"
#include "workspace/tf_log.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vexo::control {

namespace {

// Builds a 32x32 standard-icon label for a result image; it stays hidden until showResult makes it
// visible.
QLabel* image(QStyle::StandardPixmap which, const char* name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(parent->style()->standardIcon(which).pixmap(32, 32));
    label->hide();
    return label;
}

}  // namespace

// With retainSizeWhenHidden set, hiding the widget leaves its space reserved, so the layout does
// not move when progress or result widgets come and go.
void keepPlace(QWidget* w) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
}

namespace {

// Gives the rounded share of part in whole as a percent, and 0 when whole is zero or negative, so
// an empty run does not divide by zero. For example, 2 of 3 gives lround(66.67) = 67.
int percent(int part, int whole) { return whole <= 0 ? 0 : static_cast<int>(std::lround(part * 100.0 / whole)); }

}  // namespace

// Shared throttle for all windows: events and progress pass at most once per 40 ms.
// setEventsInterval(0) lets every call through.
int ControlWindow::eventsEveryMs_ = 40;

// The first arg call fills %1 to %4 (number, optional table part, institution, period code), then
// the year fills %5 and the formula %6. The table part appears only when table > 0, and the
// formula is cut to its first 160 characters.
QString violationEntry(const Violation& v) {
    QString where = v.table > 0 ? QStringLiteral("таблица %1, ").arg(v.table) : QString();
    return QStringLiteral("%1 — %2%3, %4, %5 г.: %6")
        .arg(v.number, where, v.lpu, v.periodCode)
        .arg(v.year)
        .arg(v.reformFormula.left(160));
}

// Only widgets, the log object and the run object are created here. Database work waits for the
// first show, through FormShow.
ControlWindow::ControlWindow(workspace::TfMain& main, RunMode mode, LaunchFlags flags, QWidget* parent)
    : QDialog(parent), main_(main), mode_(mode), flags_(flags) {
    buildWindow();
    log_ = std::make_unique<ControlLog>(logPath());
    run_ = std::make_unique<ControlRun>(main_.dataModule(), mode_);
}

ControlWindow::~ControlWindow() = default;

// The control log lives as error.txt in the main window's program folder. btnLogClick opens the
// viewer on this same path.
QString ControlWindow::logPath() const { return QDir(main_.programFolder()).filePath("error.txt"); }

// ListBox1 holds the source tables and ListBox2 the consolidated ones. They are stacked so that
// only one is visible at a time. The radio group starts hidden, and fillTableLists shows it only
// when consolidated tables exist. options_ and progress_ start empty for subclasses to fill.
void ControlWindow::buildWindow() {
    lblTable = new QLabel(QStringLiteral("Контроль таблицы:"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    lists = new QStackedWidget(this);
    lists->addWidget(ListBox1);
    lists->addWidget(ListBox2);
    RG1 = new QWidget(this);
    RG1->setObjectName("RG1");
    rbSource = new QRadioButton(QStringLiteral("исходные"), RG1);
    rbConsolidated = new QRadioButton(QStringLiteral("сводные"), RG1);
    rbSource->setChecked(true);
    auto* rg = new QVBoxLayout(RG1);
    rg->setContentsMargins(0, 0, 0, 0);
    rg->addWidget(new QLabel(QStringLiteral("Таблицы"), RG1));
    rg->addWidget(rbSource);
    rg->addWidget(rbConsolidated);
    rg->addStretch(1);
    RG1->hide();

    dbgLpu = new QTableView(this);
    dbgLpu->setObjectName("dbgLpu");
    dbgLpu->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgLpu->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgLpu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLpu->verticalHeader()->hide();
    dbgLpu->verticalHeader()->setDefaultSectionSize(dbgLpu->fontMetrics().height() + 6);
    dbgLpu->horizontalHeader()->setStretchLastSection(true);

    cbPeriod = new QComboBox(this);
    cbPeriod->setObjectName("cbPeriod");
    cbPeriod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    seYear = new QSpinBox(this);
    seYear->setObjectName("seYear");
    // The year is limited to 2002 through 2099. QSpinBox clamps any year set later in prepare to
    // this range.
    seYear->setRange(2002, 2099);

    lblProgress1 = new QLabel(this);
    lblProgress1->setObjectName("lblProgress1");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    lblProgress1->hide();
    ProgressBar1->hide();
    iOk = image(QStyle::SP_DialogApplyButton, "iOk", this);
    iError = image(QStyle::SP_MessageBoxCritical, "iError", this);
    lblInfo = new QLabel(this);
    lblInfo->setObjectName("lblInfo");
    lblInfo->setWordWrap(true);
    lblInfo->hide();

    btnCheck = new QPushButton(QStringLiteral("&Контроль"), this);
    btnCheck->setObjectName("btnCheck");
    btnLog = new QPushButton(QStringLiteral("Подробнее"), this);
    btnLog->setObjectName("btnLog");
    btnLog->hide();
    btnExit = new QPushButton(QStringLiteral("&Закрыть"), this);
    btnExit->setObjectName("btnExit");
    btnExit->setAutoDefault(false);
    // Enter starts a run through btnCheck. Turning off btnExit's autoDefault keeps it from taking
    // over Enter when it has focus.
    btnCheck->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lists, 1);
    top->addWidget(RG1);
    auto* when = new QGridLayout;
    when->addWidget(new QLabel(QStringLiteral("Отчетный период:"), this), 0, 0);
    when->addWidget(cbPeriod, 0, 1);
    when->addWidget(new QLabel(QStringLiteral("Год:"), this), 1, 0);
    when->addWidget(seYear, 1, 1);
    when->setRowStretch(2, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(dbgLpu, 1);
    middle->addLayout(when);
    auto* result = new QHBoxLayout;
    result->addWidget(iOk);
    result->addWidget(iError);
    result->addWidget(lblInfo, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnLog);
    buttons->addStretch(1);
    buttons->addWidget(btnExit);
    options_ = new QVBoxLayout;
    progress_ = new QVBoxLayout;
    progress_->addWidget(lblProgress1);
    progress_->addWidget(ProgressBar1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTable);
    layout->addLayout(top, 1);
    layout->addLayout(middle, 2);
    layout->addLayout(options_);
    layout->addLayout(progress_);
    layout->addLayout(result);
    layout->addLayout(buttons);
    resize(640, 560);

    // What comes and goes with a run keeps its place: the window does not
    // lay itself out anew at every table.
    for (QWidget* w : {static_cast<QWidget*>(lblProgress1), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(iOk), static_cast<QWidget*>(iError), static_cast<QWidget*>(lblInfo),
                       static_cast<QWidget*>(btnLog)})
        keepPlace(w);
    // Reserves the width of the longer caption, its own or "Прервать" plus 24 px, so the button
    // keeps its size when showBusy swaps the text.
    btnExit->setMinimumWidth(std::max(btnExit->sizeHint().width(),
                                      btnExit->fontMetrics().horizontalAdvance(QStringLiteral("Прервать")) + 24));

    connect(btnCheck, &QPushButton::clicked, this, &ControlWindow::btnCheckClick);
    connect(btnExit, &QPushButton::clicked, this, &ControlWindow::btnExitClick);
    connect(btnLog, &QPushButton::clicked, this, &ControlWindow::btnLogClick);
    connect(rbSource, &QRadioButton::clicked, this, &ControlWindow::RG1Click);
    connect(rbConsolidated, &QRadioButton::clicked, this, &ControlWindow::RG1Click);
    // Changes of table, period or year reload the column metadata only once preparation has begun
    // and while no run holds the guard.
    const auto changed = [this] {
        if (prepared_ && !runGuard_.running()) selectionChanged();
    };
    connect(ListBox1, &QListWidget::currentRowChanged, this, changed);
    connect(ListBox2, &QListWidget::currentRowChanged, this, changed);
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, changed);
    connect(seYear, &QSpinBox::valueChanged, this, changed);
}

// Preparation runs 10 ms after the first show, so the window can paint before the database work.
// Later shows do nothing because prepared_ is set.
void ControlWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!prepared_) QTimer::singleShot(10, this, &ControlWindow::FormShow);
}

// The second prepared_ check covers a timer that fires after preparation is done. Exceptions go to
// the main window's handler instead of escaping the event loop.
void ControlWindow::FormShow() {
    if (prepared_) return;
    try {
        prepare();
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

// prepared_ is set before any work, so a failed preparation is not retried and done still restores
// the filter. prepareMode runs first, so the subclass's captions are in place before the lists
// fill; afterPrepare runs last, after the first selectionChanged.
void ControlWindow::prepare() {
    prepared_ = true;
    data::TfDM& dm = main_.dataModule();
    prepareMode();
    // Every institution, the position kept.
    data::Dataset& lpu = *dm.lpu;
    if (!lpu.isOpen()) lpu.open();
    // Remembers the filter state and the current code A, lists every institution, then moves back
    // to the same record, because turning the filter off can move the cursor.
    lpuWasFiltered_ = lpu.isFiltered();
    const QString at = lpu.recNo() >= 0 ? lpu.text("A") : QString();
    dm.setLpuFiltered(false);
    if (!at.isEmpty()) lpu.locate("A", at);
    lpuModel_ = new data::DatasetModel(&lpu, this);
    // Uses column B1 or B according to the newLpuB setting; scope reads lpuName through the same
    // choice.
    lpuModel_->setColumns({main_.settings().newLpuB ? QStringLiteral("B1") : QStringLiteral("B")},
                          {QStringLiteral("Учреждение / Свод")});
    dbgLpu->setModel(lpuModel_);
    // The grid's current row drives the dataset cursor, which scope reads through recNo and
    // text("A").
    connect(dbgLpu->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) main_.dataModule().lpu->moveTo(current.row());
            });
    fillTableLists();
    {
        // Each PERIOD row adds its code to periodCodes_ and its name to cbPeriod in step, so a
        // combo index is also the index of its code. Both come decoded from CP1251 and trimmed.
        fb::Statement st(dm.transaction(), "select A, B from PERIOD");
        st.execute();
        while (st.fetch()) {
            periodCodes_ << data::fromCp1251(st.value(0).toText()).trimmed();
            cbPeriod->addItem(data::fromCp1251(st.value(1).toText()).trimmed());
        }
    }
    // The institution of the current data row, or the default one.
    QString code;
    data::Dataset* rows = dm.tblYear;
    // Institution order of choice: the LPU field of the open, positioned data row (not from
    // consolidation, not territory-only, and only if the field exists); then the launching
    // territory for a single-territory "свод:_сумма" table; then the stored LPUDefa. If locate
    // finds none of them, no row is selected.
    if (!flags_.fromConsolidation && !main_.territoryOnly() && rows && rows->isOpen() && rows->recNo() >= 0 &&
        rows->fieldIndex("LPU") >= 0)
        code = rows->text("LPU").trimmed();
    // A consolidated sum is checked for the consolidation just built.
    const workspace::CatalogueTable* table = main_.currentTableInfo();
    if (flags_.fromConsolidation && !flags_.several && !flags_.territory.isEmpty() && table &&
        table->vidSvoda.trimmed() == QStringLiteral("свод:_сумма"))
        code = flags_.territory;
    if (code.isEmpty()) code = data::SettingsStore(dm).read("LPUDefa", QString()).trimmed();
    if (!code.isEmpty() && lpu.locate("A", code)) dbgLpu->selectRow(lpu.recNo());
    // Uses the period code from the consolidation flags when one is given, otherwise the code
    // derived from the main window's period name.
    const QString periodCode = flags_.fromConsolidation && !flags_.periodCode.isEmpty()
                                   ? flags_.periodCode
                                   : workspace::newRowPeriodCode(main_.periodName());
    // indexOf gives -1 for an unknown code, and then the combo keeps its current item.
    const int period = static_cast<int>(periodCodes_.indexOf(periodCode));
    if (period >= 0) cbPeriod->setCurrentIndex(period);
    // The consolidation year is used only when it is positive; otherwise the main window's year is
    // used.
    seYear->setValue(flags_.fromConsolidation && flags_.year > 0 ? flags_.year : main_.year());
    // Called directly so the column metadata matches the final table and year, whatever signals
    // fired during filling.
    selectionChanged();
    afterPrepare();
}

// Rebuilds both lists from the catalogue, keeping only the main window's theme. Each table number
// is ntbl trimmed and read with toInt, which gives 0 for non-numeric text. The consolidated list
// starts at row 0.
void ControlWindow::fillTableLists() {
    const workspace::CatalogueLists& catalogue = main_.catalogue();
    const QString theme = main_.themeCode();
    sourceTables_.clear();
    consolidatedTables_.clear();
    ListBox1->clear();
    ListBox2->clear();
    int current = -1;
    for (int i = 0; i < catalogue.tableCount(); ++i) {
        const workspace::CatalogueTable& t = catalogue.table(i);
        if (t.theme != theme) continue;
        // current counts positions among the kept tables, not catalogue indexes. For example, with
        // themes X,Y,X,X,Y, theme X and current table 3, ListBox1 row 2 is selected.
        if (i == main_.currentTable()) current = static_cast<int>(sourceTables_.size());
        sourceTables_.push_back({{t.ntbl.trimmed().toInt(), t.formKod, t.tblKod, t.title, t.vidSvoda}, t.theme});
        ListBox1->addItem(t.title);
    }
    for (const workspace::GroupTable& g : catalogue.groups()) {
        if (g.theme != theme) continue;
        consolidatedTables_.push_back({{g.ntbl.trimmed().toInt(), g.formKod, g.tblKod, g.title, g.vidSvoda}, g.theme});
        ListBox2->addItem(g.title);
    }
    // Shows the radio group only when there are consolidated tables; consolidatedChosen depends on
    // this.
    RG1->setVisible(!consolidatedTables_.empty());
    if (current >= 0) ListBox1->setCurrentRow(current);
    if (!consolidatedTables_.empty()) ListBox2->setCurrentRow(0);
}

// While the group is hidden the source tables are used, even if rbConsolidated stays checked from
// before.
bool ControlWindow::consolidatedChosen() const { return !RG1->isHidden() && rbConsolidated->isChecked(); }

const std::vector<ControlWindow::TableEntry>& ControlWindow::visibleTables() const {
    return consolidatedChosen() ? consolidatedTables_ : sourceTables_;
}

QListWidget* ControlWindow::visibleList() const { return consolidatedChosen() ? ListBox2 : ListBox1; }

// Swaps the visible list first, so selectionChanged reads the new list's current row.
void ControlWindow::RG1Click() {
    lists->setCurrentWidget(visibleList());
    if (prepared_ && !runGuard_.running()) selectionChanged();
}

void ControlWindow::selectionChanged() {
    hideResult();
    reloadColumnMetadata();
}

// Reopens the Columns dataset for the chosen table's number, adds the year condition from
// metadataYearCondition, and orders by next. Nothing happens when the list has no valid row, for
// example row -1 on an empty list.
void ControlWindow::reloadColumnMetadata() {
    const int row = visibleList()->currentRow();
    if (row < 0 || row >= static_cast<int>(visibleTables().size())) return;
    const int n = visibleTables()[static_cast<size_t>(row)].table.number;
    data::Dataset& columns = *main_.dataModule().columns;
    columns.setSelectSql("select * from Columns where tbl=" + QString::number(n) +
                         grid::metadataYearCondition(n, seYear->value()) + " order by next");
    columns.open();
}

// Fails only when the grid has no current institution. An empty PERIOD table leaves the combo at
// index -1, and periodCodes_.value then gives an empty code.
bool ControlWindow::scope(ControlScope& s) const {
    data::Dataset& lpu = *main_.dataModule().lpu;
    if (lpu.recNo() < 0) return false;
    s.lpu = lpu.text("A").trimmed();
    s.lpuName = lpu.text(main_.settings().newLpuB ? "B1" : "B").trimmed();
    s.periodCode = periodCodes_.value(cbPeriod->currentIndex());
    s.year = seYear->value();
    s.theme = main_.themeCode();
    s.several = flags_.several;
    s.relative = relativeChecked();
    return true;
}

// The dataset is svod whenever the window came from consolidation; otherwise
// control::chooseDataSet decides from A3 being non-empty, the list chosen, the periodicity and the
// period code. svod is opened only when needed and closed, so openedSvod_ lets done close only
// what this window opened.
bool ControlWindow::chooseDataSet(ControlScope& s) {
    data::TfDM& dm = main_.dataModule();
    const bool composition = !dm.lpu->text("A3").trimmed().isEmpty();
    s.dataSet = flags_.fromConsolidation
                    ? QStringLiteral("svod")
                    : control::chooseDataSet(composition, consolidatedChosen(), main_.themePeriodicity(), s.periodCode);
    if (s.dataSet != QStringLiteral("svod") || dm.svod->isOpen()) return true;
    try {
        dm.svod->open();
        openedSvod_ = true;
        return true;
    } catch (...) {
        ui::messageBox({texts::kSvodFailed, ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok},
                       this);
        return false;
    }
}

// The bar is reset while still hidden, so no stale value flashes. With throttling at 0 the busy
// look appears at once; otherwise it waits for the first letEventsRun that passes. The busy look
// is undone only if it was shown.
void ControlWindow::setRunning(bool on) {
    runGuard_.setRunning(on);
    // A progress bar paints itself at once when its value changes: reset while hidden.
    if (on) ProgressBar1->setValue(0);
    // The busy look comes with the first events the run lets in: before
    // them nobody can press anything, and a short run ends without it.
    if (on && eventsEveryMs_ == 0) showBusy(true);
    if (!on && busyShown_) showBusy(false);
}

// Turning busy on clears the previous run's images, info text and "Подробнее". btnCheck stays
// disabled in batchConsolidation and oneCell launches even when not busy.
void ControlWindow::showBusy(bool on) {
    busyShown_ = on;
    // What the last run showed goes when this one is seen to work.
    if (on) {
        hideResult();
        btnLog->hide();
        lblInfo->hide();
    }
    btnExit->setText(on ? QStringLiteral("Прервать") : QStringLiteral("&Закрыть"));
    btnCheck->setEnabled(!on && !flags_.batchConsolidation && !flags_.oneCell);
    for (QWidget* w : {static_cast<QWidget*>(dbgLpu), static_cast<QWidget*>(lists), static_cast<QWidget*>(RG1),
                       static_cast<QWidget*>(cbPeriod), static_cast<QWidget*>(seYear)})
        w->setEnabled(!on);
    lblProgress1->setVisible(on);
    ProgressBar1->setVisible(on);
}

void ControlWindow::showInfo(const QString& text) {
    lblInfo->setText(text);
    lblInfo->show();
}

void ControlWindow::hideResult() {
    iOk->hide();
    iError->hide();
}

// Exactly one of the two images is shown.
void ControlWindow::showResult(bool clean) {
    iOk->setVisible(clean);
    iError->setVisible(!clean);
}

// Only Check mode writes the log; Count runs get a null log. Both clocks start now, so with 40 ms
// a run shorter than 40 ms never processes events, never shows progress and never looks busy. The
// interrupted hook is not throttled, but a click only arrives when letEventsRun processes events.
void ControlWindow::hookRun(ControlRun& run) {
    run.log = mode_ == RunMode::Check ? log_.get() : nullptr;
    // Painting the window between every two conditions would cost more than
    // the conditions: the window takes its events, and shows the progress,
    // a few dozen times a second (a run shorter than that shows none);
    // "Прервать" is read before every number.
    eventsClock_.start();
    progressClock_.start();
    run.letEventsRun = [this] { letEventsRun(); };
    run.interrupted = [this] { return runGuard_.stopRequested(); };
    run.progress = [this](int k, int ranges, int i, int size) {
        if (eventsEveryMs_ > 0 && !progressClock_.hasExpired(eventsEveryMs_)) return;
        showProgress(k, ranges, i, size);
        progressClock_.start();
    };
}

// The first call that passes shows the busy look before processing events. The clock restarts
// after processEvents, so time spent handling events does not count toward the next interval.
void ControlWindow::letEventsRun() {
    if (eventsEveryMs_ > 0 && !eventsClock_.hasExpired(eventsEveryMs_)) return;
    if (runGuard_.running() && !busyShown_) showBusy(true);
    QApplication::processEvents();
    eventsClock_.start();
}

// The base window shows only the inner count; k and ranges are used by subclasses that override
// this.
void ControlWindow::showProgress(int, int, int i, int size) {
    lblProgress1->setText(QString::number(i) + QStringLiteral(" из ") + QString::number(size));
    ProgressBar1->setValue(percent(i, size));
}

// Appends the run's violations, so the list covers every run of the window until a subclass clears
// it. Clearing the run keeps the next run from repeating them.
void ControlWindow::keepViolations(ControlRun& run) {
    for (const Violation& v : run.violations()) violations_.push_back(v);
    run.clearViolations();
}

// Closing is refused while the guard's mayLeave is false.
void ControlWindow::btnExitClick() {
    if (!runGuard_.mayLeave()) return;
    close();
}

void ControlWindow::closeEvent(QCloseEvent* event) {
    if (!runGuard_.mayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Restores the filter state saved in prepare, but only if prepare ran. svod is closed only if
// chooseDataSet opened it here. The early return keeps the dialog open while mayLeave is false.
void ControlWindow::done(int result) {
    if (!runGuard_.mayLeave()) return;
    data::TfDM& dm = main_.dataModule();
    if (prepared_ && dm.lpu) dm.setLpuFiltered(lpuWasFiltered_);
    if (openedSvod_ && dm.svod) dm.svod->close();
    openedSvod_ = false;
    QDialog::done(result);
}

// The entries are built in violations_ order, so the index the viewer chooses is also a
// violations_ index, which callers read through chosenViolation after the close.
void ControlWindow::btnLogClick() {
    workspace::TfLog viewer(logPath(), QStringLiteral("Check"), this);
    QStringList entries;
    for (const Violation& v : violations_) entries << violationEntry(v);
    viewer.setEntries(entries);
    if (viewer.exec() == QDialog::Accepted && viewer.chosenEntry() >= 0) {
        chosen_ = viewer.chosenEntry();
        close();
    }
}

}  // namespace vexo::control

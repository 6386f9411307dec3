/*
 * A window that compares one cell of a table across the territories of a record against a stored
 * indicator, an average over the region or the country. The cell is the row in CB1, the column in
 * lb1, the period and the year. Selector changes pass through cellChanged to lookUp, which reads
 * the indicator for the current cell into state_ and sets the label and the add and delete
 * buttons. A run goes through prepareRun, which chooses the entry and moves to it, then runArray,
 * where CompareRun fills TEMP and the grid reopens on it. adjustColumns then appends deviation and
 * percentage columns. The indicator buttons, the exports and the chart work on the cell and the
 * run last shown.
 */
#include "tf_compare.h"

#include "array_launcher.h"
#include "array_texts.h"
#include "compare_texts.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "indicator_settings.h"
#include "office/export/grid_snapshot_reader.h"
#include "office/grid_export_rules.h"
#include "office/office_error.h"
#include "settings/codifier_grid.h"
#include "settings/settings_launcher.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "workspace/catalogue_lists.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_column.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/grid/table_columns.h"
#include "workspace/tf_main.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexo::arrays {

using consolidation::RunMode;

namespace {

// Width of the two computed columns that adjustColumns appends.
constexpr int kComputedWidth = 70;
// Top margin buildSelectors gives the selector area in TableGroup mode.
constexpr int kShiftInModeOne = 35;
// Label text colours: red when the cell has no indicator, navy when it has one.
const QColor kNoIndicatorColor = Qt::red;
const QColor kIndicatorColor = QColor(0, 0, 128);  // navy

// Trimmed and case-insensitive, so "ROW", " row" and "row_" all count as row fields.
bool rowField(const QString& field) { return field.trimmed().startsWith(QStringLiteral("row"), Qt::CaseInsensitive); }

// Fields the compare grid never shows as data: row fields, "period_" and "god".
bool hiddenField(const QString& field) {
    const QString f = field.trimmed();
    return rowField(f) || f.compare(QStringLiteral("period_"), Qt::CaseInsensitive) == 0 ||
           f.compare(QStringLiteral("god"), Qt::CaseInsensitive) == 0;
}

// "Работа койки, дней|5" -> "Работа койки, дней": the form column's number is the cell's, not a header level.
QString withoutNumber(const QString& title) {
    // Only a trailing "|" with one or two digits goes: "Title | 12 " becomes "Title", while
    // "Title|123" keeps its text because three digits do not match.
    static const QRegularExpression kNumber(QStringLiteral("\\|\\s*[0-9]{1,2}\\s*$"));
    return QString(title).remove(kNumber);
}

}  // namespace

// The run shares the main window's data module and reports through the window's hooks;
// openSettings does nothing when the main window has no child named "SettingsLauncher".
TfCompare::TfCompare(workspace::TfMain& main, RunMode mode, ArrayServices services, QWidget* parent)
    : ArrayWindow(main, mode, services, {texts::kCompareCaption, "TfCompare/geometry", false, true}, parent),
      run_(main.dataModule()) {
    setObjectName("TfCompare");
    run_.hooks = runHooks();
    openList = [this](const std::optional<NewIndicator>& toAdd) { openIndicatorList(this->main(), toAdd); };
    openSettings = [this] {
        if (auto* launcher = this->main().findChild<settings::SettingsLauncher*>(QStringLiteral("SettingsLauncher")))
            launcher->open(settings::TFConfig::Mode::Full, {}, QStringLiteral("Общие"));
    };
}

TfCompare::~TfCompare() = default;

void TfCompare::buildSelectors(QGridLayout* area) {
    // Mode 2 has the summary table's box above; in mode 1 the selectors stand that much higher.
    if (mode() == RunMode::TableGroup) area->setContentsMargins(0, kShiftInModeOne, 0, 0);
    CB1 = new QComboBox(pnlSelectors);
    CB1->setObjectName("CB1");
    lb1 = new QListWidget(pnlSelectors);
    lb1->setObjectName("lb1");
    lb1->setSelectionMode(QAbstractItemView::SingleSelection);
    area->addWidget(new QLabel(QStringLiteral("Строка (№):"), pnlSelectors), 0, 0);
    area->addWidget(CB1, 0, 1);
    area->addWidget(new QLabel(QStringLiteral("Столбец:"), pnlSelectors), 1, 0, 1, 2);
    area->addWidget(lb1, 2, 0, 1, 2);
    // Six lines of the list: the indicator's group below it needs the panel's room.
    lb1->setFixedHeight(lb1->fontMetrics().lineSpacing() * 6 + 2 * lb1->frameWidth() + 4);

    rgPok = new QGroupBox(QStringLiteral(" Ср. показатель по "), pnlSelectors);
    rgPok->setObjectName("rgPok");
    rbRegion = new QRadioButton(QStringLiteral("области"), rgPok);
    rbRegion->setObjectName("rbRegion");
    rbCountry = new QRadioButton(QStringLiteral("РФ"), rgPok);
    rbCountry->setObjectName("rbCountry");
    rbRegion->setChecked(true);
    auto* choices = new QHBoxLayout(rgPok);
    choices->addWidget(rbRegion);
    choices->addWidget(rbCountry);
    choices->addStretch(1);
    area->addWidget(rgPok, 3, 0);

    gbPok = new QGroupBox(QStringLiteral(" Показатель "), pnlSelectors);
    gbPok->setObjectName("gbPok");
    Lbl1 = new QLabel(gbPok);
    Lbl1->setObjectName("Lbl1");
    Lbl1->setWordWrap(true);
    Lbl1->installEventFilter(this);
    btnAdd = ui::namedButton(QStringLiteral("Добавить в список"), "btnAdd", gbPok);
    btnChoose = ui::namedButton(QStringLiteral("..."), "btnChoose", gbPok);
    btnChoose->setToolTip(QStringLiteral("Выбор показателя"));
    btnCorrect = ui::namedButton(QStringLiteral("Исправить"), "btnCorrect", gbPok);
    btnDelete = ui::namedButton(QStringLiteral("Удалить"), "btnDelete", gbPok);
    // Add, correct and delete stay disabled until lookUp or a run decides which of them apply.
    for (QPushButton* b : {btnAdd, btnCorrect, btnDelete}) b->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnChoose);
    buttons->addWidget(btnCorrect);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    auto* indicator = new QVBoxLayout(gbPok);
    indicator->addWidget(Lbl1);
    indicator->addLayout(buttons);
    area->addWidget(gbPok, 4, 0, 1, 2);

    BtnConfig = ui::namedButton(QStringLiteral("Настройки"), "BtnConfig", pnlSelectors);
    BtnConfig->setToolTip(QStringLiteral("Настройки программы"));
    btnChart = ui::namedButton(QStringLiteral("Диаграмма"), "btnChart", pnlSelectors);
    btnChart->setToolTip(QStringLiteral("Диаграмма значений по территориям в сравнении с показателем"));
    btnChart->setEnabled(false);
    auto* tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(btnChart);
    tools->addWidget(BtnConfig);
    area->addLayout(tools, 3, 1, Qt::AlignRight | Qt::AlignBottom);
    area->setRowStretch(2, 1);

    btnMarkAll->hide();
    btnUnmarkAll->hide();
    // Year limits of the spin box; with its line edit read-only, only the arrows change it.
    RxSEdit1->setRange(2002, 2099);
    // The year is stepped by its buttons only.
    if (auto* edit = RxSEdit1->findChild<QLineEdit*>()) edit->setReadOnly(true);

    // Wraps a member handler so that it runs inside main().guarded, which every selector signal
    // below uses.
    const auto guarded = [this](void (TfCompare::*handler)()) {
        return [this, handler] { main().guarded([this, handler] { (this->*handler)(); }); };
    };
    // Any change of row, column or period drops the computed value and looks the indicator up
    // again.
    connect(CB1, &QComboBox::currentIndexChanged, this, guarded(&TfCompare::cellChanged));
    connect(lb1, &QListWidget::currentRowChanged, this, guarded(&TfCompare::cellChanged));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, guarded(&TfCompare::cellChanged));
    // Switching between region and country only repeats the lookup: unlike cellChanged, the
    // state's computed value is kept. The signal fires on both checking and unchecking rbCountry.
    connect(rbCountry, &QRadioButton::toggled, this, [this] {
        if (filled_ && !running()) main().guarded([this] { lookUp(); });
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfCompare::btnAddClick);
    connect(btnChoose, &QPushButton::clicked, this, &TfCompare::btnChooseClick);
    connect(btnCorrect, &QPushButton::clicked, this, &TfCompare::btnCorrectClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfCompare::btnDeleteClick);
    connect(BtnConfig, &QPushButton::clicked, this, &TfCompare::BtnConfigClick);
    connect(btnChart, &QPushButton::clicked, this, [this] { main().guarded([this] { btnChartClick(); }); });
}

void TfCompare::fillSelectors() {
    data::TfDM& dm = main().dataModule();
    const int n = table().ntbl;
    {
        // filling_ is set for this block only, so the signals from clear(), addItem() and
        // setCurrentRow() reach cellChanged and return at once instead of looking up half-filled
        // selectors.
        const QScopedValueRollback<bool> quiet(filling_, true);
        multiRow_ = consolidation::isMultiRow(dm, n, year());
        rows_ = multiRow_ ? readTableRows(dm, n, year()) : std::vector<TableRow>{};
        CB1->clear();
        if (multiRow_)
            for (const TableRow& r : rows_) CB1->addItem(rowLabel(r));
        else
            CB1->addItem(QStringLiteral("001"));
        CB1->setCurrentIndex(CB1->count() > 0 ? 0 : -1);
        // A single-row table gets one fixed "001" item, and the combo box is disabled.
        CB1->setEnabled(multiRow_);
        columns_ = readNumberedColumns(dm, n, year());
        lb1->clear();
        for (const NumberedColumn& c : columns_) lb1->addItem(c.caption);
        lb1->setCurrentRow(columns_.empty() ? -1 : 0);
    }
    // filled_ must be set before cellChanged, which returns while it is false.
    const bool opening = !filled_;
    filled_ = true;
    cellChanged();
    // The window opens with nothing to add: a run makes the value first.
    if (opening) btnAdd->setEnabled(false);
}

// Null when lb1 is not built yet, nothing is selected, or the selected row lies outside columns_.
const NumberedColumn* TfCompare::column() const {
    const int i = lb1 ? lb1->currentRow() : -1;
    return i >= 0 && i < static_cast<int>(columns_.size()) ? &columns_[static_cast<size_t>(i)] : nullptr;
}

// For a single-row table or an invalid selection the heading is "001".
QString TfCompare::rowHeading() const {
    const int i = CB1->currentIndex();
    if (!multiRow_ || i < 0 || i >= static_cast<int>(rows_.size())) return QStringLiteral("001");
    return rowLabel(rows_[static_cast<size_t>(i)]);
}

// The key the indicator store is searched by. There is no key without a period and a column, or in
// a multi-row table without a valid row; a single-row table always uses row "001".
std::optional<IndicatorKey> TfCompare::cell() const {
    const consolidation::PeriodItem* p = period();
    const NumberedColumn* c = column();
    if (!p || !c) return std::nullopt;
    const int i = CB1->currentIndex();
    QString row = QStringLiteral("001");
    if (multiRow_) {
        if (i < 0 || i >= static_cast<int>(rows_.size())) return std::nullopt;
        row = rows_[static_cast<size_t>(i)].a.trimmed();
    }
    return IndicatorKey{p->code, year(), table().ntbl, row, c->field};
}

// Region unless the country button exists and is checked.
CompareReference TfCompare::reference() const {
    return rbCountry && rbCountry->isChecked() ? CompareReference::Country : CompareReference::Region;
}

// Ignored before the first fill, while filling and during a run.
void TfCompare::cellChanged() {
    if (filling_ || !filled_ || running()) return;
    state_.forgetValue();
    lookUp();
}

// Without a key nothing is looked up, and the state takes "no indicator".
void TfCompare::lookUp() {
    const std::optional<IndicatorKey> key = cell();
    std::optional<Indicator> found;
    if (key) found = IndicatorStore(main().dataModule().transaction()).find(*key);
    state_.take(found, reference());
    // The label text carries "\r" line breaks, which QLabel needs as "\n".
    Lbl1->setText(state_.label().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    QPalette p = Lbl1->palette();
    p.setColor(QPalette::WindowText, state_.present ? kIndicatorColor : kNoIndicatorColor);
    Lbl1->setPalette(p);
    // Delete is offered only for an existing indicator, add only for a missing one.
    btnDelete->setEnabled(state_.present);
    btnAdd->setEnabled(!state_.present);
}

QStringList TfCompare::shownFields() const {
    // The result grid's columns as showLines will make them: the computed
    // values must go to fields none of them shows.
    QStringList out;
    const grid::TDBGridEh* tableGrid = main().DBGridEh1;
    if (!tableGrid) return out;
    const grid::TableColumns& meta = main().gridBuilder().columns();
    const NumberedColumn* chosen = column();
    for (const grid::GridColumn& c : tableGrid->columns()) {
        if (hiddenField(c.field)) continue;
        const int at = meta.indexOfField(c.field);
        const bool numbered = at >= 0 && !meta.at(at).nstr.trimmed().isEmpty();
        // Numbered columns other than the chosen one are left out; with grid fields lpu_, n1, n2,
        // both numbered and n2 chosen, the result is lpu_, n2.
        if (numbered && (!chosen || c.field.trimmed().compare(chosen->field, Qt::CaseInsensitive) != 0)) continue;
        out << c.field.trimmed();
    }
    if (chosen && !out.contains(chosen->field, Qt::CaseInsensitive)) out << chosen->field;
    return out;
}

// Fields whose source is missing (no period, cell or column) keep their defaults.
CompareRequest TfCompare::request() const {
    CompareRequest r;
    r.mode = mode();
    r.ntbl = table().ntbl;
    r.year = year();
    if (const consolidation::PeriodItem* p = period()) r.period = *p;
    r.lpu = currentCode();
    if (const std::optional<IndicatorKey> key = cell()) r.row = key->row;
    if (const NumberedColumn* c = column()) r.field = c->field;
    r.reference = reference();
    // compareFields chooses the fields for the computed values from outside the shown ones.
    r.fields = compareFields(shownFields());
    const workspace::WorkspaceSettings& s = main().settings();
    r.medVersion = s.medVersion;
    r.regionCode = s.kodZelmObl.trimmed();
    r.countryCode = s.kodRF.trimmed();
    r.fullNames = s.newLpuB;
    return r;
}

// Moves the territory grid to the record whose A equals code; returns false when the lpu dataset
// is closed or has no such record.
bool TfCompare::showEntry(const QString& code) {
    data::Dataset& lpu = *main().dataModule().lpu;
    if (!lpu.isOpen() || !lpu.locate("A", code)) return false;
    DBGrid2->selectRow(lpu.recNo());
    return true;
}

// Refuses when there is no cell, no entry is chosen, or the chosen entry cannot be shown in the
// territory grid.
bool TfCompare::prepareRun() {
    if (!cell()) return false;
    // Without an indicator the region comes first: the questions, then the list on it.
    const std::optional<CompareEntry> entry = CompareRun::chooseEntry(main().dataModule(), request(), state_);
    if (!entry) return false;
    if (entry->lpu != currentCode() && !showEntry(entry->lpu)) {
        ui::showWarning(texts::territoryNotFound(entry->lpu), ui::kCaptionError);
        return false;
    }
    // A region entry switches the reference buttons back to region.
    if (entry->reference == CompareReference::Region) rbRegion->setChecked(true);
    return true;
}

// Returns the TEMP dataset, or nullptr when no column is chosen or the run was declined or failed.
data::Dataset* TfCompare::runArray() {
    const NumberedColumn* c = column();
    if (!c) return nullptr;
    // Correct stays off unless this run reports a mismatch.
    btnCorrect->setEnabled(false);
    const CompareRun::Outcome outcome = run_.run(request(), state_);
    if (outcome == CompareRun::Outcome::Declined || outcome == CompareRun::Outcome::Failed) return nullptr;
    // The chart needs at least one member line.
    btnChart->setEnabled(run_.memberLineCount() > 0);
    data::Dataset* temp = main().dataModule().temp;
    // Reopened on this run's select, so the grid shows only this run's lines.
    temp->close();
    temp->setSelectSql(run_.linesSelect());
    temp->open();
    showLines(temp, {c->field.toUpper()});
    // The last line becomes the current one.
    if (run_.lineCount() > 0) DBGrid1->setCurrentCell(run_.lineCount() - 1, 0);
    btnAdd->setEnabled(run_.lineCount() > 0 && !state_.present);
    // On a mismatch both correct and delete are offered, whatever lookUp set before.
    if (run_.mismatch()) {
        btnCorrect->setEnabled(true);
        btnDelete->setEnabled(true);
    }
    return temp;
}

// Drops row fields, strips form column numbers from titles and caps widths. frozen is recounted
// over the kept columns: frozen 3 with a row field at index 0 gives 2. Two read-only computed
// columns with two decimals are appended after all others.
void TfCompare::adjustColumns(QVector<grid::GridColumn>& columns, int& frozen) {
    QVector<grid::GridColumn> kept;
    int keptFrozen = 0;
    for (int i = 0; i < columns.size(); ++i) {
        grid::GridColumn c = columns[i];
        if (rowField(c.field)) continue;
        c.title = withoutNumber(c.title);
        if (c.width > grid::GridColumn::kMaxAutoWidth) c.width = grid::GridColumn::kMaxAutoWidth;
        kept << c;
        if (i < frozen) ++keptFrozen;
    }
    // Captions follow the reference of the run's request, not the radio button's current state.
    const bool country = run_.request().reference == CompareReference::Country;
    const auto computed = [](const QString& field, const QString& title) {
        grid::GridColumn c;
        c.field = field;
        c.title = title;
        c.width = kComputedWidth;
        c.readOnly = true;
        c.color = grid::TableGridBuilder::buttonFace();
        c.decimals = 2;
        return c;
    };
    kept << computed(run_.fields().deviation, texts::deviationCaption(country))
         << computed(run_.fields().percentage, texts::percentageCaption(country));
    columns = kept;
    frozen = keptFrozen;
}

// Opening the list may close the lpu dataset or change its select; afterwards the old select is
// restored if needed, the filter lifted, the previous territory reselected and the indicator
// looked up again.
void TfCompare::openIndicators(const std::optional<NewIndicator>& toAdd) {
    data::TfDM& dm = main().dataModule();
    data::Dataset& lpu = *dm.lpu;
    const QString select = lpu.selectSql();
    const QString at = currentCode();
    openList(toAdd);
    if (!lpu.isOpen() || lpu.selectSql() != select) {
        lpu.close();
        lpu.setSelectSql(select);
        lpu.open();
    }
    dm.setLpuFiltered(false);
    showEntry(at);
    lookUp();
}

// Indicators are added for the region record: from another territory the user is asked and moved
// to the region first, and a refusal or a missing region stops.
void TfCompare::btnAddClick() {
    if (running()) return;
    main().guarded([this] {
        const std::optional<IndicatorKey> key = cell();
        const NumberedColumn* c = column();
        if (!key || !c) return;
        const QString region = main().settings().kodZelmObl.trimmed();
        if (currentCode() != region) {
            if (!ui::askYesNo(texts::kAskAddForRegion, ui::kCaptionQuestion)) return;
            if (!showEntry(region)) {
                ui::showWarning(texts::territoryNotFound(region), ui::kCaptionError);
                return;
            }
        }
        // lb1->currentItem() is non-null here because column() found a selected row.
        const NewIndicatorTexts names{CB1->currentText(), lb1->currentItem()->text(), titles().tableName, currentCode()};
        // The new indicator carries the state's current comparison value.
        openIndicators(newIndicator(*key, names, state_.comparison));
    });
}

void TfCompare::btnChooseClick() {
    if (running()) return;
    main().guarded([this] { openIndicators(std::nullopt); });
}

// Passes the state's comparison for this cell to correctObl, then turns both buttons off and
// refreshes the label.
void TfCompare::btnCorrectClick() {
    if (running()) return;
    main().guarded([this] {
        if (const std::optional<IndicatorKey> key = cell())
            IndicatorStore(main().dataModule().transaction()).correctObl(*key, state_.comparison);
        btnCorrect->setEnabled(false);
        btnDelete->setEnabled(false);
        lookUp();
    });
}

void TfCompare::btnDeleteClick() {
    if (running()) return;
    main().guarded([this] {
        // Cancel is the default; any answer but OK leaves the indicator in place.
        const ui::MessageRequest ask{texts::kAskDelete, ui::kCaptionDelete, ui::Icon::Question, ui::Buttons::OkCancel,
                                     ui::Answer::Cancel};
        if (ui::messageBox(ask, this) != ui::Answer::Ok) return;
        if (const std::optional<IndicatorKey> key = cell())
            IndicatorStore(main().dataModule().transaction()).remove(*key);
        btnCorrect->setEnabled(false);
        btnDelete->setEnabled(false);
        lookUp();
    });
}

// After the settings dialog the lookup runs again, so the label reflects any changed settings.
void TfCompare::BtnConfigClick() {
    if (running() || !openSettings) return;
    main().guarded([this] {
        openSettings();
        lookUp();
    });
}

void TfCompare::showEvent(QShowEvent* event) {
    ArrayWindow::showEvent(event);
    // The documents of this window go to Word and Excel whatever office the settings choose.
    btnToWord->show();
    btnToExcel->show();
}

// A double-click on the indicator label opens the chooser and is consumed.
bool TfCompare::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lbl1 && event->type() == QEvent::MouseButtonDblClick) {
        btnChooseClick();
        return true;
    }
    return ArrayWindow::eventFilter(watched, event);
}

CompareHeadings TfCompare::titles() const {
    CompareHeadings t;
    // TableGroup uses the table's name; the other modes use the export table's title.
    t.tableName = mode() == RunMode::TableGroup ? table().name.trimmed() : exportTable().title.trimmed();
    t.periodName = ComboBox1->currentText();
    t.year = year();
    t.rowLabel = rowHeading();
    if (const NumberedColumn* c = column()) t.columnName = c->caption;
    return t;
}

// The form's path only when the settings use forms and the file exists; otherwise empty.
QString TfCompare::deliveredForm(const QString& relativePath) const {
    const QString path = main().programFolder() + relativePath;
    return main().settings().dotUsed && QFileInfo::exists(path) ? path : QString();
}

// The document always goes to a fixed file name in the program folder. An OfficeError gives the
// locked-file warning and nothing is opened; an empty missingProgram keeps a failed open silent.
void TfCompare::exportDocument(const QString& fileName, const QString& program, const std::function<void(const QString&)>& write,
                               const QString& missingProgram) {
    const QString path = main().programFolder() + fileName;
    try {
        write(path);
    } catch (const office::OfficeError&) {
        ui::showWarning(texts::lockedFileText(fileName, program), ui::kCaptionAttention);
        return;
    }
    if (!main().openDocument(path) && !missingProgram.isEmpty()) ui::showWarning(missingProgram);
}

// The delivered forms are Microsoft Office's, whatever suite the settings choose.
void TfCompare::exportWord() {
    // Without a form the document is written as RTF, with a form as DOCX.
    const QString form = deliveredForm(QStringLiteral("Dots/compare.dotx"));
    exportDocument(form.isEmpty() ? QStringLiteral("temp.rtf") : QStringLiteral("temp.docx"), QStringLiteral("MS Word"),
                   [&](const QString& path) { writeCompareWord(office::selectionOf(*DBGrid1), titles(), form, path); },
                   QStringLiteral("На Вашем компьютере не установлена программа Microsoft Word"));
}

void TfCompare::exportSpreadsheet() {
    const QString form = deliveredForm(QStringLiteral("Xlts/compare.xltx"));
    exportDocument(QStringLiteral("temp.xlsx"), QStringLiteral("MS Excel"),
                   [&](const QString& path) { writeCompareSheet(office::selectionOf(*DBGrid1), titles(), form, path); },
                   QStringLiteral("На Вашем компьютере не установлена программа Microsoft Excel"));
}

void TfCompare::exportHtml() {
    // No missing-program text is passed, so a failed open of the web page shows nothing.
    exportDocument(QStringLiteral("temp.htm"), QStringLiteral("Internet Explorer"),
                   [&](const QString& path) { writeCompareHtml(office::selectionOf(*DBGrid1), titles(), path); }, QString());
}

// The chart is built from what the grid shows, not from TEMP.
void TfCompare::btnChartClick() {
    if (running() || run_.memberLineCount() == 0) return;
    const office::GridSnapshot grid = office::snapshotOf(*DBGrid1);
    const QString field = run_.request().field;
    int nameColumn = -1, valueColumn = -1;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QString& f = grid.columns[static_cast<size_t>(c)].field;
        // The first column of each field is taken; if either is missing, no chart is drawn.
        if (nameColumn < 0 && f.compare(QStringLiteral("lpu_"), Qt::CaseInsensitive) == 0) nameColumn = c;
        if (valueColumn < 0 && f.compare(field, Qt::CaseInsensitive) == 0) valueColumn = c;
    }
    if (nameColumn < 0 || valueColumn < 0) return;
    const bool country = run_.request().reference == CompareReference::Country;
    const CompareHeadings h = titles();
    CompareChartData data;
    // Single-row tables leave the row out of the title.
    data.title = (h.singleRow() ? QString() : h.rowLine() + QStringLiteral("; ")) + h.columnLine() +
                 QStringLiteral("; ") + h.period();
    data.columnCaption = h.columnName;
    // Only the first memberLineCount grid rows are drawn as members; later lines are not.
    for (int r = 0; r < std::min(run_.memberLineCount(), grid.rowCount()); ++r) {
        const office::SnapshotCell& value = grid.cell(r, valueColumn);
        data.addMember(grid.cell(r, nameColumn).shown, office::cellNumber(value.value));
    }
    // The reference line is the value the run compared with, captioned by the run's reference.
    data.setIndicator(run_.comparedWith(), country ? QStringLiteral("Ср. показатель по РФ")
                                                   : QStringLiteral("Ср. показатель по области"));
    TfCompareChart chart(data, this);
    showChart(chart);
}

void registerCompare(ArrayLauncher& launcher) {
    // Registered under the analytic menu; the factory makes each window a child of the main
    // window.
    launcher.registerArray({workspace::MenuItem::Analytic, texts::kCompareName, false,
                            [](workspace::TfMain& main, RunMode mode, ArrayServices services) {
                                return std::make_unique<TfCompare>(main, mode, services, &main);
                            }});
}

}  // namespace vexo::arrays

/*
 * Builds the territorial time array window: a year box, row and column combos, a sum-or-mean
 * choice for the total column, an alignment box and a chart button. fillSelectors reads rows and
 * columns with no year filter. runArray sends the table, year, theme periodicity, entry, row,
 * column and total kind to run_. It keeps the result in result_ for the grid and the chart, and
 * opens the result's grid select in a private TEMP dataset with a territory-name lookup. showGrid
 * builds one column per returned period plus the total. btnChartClick charts the selected lines,
 * or all of them. The exports take their headings from the last run.
 */
#include "tf_str_terr_time.h"

#include "array_launcher.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "startup/placement_store.h"
#include "time_window_parts.h"
#include "ui/named_controls.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/grid/table_grid_builder.h"
#include "ui/dialogs.h"
#include "workspace/catalogue_lists.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace vexo::arrays {

namespace {
const char* const kYearKey = "TfStrTerrTime/eGodPo";
// The total choice is stored under this key: 1 for mean, 0 for sum.
const char* const kTotalKey = "TfStrTerrTime/rg1";
const char* const kAlignKey = "TfStrTerrTime/cbAlign";
}  // namespace

const QString TfStrTerrTime::kCaption = QStringLiteral("Формирование территориального временного массива");

TfStrTerrTime::TfStrTerrTime(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services,
                             QWidget* parent)
    : ArrayWindow(main, mode, services, {kCaption, "TfStrTerrTime/geometry", true, false}, parent),
      run_(main.dataModule()) {
    setObjectName("TfStrTerrTime");
    run_.hooks = runHooks();
}

TfStrTerrTime::~TfStrTerrTime() = default;

void TfStrTerrTime::showEvent(QShowEvent* event) {
    ArrayWindow::showEvent(event);
    btnToExcel->hide();  // Word and HTML only
}

void TfStrTerrTime::buildSelectors(QGridLayout* area) {
    area->addWidget(timeYearBox(pnlSelectors, kYearKey, eGodPo), 0, 0, 1, 2);
    CB1 = new QComboBox(pnlSelectors);
    CB1->setObjectName("CB1");
    cb2 = new QComboBox(pnlSelectors);
    cb2->setObjectName("cb2");
    area->addWidget(new QLabel(QStringLiteral("Строка (№):"), pnlSelectors), 1, 0);
    area->addWidget(CB1, 1, 1);
    area->addWidget(new QLabel(QStringLiteral("Графа (№):"), pnlSelectors), 2, 0);
    area->addWidget(cb2, 2, 1);
    auto* rg1 = new QGroupBox(QStringLiteral(" гр. \"Итого\" "), pnlSelectors);
    rg1->setObjectName("rg1");
    rgSum = new QRadioButton(QStringLiteral("как сумма"), rg1);
    rgSum->setObjectName("rgSum");
    rgMean = new QRadioButton(QStringLiteral("как среднее"), rg1);
    rgMean->setObjectName("rgMean");
    auto* choices = new QVBoxLayout(rg1);
    choices->addWidget(rgSum);
    choices->addWidget(rgMean);
    (startup::placementStore()->value(kTotalKey, 0).toInt() == 1 ? rgMean : rgSum)->setChecked(true);
    connect(rgMean, &QRadioButton::toggled, this,
            [](bool on) { startup::placementStore()->setValue(kTotalKey, on ? 1 : 0); });
    area->addWidget(rg1, 3, 0, 1, 2);
    cbAlign = alignBox(pnlSelectors, kAlignKey);
    connect(cbAlign, &QCheckBox::toggled, this, [this](bool on) { applyAlign(*DBGrid1, on); });
    area->addWidget(cbAlign, 4, 0, 1, 2);
    btnChart = ui::namedButton(QStringLiteral("Диаграмма"), "btnChart", pnlSelectors);
    btnChart->setToolTip(QStringLiteral("Диаграмма по отмеченным территориям (без отметки - по всем)"));
    // Stays disabled until a run returns at least one line.
    btnChart->setEnabled(false);
    connect(btnChart, &QPushButton::clicked, this, &TfStrTerrTime::btnChartClick);
    area->addWidget(btnChart, 5, 0, 1, 2, Qt::AlignLeft);
    area->setRowStretch(6, 1);
    // The mark buttons are hidden; the chart instead uses the grid's own cell selection.
    btnMarkAll->hide();
    btnUnmarkAll->hide();
}

void TfStrTerrTime::fillSelectors() {
    data::TfDM& dm = main().dataModule();
    const int n = table().ntbl;
    // Every version of the table's rows and columns: the year is the window's own.
    multiRow_ = consolidation::isMultiRow(dm, n, eGodPo->value());
    rows_ = multiRow_ ? readTableRows(dm, n, std::nullopt) : std::vector<TableRow>{};
    CB1->clear();
    for (const TableRow& r : rows_) CB1->addItem(rowLabel(r));
    // -1 when the table has no rows; runArray checks for it.
    CB1->setCurrentIndex(rows_.empty() ? -1 : 0);
    CB1->setEnabled(multiRow_);
    columns_ = readNumberedColumns(dm, n, std::nullopt);
    cb2->clear();
    for (const NumberedColumn& c : columns_) cb2->addItem(c.caption, c.field);
    // Each item carries its column's field as data, which runArray sends as r.field.
    cb2->setCurrentIndex(columns_.empty() ? -1 : 0);
}

data::Dataset* TfStrTerrTime::runArray() {
    // The run needs a column and, for a multi-row table, a row; otherwise it returns nullptr.
    if (cb2->currentIndex() < 0 || (multiRow_ && CB1->currentIndex() < 0)) return nullptr;
    TerrTimeRequest r;
    r.ntbl = table().ntbl;
    r.year = eGodPo->value();
    r.periodicity = main().themePeriodicity().trimmed();
    r.entry = currentCode();
    entryCode_ = r.entry;
    // The name comes from the lpu dataset's B1 field when newLpuB is set and from B otherwise. It
    // is stored with the code for headings.
    entryName_ = main().dataModule().lpu->text(main().settings().newLpuB ? "B1" : "B").trimmed();
    // A single-row table always sends row "001"; a chosen row code is trimmed.
    r.row = multiRow_ ? rows_[static_cast<size_t>(CB1->currentIndex())].a.trimmed() : QStringLiteral("001");
    r.field = cb2->currentData().toString();
    r.total = rgMean->isChecked() ? TerrTotal::Mean : TerrTotal::Sum;
    result_ = run_.run(r);
    // A refused run shows run_'s message as an error and yields no array, while result_ keeps the
    // refused result.
    if (result_.outcome == TerrTimeResult::Outcome::Refused) {
        ui::showError(result_.message);
        return nullptr;
    }
    data::TfDM& dm = main().dataModule();
    // Created once and reused; later runs only close it, reset its lookups and replace its select.
    if (!lines_)
        lines_ = std::make_unique<data::Dataset>(
            "terrTime", dm.transaction(), "TEMP", QStringList{"AUTOINC", "NTBL", "GOD", "PERIOD", "LPU", "ROW", "TIPSVODA"});
    lines_->close();
    lines_->clearLookupFields();
    // qLpu is opened on demand so that the lookup added below has records to read.
    if (!dm.qLpu->isOpen()) dm.qLpu->open();
    // lpu_ is the field the grid's first column shows; it is built from LPU, qLpu with its A
    // field, and B1 or B depending on newLpuB.
    lines_->addLookupField({QStringLiteral("lpu_"), QStringLiteral("LPU"), dm.qLpu, QStringLiteral("A"),
                            main().settings().newLpuB ? QStringLiteral("B1") : QStringLiteral("B"), 0});
    lines_->setSelectSql(result_.gridSelect);
    lines_->setReadOnly(true);
    lines_->open();
    showGrid();
    // The chart is offered only when the run returned lines.
    btnChart->setEnabled(lines_->recordCount() > 0);
    return lines_.get();
}

void TfStrTerrTime::showGrid() {
    const QColor grey = grid::TableGridBuilder::buttonFace();
    const bool mean = rgMean->isChecked();
    int decimals = 0;
    // The first main-grid column with decimals of 0 or more sets the decimals for every period
    // column; if there is none, or no main grid, 0 is used.
    if (main().DBGridEh1)
        for (const grid::GridColumn& c : main().DBGridEh1->columns())
            if (c.decimals >= 0) {
                decimals = c.decimals;
                break;
            }
    QVector<grid::GridColumn> columns;
    grid::GridColumn name;
    name.field = QStringLiteral("lpu_");
    name.title = QStringLiteral("Территории");
    name.width = 300;
    name.readOnly = true;
    name.color = grey;
    columns << name;
    const QString year = QString::number(eGodPo->value());
    int k = 1;
    for (const TerrPeriod& p : result_.periods) {
        grid::GridColumn c;
        // Period columns are named N1, N2 and so on, in result_.periods order.
        c.field = QStringLiteral("N") + QString::number(k++);
        // Each title joins the year and the period name with '|'.
        c.title = year + QLatin1Char('|') + p.name;
        c.width = 80;
        c.readOnly = true;
        c.decimals = decimals;
        columns << c;
    }
    grid::GridColumn total;
    // The total takes the next number after the periods. For example, 4 periods give N1 to N4 and
    // a total in N5.
    total.field = QStringLiteral("N") + QString::number(k);
    total.title = QStringLiteral("Итого");
    total.width = 80;
    total.readOnly = true;
    total.color = grey;
    // A mean total always shows 2 decimals; a sum keeps the table's decimals.
    total.decimals = mean ? 2 : decimals;
    columns << total;
    DBGrid1->setDataSource(nullptr);
    DBGrid1->setColumns(columns);
    // Only the territory column stays frozen while scrolling.
    DBGrid1->setFrozenCols(1);
    DBGrid1->setReadOnly(true);
    applyAlign(*DBGrid1, cbAlign->isChecked());
}

TimeArrayHeadings TfStrTerrTime::headings() const {
    TimeArrayHeadings h;
    h.tableName = mode() == consolidation::RunMode::TableGroup ? table().name.trimmed() : exportTable().title.trimmed();
    h.territoryName = entryName_;
    h.territoryCode = entryCode_;
    h.year = eGodPo->value();
    const int i = CB1->currentIndex();
    h.rowLabel = multiRow_ && i >= 0 && i < static_cast<int>(rows_.size()) ? rowLabel(rows_[static_cast<size_t>(i)])
                                                                          : QStringLiteral("001");
    h.columnLabel = cb2->currentText();
    return h;
}

void TfStrTerrTime::btnChartClick() {
    // Does nothing with no run yet, a closed dataset or no lines.
    if (!lines_ || !lines_->isOpen() || lines_->isEmpty()) return;
    // The marked lines; none marked (or one cell): every line.
    std::vector<int> rows;
    const QItemSelectionModel* selection = DBGrid1->mainView() ? DBGrid1->mainView()->selectionModel() : nullptr;
    const QModelIndexList marked = selection ? selection->selectedIndexes() : QModelIndexList();
    // A single selected cell counts as no marking, so rows stays empty and terrChartData receives
    // an empty row list.
    if (marked.size() > 1) {
        for (const QModelIndex& i : marked)
            if (std::find(rows.begin(), rows.end(), i.row()) == rows.end()) rows.push_back(i.row());
        std::sort(rows.begin(), rows.end());
    }
    const TimeArrayHeadings h = headings();
    TfTerrChart chart(terrChartData(*lines_, result_.periods, rows),
                      h.territoryName + QStringLiteral(" (") + h.territoryCode + QStringLiteral("), ") +
                          QString::number(h.year) + QStringLiteral(" год. ") +
                          QString(h.columnLabel).replace(QLatin1Char('|'), QStringLiteral(" / ")),
                      this);
    // Shown through showChart, which runs it modally unless replaced.
    showChart(chart);
}

void TfStrTerrTime::exportWord() { exportTimeArray(main(), *DBGrid1, headings(), true); }

void TfStrTerrTime::exportHtml() { exportTimeArray(main(), *DBGrid1, headings(), false); }

void registerStrTerrTime(ArrayLauncher& launcher) {
    // Each choice of the menu item gets a new window from the factory, parented to the main
    // window.
    launcher.registerArray({workspace::MenuItem::TerrTimeArray, QStringLiteral("территориального временного массива"),
                            false, [](workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services) {
                                return std::make_unique<TfStrTerrTime>(main, mode, services, &main);
                            }});
}

}  // namespace vexo::arrays

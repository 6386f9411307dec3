/*
 * Builds the row time array window: a year box, a row combo enabled only for multi-row tables, a
 * checklist of numbered columns and an alignment box. fillSelectors reads rows and columns with no
 * year filter. runArray sends the table, year, current entry and row to run_, then opens the grid
 * select it returns in a private TEMP dataset. showGrid copies the main window's table grid
 * columns and drops the unticked numbered ones. headings takes the entry from the last run, which
 * the Word and HTML exports print above the table.
 */
#include "tf_str_arr_time.h"

#include "array_launcher.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "time_window_parts.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/catalogue_lists.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

namespace vexo::arrays {

namespace {
// Keys handed to timeYearBox and alignBox for the year box and the alignment box.
const char* const kYearKey = "TfStrArrTime/eGodPo";
const char* const kAlignKey = "TfStrArrTime/cbAlign";
}  // namespace

const QString TfStrArrTime::kCaption = QStringLiteral("Формирование строчного временного массива");

TfStrArrTime::TfStrArrTime(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services,
                           QWidget* parent)
    : ArrayWindow(main, mode, services, {kCaption, "TfStrArrTime/geometry", true, false}, parent),
      run_(main.dataModule()) {
    setObjectName("TfStrArrTime");
    // run_ gets the base window's run hooks before any run can start.
    run_.hooks = runHooks();
}

TfStrArrTime::~TfStrArrTime() = default;

void TfStrArrTime::showEvent(QShowEvent* event) {
    ArrayWindow::showEvent(event);
    // Hidden after the base showEvent on every show, so nothing the base does on show brings the
    // Excel button back.
    btnToExcel->hide();  // Word and HTML only
}

void TfStrArrTime::buildSelectors(QGridLayout* area) {
    area->addWidget(timeYearBox(pnlSelectors, kYearKey, eGodPo), 0, 0, 1, 2);
    CB1 = new QComboBox(pnlSelectors);
    CB1->setObjectName("CB1");
    lb1 = new QListWidget(pnlSelectors);
    lb1->setObjectName("lb1");
    area->addWidget(new QLabel(QStringLiteral("Строка (№):"), pnlSelectors), 1, 0);
    area->addWidget(CB1, 1, 1);
    area->addWidget(new QLabel(QStringLiteral("Выводить столбцы:"), pnlSelectors), 2, 0, 1, 2);
    area->addWidget(lb1, 3, 0, 1, 2);
    cbAlign = alignBox(pnlSelectors, kAlignKey);
    connect(cbAlign, &QCheckBox::toggled, this, [this](bool on) { applyAlign(*DBGrid1, on); });
    area->addWidget(cbAlign, 4, 0, 1, 2);
    // Row 3 holds the column list, so only that row grows with the panel.
    area->setRowStretch(3, 1);
}

void TfStrArrTime::fillSelectors() {
    data::TfDM& dm = main().dataModule();
    const int n = table().ntbl;
    // Whether the table has several rows is decided for the chosen year, while the rows and
    // columns below are read with std::nullopt in place of a year.
    multiRow_ = consolidation::isMultiRow(dm, n, eGodPo->value());
    rows_ = multiRow_ ? readTableRows(dm, n, std::nullopt) : std::vector<TableRow>{};
    CB1->clear();
    for (const TableRow& r : rows_) CB1->addItem(rowLabel(r));
    // -1 when the table has no rows; runArray checks for it before running.
    CB1->setCurrentIndex(rows_.empty() ? -1 : 0);
    CB1->setEnabled(multiRow_);
    columns_ = readNumberedColumns(dm, n, std::nullopt);
    lb1->clear();
    for (const NumberedColumn& c : columns_) {
        auto* item = new QListWidgetItem(c.caption, lb1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every column starts ticked, so a first run shows all numbered columns.
        item->setCheckState(Qt::Checked);
    }
}

data::Dataset* TfStrArrTime::runArray() {
    // A multi-row table with no row chosen yields no array; nullptr goes back to the base window.
    if (multiRow_ && CB1->currentIndex() < 0) return nullptr;
    TimeArrayRequest r;
    r.ntbl = table().ntbl;
    r.year = eGodPo->value();
    r.entry = currentCode();
    // Code and name are stored with the run, so the exports describe the last run even if the
    // entry changes afterwards.
    entryCode_ = r.entry;
    // The name comes from the lpu dataset's B1 field when newLpuB is set and from B otherwise,
    // trimmed.
    entryName_ = main().dataModule().lpu->text(main().settings().newLpuB ? "B1" : "B").trimmed();
    // A single-row table passes an empty row code to timeArrayRow.
    r.row = timeArrayRow(multiRow_, multiRow_ ? rows_[static_cast<size_t>(CB1->currentIndex())].a : QString());
    const TimeArrayResult result = run_.run(r);
    data::TfDM& dm = main().dataModule();
    // Created once and reused; later runs only close it, reset its lookups and replace its select.
    if (!lines_)
        lines_ = std::make_unique<data::Dataset>(
            "strArrTime", dm.transaction(), "TEMP", QStringList{"AUTOINC", "NTBL", "GOD", "PERIOD", "LPU", "ROW", "TIPSVODA"});
    lines_->close();
    // Cleared before copying, so repeated runs do not pile up duplicate lookups.
    lines_->clearLookupFields();
    // The period and row names the table's own grid shows.
    for (const data::LookupField& l : dm.tblYear->lookupFields()) lines_->addLookupField(l);
    lines_->setSelectSql(result.gridSelect);
    lines_->setReadOnly(true);
    lines_->open();
    showGrid();
    // The dataset stays owned by lines_; the caller only borrows it.
    return lines_.get();
}

void TfStrArrTime::showGrid() {
    QSet<QString> ticked;
    // Items and columns_ are paired by index, since fillSelectors fills both in the same order;
    // the bound stops at the shorter of the two.
    for (int i = 0; i < lb1->count() && i < static_cast<int>(columns_.size()); ++i)
        if (lb1->item(i)->checkState() == Qt::Checked) ticked.insert(columns_[static_cast<size_t>(i)].field);
    const grid::TDBGridEh* tableGrid = main().DBGridEh1;
    const grid::TableColumns& meta = main().gridBuilder().columns();
    QVector<grid::GridColumn> columns;
    // The table's own columns, "Период" and "Год" kept; a numbered column only when ticked.
    for (grid::GridColumn c : tableGrid ? tableGrid->columns() : QVector<grid::GridColumn>{}) {
        const int at = meta.indexOfField(c.field);
        // A column counts as numbered when the metadata has a non-blank nstr for its field. Fields
        // missing from the metadata, and fields with a blank nstr, are always kept.
        const bool numbered = at >= 0 && !meta.at(at).nstr.trimmed().isEmpty();
        if (numbered && !ticked.contains(c.field.trimmed().toUpper())) continue;
        c.readOnly = true;
        c.color = grid::TableGridBuilder::buttonFace();
        // Each copied column is made read-only and grey and loses its pick list, because the array
        // cannot be edited.
        c.list = {};
        columns << c;
    }
    DBGrid1->setDataSource(nullptr);
    DBGrid1->setColumns(columns);
    // Frozen columns follow the main grid but are capped at the number of columns kept. For
    // example, 3 frozen columns with only 2 kept gives 2.
    DBGrid1->setFrozenCols(std::min(tableGrid ? tableGrid->frozenCols() : 0, static_cast<int>(columns.size())));
    DBGrid1->setReadOnly(true);
    // Grids with fewer than 10 columns are always aligned, whatever the check box says.
    applyAlign(*DBGrid1, cbAlign->isChecked() || columns.size() < 10);
}

TimeArrayHeadings TfStrArrTime::headings() const {
    TimeArrayHeadings h;
    // In table-group mode the heading uses the table's name; otherwise it uses the export table's
    // title.
    h.tableName = mode() == consolidation::RunMode::TableGroup ? table().name.trimmed() : exportTable().title.trimmed();
    h.territoryName = entryName_;
    h.territoryCode = entryCode_;
    h.year = eGodPo->value();
    const int i = CB1->currentIndex();
    h.rowLabel = multiRow_ && i >= 0 && i < static_cast<int>(rows_.size()) ? rowLabel(rows_[static_cast<size_t>(i)])
                                                                          : QStringLiteral("001");
    return h;
}

void TfStrArrTime::exportWord() { exportTimeArray(main(), *DBGrid1, headings(), true); }

void TfStrArrTime::exportHtml() { exportTimeArray(main(), *DBGrid1, headings(), false); }

void registerStrArrTime(ArrayLauncher& launcher) {
    // Each choice of the menu item gets a new window from the factory, parented to the main
    // window.
    launcher.registerArray({workspace::MenuItem::RowTimeArray, QStringLiteral("строчного временного массива"), false,
                            [](workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services) {
                                return std::make_unique<TfStrArrTime>(main, mode, services, &main);
                            }});
}

}  // namespace vexo::arrays

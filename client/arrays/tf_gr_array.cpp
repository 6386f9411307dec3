/*
 * Forms a column array: the user picks one column and ticks rows, runArray hands them to
 * GrArrayRun, then opens the GRARRAY lines the run selects, with row codes and names looked up
 * from ROWS, and lays out a grid with one column per codifier member. fillSelectors must run
 * before runArray, because the ticked list items are matched to rows_ by position. showGrid and
 * the three exports use result_ and headings_ from the last successful run. Two check boxes, for
 * vertical titles and for alignment, move between the selector panel and the grid's corner as the
 * panel is shown or hidden.
 */
#include "tf_gr_array.h"

#include "array_launcher.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "office/export/grid_snapshot_reader.h"
#include "office/office_error.h"
#include "office/plain_writers.h"
#include "settings/settings_launcher.h"
#include "startup/placement_store.h"
#include "time_array_export.h"
#include "time_window_parts.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace vexo::arrays {

namespace {
// Keys in the placement store; the vertical setting defaults to on and is saved on every toggle.
const char* const kVertKey = "TfGrArray/cbVertCapt";
const char* const kAlignKey = "TfGrArray/cbAlign";
// showGrid and applyVertical both start the member columns at this index.
constexpr int kMemberColumns = 2;  // row_B and row_A come first
}  // namespace

const QString TfGrArray::kCaption = QStringLiteral("Формирование графного массива");
const QString TfGrArray::kOpenFailed = QStringLiteral("Ошибка при открытии таблицы GrArray!");
const QString TfGrArray::kTransposeQuestion = QStringLiteral("Поменять местами строки и графы?");

TfGrArray::TfGrArray(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services, QWidget* parent)
    : ArrayWindow(main, mode, services, {kCaption, "TfGrArray/geometry", false, true}, parent),
      run_(main.dataModule()) {
    setObjectName("TfGrArray");
    run_.hooks = runHooks();

    // The two boxes live in the panel, under the selectors; hidden panel: at the grid's corner.
    cbVertCapt = ui::namedCheckBox(QStringLiteral("Графы вертикально"), "cbVertCapt", pnlSelectors);
    cbVertCapt->setChecked(startup::placementStore()->value(kVertKey, true).toBool());
    cbAlign = alignBox(pnlSelectors, kAlignKey);
    // Placing the boxes needs both to exist and the panel layout built, so this comes after their
    // creation; they take rows 3 and 4, below the list.
    panelToggled(true);
    connect(cbVertCapt, &QCheckBox::toggled, this, [this](bool on) {
        startup::placementStore()->setValue(kVertKey, on);
        // Unticking cbAlign fires its own handler, so switching vertical titles off also switches
        // alignment off before the widths are recomputed.
        if (!on) cbAlign->setChecked(false);
        applyVertical();
    });
    connect(cbAlign, &QCheckBox::toggled, this, [this](bool on) { applyAlign(*DBGrid1, on); });
}

TfGrArray::~TfGrArray() = default;

void TfGrArray::panelToggled(bool shown) {
    // Index 0 is always cbVertCapt and index 1 cbAlign, so in the corner the vertical box sits
    // above.
    QCheckBox* boxes[] = {cbVertCapt, cbAlign};
    if (shown) {
        auto* area = static_cast<QGridLayout*>(pnlSelectors->layout());
        for (int i = 0; i < 2; ++i) {
            boxes[i]->setParent(pnlSelectors);
            // Height limits are cleared so the layout can size the box again after it was placed
            // by fixed geometry over the grid.
            boxes[i]->setMinimumHeight(0);
            boxes[i]->setMaximumHeight(QWIDGETSIZE_MAX);
            area->addWidget(boxes[i], 3 + i, 0, 1, 3);
            boxes[i]->show();
        }
        return;
    }
    // Over the top left corner of the grid, the second just below the first.
    for (int i = 0; i < 2; ++i) {
        boxes[i]->setParent(DBGrid1);
        // The gap between the two tops, 19 - 5 = 14 pixels, so the first box ends where the second
        // begins.
        const int height = kCornerTops[1] - kCornerTops[0];
        boxes[i]->setGeometry(2, kCornerTops[i], boxes[i]->sizeHint().width(), height);
        boxes[i]->raise();
        boxes[i]->show();
    }
}

void TfGrArray::buildSelectors(QGridLayout* area) {
    CB1 = new QComboBox(pnlSelectors);
    CB1->setObjectName("CB1");
    lb1 = new QListWidget(pnlSelectors);
    lb1->setObjectName("lb1");
    btnSettings = ui::namedButton(QStringLiteral("..."), "btnSettings", pnlSelectors);
    btnSettings->setToolTip(QStringLiteral("Настройки программы"));
    connect(btnSettings, &QPushButton::clicked, this, [this] {
        // The settings dialog is not opened while a run is in progress.
        if (!running()) settings::SettingsLauncher::install(main()).open(settings::TFConfig::Mode::Full);
    });
    area->addWidget(new QLabel(QStringLiteral("Графа:"), pnlSelectors), 0, 0);
    area->addWidget(CB1, 0, 1);
    area->addWidget(btnSettings, 0, 2);
    area->addWidget(new QLabel(QStringLiteral("Выводить строки (№):"), pnlSelectors), 1, 0, 1, 3);
    area->addWidget(lb1, 2, 0, 1, 3);
    // Only the row list grows when the panel is taller.
    area->setRowStretch(2, 1);
}

void TfGrArray::fillSelectors() {
    data::TfDM& dm = main().dataModule();
    const int n = table().ntbl;
    // Columns and rows come from the chosen table for the current year; both lists are refilled
    // from scratch.
    columns_ = readNumberedColumns(dm, n, year());
    CB1->clear();
    for (const NumberedColumn& c : columns_) CB1->addItem(c.caption, c.field);
    // The first column is selected; a table without columns leaves none, and runArray then does
    // nothing.
    CB1->setCurrentIndex(columns_.empty() ? -1 : 0);
    rows_ = readTableRows(dm, n, year());
    lb1->clear();
    for (const TableRow& r : rows_) {
        auto* item = new QListWidgetItem(rowLabel(r), lb1);
        // Every row starts ticked, so an untouched list sends all rows to the run.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

data::Dataset* TfGrArray::runArray() {
    if (CB1->currentIndex() < 0) return nullptr;
    GrArrayRequest r;
    r.ntbl = table().ntbl;
    r.year = year();
    if (const consolidation::PeriodItem* p = period()) r.period = *p;
    r.entry = currentCode();
    r.field = CB1->currentData().toString();
    // lb1 was filled from rows_ in order, so item i is rows_[i]; checking both bounds keeps the
    // index valid if the counts ever differ.
    for (int i = 0; i < lb1->count() && i < static_cast<int>(rows_.size()); ++i)
        if (lb1->item(i)->checkState() == Qt::Checked) r.rows << rows_[static_cast<size_t>(i)].a.trimmed();
    r.fullNames = main().settings().newLpuB;
    result_ = run_.run(r);
    // A refused run shows its message and leaves the previous grid data unopened.
    if (result_.outcome == GrArrayResult::Outcome::Refused) {
        ui::showError(result_.message);
        return nullptr;
    }
    headings_ = {};
    // In table-group mode the heading is the table's own name, otherwise the export table's title.
    headings_.tableName = mode() == consolidation::RunMode::TableGroup ? table().name.trimmed()
                                                                         : exportTable().title.trimmed();
    headings_.territoryName = result_.entryName.trimmed();
    headings_.territoryCode = r.entry;
    headings_.periodName = ComboBox1->currentText();
    headings_.year = r.year;
    headings_.rowLabel = CB1->currentText();
    headings_.labelCaption = QStringLiteral("Графа: ");
    data::TfDM& dm = main().dataModule();
    try {
        // Both datasets are created once and reused; each run closes and reopens them with fresh
        // SQL.
        if (!rowNames_) rowNames_ = std::make_unique<data::Dataset>("grArrayRows", dm.transaction(), "ROWS", QStringList{"A"});
        rowNames_->close();
        // The latest description of each row gives its name.
        rowNames_->setSelectSql(QStringLiteral("select a, b from \"ROWS\" where tbl=") + QString::number(r.ntbl) +
                                QStringLiteral(" order by god desc"));
        rowNames_->setReadOnly(true);
        rowNames_->open();
        if (!lines_) {
            lines_ = std::make_unique<data::Dataset>("grArrayLines", dm.transaction(), "GRARRAY", QStringList{"AUTOINC"});
            lines_->setCommitOnPost(true);
        }
        lines_->close();
        // Lookups are cleared before being re-added so repeated runs do not stack them; both match
        // ROW against A in the row names, row_A taking the code and row_B the name.
        lines_->clearLookupFields();
        lines_->addLookupField({QStringLiteral("row_A"), QStringLiteral("ROW"), rowNames_.get(), QStringLiteral("A"),
                                QStringLiteral("A"), 0});
        lines_->addLookupField({QStringLiteral("row_B"), QStringLiteral("ROW"), rowNames_.get(), QStringLiteral("A"),
                                QStringLiteral("B"), 0});
        lines_->setSelectSql(result_.gridSelect);
        lines_->open();
    } catch (const std::exception&) {
        ui::showError(kOpenFailed);
        return nullptr;
    }
    showGrid();
    return lines_.get();
}

void TfGrArray::showGrid() {
    const QColor grey = grid::TableGridBuilder::buttonFace();
    QVector<grid::GridColumn> columns;
    grid::GridColumn names;
    names.field = QStringLiteral("row_B");
    names.title = QStringLiteral("Строки");
    names.width = 150;
    names.readOnly = true;
    names.color = grey;
    columns << names;
    grid::GridColumn codes;
    codes.field = QStringLiteral("row_A");
    codes.title = QStringLiteral("стр");
    codes.width = 10;
    codes.readOnly = true;
    codes.color = grey;
    // The row-code column is shown only when the row-number setting is on.
    codes.visible = main().settings().showNstr;
    columns << codes;
    // A member missing from the codifier keeps its number but gets no column.
    for (const GrArrayMember& m : result_.members) {
        if (!m.inCodifier) continue;
        grid::GridColumn c;
        // A member at position 3 reads field N3; skipped members leave gaps in the numbering.
        c.field = QStringLiteral("N") + QString::number(m.position);
        c.title = m.name;
        c.width = 20;
        c.decimals = -1;
        columns << c;
    }
    // With 2 fixed and 5 member columns, the seventh, the last member column, is locked and
    // greyed; with no member columns nothing is changed.
    if (columns.size() > kMemberColumns) {
        columns.last().readOnly = true;
        columns.last().color = grey;
    }
    DBGrid1->setDataSource(nullptr);
    DBGrid1->setColumns(columns);
    DBGrid1->setFrozenCols(0);
    DBGrid1->setReadOnly(false);
    applyVertical();
    // Alignment is forced for fewer than 10 columns, that is at most 7 member columns.
    applyAlign(*DBGrid1, cbAlign->isChecked() || columns.size() < 10);
}

void TfGrArray::applyVertical() {
    // Works on a copy; the data source is detached while the columns are replaced and reattached
    // so the grid keeps showing the same lines.
    QVector<grid::GridColumn> columns = DBGrid1->columns();
    if (columns.size() <= kMemberColumns) return;
    data::Dataset* shown = DBGrid1->dataSource();
    const QFontMetrics fm(DBGrid1->font());
    for (qsizetype i = kMemberColumns; i < columns.size(); ++i) {
        int widest = 0;
        // For horizontal titles the width is the widest single word plus 4 pixels; for "Северный
        // район" that is the advance of "Северный" + 4, so titles wrap by word. Vertical titles
        // get a fixed 20.
        for (const QString& word : columns[i].title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        columns[i].verticalTitle = cbVertCapt->isChecked();
        columns[i].width = cbVertCapt->isChecked() ? 20 : widest + 4;
    }
    DBGrid1->setDataSource(nullptr);
    DBGrid1->setColumns(columns);
    DBGrid1->setDataSource(shown);
}

void TfGrArray::exportWord() {
    office::DocumentTable t = strArrayTable(office::selectionOf(*DBGrid1), true);
    t.lastRowBold = false;
    t.title = headings_.tableName;
    t.headings = headings_.paragraphs();
    // The document is always written to the same file in the program folder; a write error is
    // reported as a locked file.
    const QString path = main().programFolder() + QStringLiteral("temp.rtf");
    try {
        office::writeRtf(t, path);
    } catch (const office::OfficeError&) {
        ui::showWarning(lockedDocumentText(QStringLiteral("temp.rtf")), ui::kCaptionAttention);
        return;
    }
    // A document that cannot be opened is taken to mean Word is missing.
    if (!main().openDocument(path)) ui::showWarning(QStringLiteral("На Вашем компьютере не установлена программа Microsoft Word"));
}

void TfGrArray::exportSpreadsheet() {
    // Only the wording of the messages depends on this setting; the same xlsx file is written
    // either way.
    const bool openOffice = main().settings().rgMsOo == 1;
    const QString path = main().programFolder() + QStringLiteral("temp.xlsx");
    try {
        // A marked block goes as it is; the whole grid goes under the headings.
        if (office::hasMarkedBlock(*DBGrid1)) {
            office::DocumentTable t = strArrayTable(office::selectionOf(*DBGrid1), true);
            t.lastRowBold = false;
            office::writeXlsx(t, path);
        } else {
            // The question defaults to No, so pressing Enter keeps rows as rows.
            const bool transposed = ui::askYesNo(kTransposeQuestion, ui::kCaptionQuestion, ui::Answer::No);
            // The row-code column is in the grid only with row numbers on, and then goes whole.
            writeStrArraySheet(strArrayTable(office::selectionOf(*DBGrid1), main().settings().showNstr), headings_,
                               path, transposed);
        }
    } catch (const office::OfficeError&) {
        ui::showWarning(lockedDocumentText(QStringLiteral("temp.xlsx"),
                                           openOffice ? QStringLiteral("OpenOffice Calc") : QStringLiteral("MS Excel")),
                        ui::kCaptionAttention);
        return;
    }
    if (!main().openDocument(path))
        ui::showWarning(openOffice ? QStringLiteral("На Вашем компьютере не установлена программа OpenOffice")
                                   : QStringLiteral("На Вашем компьютере не установлена программа Microsoft Excel"));
}

void TfGrArray::exportHtml() {
    office::DocumentTable t = strArrayTable(office::selectionOf(*DBGrid1), true);
    t.lastRowBold = false;
    t.title = headings_.tableName;
    const QString path = main().programFolder() + QStringLiteral("temp.htm");
    try {
        office::writeHtml(t, path, headings_.webLine());
    } catch (const office::OfficeError&) {
        ui::showWarning(lockedDocumentText(QStringLiteral("temp.htm"), QStringLiteral("Internet Explorer")),
                        ui::kCaptionAttention);
        return;
    }
    // Unlike the other exports, a failure to open the page is not reported.
    main().openDocument(path);
}

void registerGrArray(ArrayLauncher& launcher) {
    // The factory parents each window to the main window.
    launcher.registerArray({workspace::MenuItem::ColArray, QStringLiteral("графного массива"), true,
                            [](workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services) {
                                return std::make_unique<TfGrArray>(main, mode, services, &main);
                            }});
}

}  // namespace vexo::arrays

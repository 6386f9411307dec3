/*
 * Builds the row array window: a row combo and a checklist of numbered columns, both read for the
 * window's year in fillSelectors. runArray turns the selectors and workspace settings into a
 * StrArrayRequest and runs it through run_. It then opens the returned lines select in the data
 * module's shared temp dataset and shows only the ticked numbered columns. Each export takes the
 * grid's current selection into an office table headed by headings(), writes it to a fixed file in
 * the program folder and opens that file. A writer error gives a warning instead.
 */
#include "tf_str_array.h"

#include "array_launcher.h"
#include "array_texts.h"
#include "consolidation/sum_sql.h"
#include "office/export/grid_snapshot_reader.h"
#include "office/office_error.h"
#include "office/plain_writers.h"
#include "str_array_export.h"
#include "ui/dialogs.h"
#include "data/data_module.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>

namespace vexo::arrays {

const QString TfStrArray::kCaption = QStringLiteral("Формирование строчного массива");

TfStrArray::TfStrArray(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services, QWidget* parent)
    : ArrayWindow(main, mode, services, {kCaption, "TfStrArray/geometry", false, false}, parent),
      run_(main.dataModule()) {
    setObjectName("TfStrArray");
    // run_ gets the base window's run hooks before any run can start.
    run_.hooks = runHooks();
}

TfStrArray::~TfStrArray() = default;

void TfStrArray::buildSelectors(QGridLayout* area) {
    CB1 = new QComboBox(pnlSelectors);
    CB1->setObjectName("CB1");
    lb1 = new QListWidget(pnlSelectors);
    lb1->setObjectName("lb1");
    area->addWidget(new QLabel(QStringLiteral("Строка (№):"), pnlSelectors), 0, 0);
    area->addWidget(CB1, 0, 1);
    area->addWidget(new QLabel(QStringLiteral("Выводить столбцы:"), pnlSelectors), 1, 0, 1, 2);
    area->addWidget(lb1, 2, 0, 1, 2);
    // Only the column list's row stretches with the panel.
    area->setRowStretch(2, 1);
}

void TfStrArray::fillSelectors() {
    data::TfDM& dm = main().dataModule();
    const int n = table().ntbl;
    // Rows and columns are read for year(), so the lists match that year's version of the table.
    multiRow_ = consolidation::isMultiRow(dm, n, year());
    rows_ = multiRow_ ? readTableRows(dm, n, year()) : std::vector<TableRow>{};
    CB1->clear();
    for (const TableRow& r : rows_) CB1->addItem(rowLabel(r));
    // -1 when the table has no rows; runArray refuses to run in that state.
    CB1->setCurrentIndex(rows_.empty() ? -1 : 0);
    CB1->setEnabled(multiRow_);
    columns_ = readNumberedColumns(dm, n, year());
    lb1->clear();
    for (const NumberedColumn& c : columns_) {
        auto* item = new QListWidgetItem(c.caption, lb1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every column starts ticked, so a first run shows them all.
        item->setCheckState(Qt::Checked);
    }
}

QString TfStrArray::rowHeading() const {
    const int i = CB1->currentIndex();
    // Falls back to "001" for a single-row table or an index out of range, such as -1 after a
    // clear.
    if (!multiRow_ || i < 0 || i >= static_cast<int>(rows_.size())) return QStringLiteral("001");
    return rowLabel(rows_[static_cast<size_t>(i)]);
}

StrArrayRequest TfStrArray::request() const {
    StrArrayRequest r;
    r.mode = mode();
    r.ntbl = table().ntbl;
    r.year = year();
    // With no period chosen, r.period keeps its default value.
    if (const consolidation::PeriodItem* p = period()) r.period = *p;
    r.lpu = currentCode();
    const int i = CB1->currentIndex();
    // The row code is set only for a multi-row table with a valid choice, and it is trimmed;
    // otherwise r.row keeps its default.
    if (multiRow_ && i >= 0 && i < static_cast<int>(rows_.size())) r.row = rows_[static_cast<size_t>(i)].a.trimmed();
    const workspace::WorkspaceSettings& s = main().settings();
    r.medVersion = s.medVersion;
    r.regionCode = s.kodZelmObl;
    // fullNames follows newLpuB, the same setting that picks B1 over B elsewhere.
    r.fullNames = s.newLpuB;
    return r;
}

data::Dataset* TfStrArray::runArray() {
    // A multi-row table with no row chosen yields nullptr before anything runs.
    if (multiRow_ && CB1->currentIndex() < 0) return nullptr;
    const StrArrayRun::Outcome outcome = run_.run(request());
    // Only Failed stops here; every other outcome goes on to open the lines.
    if (outcome == StrArrayRun::Outcome::Failed) return nullptr;
    QSet<QString> ticked;
    for (int i = 0; i < lb1->count() && i < static_cast<int>(columns_.size()); ++i)
        if (lb1->item(i)->checkState() == Qt::Checked) ticked.insert(columns_[static_cast<size_t>(i)].field);
    // temp belongs to the data module, not to this window. It is closed and given a new select on
    // each run and returned without passing ownership.
    data::Dataset* temp = main().dataModule().temp;
    temp->close();
    temp->setSelectSql(run_.linesSelect());
    temp->open();
    showLines(temp, ticked);
    return temp;
}

StrArrayHeadings TfStrArray::headings() const {
    StrArrayHeadings h;
    h.tableName = mode() == consolidation::RunMode::TableGroup ? table().name.trimmed() : exportTable().title.trimmed();
    // Territory name and code come from run_, so they describe the last run rather than the
    // current selection.
    h.territoryName = run_.territory().name;
    h.territoryCode = run_.territory().code;
    // The period name is read from ComboBox1 when the export happens.
    h.periodName = ComboBox1->currentText();
    h.year = year();
    h.rowLabel = rowHeading();
    return h;
}

void TfStrArray::exportWord() {
    const StrArrayHeadings h = headings();
    // Passing true keeps the row-code column.
    office::DocumentTable t = strArrayTable(office::selectionOf(*DBGrid1), true);
    t.title = h.tableName;
    t.headings = h.paragraphs();
    const QString path = main().programFolder() + QStringLiteral("temp.rtf");
    try {
        // Any OfficeError from the writer shows the locked-file warning and stops the export
        // before anything is opened.
        office::writeRtf(t, path);
    } catch (const office::OfficeError&) {
        ui::showWarning(texts::lockedFileText(QStringLiteral("temp.rtf"), QStringLiteral("MS Word")), ui::kCaptionAttention);
        return;
    }
    // A false result from openDocument is reported as Word not being installed.
    if (!main().openDocument(path)) ui::showWarning(QStringLiteral("На Вашем компьютере не установлена программа Microsoft Word"));
}

void TfStrArray::exportSpreadsheet() {
    // Without row numbers the row-code column goes whole, however many lines follow.
    const bool rowCode = main().settings().showNstr || !multiRow_;
    const QString path = main().programFolder() + QStringLiteral("tempStr.xlsx");
    try {
        writeStrArraySheet(strArrayTable(office::selectionOf(*DBGrid1), rowCode), headings(), path);
    } catch (const office::OfficeError&) {
        ui::showWarning(texts::lockedFileText(QStringLiteral("tempStr.xlsx"), QStringLiteral("MS Excel")), ui::kCaptionAttention);
        return;
    }
    if (!main().openDocument(path)) ui::showWarning(QStringLiteral("На Вашем компьютере не установлена программа Microsoft Excel"));
}

void TfStrArray::exportHtml() {
    office::DocumentTable t = strArrayTable(office::selectionOf(*DBGrid1), true);
    // The HTML table turns off the bold last row.
    t.lastRowBold = false;
    const StrArrayHeadings h = headings();
    t.title = h.tableName;
    const QString path = main().programFolder() + QStringLiteral("temp.htm");
    try {
        office::writeHtml(t, path, h.webLine());
    } catch (const office::OfficeError&) {
        ui::showWarning(texts::lockedFileText(QStringLiteral("temp.htm"), QStringLiteral("Internet Explorer")), ui::kCaptionAttention);
        return;
    }
    // For HTML, a failed open is ignored and no warning is shown.
    main().openDocument(path);
}

void registerStrArray(ArrayLauncher& launcher) {
    // Each choice of the menu item gets a new window from the factory, parented to the main
    // window.
    launcher.registerArray({workspace::MenuItem::RowArray, QStringLiteral("строчного массива"), true,
                            [](workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services) {
                                return std::make_unique<TfStrArray>(main, mode, services, &main);
                            }});
}

}  // namespace vexo::arrays

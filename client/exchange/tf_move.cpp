/*
 * Implements the window that moves or copies one table's data to another table, institution,
 * period and year. The constructor reads the source from the main window's current table and its
 * current tblYear row, builds the controls, and then fills the table list, the institution grid
 * and the period list. readSource must run before fillLists, because the lists are positioned from
 * source_. request() gathers the current choices into a TransferRequest, and btnMoveClick runs
 * DataTransfer on it inside main_.guarded while Gauge1 shows progress. A column choice applies
 * only to copies: btnColumnsClick fills columnChoice_ from the column chooser, and columns() hands
 * it back.
 */
#include "tf_move.h"

#include "chosen_tables.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "data_transfer.h"
#include "settings/codifier_grid.h"
#include "tf_choice_grf.h"
#include "ui/cursor_guard.h"
#include "ui/named_controls.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vexo::exchange {

namespace {
// The vidSvoda value that marks a target table as a list table; it is compared after trimming in
// request.
const QString kListTable = QStringLiteral("свод:список");
}

TfMove::TfMove(workspace::TfMain& main, TransferMode mode, QWidget* parent)
    : QDialog(parent), main_(main), mode_(mode) {
    setObjectName("TfMove");
    // By default the chooser is shown modally with exec; a test can replace showChooser before
    // btnColumnsClick runs.
    showChooser = [](TFChoiceGrf& chooser) { chooser.exec(); };
    readSource();
    buildWindow();
    fillLists();
}

TfMove::~TfMove() = default;

// Each part of source_ is filled only when its origin is available. With no current table, the
// number stays 0 and the title empty. With tblYear closed or on no record (recNo below 0), the
// institution and period stay empty and the year stays 0, so the lookups below search for an empty
// code.
void TfMove::readSource() {
    const data::TfDM& dm = main_.dataModule();
    if (const workspace::CatalogueTable* info = main_.currentTableInfo()) {
        source_.table = info->ntbl.trimmed().toInt();
        source_.title = info->title.trimmed();
    }
    const data::Dataset* rows = dm.tblYear;
    if (rows && rows->isOpen() && rows->recNo() >= 0) {
        source_.lpu = rows->text("LPU").trimmed();
        source_.periodCode = rows->text("PERIOD");
        source_.year = static_cast<int>(rows->asInt("GOD"));
    }
    // The newLpuB setting picks B1 over B as the institution name field; the grid and request use
    // the same rule.
    const QString nameField = main_.settings().newLpuB ? QStringLiteral("B1") : QStringLiteral("B");
    if (dm.lpu && dm.lpu->isOpen()) source_.lpuName = dm.lpu->lookup("A", source_.lpu, nameField).toString().trimmed();
    // qLpu is asked only when lpu gave no name, for example because lpu is closed or lacks the
    // code.
    if (source_.lpuName.isEmpty() && dm.qLpu && dm.qLpu->isOpen())
        source_.lpuName = dm.qLpu->lookup("A", source_.lpu, nameField).toString().trimmed();
    // periodCode is kept untrimmed as read, and only the lookup trims it. The shown name combines
    // the code, its B field and the nazvPer setting. If period is closed, periodName stays empty.
    if (dm.period && dm.period->isOpen())
        source_.periodName = workspace::periodListName(
            source_.periodCode, dm.period->lookup("A", source_.periodCode.trimmed(), "B").toString(),
            main_.settings().nazvPer);
}

void TfMove::buildWindow() {
    const bool copy = mode_ == TransferMode::Copy;
    setWindowTitle(transfer_texts::caption(mode_));
    resize(560, 620);

    gbSource = new QGroupBox(QStringLiteral("Исходные данные:"), this);
    gbSource->setObjectName("gbSource");
    lblSource = new QLabel(gbSource);
    lblSource->setObjectName("lblSource");
    lblSource->setWordWrap(true);
    (new QVBoxLayout(gbSource))->addWidget(lblSource);

    lblTables = new QLabel(copy ? QStringLiteral("Скопировать данные в таблицу:")
                                : QStringLiteral(" Перенести данные в таблицу:"),
                           this);
    cbTable = new QComboBox(this);
    cbTable->setObjectName("cbTable");

    lblLpu = new QLabel(copy ? QStringLiteral("Скопировать данные на территорию")
                             : QStringLiteral("Перенести данные на учреждение"),
                        this);
    DBGrid1 = new settings::CodifierGrid(main_.dataModule().lpu, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setMayEdit(false, QAbstractItemView::NoEditTriggers);

    gbPeriod = new QGroupBox(copy ? QStringLiteral(" Скопировать данные на период ")
                                  : QStringLiteral(" Перенести данные на период "),
                             this);
    gbPeriod->setObjectName("gbPeriod");
    cbPeriod = new QComboBox(gbPeriod);
    cbPeriod->setObjectName("cbPeriod");
    seYear = new QSpinBox(gbPeriod);
    seYear->setObjectName("seYear");
    seYear->setRange(2002, 2099);
    auto* period = new QHBoxLayout(gbPeriod);
    period->addWidget(cbPeriod, 1);
    period->addWidget(seYear);
    period->addWidget(new QLabel(QStringLiteral("год"), gbPeriod));

    gbColumns = new QGroupBox(this);
    gbColumns->setObjectName("gbColumns");
    cbAllColumns = ui::namedCheckBox(QStringLiteral("Все графы таблицы"), "cbAllColumns", gbColumns);
    cbAllColumns->setChecked(true);
    btnColumns = ui::namedButton(QStringLiteral("Выбрать графы ..."), "btnColumns", gbColumns);
    btnColumns->setEnabled(false);
    auto* columns = new QHBoxLayout(gbColumns);
    columns->addWidget(cbAllColumns);
    columns->addStretch(1);
    columns->addWidget(btnColumns);
    // The column group is shown only for a copy; columns() also returns nullopt in any other mode.
    gbColumns->setVisible(copy);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    // The gauge stays hidden until btnMoveClick shows it for a transfer.
    Gauge1->hide();

    btnMove = ui::namedButton(copy ? QStringLiteral("&Скопировать") : QStringLiteral("&Перенести"), "btnMove", this);
    btnClose = ui::namedButton(QStringLiteral("&Закрыть"), "btnClose", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Gauge1, 1);
    buttons->addStretch(0);
    buttons->addWidget(btnMove);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbSource);
    layout->addWidget(lblTables);
    layout->addWidget(cbTable);
    layout->addWidget(lblLpu);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(gbPeriod);
    layout->addWidget(gbColumns);
    layout->addLayout(buttons);

    connect(btnMove, &QPushButton::clicked, this, &TfMove::btnMoveClick);
    // Closing only rejects the dialog.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnColumns, &QPushButton::clicked, this, &TfMove::btnColumnsClick);
    connect(cbAllColumns, &QCheckBox::clicked, this, &TfMove::cbAllColumnsClick);
}

void TfMove::fillLists() {
    lblSource->setText(QStringLiteral("Таблица: ") + source_.title + "\n" + QStringLiteral("Территория: ") +
                       source_.lpuName + ";\n" + QStringLiteral("Отчетный период: ") + source_.periodName + " " +
                       QString::number(source_.year) + QStringLiteral(" год"));

    // The tables of the main window's list, the current one chosen.
    for (const ChoiceTable& t : groupTables(main_.catalogue(), main_.themeCode())) {
        cbTable->addItem(t.title);
        // tables_ grows in step with cbTable, so entry i of the combo box maps to tables_[i]. If
        // no entry matches source_.table, the first entry stays current; if several match, the
        // last one wins.
        tables_.push_back(t.ntbl);
        if (t.ntbl == source_.table) cbTable->setCurrentIndex(cbTable->count() - 1);
    }

    data::TfDM& dm = main_.dataModule();
    DBGrid1->setColumns({main_.settings().newLpuB ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")},
                        {QStringLiteral("Наименование"), QStringLiteral("Код")}, {});
    DBGrid1->fitCodeColumn(1, 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // The name column stretches, while the code column keeps its fitted width.
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The grid is put on the source institution only when lpu is open and contains it.
    if (dm.lpu && dm.lpu->isOpen() && dm.lpu->locate("A", source_.lpu)) DBGrid1->selectRow(dm.lpu->recNo());

    // Every period, those the main window hides too; the main window's by its name.
    const bool monthsNaming = main_.settings().nazvPer;
    for (const QStringList& row : consolidation::queryRows(dm, QStringLiteral("select a, b from period")))
        cbPeriod->addItem(workspace::periodListName(row[0], row[1], monthsNaming));
    // The main window's period is matched by its trimmed display text, so a match needs
    // periodListName to have produced the same string. With no match the first period is taken,
    // and with an empty list the index is -1.
    const int current = cbPeriod->findText(main_.periodName().trimmed());
    cbPeriod->setCurrentIndex(current >= 0 ? current : (cbPeriod->count() > 0 ? 0 : -1));
    // setValue clamps the main window's year into the spin box's 2002..2099 range.
    seYear->setValue(main_.year());
}

// nullopt means every column. Otherwise the chooser's names are split on ";" with empty pieces
// dropped, so an empty choice gives an empty list, not nullopt.
std::optional<QStringList> TfMove::columns() const {
    if (mode_ != TransferMode::Copy || cbAllColumns->checkState() == Qt::Checked) return std::nullopt;
    return columnChoice_.split(';', Qt::SkipEmptyParts);
}

// The request is built fresh from the controls on each call; nothing is cached between calls.
TransferRequest TfMove::request() const {
    TransferRequest r;
    r.mode = mode_;
    r.sourceTable = source_.table;
    r.sourceLpu = source_.lpu;
    r.sourcePeriodCode = source_.periodCode;
    r.sourcePeriodName = source_.periodName;
    r.sourceYear = source_.year;
    const int at = cbTable->currentIndex();
    // With no table entry current, every target table field keeps its default.
    if (at >= 0 && at < static_cast<int>(tables_.size())) {
        r.targetTable = tables_[static_cast<size_t>(at)];
        r.targetTitle = cbTable->currentText();
        // Each catalogue entry whose trimmed number equals the target sets targetListTable, so
        // with duplicate numbers the last entry decides.
        for (const workspace::CatalogueTable& t : main_.catalogue().tables())
            if (t.ntbl.trimmed().toInt() == r.targetTable) r.targetListTable = t.vidSvoda.trimmed() == kListTable;
    }
    const data::Dataset* lpu = main_.dataModule().lpu;
    // The target institution is whatever record lpu is on when request is called.
    if (lpu && lpu->isOpen() && lpu->recNo() >= 0) {
        r.targetLpu = lpu->text("A").trimmed();
        r.targetLpuName = lpu->text(main_.settings().newLpuB ? "B1" : "B").trimmed();
    }
    // The target period goes by its displayed name, whereas the source period also carries its
    // code.
    r.targetPeriodName = cbPeriod->currentText();
    r.targetYear = seYear->value();
    r.periodicity = main_.themePeriodicity();
    r.columns = columns();
    return r;
}

void TfMove::cbAllColumnsClick() {
    // Ticked again: every column; cleared: a choice is to be made.
    if (cbAllColumns->checkState() == Qt::PartiallyChecked) cbAllColumns->setCheckState(Qt::Checked);
    btnColumns->setEnabled(cbAllColumns->checkState() != Qt::Checked);
}

// The old choice is dropped before the chooser opens, so an aborted chooser leaves no stale
// choice. The chooser lists the source table's columns for the year currently set as target. It
// receives cbAllColumns and may change it, which is why the button state is recomputed afterwards.
void TfMove::btnColumnsClick() {
    columnChoice_.clear();
    TFChoiceGrf chooser(main_.dataModule(), source_.table, seYear->value(), this);
    chooser.setAllColumnsBox(cbAllColumns);
    showChooser(chooser);
    columnChoice_ = chooser.choice();
    btnColumns->setEnabled(cbAllColumns->checkState() != Qt::Checked);
}

void TfMove::btnMoveClick() {
    main_.guarded([this] {
        // Whatever happens, the gauge goes and the main window shows what is stored.
        struct Restore {
            TfMove& w;
            // Restore's destructor runs on both a normal return and an exception. It hides the
            // gauge and refreshes the main window's data. An exception from selectData goes to
            // ApplicationEvents1Exception instead of leaving the destructor, where it would end
            // the program.
            ~Restore() {
                w.Gauge1->hide();
                try {
                    w.main_.selectData();
                } catch (...) {
                    w.main_.ApplicationEvents1Exception(std::current_exception());
                }
            }
        } restore{*this};
        // Declared after restore, the hourglass is destroyed first, so the cursor is back before
        // selectData runs.
        ui::HourglassCursor hourglass;
        Gauge1->setValue(0);
        Gauge1->show();
        DataTransfer transfer(main_.dataModule(), main_.rights(), this);
        transfer.run(request(), [this](int percent) {
            Gauge1->setValue(percent);
            // Processing events lets the gauge repaint while run is still working.
            QApplication::processEvents();
        });
    });
}

}  // namespace vexo::exchange

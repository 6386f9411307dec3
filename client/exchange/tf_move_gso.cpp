/*
 * Implements the group transfer window: the data of the chosen tables for the main window's year
 * moves, or is copied, from one territory to another. The constructor opens its own read-only
 * KODIF dataset, ordered by c, as the source list. It builds two grids, the target over the data
 * module's lpu and the source over that dataset, and places both on the LPUDefa setting. request()
 * reads both datasets' current records, the table choice and the main window's year. btnMoveClick
 * runs GroupTransfer with that request and reopens the main window's table only when the transfer
 * reports Done.
 */
#include "tf_move_gso.h"

#include "chosen_tables.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "group_transfer.h"
#include "settings/codifier_grid.h"
#include "tf_choice_tbl.h"
#include "ui/cursor_guard.h"
#include "ui/named_controls.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexo::exchange {

TfMoveGSO::TfMoveGSO(workspace::TfMain& main, TransferMode mode, QWidget* parent)
    : QDialog(parent), main_(main), mode_(mode) {
    setObjectName("TfMoveGSO");
    showChooser = [](TFChoiceTbl& chooser) { chooser.exec(); };
    data::TfDM& dm = main_.dataModule();
    // The source dataset is opened before buildWindow, because DBGrid2 is built over it.
    source_ = new data::Dataset("qKodif", dm.transaction(), "KODIF", {"A"}, this);
    source_->setSelectSql(QStringLiteral("select * from KODIF order by c"));
    source_->setReadOnly(true);
    source_->open();
    buildWindow();
    positionOnDefault();
}

TfMoveGSO::~TfMoveGSO() = default;

void TfMoveGSO::buildWindow() {
    const bool copy = mode_ == TransferMode::Copy;
    setWindowTitle(transfer_texts::caption(mode_));
    resize(560, 640);

    rgTables = new QGroupBox(this);
    rgTables->setObjectName("rgTables");
    rbCurrent = new QRadioButton(QStringLiteral("Текущая таблица"), rgTables);
    rbCurrent->setObjectName("rbCurrent");
    rbCurrent->setChecked(true);
    rbChoice = new QRadioButton(QStringLiteral("Выбор..."), rgTables);
    rbChoice->setObjectName("rbChoice");
    btnChoice = ui::namedButton(QStringLiteral("Выбрать таблицы ..."), "btnChoice", rgTables);
    btnChoice->setEnabled(false);
    auto* tables = new QHBoxLayout(rgTables);
    tables->addWidget(rbCurrent);
    tables->addWidget(rbChoice);
    tables->addStretch(1);
    tables->addWidget(btnChoice);

    const bool fullNames = main_.settings().newLpuB;
    const QStringList fields{fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")};
    const QStringList titles{QStringLiteral("Наименование"), QStringLiteral("Код")};
    // Both grids share the same setup: browse only, a name column chosen by newLpuB that
    // stretches, and a code column C fitted beside it.
    const auto grid = [&](data::Dataset* ds, const char* name) {
        auto* g = new settings::CodifierGrid(ds, this);
        g->setObjectName(name);
        g->setMayEdit(false, QAbstractItemView::NoEditTriggers);
        g->setColumns(fields, titles, {});
        g->fitCodeColumn(1, 6);
        g->horizontalHeader()->setStretchLastSection(false);
        g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        return g;
    };
    lblTarget = new QLabel(copy ? QStringLiteral("Скопировать данные на территорию")
                                : QStringLiteral("Перенести данные на территорию"),
                           this);
    DBGrid1 = grid(main_.dataModule().lpu, "DBGrid1");
    lblSource = new QLabel(copy ? QStringLiteral("Скопировать данные из территории")
                                : QStringLiteral("Перенести данные из территории"),
                           this);
    DBGrid2 = grid(source_, "DBGrid2");

    btnMove = ui::namedButton(copy ? QStringLiteral("&Скопировать") : QStringLiteral("&Перенести"), "btnMove", this);
    btnClose = ui::namedButton(QStringLiteral("&Закрыть"), "btnClose", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnMove);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgTables);
    layout->addWidget(lblTarget);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblSource);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(buttons);

    // The two radio buttons are exclusive within rgTables, so rbCurrent's toggled signal alone
    // also covers rbChoice becoming checked.
    connect(rbCurrent, &QRadioButton::toggled, this, &TfMoveGSO::rgTablesClick);
    connect(btnChoice, &QPushButton::clicked, this, &TfMoveGSO::btnChoiceClick);
    connect(btnMove, &QPushButton::clicked, this, &TfMoveGSO::btnMoveClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

// When LPUDefa is empty, neither grid moves. Otherwise each grid is placed on that code on its
// own, so one grid can find it while the other does not.
void TfMoveGSO::positionOnDefault() {
    data::TfDM& dm = main_.dataModule();
    const QString defa = data::SettingsStore(dm).read("LPUDefa", QString()).trimmed();
    if (defa.isEmpty()) return;
    if (dm.lpu && dm.lpu->isOpen() && dm.lpu->locate("A", defa)) DBGrid1->selectRow(dm.lpu->recNo());
    if (source_->locate("A", defa)) DBGrid2->selectRow(source_->recNo());
}

void TfMoveGSO::rgTablesClick() { btnChoice->setEnabled(rbChoice->isChecked()); }

void TfMoveGSO::btnChoiceClick() {
    // The old choice is cleared first, and the chooser's result replaces it even when empty. The
    // chooser offers the group tables of the main window's theme.
    chosenTables_.clear();
    TFChoiceTbl chooser(main_.dataModule(), groupTables(main_.catalogue(), main_.themeCode()), this);
    showChooser(chooser);
    chosenTables_ = chooser.chosenTables();
}

GroupTransferRequest TfMoveGSO::request() const {
    GroupTransferRequest r;
    r.mode = mode_;
    if (source_->isOpen() && source_->recNo() >= 0) r.source = source_->text("A").trimmed();
    const data::Dataset* lpu = main_.dataModule().lpu;
    if (lpu && lpu->isOpen() && lpu->recNo() >= 0) r.target = lpu->text("A").trimmed();
    // With rbCurrent, the list holds only the main window's current table, or stays empty when
    // there is none. With rbChoice, it holds whatever btnChoiceClick last stored, which is empty
    // if the chooser was never opened.
    if (rbCurrent->isChecked()) {
        if (const workspace::CatalogueTable* info = main_.currentTableInfo())
            r.tables = {info->ntbl.trimmed().toInt()};
    } else {
        r.tables = chosenTables_;
    }
    r.year = main_.year();
    return r;
}

void TfMoveGSO::btnMoveClick() {
    main_.guarded([this] {
        TransferOutcome outcome;
        {
            // The hourglass's scope ends before openCurrentTable, so the cursor is restored before
            // the table is rebuilt.
            ui::HourglassCursor hourglass;
            GroupTransfer transfer(main_.dataModule(), main_.rights(), this);
            outcome = transfer.run(request());
        }
        // The main window shows its table anew, built as for a new choice.
        if (outcome == TransferOutcome::Done) main_.openCurrentTable();
    });
}

}  // namespace vexo::exchange

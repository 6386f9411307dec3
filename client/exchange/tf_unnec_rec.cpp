/*
 * The window points the shared TEMP dataset at the scratch rows of whichever list entry is
 * current, and reopens it with the search's grid query on every change. ListBox1 and tables_ are
 * filled together from the catalogue, so a list row indexes its table number. The first show saves
 * TEMP's own query. Each search or deletion ends in showChosen, which reloads the grid, the count
 * and the buttons. closeScratch runs from done and again from the destructor, but its flag lets it
 * act once: it puts TEMP's query back and clears the search.
 */
#include "tf_unnec_rec.h"

#include "data/data_module.h"
#include "data/dataset_model.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "ui/named_controls.h"
#include "workspace/grid/data_grid.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vexo::exchange {

const QString TfUnnecRec::kCaption = QStringLiteral("Поиск \"лишних\" записей");

namespace {

const QString kClose = QStringLiteral("&Закрыть");
const QString kStop = QStringLiteral("Прервать");

// Every deletion asks through here, with OK as the default button; any answer but OK leaves the
// rows alone.
ui::Answer ask(const QString& text, QWidget* parent) {
    return ui::messageBox({text, ui::kCaptionDelete, ui::Icon::Question, ui::Buttons::OkCancel, ui::Answer::Ok}, parent);
}

}  // namespace

TfUnnecRec::TfUnnecRec(workspace::TfMain& main, QWidget* parent)
    : QDialog(parent), main_(main), search_(main.dataModule()) {
    setObjectName("TfUnnecRec");
    setWindowTitle(kCaption);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    // Each catalogue table adds one list entry and one number in the same order; a number that
    // does not parse becomes 0 through toInt.
    for (const workspace::CatalogueTable& t : main_.catalogue().tables()) {
        ListBox1->addItem(t.title.trimmed());
        tables_.push_back(t.ntbl.trimmed().toInt());
    }
    DBGridEh1 = new QTableView(this);
    DBGridEh1->setObjectName("DBGridEh1");
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->verticalHeader()->hide();
    model_ = new data::DatasetModel(main_.dataModule().temp, this);
    model_->setColumns({"LPU", "PERIOD_NAME", "GOD", "ROW", "ROW_NAME"},
                       {QStringLiteral("Учреждение"), QStringLiteral("Период"), QStringLiteral("Год"),
                        QStringLiteral("Строка"), QStringLiteral("Наименование строки")});
    DBGridEh1->setModel(model_);
    // The codes and numbers take what they need; the row's name the rest.
    DBGridEh1->setWordWrap(false);
    for (int c = 0; c < 4; ++c) DBGridEh1->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    DBGridEh1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
    // Moving TEMP's cursor with the grid's selection means that TEMP, as btnDeleteClick passes it
    // to deleteFound, stands on the highlighted row.
    connect(DBGridEh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                data::Dataset* temp = main_.dataModule().temp;
                if (current.isValid() && temp->isOpen()) temp->moveTo(current.row());
            });

    lCount = new QLabel(this);
    lCount->setObjectName("lCount");
    lCount->hide();
    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName("Gauge1");
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->hide();
    btnSearch = ui::namedButton(QStringLiteral("&Поиск"), "btnSearch", this);
    btnDelete = ui::namedButton(QStringLiteral("&Удалить"), "btnDelete", this);
    btnDeleteAll = ui::namedButton(QStringLiteral("Удалить &все"), "btnDeleteAll", this);
    btnClose = ui::namedButton(kClose, "btnClose", this);
    // The button switches between the close and stop captions, so it is sized for the wider of the
    // two plus 24 pixels; the layout does not shift when the caption changes.
    btnClose->setMinimumWidth(
        std::max(btnClose->sizeHint().width(), btnClose->fontMetrics().horizontalAdvance(kStop) + 24));
    btnDelete->setEnabled(false);
    btnDeleteAll->setEnabled(false);
    // The hidden label and gauge keep their space, so showing them after a search does not resize
    // the grid.
    for (QWidget* w : {static_cast<QWidget*>(lCount), static_cast<QWidget*>(Gauge1)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnSearch);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnDeleteAll);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1, 2);
    top->addWidget(DBGridEh1, 4);
    top->addLayout(buttons);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lCount);
    bottom->addWidget(Gauge1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(1040, 460);

    connect(ListBox1, &QListWidget::currentRowChanged, this, &TfUnnecRec::ListBox1Click);
    connect(btnSearch, &QPushButton::clicked, this, &TfUnnecRec::btnSearchClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfUnnecRec::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfUnnecRec::btnDeleteAllClick);
    connect(btnClose, &QPushButton::clicked, this, &TfUnnecRec::btnCloseClick);
}

TfUnnecRec::~TfUnnecRec() {
    // Whatever way the window went, its scratch rows go with it.
    main_.guarded([this] { closeScratch(); });
}

void TfUnnecRec::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!shown_) FormShow();
}

void TfUnnecRec::FormShow() {
    if (shown_) return;
    shown_ = true;
    data::Dataset* temp = main_.dataModule().temp;
    // TEMP's own query is saved before it is replaced, so closeScratch can give TEMP back as it
    // was.
    scratchSelect_ = temp->selectSql();
    {
        // shown_ is already true here, so without the blocker, selecting row 0 would reach
        // ListBox1Click and reload TEMP before the try below.
        const QSignalBlocker quiet(ListBox1);
        if (ListBox1->count() > 0) ListBox1->setCurrentRow(0);
    }
    try {
        temp->close();
        temp->setSelectSql(search_.gridSelect(chosenTable()));
        temp->open();
    } catch (...) {
        ui::messageBox({QStringLiteral("Ошибка при открытии таблицы temp!"), ui::kCaptionError, ui::Icon::Warning,
                        ui::Buttons::Ok, ui::Answer::Ok},
                       this);
        return;
    }
    showChosen();
}

int TfUnnecRec::chosenTable() const {
    const int row = ListBox1->currentRow();
    // Returns 0 when nothing is selected or the row lies past tables_; for example, an empty
    // catalogue gives currentRow −1 and table 0.
    return row >= 0 && row < static_cast<int>(tables_.size()) ? tables_[static_cast<size_t>(row)] : 0;
}

void TfUnnecRec::showChosen() {
    data::Dataset* temp = main_.dataModule().temp;
    temp->close();
    temp->setSelectSql(search_.gridSelect(chosenTable()));
    temp->open();
    // Reselects TEMP's current record after the reopen, or the first row when recNo is negative;
    // with no rows nothing is selected.
    if (temp->recordCount() > 0) DBGridEh1->selectRow(temp->recNo() >= 0 ? temp->recNo() : 0);
    lCount->setText(QStringLiteral("Записей: ") + QString::number(temp->recordCount()));
    const bool rows = temp->recordCount() > 0;
    btnDelete->setEnabled(rows);
    btnDeleteAll->setEnabled(rows);
}

void TfUnnecRec::ListBox1Click() {
    // Ignored during a search and before the first show, when TEMP has not yet been set to the
    // grid query.
    if (runGuard_.running() || !shown_) return;
    main_.guarded([this] { showChosen(); });
}

void TfUnnecRec::btnSearchClick() {
    if (runGuard_.running()) return;
    main_.guarded([this] {
        data::Dataset& data = *main_.dataModule().tblYear;
        RedundantSearch::Outcome outcome;
        {
            ui::HourglassCursor hourglass;
            // The scope ties runGuard_ to the list and the three action buttons for the walk;
            // every other slot tests runGuard_.running() first.
            ui::RunGuard::Scope scope(runGuard_, {ListBox1, btnSearch, btnDelete, btnDeleteAll});
            btnClose->setText(kStop);
            Gauge1->setValue(0);
            Gauge1->show();
            // The main window's grid paints nothing from the rows while they are walked.
            grid::TDBGridEh* grid = main_.DBGridEh1;
            data::Dataset* shown = grid ? grid->dataSource() : nullptr;
            if (grid) grid->setDataSource(nullptr);
            // Reattach's destructor gives the grid its data source back when this block ends, also
            // when the search throws.
            struct Reattach {
                grid::TDBGridEh* grid;
                data::Dataset* shown;
                ~Reattach() {
                    if (grid) grid->setDataSource(shown);
                }
            } reattach{grid, shown};
            outcome = search_.search(data, [this](int walked, int total) {
                // The percentage is computed in 64 bits so walked*100 cannot overflow; 50 of 200
                // rows gives 25, and no rows at all gives 100.
                Gauge1->setValue(total > 0 ? static_cast<int>(static_cast<qint64>(walked) * 100 / total) : 100);
                // Handling events between steps keeps the window live, so the button now captioned
                // for stopping can be pressed; returning false ends the walk.
                QApplication::processEvents();
                return !runGuard_.stopRequested();
            });
            btnClose->setText(kClose);
        }
        // An interrupted walk zeroes the gauge and warns; the found count is still reported and
        // the grid is reloaded from TEMP.
        if (outcome.interrupted) {
            Gauge1->setValue(0);
            ui::showWarning(QStringLiteral("Формирование свода прервано оператором!"));
        } else {
            Gauge1->setValue(100);
        }
        if (outcome.found == 0)
            ui::showInfo(QStringLiteral("\"Лишних\" записей не найдено."));
        else
            ui::showWarning(QStringLiteral("Найдены \"лишние\" записи (%1)!").arg(outcome.found), ui::kCaptionAttention);
        lCount->show();
        Gauge1->hide();
        showChosen();
    });
    // Repeats the caption reset outside the guarded block, for the path where the block stops
    // before its own reset.
    btnClose->setText(kClose);
}

void TfUnnecRec::btnDeleteClick() {
    if (runGuard_.running()) return;
    data::Dataset* temp = main_.dataModule().temp;
    // Nothing is deleted and nothing is asked when TEMP is closed, as after a failed first open,
    // or when it is empty.
    if (!temp->isOpen() || temp->recordCount() == 0) return;
    if (ask(QStringLiteral("Удалить текущую запись?"), this) != ui::Answer::Ok) return;
    main_.guarded([this, temp] {
        ui::HourglassCursor hourglass;
        search_.deleteFound(*temp);
        // The main window's rows as they now stand: a next search does not find the deleted ones.
        main_.dataModule().tblYear->refresh();
        showChosen();
    });
}

void TfUnnecRec::btnDeleteAllClick() {
    if (runGuard_.running()) return;
    data::Dataset* temp = main_.dataModule().temp;
    if (!temp->isOpen() || temp->recordCount() == 0) return;
    if (ask(QStringLiteral("Удалить все \"лишние\" записи из выбранной таблицы?"), this) != ui::Answer::Ok) return;
    main_.guarded([this] {
        ui::HourglassCursor hourglass;
        // Unlike the single delete, this passes the chosen table's number rather than TEMP, so it
        // is not limited to the highlighted row.
        search_.deleteAllFound(chosenTable());
        main_.dataModule().tblYear->refresh();
        showChosen();
    });
}

void TfUnnecRec::btnCloseClick() {
    // mayLeave decides whether the window may go while a search runs; a refusal keeps it open.
    if (!runGuard_.mayLeave()) return;
    reject();
}

void TfUnnecRec::closeEvent(QCloseEvent* event) {
    if (!runGuard_.mayLeave()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfUnnecRec::done(int result) {
    if (!runGuard_.mayLeave()) return;
    // Every accept or reject passes here, so the scratch rows go as the window closes; closed_
    // makes the destructor's later call do nothing.
    main_.guarded([this] { closeScratch(); });
    QDialog::done(result);
}

void TfUnnecRec::closeScratch() {
    if (closed_) return;
    closed_ = true;
    data::Dataset* temp = main_.dataModule().temp;
    temp->close();
    if (!scratchSelect_.isEmpty()) temp->setSelectSql(scratchSelect_);
    search_.clear();
}

}  // namespace vexo::exchange

// The data of the current table: selecting it, filling and deleting it,
// adding to a cell, and the events of tblYear.
#include "cell_addition.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "period_rules.h"
#include "table_data_sql.h"
#include "tf_main.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/metadata_year.h"
#include "workspace/grid/row_formulas.h"
#include "workspace/grid/table_grid_builder.h"

#include <QLabel>

namespace vexo::workspace {

namespace {

const QString kListTable = QStringLiteral("свод:список");

const QString kWrongPeriod = QStringLiteral("Неверный отчетный период!");

bool editing(const data::Dataset* ds) {
    return ds && (ds->state() == data::DatasetState::Edit || ds->state() == data::DatasetState::Insert);
}

ui::Answer ask(const QString& text, const QString& caption, ui::Answer preselected, QWidget* parent) {
    return ui::messageBox({text, caption, ui::Icon::Question, ui::Buttons::OkCancel, preselected}, parent);
}

int tableNumber(const CatalogueTable& info) { return info.ntbl.trimmed().toInt(); }

}  // namespace

// Rebuilds the filter and reopens tblYear on it, then calls refreshState. It returns without doing
// anything if there is no dataset or current table, or if the grid's editor refuses to commit.
void TfMain::selectData() {
    data::Dataset* ds = dm_.tblYear;
    const CatalogueTable* info = currentTableInfo();
    if (!ds || !info) return;
    // A new selection never drops a typed value.
    if (DBGridEh1 && !DBGridEh1->commitEditor()) return;
    if (editing(ds)) ds->post();
    const int n = tableNumber(*info);
    DataScope scope;
    scope.table = n;
    // Period and year enter the scope only when periodOnly() is on; otherwise they keep the values
    // DataScope is constructed with.
    if (periodOnly()) {
        scope.period = filterPeriod();
        scope.year = year();
    }
    // Both settings as they are now: another workstation may have changed them.
    data::SettingsStore store(dm_);
    const bool lpuYn = store.read("LPUyn", "0").trimmed() == "1";
    // The window's territory flag is changed only when it differs from the stored LPUyn value, so
    // repeated selections do not call setTerritoryOnly again.
    if (lpuYn != territoryOnly()) setTerritoryOnly(lpuYn, false);
    settings_.lpuYn = lpuYn;
    // The rows are narrowed to one territory only when LPUyn is on and LPUDefa is not blank; a
    // blank default leaves scope.territory as constructed.
    if (lpuYn) {
        const QString territory = store.read("LPUDefa", QString()).trimmed();
        if (!territory.isEmpty()) scope.territory = territory;
    }
    // The filter is kept in dataFilter_ as well as being built into the select statement.
    dataFilter_ = workspace::dataFilter(scope);
    SelectShape shape;
    shape.rowMode = builder_->isRowMode();
    shape.rowsYear = grid::metadataYear(n, year());
    shape.listTable = info->vidSvoda == kListTable;
    shape.orderSp = info->orderSp;
    ds->setSelectSql(selectStatement(dataFilter_, n, shape));
    ds->open();
    refreshState();
}

// Collects the A/B pairs from every row of the period dataset, in dataset order, and lets
// filterPeriodCode map periodName() through them; a missing or closed dataset gives an empty list.
QString TfMain::filterPeriod() const {
    std::vector<std::pair<QString, QString>> periods;
    const data::Dataset* ds = dm_.period;
    if (ds && ds->isOpen()) {
        const int a = ds->fieldIndex("A"), b = ds->fieldIndex("B");
        for (int row = 0; row < ds->recordCount(); ++row)
            periods.emplace_back(ds->valueAt(row, a).toString(), ds->valueAt(row, b).toString());
    }
    return filterPeriodCode(periods, periodName());
}

// The stored LPUDefa setting wins. Otherwise the trimmed A field of lpu's current record is used.
// A missing or closed lpu, or one with no current record (recNo below 0), gives an empty string.
QString TfMain::newRowTerritory() const {
    const QString defa = data::SettingsStore(dm_).read("LPUDefa", QString()).trimmed();
    if (!defa.isEmpty()) return defa;
    const data::Dataset* lpu = dm_.lpu;
    return lpu && lpu->isOpen() && lpu->recNo() >= 0 ? lpu->text("A").trimmed() : QString();
}

// Looks the code up in lpu first and falls back to qLpu only when that gives an empty name. The
// name column is B1 when settings_.newLpuB is set, else B.
QString TfMain::territoryName(const QString& code) const {
    const QString field = settings_.newLpuB ? QStringLiteral("B1") : QStringLiteral("B");
    QString name;
    if (dm_.lpu && dm_.lpu->isOpen()) name = dm_.lpu->lookup("A", code, field).toString();
    if (name.isEmpty() && dm_.qLpu && dm_.qLpu->isOpen()) name = dm_.qLpu->lookup("A", code, field).toString();
    return name.trimmed();
}

// Need::ViewAndEdit checks view rights and then edit rights, while Need::Edit checks edit rights
// alone. With no current table, an empty table number is passed to both checks.
void TfMain::requireRights(Need need) const {
    const CatalogueTable* info = currentTableInfo();
    const QString n = info ? info->ntbl : QString();
    if (need == Need::ViewAndEdit && !rights_.mayView(n)) throw AppError(kNoRights);
    if (!rights_.mayEdit(n)) throw AppError(TfMain::kNoEditRights);
}

void TfMain::miFillTableClick() { fillTable(Need::ViewAndEdit); }

void TfMain::miDeleteDataClick() { deleteData(); }

// Rights are checked before anything else, so a user without rights gets the error even when no
// table is open. In free-row mode this only appends a row. In row mode it replaces the territory's
// rows for the period and year, then reselects.
void TfMain::fillTable(Need need) {
    requireRights(need);
    data::Dataset* ds = dm_.tblYear;
    const CatalogueTable* info = currentTableInfo();
    if (!ds || !ds->isOpen() || !info) return;
    if (!builder_->isRowMode()) {
        // Free rows: one more for the operator to type.
        ds->append();
        // The "001" written here comes after tblYearAfterInsert has already filled the key fields
        // of the new row on append.
        ds->setValue("ROW", "001");
        DBGridEh1->setFocus();
        return;
    }
    // A refusal, or any answer but Ok, leaves the table untouched.
    if (!ds->isEmpty() && ask(QStringLiteral("Таблица уже сформирована.\nОчистить все строки таблицы?"),
                              ui::kCaptionQuestion, ui::Answer::Cancel, this) != ui::Answer::Ok)
        return;
    ds->cancel();  // a value typed into a row goes with the rows

    const int n = tableNumber(*info);
    // Computed once, so the delete and the fill work on the same territory even if the setting
    // changes in between.
    const QString territory = newRowTerritory();
    std::exception_ptr failure;
    {
        ui::HourglassCursor hourglass;
        try {
            // Only the rows of the territory being filled are replaced.
            dm_.execSql(deleteStatement(workspace::dataFilter({n, filterPeriod(), year(), territory})));
            dm_.execSql(fillStatement(n, newRowPeriodCode(periodName()), year(), territory,
                                      builder_->metadataCondition()));
            // The delete and the fill are committed together. If either statement throws, the
            // catch below rolls both back.
            dm_.commitRetaining();
        } catch (...) {
            failure = std::current_exception();
            // The rows deleted above come back rather than wait for the next commit.
            try {
                dm_.rollbackRetaining();
            } catch (...) {
            }
        }
    }
    // The message comes after the hourglass scope has ended, so the normal cursor is back. The
    // original exception then goes on to the caller; guarded() hands it to
    // ApplicationEvents1Exception.
    if (failure) {
        ui::messageBox({QStringLiteral("Ошибка при формировании таблицы!"), ui::kCaptionError, ui::Icon::Warning,
                        ui::Buttons::Ok, ui::Answer::Ok},
                       this);
        std::rethrow_exception(failure);
    }
    // Reached only when both statements and the commit succeeded.
    selectData();
}

// Outside row mode, a table that is not a list table loses only its current row. Otherwise every
// row of the table for the period, year and territory goes, after a question that names them.
void TfMain::deleteData() {
    requireRights(Need::ViewAndEdit);
    data::Dataset* ds = dm_.tblYear;
    const CatalogueTable* info = currentTableInfo();
    if (!ds || !ds->isOpen() || !info) return;
    if (!builder_->isRowMode() && info->vidSvoda != kListTable) {
        deleteCurrentRow();
        return;
    }
    const QString territory = newRowTerritory();
    const QString question = QStringLiteral("Будут удалены все сведения из таблицы '") + info->title + "' за " +
                             periodName() + " " + QString::number(year()) + QStringLiteral(" года по территории ") +
                             territoryName(territory) + ".\n" + QStringLiteral("Удалить данные?");
    if (ask(question, ui::kCaptionDelete, ui::Answer::Cancel, this) != ui::Answer::Ok) return;
    // An unsaved row is dropped before the delete, so it is not posted afterwards.
    ds->cancel();
    ui::HourglassCursor hourglass;
    // current_ is set again from the catalogue by title before the data is reselected.
    current_ = catalogue_.indexOfTitle(info->title);
    // Exactly what the question names, committed at once like every other change.
    dm_.execSql(deleteStatement(workspace::dataFilter({tableNumber(*info), filterPeriod(), year(), territory})), true);
    selectData();
}

// Unlike deleteData, emptiness is checked before rights, so an empty or closed table returns
// without a rights error.
void TfMain::deleteCurrentRow() {
    data::Dataset* ds = dm_.tblYear;
    if (!ds || !ds->isOpen() || ds->isEmpty()) return;
    requireRights(Need::Edit);
    if (ask(QStringLiteral("Удалить текущую запись?"), ui::kCaptionDelete, ui::Answer::Cancel, this) == ui::Answer::Ok)
        ds->remove();
}

void TfMain::addToCell() {
    data::Dataset* ds = dm_.tblYear;
    // An empty dataset is accepted only while a new row is being inserted into it.
    if (!ds || !ds->isOpen() || (ds->isEmpty() && ds->state() != data::DatasetState::Insert)) return;
    requireRights(Need::Edit);
    if (!DBGridEh1->commitEditor()) return;
    const QModelIndex cell = DBGridEh1->currentIndex();
    // An invalid index, or a column past the grid's column count, is ignored.
    if (!cell.isValid() || cell.column() >= DBGridEh1->columnCount()) return;
    // Only a cell the operator could type a number into.
    const grid::GridColumn& column = DBGridEh1->columns().at(cell.column());
    const int field = ds->fieldIndex(column.field);
    const fb::Column* stored = ds->column(field);
    // The stored scale is negated, and std::max below keeps the result from dropping under 0. For
    // example, a stored scale of -2 gives 2 digits passed to addToValue.
    const int scale = stored ? -stored->scale : -1;
    if (!stored || column.decimals < 0 || column.readOnly || DBGridEh1->isReadOnly() || !ds->isWritable(field) ||
        !builder_->canEditCell(cell.column(), cell.row()))
        return;

    const std::optional<QString> typed = ui::inputBox(
        {QStringLiteral("Сложение"), QStringLiteral("Введите число, которое необходимо сложить с текущим значением:"), QString(),
         false},
        this);
    if (!typed) return;
    const std::optional<fb::Numeric> addend = parseAddend(*typed);
    if (!addend) {
        ui::messageBox({QStringLiteral("Неверное число!"), ui::kCaptionAttention, ui::Icon::Warning, ui::Buttons::Ok,
                        ui::Answer::Ok},
                       this);
        return;
    }
    // Adding zero would change nothing, so no edit or post is started.
    if (addend->units == 0) return;
    // A pending edit is saved first, so the addition starts from the posted row and becomes a
    // change of its own.
    if (editing(ds)) ds->post();
    const std::optional<fb::Numeric> sum = addToValue(ds->raw(column.field), *addend, std::max(scale, 0));
    // addToValue yields no value when the sum does not fit the cell; the row is then left
    // unedited.
    if (!sum) throw AppError(QStringLiteral("Сумма не помещается в ячейку."));
    // edit() and post() pass through tblYearBeforeEdit and tblYearBeforePost, so the cell rights,
    // the period check and the row formulas apply to the sum too.
    ds->edit();
    ds->setValue(column.field, QVariant::fromValue(*sum));
    ds->post();
}

// Returns false when the editor refuses to commit, or when saving fails; in that case the row
// stays in edit.
bool TfMain::settleEditsForWindow() {
    if (DBGridEh1 && !DBGridEh1->commitEditor()) return false;
    return settlePendingEdit(true);
}

// Returns true when nothing is being edited. A row with a refused period or a failing formula is
// cancelled without the save question. The result is false only when posting fails and
// keepOnFailure is set.
bool TfMain::settlePendingEdit(bool keepOnFailure) {
    data::Dataset* ds = dm_.tblYear;
    if (!editing(ds)) return true;
    std::exception_ptr failure;
    bool savable = false;
    try {
        // With tell set, checkRowPeriod shows the period message itself before the row is
        // cancelled below.
        savable = checkRowPeriod(*ds, true);
        if (savable) grid::applyRowFormulas(*ds, builder_->columns());
    } catch (...) {
        failure = std::current_exception();
        savable = false;
    }
    if (savable && ask(QStringLiteral("Данные были изменены.\nХотите сохранить введенные данные?"),
                       ui::kCaptionQuestion, ui::Answer::Ok, this) == ui::Answer::Ok) {
        try {
            ds->post();
            return true;
        } catch (...) {
            failure = std::current_exception();
            if (keepOnFailure) {
                // The server refused the row: it stays, to be put right.
                ApplicationEvents1Exception(failure);
                return false;
            }
        }
    }
    // Reached after a refusal, a refused period, a formula exception, or a failed post without
    // keepOnFailure. The edit is lost, and any error is reported only after the cancel.
    ds->cancel();
    if (failure) ApplicationEvents1Exception(failure);
    return true;
}

// Refuses the row when periodRefused rejects its PERIOD text for the theme's periodicity. With
// tell set, it shows kWrongPeriod first.
bool TfMain::checkRowPeriod(data::Dataset& ds, bool tell) {
    if (!periodRefused(themePeriodicity(), ds.text("PERIOD"))) return true;
    if (tell)
        ui::messageBox({kWrongPeriod, ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok}, this);
    return false;
}

void TfMain::hookDataEvents() {
    data::Dataset* ds = dm_.tblYear;
    // The same dataset object is hooked only once. A different tblYear object, for example after
    // another database is attached, is hooked again.
    if (!ds || ds == hookedTblYear_) return;
    hookedTblYear_ = ds;
    // The data module may outlive the window: a closed window handles nothing.
    const QPointer<TfMain> self(this);
    // Each hook goes through this wrapper, which runs the member handler only while the window is
    // alive and dataEvents_ is set; clearing dataEvents_ silences every handler at once.
    const auto on = [self](void (TfMain::*handler)(data::Dataset&)) {
        return [self, handler](data::Dataset& d) {
            if (self && self->dataEvents_) (self->*handler)(d);
        };
    };
    ds->afterInsert.add(on(&TfMain::tblYearAfterInsert));
    ds->beforeEdit.add(on(&TfMain::tblYearBeforeEdit));
    ds->beforePost.add(on(&TfMain::tblYearBeforePost));
    ds->afterPost.add(on(&TfMain::tblYearAfterPostOrDelete));
    ds->afterDelete.add(on(&TfMain::tblYearAfterPostOrDelete));
}

// Fills the key fields of a new row: TIPSVODA from the data module, NTBL when a table is current,
// the period code, GOD and the territory from newRowTerritory.
void TfMain::tblYearAfterInsert(data::Dataset& ds) {
    const CatalogueTable* info = currentTableInfo();
    ds.setValue("TIPSVODA", dm_.tipSvodaForNewRow());
    if (info) ds.setValue("NTBL", tableNumber(*info));
    ds.setValue("PERIOD", newRowPeriodCode(periodName()));
    ds.setValue("GOD", year());
    ds.setValue("LPU", newRowTerritory());
}

void TfMain::tblYearBeforeEdit(data::Dataset&) {
    // Throws data::SilentAbort when the builder refuses the current cell.
    if (!builder_->canEditCurrentCell()) throw data::SilentAbort{};
}

void TfMain::tblYearBeforePost(data::Dataset& ds) {
    // Outside row mode, a row with a blank ROW is given "001" before it is checked.
    if (!builder_->isRowMode() && ds.text("ROW").trimmed().isEmpty()) ds.setValue("ROW", "001");
    // The row stays in edit: the operator may put the period right.
    if (!checkRowPeriod(ds, true)) throw data::SilentAbort{};
    // The formulas run only after the period check has passed.
    grid::applyRowFormulas(ds, builder_->columns());
}

void TfMain::tblYearAfterPostOrDelete(data::Dataset& ds) {
    // The count is rewritten only while panel 0 already shows one, so other texts such as the
    // table-building message are not overwritten.
    if (statusText(0).startsWith(QStringLiteral("Количество")))
        setStatusText(0, QStringLiteral("Количество записей: ") + QString::number(ds.recordCount()));
    refreshMenu();
}

}  // namespace vexo::workspace

/*
 * Wires seven main-window menu items to the control, calculation, inter-form and inter-year
 * windows, to single-cell calculation and formula display, and to the results viewer, each handler
 * running through main_.guarded. Every window launch goes through run: begin checks rights,
 * settles edits, keeps the lpu position, the SQL of lpu and columns and the period filter, then
 * reopens lpu over all of kodif; a scope guard gives them back once the modal window closes, even
 * on an exception. The violations of the last run that found any are held in violations_, which
 * showResults and goTo both read to lead back to a cell.
 */
#include "control_launcher.h"

#include "cell_calculation.h"
#include "control_texts.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "tf_check.h"
#include "tf_check_inter.h"
#include "tf_wfld.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "violation_place.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/period_rules.h"
#include "workspace/tf_log.h"
#include "workspace/tf_main.h"

#include <QDir>
#include <QPushButton>

namespace vexo::control {

using workspace::MenuItem;

// The QObject parent set in the constructor makes the main window delete the launcher, so the
// returned reference lives exactly as long as the main window.
ControlLauncher& ControlLauncher::install(workspace::TfMain& main) {
    auto* launcher = new ControlLauncher(main);  // owned by the main window
    return *launcher;
}

ControlLauncher::ControlLauncher(workspace::TfMain& main) : QObject(&main), main_(main) {
    setObjectName("ControlLauncher");
    // Defaults: the window blocks in exec; tests swap both hooks through the setters.
    showModal_ = [](ControlWindow& w) { w.exec(); };
    // Only an accepted viewer returns its chosen entry; a cancelled one returns -1, which every
    // caller treats as no navigation.
    showResults_ = [this](const QString& path, const QStringList& entries) {
        workspace::TfLog viewer(path, QStringLiteral("Check"), &main_);
        viewer.setEntries(entries);
        return viewer.exec() == QDialog::Accepted ? viewer.chosenEntry() : -1;
    };
    // Tag 1 below opens the inter-form window and tag 2 the inter-year window; F11 and Ctrl+F11
    // differ only in showFormula.
    main.setMenuHandler(MenuItem::Control, [this] { main_.guarded([this] { launchCheck(RunMode::Check); }); });
    main.setMenuHandler(MenuItem::AutoCalc, [this] { main_.guarded([this] { launchCheck(RunMode::Count); }); });
    main.setMenuHandler(MenuItem::InterFormControl, [this] { main_.guarded([this] { launchInter(1); }); });
    main.setMenuHandler(MenuItem::InterYearControl, [this] { main_.guarded([this] { launchInter(2); }); });
    main.setMenuHandler(MenuItem::AutoCalcCell, [this] { main_.guarded([this] { calculateCell(false); }); });
    main.setMenuHandler(MenuItem::ShowCellFormula, [this] { main_.guarded([this] { calculateCell(true); }); });
    main.setMenuHandler(MenuItem::ControlResults, [this] { main_.guarded([this] { showResults(); }); });
}

// Rights are checked view first, then edit, each throwing its own AppError; with no current table
// the empty number is still checked. A false return means nothing was changed yet, so callers must
// return without restoring.
bool ControlLauncher::begin(Kept& kept) {
    const workspace::CatalogueTable* table = main_.currentTableInfo();
    const QString n = table ? table->ntbl : QString();
    if (!main_.rights().mayView(n)) throw AppError(workspace::TfMain::kNoRights);
    if (!main_.rights().mayEdit(n)) throw AppError(workspace::TfMain::kNoEditRights);
    if (!main_.settleEditsForWindow()) return false;
    data::TfDM& dm = main_.dataModule();
    // The position is kept only when lpu is open and on a record; otherwise it stays empty and
    // restore skips locating.
    kept.lpuAt = dm.lpu->isOpen() && dm.lpu->recNo() >= 0 ? dm.lpu->text("A") : QString();
    kept.lpuSql = dm.lpu->selectSql();
    kept.columnsSql = dm.columns->selectSql();
    kept.periodFiltered = dm.period->isFiltered();
    // lpu is reopened over the whole of kodif ordered by C; the SQL saved just above is what
    // restore compares against.
    dm.lpu->setSelectSql(QStringLiteral("select * from kodif order by c"));
    dm.lpu->open();
    return true;
}

// A dataset is reopened only when its SQL differs from the kept one, so an untouched dataset keeps
// its state; the period filter is always set back.
void ControlLauncher::restore(const Kept& kept) {
    data::TfDM& dm = main_.dataModule();
    if (dm.lpu->selectSql() != kept.lpuSql) {
        dm.lpu->setSelectSql(kept.lpuSql);
        dm.lpu->open();
    }
    if (!kept.lpuAt.isEmpty()) dm.lpu->locate("A", kept.lpuAt);
    if (dm.columns->selectSql() != kept.columnsSql) {
        dm.columns->setSelectSql(kept.columnsSql);
        dm.columns->open();
    }
    dm.setPeriodFilter(kept.periodFiltered);
}

void ControlLauncher::run(ControlWindow& window) {
    Kept kept;
    if (!begin(kept)) return;
    // The guard catches everything because a throwing destructor would end the program; its error
    // goes to the main window's exception handler instead.
    struct Restore {
        ControlLauncher& l;
        const Kept& k;
        ~Restore() {
            try {
                l.restore(k);
            } catch (...) {
                l.main_.ApplicationEvents1Exception(std::current_exception());
            }
        }
    };
    // The inner block makes the restore happen before goTo, so navigation works on the main
    // window's own datasets again.
    int chosen = -1;
    {
        Restore restore{*this, kept};
        showModal_(window);
        // An empty run leaves the results of the last one.
        if (!window.violations().empty() || window.btnLog->isVisibleTo(&window)) violations_ = window.violations();
        chosen = window.chosenViolation();
    }
    // goTo runs only for an index inside violations_; -1 means nothing was chosen.
    if (chosen >= 0 && chosen < static_cast<int>(violations_.size())) goTo(violations_[static_cast<size_t>(chosen)]);
}

void ControlLauncher::launchCheck(RunMode mode, LaunchFlags flags) {
    TfCheck window(main_, mode, flags, &main_);
    run(window);
}

// Tag 1 gives TfCheckMF; any other tag gives TfCheckMG.
void ControlLauncher::launchInter(int tag, LaunchFlags flags) {
    if (tag == 1) {
        TfCheckMF window(main_, flags, &main_);
        run(window);
    } else {
        TfCheckMG window(main_, flags, &main_);
        run(window);
    }
}

// Writes no log and keeps no violations: it finds the formula of the grid's current cell and shows
// it or runs its calculation, then reselects the cell.
void ControlLauncher::calculateCell(bool showFormula) {
    Kept kept;
    if (!begin(kept)) return;
    struct Restore {
        ControlLauncher& l;
        const Kept& k;
        ~Restore() { l.restore(k); }
    } restore{*this, kept};

    data::TfDM& dm = main_.dataModule();
    const workspace::CatalogueTable* info = main_.currentTableInfo();
    data::Dataset* rows = dm.tblYear;
    grid::TDBGridEh* grid = main_.DBGridEh1;
    bool done = false;
    // All four must be present; otherwise done stays false and the no-data message is shown.
    if (info && rows && rows->isOpen() && grid) {
        // The cell: the row code of the current data row and the field of the selected column.
        const QModelIndex at = grid->currentIndex();
        const auto& columns = main_.gridBuilder().columns();
        // The field is the eng name of the builder's column at the grid column; it is empty when
        // the index is invalid or past the builder's columns.
        const QString field = at.isValid() && at.column() < columns.count() ? columns.at(at.column()).eng : QString();
        const int rowField = rows->fieldIndex("ROW");
        const QString rowCode =
            at.isValid() && rowField >= 0 ? rows->valueAt(at.row(), rowField).toString().trimmed() : QString();
        const QString reference = cellReference(info->formKod, info->tblKod, rowCode, field);

        ControlScope s;
        const int lpuField = rows->fieldIndex("LPU");
        // The institution comes from the row's LPU unless the window is territory-only; when still
        // empty the stored LPUDefa setting is used.
        s.lpu = !main_.territoryOnly() && at.isValid() && lpuField >= 0
                    ? rows->valueAt(at.row(), lpuField).toString().trimmed()
                    : QString();
        if (s.lpu.isEmpty()) s.lpu = data::SettingsStore(dm).read("LPUDefa", QString()).trimmed();
        s.periodCode = workspace::newRowPeriodCode(main_.periodName());
        s.year = main_.year();
        s.theme = main_.themeCode();
        // locate moves the lpu cursor; restore puts it back. An institution counts as having a
        // composition when it is found and its A3 is not blank.
        const bool composition = dm.lpu->locate("A", s.lpu) && !dm.lpu->text("A3").trimmed().isEmpty();
        s.dataSet = chooseDataSet(composition, false, main_.themePeriodicity(), s.periodCode);
        // A non-numeric NTBL becomes table number 0.
        const ControlTable table{info->ntbl.trimmed().toInt(), info->formKod, info->tblKod, info->title, info->vidSvoda};

        CellCalculation calculation(dm);
        if (calculation.hasData(table, s)) {
            if (const auto formula = calculation.find(table.number, reference)) {
                done = true;
                if (showFormula) {
                    // formula_ is a QPointer, so a closed and deleted formula window is made
                    // again; a live one is reused.
                    if (!formula_) formula_ = new Tfwfld(&main_);
                    formula_->showFormula(CellCalculation::caption(*formula, reference), formula->text);
                } else {
                    ui::HourglassCursor hourglass;
                    // The Events guard turns data events back on even when the calculation throws.
                    main_.setDataEventsEnabled(false);
                    struct Events {
                        workspace::TfMain& m;
                        ~Events() { m.setDataEventsEnabled(true); }
                    } events{main_};
                    dm.runUnit([&] { calculation.calculate(s, *formula); });
                }
            }
        }
        // The data as stored now, and the same cell selected.
        if (!showFormula) rows->refresh();
        // A non-empty row code implies rowField was found, so the lookup below is safe; the first
        // row with that code, and with the same LPU when both are known, gets the old column
        // selected.
        for (int r = 0; r < rows->recordCount() && !rowCode.isEmpty(); ++r) {
            if (rows->valueAt(r, rowField).toString().trimmed() != rowCode) continue;
            if (lpuField >= 0 && !s.lpu.isEmpty() && rows->valueAt(r, lpuField).toString().trimmed() != s.lpu) continue;
            grid->setCurrentCell(r, at.column());
            break;
        }
    }
    // Shown both when the prerequisites are missing and when no formula exists for the cell.
    if (!done)
        ui::messageBox({texts::kNoDataForCalculation, ui::kCaptionMessage, ui::Icon::Error, ui::Buttons::Ok,
                        ui::Answer::Ok},
                       &main_);
}

void ControlLauncher::showResults() {
    QStringList entries;
    for (const Violation& v : violations_) entries << violationEntry(v);
    // The viewer is given error.txt in the program folder together with one entry per kept
    // violation.
    const int chosen = showResults_(QDir(main_.programFolder()).filePath("error.txt"), entries);
    if (chosen >= 0 && chosen < static_cast<int>(violations_.size())) goTo(violations_[static_cast<size_t>(chosen)]);
}

// The violation's cells are read from its nums; the table is found by matching the catalogue, and
// the main window opens that table at the cell's row and column.
void ControlLauncher::goTo(const Violation& v) {
    const workspace::CatalogueLists& catalogue = main_.catalogue();
    // First catalogue table whose FORMKOD starts with the cell's five characters and whose TBLKOD
    // from position 2 holds its four, e.g. TBLKOD "XX1234" gives "1234"; 0 when none matches.
    const auto tableOf = [&](const CellPlace& c) {
        for (int i = 0; i < catalogue.tableCount(); ++i) {
            const workspace::CatalogueTable& t = catalogue.table(i);
            if (t.formKod.left(5) == c.form5 && t.tblKod.mid(2, 4) == c.tbl4) return t.ntbl.trimmed().toInt();
        }
        return 0;
    };
    // The first cell of the violation's own table, else the first cell at all.
    const std::vector<CellPlace> cells = cellsNamed(v.nums);
    const CellPlace* cell = nullptr;
    int table = 0;
    // A cell in the violation's own table is preferred, and only when that table is known (above
    // 0).
    for (const CellPlace& c : cells)
        if (tableOf(c) == v.table && v.table > 0) {
            cell = &c;
            table = v.table;
            break;
        }
    if (!cell && !cells.empty()) {
        cell = &cells.front();
        table = tableOf(*cell);
    }
    // With no cells, or a cell whose table is not in the catalogue, the violation's table is used;
    // when that is 0 too there is nowhere to go.
    if (table == 0) table = v.table;
    if (table == 0) return;
    // The cell's institution and year win when set; otherwise the violation's are used.
    const QString lpu = cell && !cell->lpu.isEmpty() ? cell->lpu : v.lpu;
    const int year = cell && cell->year > 0 ? cell->year : v.year;
    // The column goes as "N" plus its number, e.g. column 3 becomes "N3"; with no cell, row and
    // column are empty.
    main_.showTableAt(table, lpu, v.periodCode, year, cell ? cell->row : QString(),
                      cell ? QStringLiteral("N%1").arg(cell->column) : QString());
}

}  // namespace vexo::control

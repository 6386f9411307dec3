/*
 * Wires the demo main window to the array launcher with the string-array and compare windows
 * registered, the office reported as installed and documents never really opened. Each launched
 * window then runs inside the test: it is shown, handed to drive, and closed unless it closed
 * itself. The helpers pick a record and period and press the build button, consolidate a table
 * through the engine, and read the result grid back by field name.
 */
#include "array_window_fixture.h"

#include "arrays/tf_compare.h"
#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"
#include "office/export/office_export_launcher.h"
#include "settings/codifier_grid.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vexo::test {

ArraysDemo::ArraysDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    office_ = &office::OfficeExportLauncher::install(main());
    // Every office family counts as installed, so the export buttons act without any real
    // installation check.
    office_->setInstalledCheck([](office::DocumentKind, office::OfficeFamily) { return true; });
    main().setDocumentOpener([](const QString&) { return true; });
    auto& launcher = arrays::ArrayLauncher::install(main(), {office_});
    arrays::registerStrArray(launcher);
    arrays::registerCompare(launcher);
    // The modal show is replaced so that launched counts the openings, and processEvents lets the
    // window lay itself out before drive works it.
    launcher.setShowModal([this](arrays::ArrayWindow& w) {
        ++launched;
        w.show();
        QApplication::processEvents();
        if (drive) drive(w);
        // Closed only while still visible, because drive may already have closed the window.
        if (w.isVisible()) w.close();
    });
}

void ArraysDemo::runArray(arrays::ArrayWindow& w, const QString& code, const QString& period) {
    pickLpu(*w.DBGrid2, code);
    pickItem(*w.ComboBox1, period);
    w.btnSvod->click();
    // Lets the build's queued updates reach the grid before the caller reads it.
    QApplication::processEvents();
}

void ArraysDemo::consolidate(int table, const QString& lpu, const QString& periodCode) {
    consolidation::ConsolidationRun run(dm);
    consolidation::RunRequest r;
    // An unknown table falls back to an empty TableInfo instead of stopping here; the assertion on
    // the run's outcome then fails.
    r.table = consolidation::readTable(dm, table).value_or(consolidation::TableInfo{});
    r.currentTable = table;
    r.periodicity = main().themePeriodicity().trimmed();
    // The period is matched by code; with no match r.period stays default-constructed.
    for (const consolidation::PeriodItem& p : consolidation::periodItems(r.periodicity, workspace::quarterNames(false)))
        if (p.code == periodCode) r.period = p;
    r.year = year;
    r.lpu = lpu;
    ASSERT_EQ(run.run(r).outcome, consolidation::RunResult::Outcome::Built) << lpu << " " << periodCode;
}

QString shownText(const arrays::ArrayWindow& w, int row, const QString& field) {
    const auto& columns = w.DBGrid1->columns();
    for (int c = 0; c < columns.size(); ++c)
        if (columns[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return w.DBGrid1->gridModel()->index(row, c).data().toString();
    return QStringLiteral("<no column>");
}

QStringList shownFields(const arrays::ArrayWindow& w) {
    QStringList out;
    for (const auto& c : w.DBGrid1->columns()) out << c.field.trimmed().toUpper();
    return out;
}

}  // namespace vexo::test

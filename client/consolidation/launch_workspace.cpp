/*
 * Sets up and restores the main window's state around a modal window, in RAII style. The
 * constructor saves the period filter, turns the filter off and moves the catalogue to the current
 * table. The destructor puts the filter back, reloads the institutions list, and selects the table
 * data again.
 */
#include "launch_workspace.h"

#include "data/data_module.h"
#include "workspace/tf_main.h"

namespace vexo::consolidation {

LaunchWorkspace::LaunchWorkspace(workspace::TfMain& main)
    : main_(main), periodFiltered_(main.dataModule().period->isFiltered()) {
    data::TfDM& dm = main_.dataModule();
    dm.setPeriodFilter(false);
    // The catalogue moves only when there is a current table and the catalogue dataset is open.
    if (const workspace::CatalogueTable* table = main_.currentTableInfo())
        if (dm.tblName->isOpen()) dm.tblName->locate("B", table->title);
}

LaunchWorkspace::~LaunchWorkspace() {
    // Any exception goes to the application's handler, because an exception leaving a destructor
    // would end the program.
    try {
        data::TfDM& dm = main_.dataModule();
        dm.setPeriodFilter(periodFiltered_);
        // The institutions, as the main window lists them.
        data::Dataset& lpu = *dm.lpu;
        // The dataset is closed before its select text changes and opened only after the filter
        // settings are made.
        lpu.close();
        lpu.setSelectSql(QStringLiteral("select * from kodif order by c"));
        dm.setLpuFilterMode(0);
        dm.setLpuFiltered(true);
        lpu.open();
        main_.selectDataAfterSettings();
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

}  // namespace vexo::consolidation

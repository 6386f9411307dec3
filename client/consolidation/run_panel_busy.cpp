/*
 * Puts the run panel into its busy state for the lifetime of the object. The constructor relabels
 * the close button, disables start, shows the gauge and the wait label, and detaches the grid's
 * data. The destructor puts the captions and visibility back.
 */
#include "run_panel_busy.h"

#include "consolidation_texts.h"
#include "workspace/grid/data_grid.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace vexo::consolidation {

RunPanelBusy::RunPanelBusy(ui::RunGuard& guard, std::vector<QWidget*> locked, const Panel& panel)
    : panel_(panel), scope_(guard, std::move(locked)) {
    panel_.close->setText(texts::kStop);
    panel_.start->setEnabled(false);
    panel_.gauge->setValue(0);
    panel_.gauge->show();
    panel_.wait->show();
    // The destructor does not attach the grid to a data source again.
    panel_.grid->setDataSource(nullptr);
}

RunPanelBusy::~RunPanelBusy() {
    panel_.close->setText(texts::kClose);
    panel_.start->setEnabled(true);
    panel_.gauge->hide();
    panel_.wait->hide();
}

}  // namespace vexo::consolidation

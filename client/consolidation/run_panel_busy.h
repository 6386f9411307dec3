#pragma once

#include "ui/cursor_guard.h"
#include "ui/run_guard.h"

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QWidget;

namespace vexo::grid {
class TDBGridEh;
}

namespace vexo::consolidation {

// The run panel of the consolidation and array windows at work: the close
// button reads "Прервать", "Сформировать" and the `locked` controls wait,
// the gauge and "Ждите" show, the result grid lets go of its data. All given
// back on every way out of the run.
class RunPanelBusy {
public:
    struct Panel {
        QPushButton* start;
        QPushButton* close;
        QProgressBar* gauge;
        QLabel* wait;
        grid::TDBGridEh* grid;
    };

    RunPanelBusy(ui::RunGuard& guard, std::vector<QWidget*> locked, const Panel& panel);
    ~RunPanelBusy();
    RunPanelBusy(const RunPanelBusy&) = delete;
    RunPanelBusy& operator=(const RunPanelBusy&) = delete;

private:
    Panel panel_;
    ui::RunGuard::Scope scope_;
    ui::HourglassCursor hourglass_;
};

}  // namespace vexo::consolidation

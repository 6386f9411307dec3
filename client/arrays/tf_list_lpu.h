#pragma once

#include "report_list_window.h"

namespace vexo::arrays {

// "Список отчитавшихся ЛПУ": the territories that have entered rows of the
// main window's table for its period and year, read from TBL when the
// window is first shown. A new window at every choice of the menu item.
class TfListLPU : public ReportListWindow {
    Q_OBJECT
public:
    explicit TfListLPU(workspace::TfMain& main);

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

}  // namespace vexo::arrays

/*
 * Fills the inherited report list, on the window's first show only, with the territories that
 * reportingTerritories returns for the main window's table, period, year and name form. The names
 * become the lines, the codes go alongside them, and the label shows the count.
 */
#include "tf_list_lpu.h"

#include "report_lists.h"
#include "workspace/tf_main.h"

#include <QLabel>

namespace vexo::arrays {

TfListLPU::TfListLPU(workspace::TfMain& main)
    : ReportListWindow(main, QStringLiteral("Список отчитавшихся ЛПУ"), QStringLiteral("Территория")) {
    setObjectName(QStringLiteral("TfListLPU"));
}

void TfListLPU::showEvent(QShowEvent* event) {
    ReportListWindow::showEvent(event);
    // showEvent also runs when the window is shown again, so the flag limits the reading to the
    // first show.
    if (shown_) return;
    shown_ = true;
    main_.guarded([this] { FormShow(); });
}

void TfListLPU::FormShow() {
    const ListScope s = listScope(main_);
    QStringList names, codes;
    // With no table chosen (table 0 or below), both lists stay empty and the count reads zero.
    if (s.table > 0)
        for (const ReportingTerritory& t :
             reportingTerritories(main_.dataModule(), s.table, s.periodCode, s.year, s.fullNames)) {
            names << t.name;
            codes << t.code;
        }
    setLines(names, codes);
    lblCount->setText(QStringLiteral("Всего территорий: ") + QString::number(names.size()));
}

}  // namespace vexo::arrays

#pragma once

#include "report_list_window.h"
#include "report_lists.h"

#include <vector>

namespace vexo::arrays {

// "Список заполненных таблиц в разрезе периода и территории": the tables of
// the current theme whose row "001" the current territory has entered for
// the period and year, as they were at the last reading ("Обновить").
// "Перейти" or a double click opens the chosen table in the main window.
class TfListTbl : public ReportListWindow {
    Q_OBJECT
public:
    explicit TfListTbl(workspace::TfMain& main);

    const std::vector<FilledTable>& tables() const { return tables_; }

    QLabel* lblParams;  // "Параметры:"
    QPushButton* btnRefresh;
    QPushButton* btnGo;

public slots:
    void FormShow();
    void btnRefreshClick();
    void btnGoClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void goTo(int row);

    std::vector<FilledTable> tables_;
    bool shown_ = false;
};

}  // namespace vexo::arrays

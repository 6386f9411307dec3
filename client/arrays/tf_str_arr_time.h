#pragma once

#include "array_window.h"
#include "column_list.h"
#include "row_order.h"
#include "time_array_export.h"
#include "time_array_run.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;

namespace vexo::arrays {

// "Формирование строчного временного массива": one row of a table for one
// codifier entry, its entered and consolidated rows period by period.
class TfStrArrTime : public ArrayWindow {
    Q_OBJECT
public:
    static const QString kCaption;

    TfStrArrTime(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services,
                 QWidget* parent = nullptr);
    ~TfStrArrTime() override;

    TimeArrayRun& run() { return run_; }

    QSpinBox* eGodPo = nullptr;
    QComboBox* CB1 = nullptr;
    QListWidget* lb1 = nullptr;
    QCheckBox* cbAlign = nullptr;

protected:
    void buildSelectors(QGridLayout* area) override;
    void fillSelectors() override;
    QListWidget* markList() const override { return lb1; }
    data::Dataset* runArray() override;
    void dropLines() override { run_.finish(); }
    void showEvent(QShowEvent* event) override;
    void exportWord() override;
    void exportHtml() override;

private:
    void showGrid();
    TimeArrayHeadings headings() const;

    TimeArrayRun run_;
    std::unique_ptr<data::Dataset> lines_;
    QString entryCode_, entryName_;  // the record of the last run
    bool multiRow_ = false;
    std::vector<TableRow> rows_;
    std::vector<NumberedColumn> columns_;
};

class ArrayLauncher;
// "Строчный временной &массив" and its two items.
void registerStrArrTime(ArrayLauncher& launcher);

}  // namespace vexo::arrays

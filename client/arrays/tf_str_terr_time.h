#pragma once

#include "array_window.h"
#include "column_list.h"
#include "row_order.h"
#include "time_array_export.h"
#include "terr_time_run.h"
#include "tf_terr_chart.h"

#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace vexo::arrays {

// "Формирование территориального временного массива": one cell of a table
// for every member of a codifier entry, period by period over a year.
class TfStrTerrTime : public ArrayWindow {
    Q_OBJECT
public:
    static const QString kCaption;

    TfStrTerrTime(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services,
                  QWidget* parent = nullptr);
    ~TfStrTerrTime() override;

    TerrTimeRun& run() { return run_; }
    const TerrTimeResult& result() const { return result_; }

    QSpinBox* eGodPo = nullptr;
    QComboBox* CB1 = nullptr;
    QComboBox* cb2 = nullptr;
    QRadioButton* rgSum = nullptr;   // rg1 "как сумма"
    QRadioButton* rgMean = nullptr;  // rg1 "как среднее"
    QCheckBox* cbAlign = nullptr;
    QPushButton* btnChart = nullptr;  // the chart of the marked (or all) lines

    // How the chart is shown: modally, unless a test looks at it.
    std::function<void(TfTerrChart&)> showChart = [](TfTerrChart& chart) { chart.exec(); };

public slots:
    void btnChartClick();

protected:
    void buildSelectors(QGridLayout* area) override;
    void fillSelectors() override;
    data::Dataset* runArray() override;
    void dropLines() override { run_.finish(); }
    void showEvent(QShowEvent* event) override;
    void exportWord() override;
    void exportHtml() override;

private:
    void showGrid();
    TimeArrayHeadings headings() const;

    TerrTimeRun run_;
    TerrTimeResult result_;
    std::unique_ptr<data::Dataset> lines_;
    QString entryCode_, entryName_;  // the record of the last run
    bool multiRow_ = false;
    std::vector<TableRow> rows_;
    std::vector<NumberedColumn> columns_;
};

class ArrayLauncher;
// "Территориальный временной массив" and its two items.
void registerStrTerrTime(ArrayLauncher& launcher);

}  // namespace vexo::arrays

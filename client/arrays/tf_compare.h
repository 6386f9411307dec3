#pragma once

#include "array_window.h"
#include "column_list.h"
#include "compare_export.h"
#include "compare_run.h"
#include "indicator_store.h"
#include "row_order.h"
#include "tf_compare_chart.h"

#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace vexo::arrays {

// "Формирование аналитических таблиц": one cell of a table over the members
// of a codifier entry, each beside its deviation from the indicator of the
// region or of the country and its percentage of it; the indicator list of
// the cell looked up, added, corrected and deleted from here.
class TfCompare : public ArrayWindow {
    Q_OBJECT
public:
    TfCompare(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services, QWidget* parent = nullptr);
    ~TfCompare() override;

    CompareRun& run() { return run_; }
    const IndicatorState& indicator() const { return state_; }
    // The cell of the indicator; none without a period or a column.
    std::optional<IndicatorKey> cell() const;
    CompareReference reference() const;
    // "Всего (сумма строк 02-05) (001)", or "001" for a single-row table.
    QString rowHeading() const;
    CompareHeadings titles() const;

    QComboBox* CB1 = nullptr;
    QListWidget* lb1 = nullptr;
    QGroupBox* rgPok = nullptr;
    QRadioButton* rbRegion = nullptr;   // "области"
    QRadioButton* rbCountry = nullptr;  // "РФ"
    QGroupBox* gbPok = nullptr;
    QLabel* Lbl1 = nullptr;
    QPushButton* btnAdd = nullptr;      // "Добавить в список"
    QPushButton* btnChoose = nullptr;   // "Выбор показателя"
    QPushButton* btnCorrect = nullptr;  // "Исправить"
    QPushButton* btnDelete = nullptr;   // "Удалить"
    QPushButton* BtnConfig = nullptr;   // "Настройки программы"
    QPushButton* btnChart = nullptr;    // "Диаграмма"

    // The settings dialog with the indicator list alone; a new indicator to
    // add, or none to choose one. Tests look at the call instead.
    std::function<void(const std::optional<NewIndicator>&)> openList;
    // The settings dialog on its tab "Общие".
    std::function<void()> openSettings;
    // How the chart is shown: modally, unless a test looks at it.
    std::function<void(TfCompareChart&)> showChart = [](TfCompareChart& chart) { chart.exec(); };

public slots:
    void btnAddClick();
    void btnChooseClick();
    void btnCorrectClick();
    void btnDeleteClick();
    void BtnConfigClick();
    // The members' bars with the line of the value they were set against.
    void btnChartClick();
    // The indicator of the cell: Lbl1, "Добавить в список" and "Удалить" follow it.
    void lookUp();

protected:
    void buildSelectors(QGridLayout* area) override;
    void fillSelectors() override;
    data::Dataset* runArray() override;
    void dropLines() override { run_.finish(); }
    bool prepareRun() override;
    void adjustColumns(QVector<grid::GridColumn>& columns, int& frozen) override;
    void exportWord() override;
    void exportSpreadsheet() override;
    void exportHtml() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CompareRequest request() const;
    const NumberedColumn* column() const;
    // A change of table, row, column, period or year: the old cell's value goes.
    void cellChanged();
    // The codifier list on `code`; false when the list does not hold it.
    bool showEntry(const QString& code);
    // The indicator list opened; afterwards the codifier as it was, the lookup.
    void openIndicators(const std::optional<NewIndicator>& toAdd);
    QStringList shownFields() const;
    // The delivered form under the program folder when the settings use forms and it is there; else empty.
    QString deliveredForm(const QString& relativePath) const;
    // Writes the document into the program folder and opens it; a file that cannot be written is reported.
    void exportDocument(const QString& fileName, const QString& program, const std::function<void(const QString&)>& write,
                        const QString& missingProgram);

    CompareRun run_;
    IndicatorState state_;
    bool multiRow_ = false;
    bool filling_ = false;
    bool filled_ = false;
    std::vector<TableRow> rows_;
    std::vector<NumberedColumn> columns_;
};

class ArrayLauncher;
// "&Аналитические таблицы" and its two items.
void registerCompare(ArrayLauncher& launcher);

}  // namespace vexo::arrays

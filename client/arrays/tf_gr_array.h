#pragma once

#include "array_window.h"
#include "column_list.h"
#include "gr_array_run.h"
#include "row_order.h"
#include "str_array_export.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace vexo::arrays {

// "Формирование графного массива": one column of the ticked rows of a table
// over the members of a codifier entry, kept in GRARRAY (this window's own
// lines only); the member cells may be corrected in the grid.
class TfGrArray : public ArrayWindow {
    Q_OBJECT
public:
    static const QString kCaption;
    static const QString kOpenFailed;  // "Ошибка при открытии таблицы GrArray!"

    TfGrArray(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services, QWidget* parent = nullptr);
    ~TfGrArray() override;

    GrArrayRun& run() { return run_; }
    const GrArrayResult& result() const { return result_; }
    const std::vector<TableRow>& rows() const { return rows_; }

    QComboBox* CB1 = nullptr;
    QListWidget* lb1 = nullptr;
    QCheckBox* cbVertCapt = nullptr;
    QCheckBox* cbAlign = nullptr;
    QPushButton* btnSettings = nullptr;

    // Where the two boxes stand above the grid's top edge while the panel is hidden.
    static constexpr int kCornerTops[2] = {5, 19};

    // Widths and title direction of the member columns as "Графы вертикально" sets them.
    void applyVertical();
    // What the documents say above the table, as of the last run.
    StrArrayHeadings headings() const { return headings_; }
    // "Поменять местами строки и графы?"
    static const QString kTransposeQuestion;

protected:
    void buildSelectors(QGridLayout* area) override;
    void fillSelectors() override;
    QListWidget* markList() const override { return lb1; }
    data::Dataset* runArray() override;
    void dropLines() override { run_.finish(); }
    void exportWord() override;
    void exportSpreadsheet() override;
    void exportHtml() override;
    void panelToggled(bool shown) override;

private:
    void showGrid();

    GrArrayRun run_;
    GrArrayResult result_;
    StrArrayHeadings headings_;
    std::unique_ptr<data::Dataset> lines_;
    std::unique_ptr<data::Dataset> rowNames_;
    std::vector<TableRow> rows_;
    std::vector<NumberedColumn> columns_;
};

class ArrayLauncher;
// "&Графный массив" and its two items.
void registerGrArray(ArrayLauncher& launcher);

}  // namespace vexo::arrays

#pragma once

#include "array_window.h"
#include "column_list.h"
#include "row_order.h"
#include "str_array_export.h"
#include "str_array_run.h"

class QComboBox;
class QListWidget;

namespace vexo::arrays {

// "Формирование строчного массива": one row of a table over the members of
// a codifier record's composition, then the record's stored total.
class TfStrArray : public ArrayWindow {
    Q_OBJECT
public:
    static const QString kCaption;

    TfStrArray(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services, QWidget* parent = nullptr);
    ~TfStrArray() override;

    StrArrayRun& run() { return run_; }
    const std::vector<TableRow>& rows() const { return rows_; }
    const std::vector<NumberedColumn>& numberedColumns() const { return columns_; }
    // "Итого (003)", or "001" for a single-row table.
    QString rowHeading() const;
    // What the documents say above the table.
    StrArrayHeadings headings() const;

    QComboBox* CB1;
    QListWidget* lb1;

protected:
    void buildSelectors(QGridLayout* area) override;
    void fillSelectors() override;
    QListWidget* markList() const override { return lb1; }
    data::Dataset* runArray() override;
    void dropLines() override { run_.finish(); }
    void exportWord() override;
    void exportSpreadsheet() override;
    void exportHtml() override;

private:
    StrArrayRequest request() const;

    StrArrayRun run_;
    bool multiRow_ = false;
    std::vector<TableRow> rows_;
    std::vector<NumberedColumn> columns_;
};

}  // namespace vexo::arrays

namespace vexo::arrays {
class ArrayLauncher;
// "Строчный &массив" and its two items.
void registerStrArray(ArrayLauncher& launcher);
}  // namespace vexo::arrays

#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// A fixed row of a table as the array selectors offer it.
struct TableRow {
    QString a;     // row number, "001"
    QString b;     // row name
    QString next;  // number of the next row in reading order; empty: A + 1
};

// "Итого (003)": how the row lists show a row.
QString rowLabel(const TableRow& row);

struct RowOrder {
    std::vector<TableRow> rows;
    // The chain broke: a next row missing, a row met again, a code that is no number.
    bool broken = false;
};

// The rows in reading order from the rows sorted by ITEM: the first one,
// then the row whose A is NEXT zero-padded to three, or A + 1 when NEXT is
// empty. The list ends quietly when A + 1 is missing or once it holds every
// row of the table (so a column list never outgrows the table); a missing
// NEXT row, a row met again before that, or a code that is no number ends
// it as broken. Each row is listed once.
RowOrder readingOrder(const std::vector<TableRow>& byItem);

// The rows of table `ntbl` for reporting year `year` (row-version rule),
// or of every metadata version when `year` is empty, in reading order. A
// broken chain is reported to the user and the list ends there.
std::vector<TableRow> readTableRows(data::TfDM& dm, int ntbl, std::optional<int> year);

}  // namespace vexo::arrays

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// A COLUMNS entry as the column lists read it.
struct ColumnMeta {
    QString rus;  // caption; "Всего|1=60" marks form column 1
    QString eng;  // field name
};

// A form column ("графа") offered by an array window.
struct NumberedColumn {
    int number = 0;   // 1..50
    QString caption;  // RUS up to the first "=": "Всего|1"
    QString field;    // the TBL column the values come from: "N1"
};

struct ColumnList {
    std::vector<NumberedColumn> columns;  // by number
    // Entries whose field names no TBL value column, as "графа 3: X1".
    QStringList refused;
};

// For every number k from 1 to 50 the first entry (entries in NEXT order)
// whose caption holds "|k=" and whose field name does not begin with "ROW"
// in any case. The field name is spliced into SQL as a column, so it must be
// one of `valueFields` (upper case); another is refused, and k stays out.
ColumnList numberedColumns(const std::vector<ColumnMeta>& byNext, const QSet<QString>& valueFields);

// The numeric value columns TBL really has (N1..N30 on a current database),
// from the database's own catalogue, upper case.
QSet<QString> tblValueFields(data::TfDM& dm);

// The numbered columns of table `ntbl` for reporting year `year` (row-version
// rule), or of every metadata version when `year` is empty. Refused entries
// are reported to the user once.
std::vector<NumberedColumn> readNumberedColumns(data::TfDM& dm, int ntbl, std::optional<int> year);

// "Поле \"X1\" графы 3 не является числовой графой таблицы данных (TBL); графа в список не включена."
QString refusedColumnsText(const QStringList& refused);

}  // namespace vexo::arrays

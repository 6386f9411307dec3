/*
 * Reads a table's column metadata in "next" order and builds the numbered columns the arrays add
 * up. A column is numbered k when its rus text holds "|k=". It is accepted only when its eng field
 * is a numeric N-field of TBL; refused columns are collected and shown in one warning.
 */
#include "column_list.h"

#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"

#include <QRegularExpression>

namespace vexo::arrays {

// For each k from 1 to 50, only the first column in "next" order that has the mark counts. Its
// caption is the text before the first '=', and its field is upper-cased. ROW-prefixed fields are
// passed over, so they never take a number. Numbers above 50 are not looked for.
ColumnList numberedColumns(const std::vector<ColumnMeta>& byNext, const QSet<QString>& valueFields) {
    ColumnList out;
    for (int k = 1; k <= 50; ++k) {
        const QString mark = QStringLiteral("|") + QString::number(k) + QLatin1Char('=');
        for (const ColumnMeta& c : byNext) {
            const QString field = c.eng.trimmed();
            if (!c.rus.contains(mark) || field.startsWith(QStringLiteral("ROW"), Qt::CaseInsensitive)) continue;
            if (valueFields.contains(field.toUpper()))
                out.columns.push_back({k, c.rus.left(c.rus.indexOf(QLatin1Char('='))).trimmed(), field.toUpper()});
            else
                out.refused << QStringLiteral("графа ") + QString::number(k) + QStringLiteral(": ") + field;
            break;
        }
    }
    return out;
}

// Trimmed and upper-cased, so "n12 " is kept as "N12", while a numeric field named "NAME" or "N1A"
// is left out.
QSet<QString> tblValueFields(data::TfDM& dm) {
    // Field types 7, 8, 16, 27: the integer, bigint and decimal cells the arrays add up.
    static const QRegularExpression kValue(QStringLiteral("^N[0-9]+$"));
    QSet<QString> out;
    for (const QString& name : consolidation::queryColumn(
             dm, QStringLiteral("select trim(rf.rdb$field_name) from rdb$relation_fields rf "
                                "join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                                "where rf.rdb$relation_name = 'TBL' and f.rdb$field_type in (7, 8, 16, 27)")))
        if (kValue.match(name.trimmed().toUpper()).hasMatch()) out.insert(name.trimmed().toUpper());
    return out;
}

QString refusedColumnsText(const QStringList& refused) {
    return QStringLiteral("Графы со значениями не из числовых полей таблицы данных (TBL) в список не включены: ") +
           refused.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// With a year, the columns are narrowed to that year's metadata. The warning about refused columns
// comes before the list is returned.
std::vector<NumberedColumn> readNumberedColumns(data::TfDM& dm, int ntbl, std::optional<int> year) {
    QString sql = QStringLiteral("select rus, eng from Columns where tbl=") + QString::number(ntbl);
    if (year) sql += grid::metadataYearCondition(ntbl, *year);
    sql += QStringLiteral(" order by next");
    std::vector<ColumnMeta> byNext;
    for (const QStringList& r : consolidation::queryRows(dm, sql)) byNext.push_back({r.value(0), r.value(1)});
    ColumnList list = numberedColumns(byNext, tblValueFields(dm));
    if (!list.refused.isEmpty()) ui::showWarning(refusedColumnsText(list.refused));
    return std::move(list.columns);
}

}  // namespace vexo::arrays

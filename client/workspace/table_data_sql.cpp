/*
 * Builds the SQL text for the table data in TBL. dataFilter turns a DataScope into the WHERE
 * condition, and filterPeriodCode finds the period code that goes into that scope.
 * selectStatement, fillStatement and deleteStatement each wrap that same filter. Quoted values
 * pass through sqlEscape, and numbers are written with QString::number.
 */
#include "table_data_sql.h"

#include "data/sql_text.h"
#include "period_rules.h"

namespace vexo::workspace {

using data::sqlEscape;

// The condition always starts with the table number. The year is added only together with the
// period, so a year with no period is ignored. The territory is added on its own.
QString dataFilter(const DataScope& scope) {
    QString filter = QStringLiteral("Ntbl=") + QString::number(scope.table);
    if (scope.period)
        filter += " and period='" + sqlEscape(*scope.period) + "' and tbl.god=" + QString::number(scope.year);
    if (scope.territory) filter += " and lpu='" + sqlEscape(*scope.territory) + "'";
    return filter;
}

QString filterPeriodCode(const std::vector<std::pair<QString, QString>>& periods, const QString& periodName) {
    // The whole name: "Январь" must never find "Январь - Февраль" listed before it.
    const QString wanted = periodName.trimmed();
    // A blank or empty name gives three blanks, which is the same result as a name with no match.
    if (wanted.isEmpty()) return QString(3, ' ');
    for (const auto& [code, name] : periods) {
        QStringList known{name};
        // A negative value from quarterOfCode means the code is no quarter, so only the stored
        // name is compared.
        if (const int quarter = quarterOfCode(code); quarter >= 0)
            known << quarterNames(false)[quarter] << quarterNames(true)[quarter];
        for (const QString& n : known)
            if (n.trimmed() == wanted) return code.trimmed().leftJustified(3, ' ');
    }
    return QString(3, ' ');
}

QString selectStatement(const QString& filter, int table, const SelectShape& shape) {
    // Row mode joins each data row to its row description through tbl."ROW" = "ROWS".a. The
    // optional year further limits which descriptions take part.
    if (shape.rowMode) {
        // Only rows with a description of that year show, in its order.
        const QString rowsYear = shape.rowsYear ? " and \"ROWS\".god=" + QString::number(*shape.rowsYear) + " " : QString();
        return "select * from tbl, \"ROWS\" where " + filter + " and tbl.\"ROW\"=\"ROWS\".a " + " and tbl=" +
               QString::number(table) + " " + rowsYear + "order by \"ROWS\".item";
    }
    QString sql = "select * from tbl where " + filter;
    // Only list tables with a non-blank ORDERSP get an ORDER BY. Every other select leaves the
    // order to the database.
    if (shape.listTable && !shape.orderSp.trimmed().isEmpty()) sql += " order by " + shape.orderSp.trimmed();
    return sql;
}

QString fillStatement(int table, const QString& periodCode, int year, const QString& territory,
                      const QString& metadataCondition) {
    const QString n = QString::number(table);
    // This is an INSERT ... SELECT that writes one row per row description of the table. Each row
    // gets the same period code, year and territory. metadataCondition is appended as it is, so it
    // must be empty or start with " and".
    return "insert into tbl (ntbl,period,god,lpu,\"ROW\" )select " + n + "," + "'" + sqlEscape(periodCode) + "'," +
           QString::number(year) + "," + "'" + sqlEscape(territory) + "'," + "a " + "from \"ROWS\" " + "where " +
           " tbl=" + n + metadataCondition + " and (item is not null)";
}

// This uses the same filter as the select, so it removes the rows the grid selected with that
// filter.
QString deleteStatement(const QString& filter) { return "delete from tbl where " + filter; }

}  // namespace vexo::workspace

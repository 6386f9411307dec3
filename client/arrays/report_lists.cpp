/*
 * Builds and runs the two list queries over TBL, joined to the codifier or to the table catalogue,
 * and trims each text returned. Numbers go into the SQL as digits and strings through sqlQuote.
 */
#include "report_lists.h"

#include "consolidation/sql_rows.h"
#include "data/sql_text.h"

namespace vexo::arrays {

using data::sqlQuote;

std::vector<ReportingTerritory> reportingTerritories(data::TfDM& dm, int table, const QString& periodCode, int year,
                                                     bool fullNames) {
    // Distinct over the code too: a distinct over names alone folds two
    // territories of one name into one line and undercounts.
    const QString name = fullNames ? QStringLiteral("kodif.b1") : QStringLiteral("kodif.b");
    // "order by 2,1" sorts by the name column, then by code, so two entries of one name end up
    // next to each other.
    const QString sql = QStringLiteral("select distinct kodif.a,") + name +
                        QStringLiteral(" from tbl,kodif where tbl.Ntbl=") + QString::number(table) +
                        QStringLiteral(" and tbl.period=") + sqlQuote(periodCode) +
                        QStringLiteral(" and tbl.god=") + QString::number(year) +
                        QStringLiteral(" and kodif.a=tbl.lpu order by 2,1");
    std::vector<ReportingTerritory> out;
    for (const QStringList& row : consolidation::queryRows(dm, sql))
        out.push_back({row.value(0).trimmed(), row.value(1).trimmed()});
    return out;
}

std::vector<FilledTable> filledTables(data::TfDM& dm, int theme, const QString& territory, const QString& periodCode,
                                      int year) {
    // Only row "001" counts as filled. NTBL in TBLNAME is cast to an integer to match TBL's, and
    // distinct leaves one line per table.
    const QString sql =
        QStringLiteral("select distinct tblname.b,tblname.formkod,tblname.tblkod,tblname.ntbl from tbl,tblName "
                       "where tblname.tblName=") +
        QString::number(theme) + QStringLiteral(" and tbl.period=") + sqlQuote(periodCode) +
        QStringLiteral(" and tbl.god=") + QString::number(year) +
        QStringLiteral(" and cast(tblname.nTbl as Integer)=tbl.nTbl and tbl.\"ROW\"='001' and tbl.lpu=") +
        sqlQuote(territory);
    std::vector<FilledTable> out;
    for (const QStringList& row : consolidation::queryRows(dm, sql))
        out.push_back({row.value(0).trimmed(), row.value(1).trimmed(), row.value(2).trimmed(), row.value(3).toInt()});
    return out;
}

}  // namespace vexo::arrays

// The catalogue rows a consolidation run reads (TBLNAME, TBLNAMES).
#include "consolidation_run.h"
#include "sql_rows.h"

namespace vexo::consolidation {

namespace {

// Runs the select and maps each row by position to the eight fields kFields names, in order,
// trimming every text. An ntbl that is not a number becomes 0.
std::vector<TableInfo> readRows(data::TfDM& dm, const QString& sql) {
    std::vector<TableInfo> out;
    for (const QStringList& r : queryRows(dm, sql)) {
        TableInfo t;
        t.groupCode = r[0].trimmed();
        t.formKod = r[1].trimmed();
        t.tblKod = r[2].trimmed();
        t.ntbl = r[3].trimmed().toInt();
        t.name = r[4].trimmed();
        t.vidSvoda = r[5].trimmed();
        t.fromTbl = r[6].trimmed();
        t.orderSp = r[7].trimmed();
        out.push_back(std::move(t));
    }
    return out;
}

const QString kFields = QStringLiteral("select tblname, formkod, tblkod, ntbl, b, vidsvoda, fromtbl, ordersp from ");

// Linear search that returns the first row with a matching ntbl, or nothing. With duplicate
// numbers the earlier row wins.
std::optional<TableInfo> find(const std::vector<TableInfo>& rows, int ntbl) {
    for (const TableInfo& t : rows)
        if (t.ntbl == ntbl) return t;
    return std::nullopt;
}

}  // namespace

std::optional<TableInfo> readTable(data::TfDM& dm, int ntbl) {
    // Reads the whole catalogue and filters it in memory, so each call costs one full query.
    return find(readRows(dm, kFields + QStringLiteral("tblname order by formkod,tblkod")), ntbl);
}

std::optional<TableInfo> readSummaryTable(data::TfDM& dm, int ntbl) { return find(readSummaryTables(dm), ntbl); }

std::vector<TableInfo> readSummaryTables(data::TfDM& dm) {
    std::vector<TableInfo> rows = readRows(dm, kFields + QStringLiteral("tblnames"));
    // TBLNAMES is read unordered and sorted here by number. std::sort is not stable, so rows that
    // share a number have no fixed order.
    std::sort(rows.begin(), rows.end(), [](const TableInfo& a, const TableInfo& b) { return a.ntbl < b.ntbl; });
    return rows;
}

std::vector<TableInfo> formTables(data::TfDM& dm, const TableInfo& current) {
    std::vector<TableInfo> out;
    // The catalogue's own order, as the main window lists it.
    for (TableInfo& t : readRows(dm, kFields + QStringLiteral("tblname order by formkod,tblkod")))
        if (t.groupCode == current.groupCode && t.formKod == current.formKod) out.push_back(std::move(t));
    return out;
}

}  // namespace vexo::consolidation

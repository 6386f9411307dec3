/*
 * Writes the large region into an open demo database inside one transaction: codifier records, the
 * theme, the catalogue, columns and rows of both tables, then the quarterly TBL rows.
 * writeCodifier builds the hierarchy bottom-up: institutions, districts, zones, region. Each
 * level's member list is gathered while the level below is written. writeTableMetadata runs once
 * per kTables entry. writeReports counts the rows it will write from the same reportsQuarter test
 * it writes by, so the progress total matches the final count. Nothing is committed until every
 * step has succeeded.
 */
#include "large_region_writer.h"

#include "demo_tables.h"
#include "large_region.h"

#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/win1251.h"

#include <string>
#include <vector>

namespace vexo::demo::region {

namespace {

// Texts are written in UTF-8 here and stored in Windows-1251.
fb::Value text(const std::string& utf8) { return fb::utf8ToWin1251(utf8); }

// Drops the first two characters of a codifier code. substr returns an empty string for a
// two-character code and throws std::out_of_range for a shorter one.
std::string memberCode(const std::string& a) { return a.substr(2); }
// The district's two-character number is the start of its member code. It fills RAION and the
// district, zone and range labels.
std::string districtNumber(int district) { return memberCode(districtCode(district)).substr(0, 2); }

// The order of the three loops matters. Each level's A3 is the concatenation of member codes
// collected while the level below was inserted, so districts must follow institutions and zones
// must follow districts.
void writeCodifier(fb::Transaction& tr) {
    fb::Statement insert(tr, "insert into KODIF (A, C, B, B1, A3, RAION) values (?, ?, ?, ?, ?, ?)");
    // Indexed by districtOf, so districtOf must return 0..kDistricts-1 for every institution.
    std::vector<std::string> districtMembers(kDistricts);
    for (int i = 0; i < kInstitutions; ++i) {
        const std::string a = institutionCode(i);
        const std::string c = memberCode(a);
        const std::string raion = districtNumber(districtOf(i));
        // An institution has no members, so its A3 is empty; RAION is the number of its district.
        insert.execute({a, c, text("Учреждение " + c), text("Медицинская организация " + c + " (район " + raion + ")"),
                        "", raion});
        // Member codes are appended with no separator, so each district's A3 is the plain
        // concatenation of its institutions' codes.
        districtMembers[static_cast<size_t>(districtOf(i))] += c;
    }
    std::vector<std::string> zoneMembers(kZones);
    for (int d = 0; d < kDistricts; ++d) {
        const std::string a = districtCode(d);
        const std::string raion = districtNumber(d);
        insert.execute({a, memberCode(a), text("Район " + raion), text("Свод по району " + raion),
                        districtMembers[static_cast<size_t>(d)], raion});
        // Indexed by zoneOf, so zoneOf must return 0..kZones-1 for every district.
        zoneMembers[static_cast<size_t>(zoneOf(d))] += memberCode(a);
    }
    std::string regionMembers;
    for (int z = 0; z < kZones; ++z) {
        const std::string a = zoneCode(z);
        const std::string name = "Зона " + std::to_string(z + 1);
        // The label spans district z*kDistrictsPerZone through (z+1)*kDistrictsPerZone-1. With
        // kDistrictsPerZone of 3, zone z=1 reads from district index 3 to 5. It describes only
        // contiguous zones: the members actually listed come from zoneOf.
        const std::string districts = "районы " + districtNumber(z * kDistrictsPerZone) + "-" +
                                      districtNumber((z + 1) * kDistrictsPerZone - 1);
        insert.execute({a, memberCode(a), text(name), text(name + " крупной области (" + districts + ")"),
                        zoneMembers[static_cast<size_t>(z)], "98"});
        regionMembers += memberCode(a);
    }
    // The region record comes last and lists every zone's member code in A3.
    insert.execute({kRegionCode, memberCode(kRegionCode), text("Крупная область"), text("Крупная область — всего"),
                    regionMembers, "98"});
}

// The two tables of the theme: the plain one and the one whose columns are
// combined over periods by their own rules.
struct TableSpec {
    // Used both as NTBL in the catalogue and as TBL in COLUMNS, ROWS and the report rows.
    int ntbl;
    const char* tblkod;
    const char* name;
};
const TableSpec kTables[] = {
    {kTable, "001000", "Ф.99 т.1000. Показатели учреждений крупного региона"},
    {kCombinedTable, "002000", "Ф.99 т.2000. Коечный фонд и кадры учреждений крупного региона"},
};
// Written into the catalogue row; its first three characters also begin each fixed row's C code.
const std::string kFormkod = "0990000";

// k is the 1-based data column. The form number is k+2 because row name and row number take form
// columns 1 and 2, so k=1 gives "графа 3". The '|' separates caption levels. In the combined table
// a "beg", "end" or "avg" rule picks the caption. Otherwise the last five columns are sums: with
// kColumns of 12, k=8..12 read "Сумма".
std::string columnTitle(int table, int k) {
    const std::string nstr = std::to_string(k + 2);
    const std::string rule = table == kCombinedTable ? countAs(k) : "";
    if (rule == "beg") return "На начало периода|графа " + nstr;
    if (rule == "end") return "На конец периода|графа " + nstr;
    if (rule == "avg") return "В среднем за период|графа " + nstr;
    return (k > kColumns - 5 ? "Сумма|графа " : "Число|графа ") + nstr;
}

// The catalogue row, the columns and the fixed rows of a table, as the demo
// scripts describe their fixed-row tables: row name and number first, then
// the data columns, so n1 is form column 3.
void writeTableMetadata(fb::Transaction& tr, const TableSpec& spec) {
    // One catalogue row per table. KOLROW is kRows, and VIDSVODA holds the aggregation kind as
    // text.
    fb::Statement catalogue(tr,
                            "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW, ALIGNGR, ALIGNGR_800) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    catalogue.execute({kTheme, kFormkod, spec.tblkod, std::to_string(spec.ntbl), text(spec.name), text("свод:_сумма"),
                       std::to_string(kRows), "5", "3"});

    // Each column takes its identifier from the generator. The statement is executed, fetched and
    // closed per column so it can be reused.
    fb::Statement nextId(tr, "select gen_id(GEN_COLUMNS_ID, 1) from rdb$database");
    fb::Statement column(tr,
                         "insert into COLUMNS (AUTOINC, NEXT, TBL, GOD, NSTR, ENG, RUS, SPR, DECIMAL_FM, COUNTAS) "
                         "values (?, ?, ?, 0, ?, ?, ?, ?, ?, ?)");
    // Every column row goes through this lambda, so AUTOINC and NEXT always come from one
    // generator value in writing order.
    const auto addColumn = [&](const fb::Value& nstr, const std::string& eng, const std::string& rus,
                               const fb::Value& spr, const fb::Value& decimals, const fb::Value& countas) {
        nextId.execute();
        nextId.fetch();
        const std::int64_t id = nextId.value(0).toInt64();
        nextId.close();
        // NEXT equals the identifier: the columns show in the order written.
        column.execute({id, id, spec.ntbl, nstr, eng, text(rus), spr, decimals, countas});
    };
    const fb::Value none = fb::Null{};
    // The three key columns have no NSTR. Row name and row number follow as form columns 1 and 2.
    addColumn(none, "lpu_", "Учреждение=180", "lpu", none, none);
    addColumn(none, "period_", "Период=60", "period", none, none);
    addColumn(none, "god", "Год=40", none, none, none);
    addColumn("1", "row_B", "Показатель=200", "rows", none, none);
    addColumn("2", "row_A", "№ стр.=40", none, none, none);
    // Data columns n1..nkColumns get NSTR k+2, matching columnTitle.
    for (int k = 1; k <= kColumns; ++k) {
        const std::string rule = spec.ntbl == kCombinedTable ? countAs(k) : "";
        // Amounts and averages have kopecks or fractions.
        const bool hundredths = k > kColumns - 5 || rule == "avg";
        // DECIMAL_FM "2" marks columns with hundredths. COUNTAS is NULL unless the combined table
        // gives the column a rule.
        addColumn(std::to_string(k + 2), "n" + std::to_string(k), columnTitle(spec.ntbl, k), none,
                  hundredths ? fb::Value("2") : none, rule.empty() ? none : fb::Value(rule));
    }

    // The table name is double-quoted as a delimited identifier, which in SQL also makes it
    // case-sensitive.
    fb::Statement row(tr, "insert into \"ROWS\" (TBL, A, B, C, ITEM, GOD) values (?, ?, ?, ?, ?, 0)");
    for (int r = 1; r <= kRows; ++r) {
        // Row 1 is the total; every other row is named from its row code without the first
        // character.
        const std::string name = r == 1 ? "Всего (сумма строк 02-" + std::to_string(kRows) + ")"
                                        : "Показатель " + detail::rowCode(r).substr(1);
        row.execute({spec.ntbl, detail::rowCode(r), text(name),
                     kFormkod.substr(0, 3) + "000000" + std::string(spec.tblkod).substr(2), r});
    }
}

// Builds the insert for TBL with N1..NkColumns. TIPSVODA is fixed at 0, leaving 5+kColumns
// placeholders in the same order as the params vector in writeReports.
std::string insertReportRow() {
    std::string names = "NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA";
    std::string marks = "?, ?, ?, ?, ?, 0";
    for (int k = 1; k <= kColumns; ++k) {
        names += ", N" + std::to_string(k);
        marks += ", ?";
    }
    return "insert into TBL (" + names + ") values (" + marks + ")";
}

// Counts kRows for every institution and quarter that reportsQuarter accepts, the same test
// writeReports applies before writing.
std::size_t reportRows(const TableSpec& spec) {
    std::size_t rows = 0;
    for (int i = 0; i < kInstitutions; ++i)
        for (int q = 0; q < static_cast<int>(kQuarters.size()); ++q)
            if (reportsQuarter(spec.ntbl, i, q)) rows += kRows;
    return rows;
}

std::size_t writeReports(fb::Transaction& tr, int year, const WriteProgress& progress) {
    fb::Statement insert(tr, insertReportRow());
    std::size_t total = 0;
    for (const TableSpec& spec : kTables) total += reportRows(spec);
    // One parameter vector is overwritten for every row; its size must match the placeholders of
    // insertReportRow.
    std::vector<fb::Value> params(5 + kColumns);
    std::size_t done = 0;
    const auto writeReport = [&](int ntbl, const std::string& lpu, int quarter) {
        const Report figures = report(lpu, quarter, ntbl);
        for (int r = 0; r < kRows; ++r) {
            params[0] = ntbl;
            params[1] = lpu;
            params[2] = kQuarters[static_cast<size_t>(quarter)];
            params[3] = year;
            params[4] = detail::rowCode(r + 1);
            for (int k = 0; k < kColumns; ++k) {
                const std::int64_t cell = figures[static_cast<size_t>(r)][static_cast<size_t>(k)];
                // A zero figure is written as NULL, so that cell carries no value. Every other
                // figure goes in as a two-place numeric.
                params[5 + static_cast<size_t>(k)] = cell == 0 ? fb::Value(fb::Null{}) : fb::Value(fb::Numeric{cell, 2});
            }
            insert.execute(params);
            ++done;
            // progress may be empty (the header's default), so it is tested before each call. It
            // is reported every 1000 rows and once more at the last row.
            if (progress && (done % 1000 == 0 || done == total)) progress(done, total);
        }
    };
    for (const TableSpec& spec : kTables)
        for (int i = 0; i < kInstitutions; ++i)
            for (int q = 0; q < static_cast<int>(kQuarters.size()); ++q)
                if (reportsQuarter(spec.ntbl, i, q)) writeReport(spec.ntbl, institutionCode(i), q);
    return done;
}

}  // namespace

// Everything runs in one transaction. If any step throws, commit is never reached and nothing this
// function wrote is committed.
std::size_t writeLargeRegion(fb::Attachment& attachment, int year, const WriteProgress& progress) {
    fb::Transaction tr(attachment);
    tr.start();
    writeCodifier(tr);
    fb::Statement theme(tr, "insert into GRPNAME (A, B, PERIOD) values (?, ?, ?)");
    // The theme's period is given as the text "кв".
    theme.execute({kTheme, text("Крупный регион (квартальная отчётность)"), text("кв")});
    for (const TableSpec& spec : kTables) writeTableMetadata(tr, spec);
    const std::size_t rows = writeReports(tr, year, progress);
    tr.commit();
    return rows;
}

}  // namespace vexo::demo::region

// The entered data of the demo database: where it lies and what shape it has.

#include "condition_checker.h"
#include "data/reporting_year.h"
#include "demo_faults.h"
#include "demo_data.h"
#include "demo_database.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <tuple>
#include <map>
#include <set>

using namespace vexo;
using namespace vexo::test;

// Counts rows per table from the generator for the demo's last year and compares them with the
// stored counts. Comparing the maps fails on a missing table, an extra table or any differing
// count.
TEST(DemoData, HoldsEveryGeneratedRow) {
    fb::Attachment db = DemoDatabase::attach();
    std::map<int, long long> generated, stored;
    const demo::DemoData data = demo::generateDemoData(demoLastYear(db));
    for (const demo::DataRow& r : data.rows()) ++generated[r.table];
    for (const auto& r : queryRows(db, "select NTBL, count(*) from TBL group by NTBL"))
        stored[static_cast<int>(r[0].toInt64())] = r[1].toInt64();
    EXPECT_EQ(stored, generated);
}

TEST(DemoData, ReportsComeFromInstitutionsAndPlainTerritories) {
    fb::Attachment db = DemoDatabase::attach();
    // Every LPU must be a KODIF code whose A3 is null or empty. There must be at least 35 distinct
    // LPU codes, and every table number must be in TBLNAME.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL t where not exists (select 1 from KODIF k where k.A = t.LPU "
                             "and (k.A3 is null or k.A3 = ''))").toInt64(), 0);
    EXPECT_GE(queryValue(db, "select count(distinct LPU) from TBL").toInt64(), 35);
    EXPECT_EQ(queryValue(db, "select count(*) from TBL t where not exists "
                             "(select 1 from TBLNAME n where cast(n.NTBL as integer) = t.NTBL)").toInt64(), 0);
}

TEST(DemoData, PeriodsFitThePeriodicityOfTheTheme) {
    fb::Attachment db = DemoDatabase::attach();
    // The keys are the periodicity codes found in GRPNAME.PERIOD, and the values are the periods
    // each allows. allowed.at throws on an unknown code, which fails the test.
    const std::map<std::string, std::set<std::string>> allowed = {
        {"кв", {"I", "II", "III", "IV"}},
        {"пг", {"Iп", "IIп"}},
        {"мс", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
        {"гд", {"год"}},
    };
    for (const auto& r : queryRows(db, "select distinct g.PERIOD, t.PERIOD from TBL t "
                                       "join TBLNAME n on cast(n.NTBL as integer) = t.NTBL join GRPNAME g on g.A = n.TBLNAME"))
        EXPECT_TRUE(allowed.at(textOf(r[0])).count(textOf(r[1]))) << textOf(r[0]) << " " << textOf(r[1]);
    // Stored as the client stores them: padded with blanks to three characters.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where octet_length(PERIOD) <> 3").toInt64(), 0);
    // Every stored period must also appear in the PERIOD reference.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL t where not exists (select 1 from PERIOD p where p.A = t.PERIOD)")
                  .toInt64(), 0);
}

// Table 420 holds three fixed archive years, and table 360 keeps 2015 besides the last two years.
// Every other table holds exactly the last two years: a last year of 2025 gives {2024, 2025}.
TEST(DemoData, CurrentTablesHoldTwoYearsArchiveTablesTheirOwn) {
    fb::Attachment db = DemoDatabase::attach();
    std::map<int, std::set<long long>> years;
    for (const auto& r : queryRows(db, "select distinct NTBL, GOD from TBL"))
        years[static_cast<int>(r[0].toInt64())].insert(r[1].toInt64());
    const long long last = demoLastYear(db);
    for (const auto& [table, set] : years) {
        SCOPED_TRACE("table " + std::to_string(table));
        if (table == 420) {
            EXPECT_EQ(set, (std::set<long long>{2007, 2010, 2012}));
        } else if (table == 360) {
            EXPECT_EQ(set, (std::set<long long>{2015, last - 1, last}));
        } else {
            EXPECT_EQ(set, (std::set<long long>{last - 1, last}));
        }
    }
    // Every table of the catalogue but the positions summary (filled by consolidation) has data.
    EXPECT_EQ(queryValue(db, "select count(*) from TBLNAME n where VIDSVODA <> 'свод:крДолж' and not exists "
                             "(select 1 from TBL t where t.NTBL = cast(n.NTBL as integer))").toInt64(), 0);
}

// A report whose table version has described rows must hold exactly those rows. Otherwise it holds
// only row 001.
TEST(DemoData, FixedRowTablesAreCompleteForTheirMetadataYear) {
    fb::Attachment db = DemoDatabase::attach();
    // Rows described per table and version.
    std::map<std::pair<int, int>, std::set<std::string>> described;
    for (const auto& r : queryRows(db, "select TBL, GOD, A from \"ROWS\""))
        described[{static_cast<int>(r[0].toInt64()), static_cast<int>(r[1].toInt64())}].insert(textOf(r[2]));
    // Rows entered per report.
    std::map<std::tuple<int, std::string, std::string, int>, std::set<std::string>> entered;
    // TIPSVODA = 0 leaves out list rows, which carry their own numbers.
    for (const auto& r : queryRows(db, "select NTBL, LPU, PERIOD, GOD, \"ROW\" from TBL where TIPSVODA = 0"))
        entered[{static_cast<int>(r[0].toInt64()), textOf(r[1]), textOf(r[2]), static_cast<int>(r[3].toInt64())}]
            .insert(textOf(r[4]));
    for (const auto& [key, rows] : entered) {
        const auto& [table, lpu, period, year] = key;
        SCOPED_TRACE("table " + std::to_string(table) + " " + lpu + " " + period + " " + std::to_string(year));
        // A year with no version yields 0, and the lookup then treats the table as having no fixed
        // rows unless ROWS has entries for version 0.
        const int god = metadataYear(table, year).value_or(0);
        const auto it = described.find({table, god});
        if (it == described.end()) {
            EXPECT_EQ(rows, (std::set<std::string>{"001"})) << "a table without fixed rows keeps row 001";
        } else {
            EXPECT_EQ(rows, it->second) << "filling creates every described row";
        }
    }
}

// Rows of list tables must have a positive TIPSVODA, unique across all list rows. Rows of other
// tables must have zero.
TEST(DemoData, ListRowsCarryTheirOwnNumbers) {
    fb::Attachment db = DemoDatabase::attach();
    const std::string lists = "(select cast(NTBL as integer) from TBLNAME where VIDSVODA = 'свод:список')";
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where NTBL in " + lists + " and TIPSVODA <= 0").toInt64(), 0);
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where NTBL not in " + lists + " and TIPSVODA <> 0").toInt64(), 0);
    // A count minus its distinct count of zero means no number repeats.
    EXPECT_EQ(queryValue(db, "select count(*) - count(distinct TIPSVODA) from TBL where NTBL in " + lists).toInt64(), 0);
    // Taken from the generator, so a new row gets a number beyond them.
    EXPECT_LE(queryValue(db, "select max(TIPSVODA) from TBL").toInt64(),
              queryValue(db, "select gen_id(GEN_COLUMNS_ID, 0) from rdb$database").toInt64());
    // At least one list table must hold several rows for a single report.
    EXPECT_GT(queryValue(db, "select count(*) from (select LPU, PERIOD, GOD from TBL where NTBL in " + lists +
                             " group by 1, 2, 3 having count(*) > 1)").toInt64(), 0)
        << "several rows of one list table and report";
}

// Each query counts cells of table 5 or 10 whose code is missing from its reference, and each
// count must be zero. Education is matched by name, column B against C2.
TEST(DemoData, CodedCellsHoldCodesOfTheirReferences) {
    fb::Attachment db = DemoDatabase::attach();
    struct Case {
        const char* what;
        const char* query;
    } cases[] = {
        {"specialities", "select count(*) from TBL t where NTBL = 5 and not exists (select 1 from SPEC s where s.A = t.S1)"},
        {"positions", "select count(*) from TBL t where NTBL = 10 and not exists (select 1 from DOLGN d where d.A = t.S1)"},
        {"categories", "select count(*) from TBL t where NTBL = 10 and not exists "
                       "(select 1 from SPRDATE s where s.GR = 'kateg' and s.A = t.S2)"},
        {"certificates", "select count(*) from TBL t where NTBL = 10 and not exists "
                         "(select 1 from SPRDATE s where s.GR = 'YesNo' and s.A = t.S3)"},
        {"education (stored by name)", "select count(*) from TBL t where NTBL = 10 and not exists "
                                       "(select 1 from SPRDATE s where s.GR = 'HarObraz' and s.B = t.C2)"},
        {"urban or rural", "select count(*) from TBL t where NTBL = 5 and not exists "
                           "(select 1 from SPRDATE s where s.GR = 'gorselo' and s.A = t.S2)"},
    };
    for (const Case& c : cases) EXPECT_EQ(queryValue(db, c.query).toInt64(), 0) << c.what;
    // Table 10 rows must have C1 and D1 filled.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where NTBL = 10 and (C1 is null or D1 is null)").toInt64(), 0);
}

TEST(DemoData, TheNaturalIncreaseGoesNegative) {
    fb::Attachment db = DemoDatabase::attach();
    // At least one row of table 8 must have a negative N4.
    EXPECT_GT(queryValue(db, "select count(*) from TBL where NTBL = 8 and N4 < 0").toInt64(), 0);
}

TEST(DemoData, TheDatabaseStaysSmall) {
    // The file must stay under 20 MiB.
    EXPECT_LT(std::filesystem::file_size(DemoDatabase::file()), 20u * 1024 * 1024);
}

// A new installation opens on data: the demo's last year is the reporting
// year the main window starts with on the day it was built.
TEST(DemoData, LastYearIsTheReportingYearOfTheBuild) {
    // The demo's last year must match the reporting year for today's local date. The fixed days
    // below show the switch: January 2027 still gives 2026, while February 2027 onward gives 2027.
    fb::Attachment db = DemoDatabase::attach();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(demoLastYear(db), data::reportingYearOn(local.tm_year + 1900, local.tm_mon + 1));

    struct Day {
        int year, month, lastYear;
    } days[] = {{2027, 1, 2026}, {2027, 2, 2027}, {2027, 12, 2027}, {2030, 5, 2030}};
    for (const Day& d : days) EXPECT_EQ(demo::demoLastYearOn(d.year, d.month), d.lastYear) << d.year << "-" << d.month;
}

// Another year moves every row by the difference and nothing else: the same
// figures, the deliberate errors in the same places.
TEST(DemoData, AnotherYearMovesTheRowsAndNothingElse) {
    // Generates data for 2024 and for 2031, seven years apart. The rows are compared by index, so
    // both runs must emit them in the same order.
    const demo::DemoData a = demo::generateDemoData(2024);
    const demo::DemoData b = demo::generateDemoData(2031);
    ASSERT_EQ(a.rows().size(), b.rows().size());
    for (size_t i = 0; i < a.rows().size(); ++i) {
        const demo::DataRow& x = a.rows()[i];
        const demo::DataRow& y = b.rows()[i];
        // Archive rows, meaning all of table 420 and table 360's 2015 rows, keep their year. Every
        // other row moves by seven.
        const bool archive = x.table == 420 || (x.table == 360 && x.year == 2015);
        EXPECT_EQ(y.year, archive ? x.year : x.year + 7) << i;
        EXPECT_EQ(std::tie(x.table, x.lpu, x.period, x.row, x.listRow), std::tie(y.table, y.lpu, y.period, y.row, y.listRow)) << i;
        // Dates (of hiring) move with the years as well.
        auto moved = x.cells;
        // Only fb::Date cells are shifted, each by seven years. Every other cell must be
        // unchanged.
        for (auto& [column, value] : moved)
            if (auto* date = std::get_if<fb::Date>(&value)) date->year += 7;
        EXPECT_TRUE(moved == y.cells) << "row " << i << " of table " << x.table;
    }
    const auto faultsA = demo::demoFaults(2024), faultsB = demo::demoFaults(2031);
    ASSERT_EQ(faultsA.size(), faultsB.size());
    // The list of errors must have the same length for both years, with each error's year moved by
    // seven.
    for (size_t i = 0; i < faultsA.size(); ++i) EXPECT_EQ(faultsB[i].year, faultsA[i].year + 7);
}

// The large region vexo_mkdb adds with --large-region (region.gdb of the
// build): its codifier, its table and its reports are what the timing
// programs take them for, and the demo beside them is the plain demo.

#include "demo_database.h"
#include "large_region.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

using namespace vexo;
using namespace vexo::test;
namespace fs = std::filesystem;
namespace region = vexo::demo::region;

namespace {

// A private copy of region.gdb, made once per test program.
fb::Attachment attachRegion() {
    // Made once per program: scratchFolder empties its fixed folder first, and every later call
    // just opens another attachment to the same copy rather than to the build's region.gdb.
    static const fs::path copy = [] {
        // The engine is chosen before the first attach, in the same order as DemoDatabase::file.
        useEmbeddedEngine();
        const fs::path file = DemoDatabase::scratchFolder("large-region") / "region.gdb";
        // copy_file throws when the target already exists; the folder was just emptied, so the
        // first call never meets one.
        fs::copy_file(VEXO_REGION_DATABASE, file);
        return file;
    }();
    fb::ConnectParams params;
    params.database = copy.string();
    return fb::Attachment::attach(params);
}

// One KODIF entry: a is A, composition is A3 (member codes packed four characters each), and raion
// is RAION; the map key is C.
struct Record {
    std::string a, composition, raion;
};

// A duplicate C would silently overwrite an earlier entry here, which is why the first test counts
// duplicates separately in SQL.
std::map<std::string, Record> codifierByMemberCode(fb::Attachment& db) {
    std::map<std::string, Record> out;
    for (const auto& r : queryRows(db, "select C, A, A3, RAION from KODIF"))
        out[textOf(r[0])] = {textOf(r[1]), textOf(r[2]), textOf(r[3])};
    return out;
}

std::vector<std::string> members(const Record& r) {
    std::vector<std::string> out;
    // Splits the packed composition into 4-character codes and drops any shorter tail, e.g.
    // "40014002ab" yields 4001 and 4002, while an empty composition yields none.
    for (size_t i = 0; i + 4 <= r.composition.size(); i += 4) out.push_back(r.composition.substr(i, 4));
    return out;
}

}  // namespace

// Walks the tree from the region entry down through zones and districts to institutions, checking
// each level's A code and that no member sits under two parents.
TEST(LargeRegion, InstitutionsLieInDistrictsZonesAndOneRegion) {
    fb::Attachment db = attachRegion();
    const auto codifier = codifierByMemberCode(db);
    // Checked in SQL because codifierByMemberCode keeps only one entry per C.
    EXPECT_EQ(queryValue(db, "select count(*) from (select C from KODIF group by C having count(*) > 1)").toInt64(), 0)
        << "a member code of the region meets another one";

    ASSERT_TRUE(codifier.count("9850"));
    const Record& whole = codifier.at("9850");
    EXPECT_EQ(whole.a, "019850");
    std::set<std::string> zones, districts, institutions;
    for (const std::string& zone : members(whole)) {
        SCOPED_TRACE("zone " + zone);
        ASSERT_TRUE(codifier.count(zone));
        zones.insert(zone);
        for (const std::string& district : members(codifier.at(zone))) {
            SCOPED_TRACE("district " + district);
            ASSERT_TRUE(codifier.count(district));
            const Record& d = codifier.at(district);
            // District consolidations are "01" + district + "00".
            EXPECT_EQ(d.a, "01" + district.substr(0, 2) + "00");
            // insert's second member is false when an earlier zone already listed this district.
            EXPECT_TRUE(districts.insert(district).second) << "in two zones";
            const auto own = members(d);
            EXPECT_EQ(own.size(), 50u);
            for (const std::string& c : own) {
                ASSERT_TRUE(codifier.count(c));
                const Record& in = codifier.at(c);
                // An institution is a leaf: it has no composition of its own.
                EXPECT_TRUE(in.composition.empty()) << c << " is no institution";
                EXPECT_EQ(in.a, "01" + c);
                // An institution's A is "01" plus its code, and its RAION and its first two
                // characters both equal the district's, e.g. 4725 under a district 47xx has A
                // 014725 and RAION 47.
                EXPECT_EQ(in.raion, district.substr(0, 2));
                EXPECT_EQ(c.substr(0, 2), district.substr(0, 2));
                EXPECT_TRUE(institutions.insert(c).second) << c << " in two districts";
            }
        }
    }
    // 20 districts of 50 institutions each give the 1000 checked below.
    EXPECT_EQ(zones.size(), 4u);
    EXPECT_EQ(districts.size(), 20u);
    EXPECT_EQ(institutions.size(), 1000u);
    for (const auto& [c, r] : codifier) {
        // The converse check: any leaf whose A has characters three and four between 40 and 59
        // must have been reached through the tree; the string comparison works because both sides
        // are two digits.
        if (r.a.substr(2, 2) >= "40" && r.a.substr(2, 2) <= "59" && r.composition.empty()) {
            EXPECT_TRUE(institutions.count(c)) << c << " lies in a region district but is no member of it";
        }
    }
}

TEST(LargeRegion, TheTablesAreQuarterlyMultiRowTablesOfSixtyRowsAndThirtyColumns) {
    fb::Attachment db = attachRegion();
    // Both region tables must show the same catalogue shape; only their COUNTAS rules differ.
    for (int table : {region::kTable, region::kCombinedTable}) {
        SCOPED_TRACE("table " + std::to_string(table));
        const std::string ntbl = std::to_string(table);
        // The table number is pasted into the SQL as text, and catalogue fields such as KOLROW
        // come back as text, hence the string comparisons.
        const auto catalogue = queryRows(db, "select n.VIDSVODA, n.KOLROW, g.PERIOD from TBLNAME n "
                                             "join GRPNAME g on g.A = n.TBLNAME where n.NTBL = '" + ntbl + "'");
        ASSERT_EQ(catalogue.size(), 1u);
        EXPECT_EQ(textOf(catalogue[0][0]), "свод:_сумма");
        EXPECT_EQ(textOf(catalogue[0][1]), "60");
        EXPECT_EQ(textOf(catalogue[0][2]), "кв");

        // One description for every year, in display order: the key columns, the
        // row name and number (so the table is multi-row), then n1 ... n30; only
        // the second table combines columns by rules of their own.
        std::vector<std::string> eng, countas;
        for (const auto& r : queryRows(db, "select ENG, GOD, COUNTAS from COLUMNS where TBL = " + ntbl + " order by NEXT")) {
            eng.push_back(textOf(r[0]));
            countas.push_back(r[2].isNull() ? "" : textOf(r[2]));
            // Every description row must carry year 0.
            EXPECT_EQ(r[1].toInt64(), 0);
        }
        std::vector<std::string> expected = {"lpu_", "period_", "god", "row_B", "row_A"};
        // The five key and row columns carry no rule, hence five empty strings before n1.
        std::vector<std::string> rules(5, "");
        for (int k = 1; k <= 30; ++k) {
            expected.push_back("n" + std::to_string(k));
            // Only the combined table expects region::countAs(k); the plain table expects all 30
            // to be empty.
            rules.push_back(table == region::kCombinedTable ? region::countAs(k) : "");
        }
        EXPECT_EQ(eng, expected);
        EXPECT_EQ(countas, rules);

        std::vector<std::string> rows;
        // ROWS is quoted because it is a keyword in the engine's SQL.
        for (const auto& r : queryRows(db, "select A from \"ROWS\" where TBL = " + ntbl + " and GOD = 0 order by ITEM"))
            rows.push_back(textOf(r[0]));
        ASSERT_EQ(rows.size(), 60u);
        // Row codes run from 001 to 060, are zero-padded to three digits and are all distinct.
        EXPECT_EQ(rows.front(), "001");
        EXPECT_EQ(rows.back(), "060");
        EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), 60u);
        // Counting without the GOD filter shows that no year other than 0 holds rows.
        EXPECT_EQ(queryValue(db, "select count(*) from \"ROWS\" where TBL = " + ntbl).toInt64(), 60);
    }
    // Three columns of each rule, the rest summed.
    std::map<std::string, int> perRule;
    // 21 summed columns plus three of each of the three rules make the 30.
    for (int k = 1; k <= 30; ++k) ++perRule[region::countAs(k)];
    EXPECT_EQ(perRule, (std::map<std::string, int>{{"", 21}, {"avg", 3}, {"beg", 3}, {"end", 3}}));
}

TEST(LargeRegion, EveryInstitutionReportsEveryRowInEachQuarterOfOneYear) {
    fb::Attachment db = attachRegion();
    // The year comes from table 1, so the region's reports are expected in the same last year as
    // the demo's own data.
    const int year = demoLastYear(db);
    struct Quarter {
        long long rows, institutions, rowNumbers;
    };
    std::map<std::string, Quarter> quarters;
    // PERIOD is used as the key raw, with its padding (e.g. "I  "), so the lookups below use
    // padded literals.
    for (const auto& r : queryRows(db, "select PERIOD, count(*), count(distinct LPU), count(distinct \"ROW\") from TBL "
                                       "where NTBL = 100 and GOD = ? group by PERIOD", {year}))
        quarters[r[0].toText()] = {r[1].toInt64(), r[2].toInt64(), r[3].toInt64()};
    ASSERT_EQ(quarters.size(), 4u);
    for (const char* period : {"I  ", "II ", "III", "IV "}) {
        SCOPED_TRACE(period);
        ASSERT_TRUE(quarters.count(period));
        // 60 rows × 1000 institutions = 60000 rows per quarter.
        EXPECT_EQ(quarters.at(period).rows, 60000);
        EXPECT_EQ(quarters.at(period).institutions, 1000);
        EXPECT_EQ(quarters.at(period).rowNumbers, 60);
    }
    // 4 quarters × 60000 = 240000, so any row in another year would break this total.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where NTBL = 100").toInt64(), 240000) << "no other year";
    // Every report comes from an institution of the region's districts.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL t where t.NTBL in (100, 101) and not exists (select 1 from KODIF k "
                             "where k.A = t.LPU and coalesce(k.A3, '') = '' and k.RAION between '40' and '59')")
                  .toInt64(),
              0);
}

TEST(LargeRegion, InTheSecondTableSomeInstitutionsMissSomeQuarters) {
    fb::Attachment db = attachRegion();
    const int year = demoLastYear(db);
    // Who reported which quarter, every report with all its rows.
    std::map<std::string, std::set<int>> reported;
    // Grouping by institution and quarter means each group must be a whole report of 60 distinct
    // rows, never a partial one.
    for (const auto& r : queryRows(db, "select LPU, PERIOD, count(*), count(distinct \"ROW\") from TBL where NTBL = 101 "
                                       "and GOD = ? group by LPU, PERIOD", {year})) {
        const std::string period = r[1].toText();
        // The index of the padded period in kQuarters; a period that is not found gives 4, which
        // the next assertion rejects.
        const auto q = std::find(region::kQuarters.begin(), region::kQuarters.end(), period) - region::kQuarters.begin();
        ASSERT_LT(q, 4) << period;
        EXPECT_EQ(r[2].toInt64(), 60);
        EXPECT_EQ(r[3].toInt64(), 60);
        reported[textOf(r[0])].insert(static_cast<int>(q));
    }
    // All of table 101 lies in the one year.
    EXPECT_EQ(queryValue(db, "select count(*) from TBL where NTBL = 101 and GOD <> ?", {year}).toInt64(), 0);
    // Every kind of gap a combination meets: no first quarter, no last one,
    // none in the middle, a single quarter.
    std::map<std::set<int>, int> patterns;
    // For each institution index, the quarters that region::reportsQuarter gives for the combined
    // table must equal what is stored; an institution with no stored report is compared against an
    // empty set.
    for (int i = 0; i < region::kInstitutions; ++i) {
        std::set<int> expected;
        for (int q = 0; q < 4; ++q)
            if (region::reportsQuarter(region::kCombinedTable, i, q)) expected.insert(q);
        const std::string lpu = region::institutionCode(i);
        EXPECT_EQ(reported.count(lpu) ? reported.at(lpu) : std::set<int>{}, expected) << lpu;
        ++patterns[expected];
        // The plain table has no gaps at all.
        for (int q = 0; q < 4; ++q) EXPECT_TRUE(region::reportsQuarter(region::kTable, i, q));
    }
    EXPECT_EQ(reported.size(), 1000u);
    // Each gap shape must occur for at least 20 institutions, while more than 800 report all four
    // quarters.
    for (const std::set<int>& gap : {std::set<int>{1, 2, 3}, std::set<int>{0, 1, 2}, std::set<int>{0, 3}, std::set<int>{2}})
        EXPECT_GE(patterns[gap], 20) << "a pattern of gaps too rare to count";
    EXPECT_GT((patterns[std::set<int>{0, 1, 2, 3}]), 800);
}

TEST(LargeRegion, StoredFiguresAreTheGeneratedOnes) {
    fb::Attachment db = attachRegion();
    const int year = demoLastYear(db);
    std::string columns;
    // Builds ", N1, ..., N30", so in each stored row column 0 is ROW and column k+1 is Nk.
    for (int k = 1; k <= 30; ++k) columns += ", N" + std::to_string(k);
    // The first and the last institution, one in the middle of a district,
    // and in the second table one that misses the first quarter (institution 3).
    const struct {
        int table;
        const char* lpu;
    } cases[] = {{100, "014001"}, {100, "015950"}, {100, "014725"}, {101, "014001"}, {101, "014004"}, {101, "015950"}};
    for (const auto& c : cases) {
        for (int q = 0; q < 4; ++q) {
            SCOPED_TRACE(std::to_string(c.table) + " " + c.lpu + " " + region::kQuarters[static_cast<size_t>(q)]);
            // The expected figures in hundredths, as a 60×30 grid indexed [row][column].
            const region::Report expected = region::report(c.lpu, q, c.table);
            const auto stored = queryRows(db, "select \"ROW\"" + columns + " from TBL where NTBL = ? and LPU = ? "
                                              "and PERIOD = ? and GOD = ? order by \"ROW\"",
                                          {c.table, c.lpu, region::kQuarters[static_cast<size_t>(q)], year});
            // This institution and quarter is the gap the case list includes: no rows at all.
            if (c.table == region::kCombinedTable && std::string(c.lpu) == "014004" && q == 0) {
                EXPECT_TRUE(stored.empty());
                continue;
            }
            ASSERT_EQ(stored.size(), 60u);
            int blank = 0;
            for (size_t r = 0; r < stored.size(); ++r) {
                for (size_t k = 0; k < 30; ++k) {
                    const fb::Value& cell = stored[r][k + 1];
                    // A NULL cell counts as 0 against the expected grid; otherwise the Numeric
                    // units are compared.
                    const std::int64_t hundredths = cell.isNull() ? 0 : cell.get<fb::Numeric>().units;
                    if (cell.isNull()) ++blank;
                    ASSERT_EQ(hundredths, expected[r][k]) << "row " << r + 1 << ", n" << k + 1;
                    // A zero figure must be stored as NULL, never as a stored 0.
                    ASSERT_FALSE(!cell.isNull() && hundredths == 0) << "a zero is left blank";
                }
            }
            // Some cells blank, most filled, and the first row sums the others.
            EXPECT_GT(blank, 0);
            // Fewer than a quarter of the 1800 cells, i.e. under 450, may be blank.
            EXPECT_LT(blank, 60 * 30 / 4);
            for (size_t k = 0; k < 30; ++k) {
                std::int64_t sum = 0;
                // Sums rows 2 to 60 of the expected grid; the stored first row already matched
                // that grid cell by cell above.
                for (size_t r = 1; r < 60; ++r) sum += expected[r][k];
                EXPECT_EQ(expected[0][k], sum) << "n" << k + 1;
            }
        }
    }
}

// Compares the region copy with a fresh attachment to the plain demo.
TEST(LargeRegion, TheDemoBesideItIsThePlainDemo) {
    fb::Attachment db = attachRegion();
    fb::Attachment demo = DemoDatabase::attach();
    // What the region adds to each table; nothing else changes.
    struct Case {
        const char* table;
        long long added;
    } cases[] = {{"KODIF", 1025}, {"GRPNAME", 1}, {"TBLNAME", 2}, {"COLUMNS", 70}, {"\"ROWS\"", 120}};
    for (const Case& c : cases) {
        const std::string count = std::string("select count(*) from ") + c.table;
        EXPECT_EQ(queryValue(db, count).toInt64(), queryValue(demo, count).toInt64() + c.added) << c.table;
    }
    std::map<long long, long long> withRegion, plain;
    // Tables other than 100 and 101 must hold the same row count per table number in both
    // databases.
    const char* perTable = "select NTBL, count(*) from TBL where NTBL not in (100, 101) group by NTBL";
    for (const auto& r : queryRows(db, perTable)) withRegion[r[0].toInt64()] = r[1].toInt64();
    for (const auto& r : queryRows(demo, perTable)) plain[r[0].toInt64()] = r[1].toInt64();
    EXPECT_EQ(withRegion, plain);
}

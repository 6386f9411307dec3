/*
 * Checks the two query helpers for the reporting lists against the consolidation demo database
 * plus the rows below. Every row is in year 2095, where the demo has no data, so only these rows
 * decide the results. Reporting territories are looked up by table, period and year, with short or
 * full codifier names. Filled tables are found by theme, territory and period, with row "001" as
 * the mark of a filled table. Rows in SVOD are set so that they would change the results if
 * counted, and the last test feeds quoted SQL fragments in as values.
 */
#include "arrays/report_lists.h"
#include "consolidation_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace vexo::test {
namespace {

constexpr int kYear = 2095;  // no demo data: only the rows below

// Builds the insert by splicing text. The period is passed already padded to three characters, as
// stored, and TIPSVODA defaults to 0.
std::string tbl(int table, const char* lpu, const char* period, int year, const char* row, int tip = 0) {
    return "insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA) values (" + std::to_string(table) + ", '" +
           lpu + "', '" + period + "', " + std::to_string(year) + ", '" + row + "', " + std::to_string(tip) + ")";
}

// Territory 019971 has two rows of table 1 and must still appear once. Territory 010101 has row
// "001" twice under different TIPSVODA values, which must not double it.
std::vector<std::string> fixture() {
    return {
        // Two codifier entries of one name.
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('019971', '9971', 'Одноимённая больница', "
        "'Одноимённая больница, полное имя 1', '', '01')",
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('019972', '9972', 'Одноимённая больница', "
        "'Одноимённая больница, полное имя 2', '', '01')",
        // Table 1, "I  ", 2095: several rows of one territory, a territory with row "002" only.
        tbl(1, "019971", "I  ", kYear, "001"),
        tbl(1, "019971", "I  ", kYear, "002"),
        tbl(1, "019972", "I  ", kYear, "001"),
        tbl(1, "010101", "I  ", kYear, "002"),
        tbl(1, "010101", "I  ", kYear, "001", 1),  // row "001" twice under two TIPSVODA
        tbl(1, "010101", "I  ", kYear, "001"),
        // Not for table 1, "I  ", 2095.
        tbl(1, "010103", "II ", kYear, "001"),
        tbl(1, "010104", "I  ", kYear - 1, "001"),
        tbl(2, "010102", "I  ", kYear, "001"),
        // Theme "010": table 2 never has row "001", table 3 is filled; table 4 is of another theme.
        tbl(2, "010101", "I  ", kYear, "002"),
        tbl(2, "010101", "I  ", kYear, "003"),
        tbl(3, "010101", "I  ", kYear, "001"),
        tbl(3, "010101", "II ", kYear, "001"),
        tbl(4, "010101", "I  ", kYear, "001"),
        // Consolidated rows are no entered data.
        "insert into SVOD (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA) values (1, '010105', 'I  ', 2095, '001', 0)",
        "insert into SVOD (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA) values (2, '010101', 'I  ', 2095, '001', 0)",
    };
}

struct TerritoryCase {
    const char* what;
    int table;
    QString period;
    int year;
    bool fullNames;
    // The pairs are in the order the helper returns them. In these cases that is by name, with the
    // two same-named entries in code order.
    std::vector<std::pair<QString, QString>> expected;  // code, name in order
};

TEST(ReportLists, ReportingTerritoriesOneLinePerCode) {
    SvodDemo demo(fixture());
    const std::vector<TerritoryCase> cases = {
        {"short names, same-named entries both listed",
         1,
         "I  ",
         kYear,
         false,
         {{"010101", "Областная клиническая больница"},
          {"019971", "Одноимённая больница"},
          {"019972", "Одноимённая больница"}}},
        {"full names",
         1,
         "I  ",
         kYear,
         true,
         {{"010101", "ГБУЗ «Зелмская областная клиническая больница»"},
          {"019971", "Одноимённая больница, полное имя 1"},
          {"019972", "Одноимённая больница, полное имя 2"}}},
        {"another period", 1, "II ", kYear, false, {{"010103", "Городская больница № 2"}}},
        {"another table", 2, "I  ", kYear, false,
         {{"010102", "Городская больница № 1"}, {"010101", "Областная клиническая больница"}}},
        {"nothing entered", 3, "IV ", kYear, false, {}},
    };
    for (const TerritoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::pair<QString, QString>> got;
        for (const arrays::ReportingTerritory& t :
             arrays::reportingTerritories(demo.dm, c.table, c.period, c.year, c.fullNames))
            got.emplace_back(t.code, t.name);
        EXPECT_EQ(got, c.expected);
    }
}

// The results are sorted before comparing, so only the set of tables is checked, not its order.
TEST(ReportLists, FilledTablesByRow001OnceEach) {
    SvodDemo demo(fixture());
    struct Case {
        const char* what;
        int theme;
        QString lpu;
        QString period;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {"row 001 twice listed once, rows from 002 never, other theme left out", 10, "010101", "I  ", {1, 3}},
        {"another period", 10, "010101", "II ", {3}},
        {"another theme", 20, "010101", "I  ", {4}},
        {"consolidated rows only", 10, "010105", "I  ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> got;
        for (const arrays::FilledTable& t : arrays::filledTables(demo.dm, c.theme, c.lpu, c.period, kYear))
            got.push_back(t.table);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.expected);
    }
    // Period "II " leaves table 3 alone, so its title and its form and table codes can be checked
    // on a single result.
    const std::vector<arrays::FilledTable> one = arrays::filledTables(demo.dm, 10, "010101", "II ", kYear);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].title, QString::fromStdString(demo.one("select B from TBLNAME where NTBL='3'")));
    EXPECT_EQ(one[0].formKod, "0120000");
    EXPECT_EQ(one[0].tblKod, "003000");
}

TEST(ReportLists, QuotedTerritoryCannotWidenTheQuery) {
    SvodDemo demo(fixture());
    // Both values carry a quote that would turn the condition into one matching every row if
    // spliced into SQL. Empty results show the values reach the query as plain data.
    EXPECT_TRUE(arrays::filledTables(demo.dm, 10, "x' or tbl.lpu<>'", "I  ", kYear).empty());
    EXPECT_TRUE(arrays::reportingTerritories(demo.dm, 1, "I' or ''='", kYear, false).empty());
}

}  // namespace
}  // namespace vexo::test

// Whole consolidation runs on copies of the demo database, the expected
// figures computed here from TBL itself.
#include "consolidation/codifier_list.h"
#include "consolidation/consolidation_texts.h"
#include "consolidation_fixture.h"

#include "data/dataset.h"
#include "fb/win1251.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using namespace vexo;
using namespace vexo::consolidation;
using namespace vexo::test;
using Outcome = RunResult::Outcome;

namespace {

// Quarter codes as tblLines gives them once the padding is trimmed.
const std::vector<std::string> kQuarters = {"I", "II", "III", "IV"};

// Two-digit month codes: months(1, 3) is 01, 02, 03.
std::vector<std::string> months(int first, int last) {
    std::vector<std::string> out;
    for (int m = first; m <= last; ++m) out.push_back((m < 10 ? "0" : "") + std::to_string(m));
    return out;
}

// Empty cells count as 0.
double v0(double v) { return std::isnan(v) ? 0.0 : v; }

// How many times this text was shown in the run's dialogs.
int asked(const ScriptedDialogs& d, const QString& text) { return static_cast<int>(d.texts().count(text)); }

// Table 1 after the calculation: row 001 columns 3-13 are the sums of rows 002-007.
Figures table1(SvodDemo& d, const std::set<std::string>& members, const std::vector<std::string>& periods, int year = 0) {
    // Computed from TBL with table 1's own COUNTAS rules; a year of 0 means the demo's last year.
    Figures f = expectedFigures(d, {1}, members, periods, year ? year : d.year, demoRules(d, 1));
    addUp(f, "001", {"002", "003", "004", "005", "006", "007"}, 3, 13);
    return f;
}

// The demo year as text for SQL.
std::string y(const SvodDemo& d) { return std::to_string(d.year); }

}  // namespace

TEST(ConsolidationRun, FixedRowTableOverZonesAndTheRegion) {
    SvodDemo d;
    struct Case {
        QString lpu;
        std::vector<std::string> districts;
    } cases[] = {{"019901", {"01", "02", "03"}}, {"011166", {"01", "02", "03", "04", "05"}}};
    for (const Case& c : cases) {
        ConsolidationRun run(d.dm);
        const RunResult r = run.run(d.request(1, c.lpu, "I"));
        ASSERT_EQ(r.outcome, Outcome::Built) << c.lpu;
        EXPECT_TRUE(r.multiRow);
        EXPECT_FALSE(r.showsTemp);
        // A multi-row table is stored and shown in SVOD itself: seven rows, no TEMP.
        ASSERT_EQ(r.dataset, d.dm.svod);
        EXPECT_EQ(d.dm.svod->recordCount(), 7);
        const Figures stored = svodFigures(d, 1, c.lpu.toStdString(), "I", d.year);
        // N14 and N15 are skipped because the calculation fills them from the consolidated
        // figures.
        expectSameFigures(stored, table1(d, institutionsOf(d, c.districts), {"I"}), c.lpu.toStdString(), {14, 15});
        // The calculation ran on the consolidated rows: days of bed use from the sums.
        for (const auto& [row, n] : stored)
            if (n[5] > 0) EXPECT_NEAR(n[13], n[12] / n[5], 0.051) << c.lpu << " row " << row;
        EXPECT_TRUE(d.dialogs.messages.isEmpty());
    }
}

TEST(ConsolidationRun, NineMonthsInAQuarterlyAndAMonthlyTheme) {
    // Table 7 has no rule of its own: one column is made an average, one an end value.
    SvodDemo d({"update columns set countas='avg' where tbl=7 and eng='n5'",
                "update columns set countas='end' where tbl=7 and eng='n4'",
                // an institution that did not report in March and September
                "delete from tbl where ntbl=7 and lpu='010106' and period in ('03 ','09 ')"});
    const auto north = institutionsOf(d, {"01", "02", "03"});
    ConsolidationRun run(d.dm);
    // The same code "1-3" takes quarters I-III for quarterly table 1 and months 01-09 for monthly
    // table 7. 010106 lacks March and September, so its end value N4 comes from August and its
    // average N5 is over seven months.
    ASSERT_EQ(run.run(d.request(1, "019901", "1-3")).outcome, Outcome::Built);
    expectSameFigures(svodFigures(d, 1, "019901", "1-3", d.year), table1(d, north, {"I", "II", "III"}), "table 1",
                      {14, 15});
    ASSERT_EQ(run.run(d.request(7, "019901", "1-3")).outcome, Outcome::Built);
    expectSameFigures(svodFigures(d, 7, "019901", "1-3", d.year),
                      expectedFigures(d, {7}, north, months(1, 9), d.year, demoRules(d, 7)), "table 7");
}

TEST(ConsolidationRun, AYearOfAYearlyTableIsNoCombination) {
    SvodDemo d;
    ConsolidationRun run(d.dm);
    // Table 200 is yearly, so the rules play no part and are passed empty.
    ASSERT_EQ(run.run(d.request(200, "011166", "год")).outcome, Outcome::Built);
    // One period: the beg and end columns are plain sums.
    Figures f = expectedFigures(d, {200}, institutionsOf(d, {"01", "02", "03", "04", "05"}), {"год"}, d.year, {});
    // Rows 002-005 give the total's columns 3-6; the formula columns are left out of the
    // comparison.
    addUp(f, "001", {"002", "003", "004", "005"}, 3, 6);
    expectSameFigures(svodFigures(d, 200, "011166", "год", d.year), f, "table 200", formulaColumns(d, 200));
}

TEST(ConsolidationRun, AnInstitutionOverOnePeriodOrTheYear) {
    SvodDemo d;
    ConsolidationRun run(d.dm);
    const RunResult quarter = run.run(d.request(3, "010101", "I"));
    // 010101 is an institution: for a quarter it is refused with one message and nothing stored.
    EXPECT_EQ(quarter.outcome, Outcome::NotConsolidating);
    EXPECT_EQ(d.dialogs.texts(), QStringList{texts::kNotConsolidating});
    EXPECT_EQ(d.one("select count(*) from svod where ntbl=3 and lpu='010101'"), "0");

    d.dialogs.messages.clear();
    // For the year its quarters are combined into a single line shown from TEMP.
    const RunResult year = run.run(d.request(3, "010101", "год"));
    ASSERT_EQ(year.outcome, Outcome::Built);
    // No question: an institution's own line is always shown, and it is the total.
    EXPECT_TRUE(d.dialogs.messages.isEmpty()) << d.dialogs.texts().join("|").toStdString();
    ASSERT_TRUE(year.showsTemp);
    ASSERT_EQ(year.dataset, d.dm.temp);
    ASSERT_EQ(d.dm.temp->recordCount(), 1);
    EXPECT_EQ(d.dm.temp->text("LPU").trimmed(), "010101");
    // Only member 0101, combined over the four quarters with table 3's rules.
    const auto lines = expectedLines(d, 3, {"0101"}, kQuarters, d.year, demoRules(d, 3));
    Figures expected{{"001", lines.at("010101")}};
    expectSameFigures(svodFigures(d, 3, "010101", "год", d.year), expected, "010101 год");
    // expected["001"][3] is N4.
    EXPECT_NEAR(d.dm.temp->text("N4").toDouble(), expected["001"][3], 0.005);
}

TEST(ConsolidationRun, TheYearDoesNotLeanOnStoredQuarters) {
    SvodDemo d;
    const auto city = institutionsOf(d, {"01"});
    ConsolidationRun run(d.dm);
    // The year consolidated first, with no quarter of this key in SVOD.
    ASSERT_EQ(run.run(d.request(1, "010100", "год")).outcome, Outcome::Built);
    const Figures alone = svodFigures(d, 1, "010100", "год", d.year);
    expectSameFigures(alone, table1(d, city, kQuarters), "without quarters", {14, 15});

    // The quarters consolidated and then one of them spoilt by hand.
    for (const char* q : {"I", "II", "III", "IV"}) ASSERT_EQ(run.run(d.request(1, "010100", q)).outcome, Outcome::Built);
    // Quarter IV's stored figures spoilt by hand.
    d.run("update svod set n4=99999, n3=77777, n6=55555 where ntbl=1 and lpu='010100' and period='IV ' and god=" + y(d));
    // No to the existing-result question asks for a new build.
    d.dialogs.answer(ui::Answer::No);
    ASSERT_EQ(run.run(d.request(1, "010100", "год")).outcome, Outcome::Built);
    EXPECT_EQ(asked(d.dialogs, texts::kExistingQuestion), 1);
    // Asked once, and the rebuild equals the first year result: the spoilt quarter was not read.
    expectSameFigures(svodFigures(d, 1, "010100", "год", d.year), alone, "with quarters");
}

TEST(ConsolidationRun, HalfYearsCombinedLikeEveryPeriodicity) {
    SvodDemo d({"update columns set countas='avg' where tbl=4 and eng='n4'",
                "update columns set countas='end' where tbl=4 and eng='n5'",
                "update columns set countas='beg' where tbl=4 and eng='n3'",
                "delete from tbl where ntbl=4 and lpu='010107' and period='IIп'",
                // first and last values only (no average)
                "update columns set countas='end' where tbl=6 and eng='n3'",
                "update columns set countas='beg' where tbl=6 and eng='n4'",
                "delete from tbl where ntbl=6 and lpu='010201' and period='Iп'"});
    // 010107 lacks IIп, so for table 4 its end N5 comes from Iп and its average N4 is over one
    // half-year; 010201 lacks Iп, so for table 6 its beg N4 comes from IIп.
    ConsolidationRun run(d.dm);
    const auto all = institutionsOf(d, {"01", "02", "03", "04", "05"});
    for (int table : {4, 6}) {
        ASSERT_EQ(run.run(d.request(table, "011166", "год")).outcome, Outcome::Built);
        Figures f = expectedFigures(d, {table}, all, {"Iп", "IIп"}, d.year, demoRules(d, table));
        // Rows 002-003 give the total's columns 3-5; formula columns are not compared.
        addUp(f, "001", {"002", "003"}, 3, 5);
        expectSameFigures(svodFigures(d, table, "011166", "год", d.year), f, "table " + std::to_string(table),
                          formulaColumns(d, table));
    }
}

TEST(ConsolidationRun, ThePeriodsEachMemberReportedWhateverElseTheTablesHold) {
    // Copies of 010101's figures under codes of four, five and seven characters; the expected
    // figures drop them by length, so any the run took in would show as a difference.
    std::vector<std::string> setup;
    // Codes that begin as members' codes do and are none: shorter and longer.
    for (const char* lpu : {"0101", "01010", "0101011"})
        setup.push_back(std::string("insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n3, n4, n5, n6, n7) "
                                    "select ntbl, '") + lpu + "', period, god, \"ROW\", tipsvoda, n3, n4, n5, n6, n7 "
                                    "from tbl where ntbl=1 and lpu='010101'");
    // Members without their first or their last quarter.
    setup.push_back("delete from tbl where ntbl=1 and lpu='010102' and period='I  '");
    setup.push_back("delete from tbl where ntbl=1 and lpu='010103' and period='IV '");
    // A summary table with rules of its own over two tables: a month missing
    // in one table is still reported in the other (010201 reports both
    // tables, the first without January), or missing in both.
    setup.push_back("update columns set countas='beg' where tbl=307 and eng='n3'");
    setup.push_back("update columns set countas='end' where tbl=307 and eng='n4'");
    setup.push_back("update columns set countas='avg' where tbl=307 and eng='n5'");
    setup.push_back("insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n3, n4, n5) select 7, '010201', period, god, "
                    "\"ROW\", tipsvoda, n3, n4, n5 from tbl where ntbl=7 and lpu='010101' and period in ('02 ', '03 ')");
    setup.push_back("delete from tbl where ntbl=7 and lpu='010101' and period='01 '");
    setup.push_back("delete from tbl where ntbl in (7, 9) and lpu='010301' and period='03 '");
    SvodDemo d(setup);
    ConsolidationRun run(d.dm);

    // The year of table 1 for district 01, with 010102 and 010103 each missing a quarter.
    ASSERT_EQ(run.run(d.request(1, "010100", "год")).outcome, Outcome::Built);
    expectSameFigures(svodFigures(d, 1, "010100", "год", d.year), table1(d, institutionsOf(d, {"01"}), kQuarters),
                      "table 1", {14, 15});

    const auto all = institutionsOf(d, {"01", "02", "03", "04", "05"});
    // expectedFigures takes tables 7 and 9 together, so a month reported in either table counts
    // for an institution's beg, end and avg.
    ASSERT_EQ(run.run(d.request(307, "011166", "I", 0, RunMode::TableGroup)).outcome, Outcome::Built);
    expectSameFigures(svodFigures(d, 307, "011166", "I", d.year),
                      expectedFigures(d, {7, 9}, all, months(1, 3), d.year, demoRules(d, 307)), "summary table 307");
}

TEST(ConsolidationRun, SingleRowDetailsTotalsAndDistricts) {
    SvodDemo d;
    const auto north = institutionsOf(d, {"01", "02", "03"});
    ConsolidationRun run(d.dm);
    // TEMP rows of this run, keyed by LPU; the TIPSVODA 1 row gets "#total" and null reads as 0.
    // The dataset must show as many rows as there are keys.
    const auto tempRows = [&](const RunResult& r) {
        std::map<std::string, std::array<double, 30>> out;
        const std::string select = "select lpu, tipsvoda" + [] {
            std::string s;
            for (int k = 1; k <= 30; ++k) s += ", n" + std::to_string(k);
            return s;
        }() + " from temp where autoinc=" + std::to_string(*run.runNumber());
        for (const auto& row : d.read(select)) {
            auto& v = out[row[0] + (row[1] == "1" ? "#total" : "")];
            for (int k = 0; k < 30; ++k) v[k] = row[k + 2].empty() ? 0 : std::stod(row[k + 2]);
        }
        EXPECT_EQ(static_cast<size_t>(r.dataset ? r.dataset->recordCount() : 0), out.size());
        return out;
    };
    // Column sums over the member lines, NaN as 0.
    const auto sum = [](const std::map<std::string, std::array<double, 30>>& lines) {
        std::array<double, 30> t{};
        for (const auto& [_, v] : lines)
            for (int k = 0; k < 30; ++k) t[k] += std::isnan(v[k]) ? 0 : v[k];
        return t;
    };

    struct Case {
        const char* period;
        std::vector<std::string> periods;
        bool details;
    } cases[] = {{"I", {"I"}, true}, {"I", {"I"}, false}, {"год", kQuarters, true}};
    for (const Case& c : cases) {
        const std::string what = std::string(c.period) + (c.details ? " details" : " total only");
        // The zone's stored rows go first, so each case builds anew.
        d.run("delete from svod where ntbl=3 and lpu='019901'");
        // Yes asks for the member lines, No for the total alone.
        d.dialogs.answer(c.details ? ui::Answer::Yes : ui::Answer::No);
        const RunResult r = run.run(d.request(3, "019901", QString::fromStdString(c.period)));
        ASSERT_EQ(r.outcome, Outcome::Built) << what;
        ASSERT_TRUE(r.showsTemp);
        const auto lines = expectedLines(d, 3, north, c.periods, d.year, demoRules(d, 3));
        const auto rows = tempRows(r);
        // Details give a line per member plus the total; without them the total alone.
        EXPECT_EQ(rows.size(), c.details ? lines.size() + 1 : 1u) << what;
        if (c.details)
            for (const auto& [lpu, v] : lines) {
                ASSERT_TRUE(rows.count(lpu)) << what << " " << lpu;
                // Only N1-N4 are compared.
                for (int k = 0; k < 4; ++k) EXPECT_NEAR(rows.at(lpu)[k], std::isnan(v[k]) ? 0 : v[k], 0.005) << what << lpu;
            }
        // The total is the sum of the member lines, and it is what SVOD keeps.
        const auto total = sum(lines);
        ASSERT_TRUE(rows.count("019901#total")) << what;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(rows.at("019901#total")[k], total[k], 0.005) << what << " n" << k + 1;
        const Figures stored = svodFigures(d, 3, "019901", c.period, d.year);
        ASSERT_EQ(stored.size(), 1u);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(stored.at("001")[k], total[k], 0.005) << what;
    }

    // The region with its districts, from their own consolidations.
    for (const char* district : {"010100", "010200", "010300", "010400", "010500"}) {
        d.dialogs.answer(ui::Answer::No);
        ASSERT_EQ(run.run(d.request(3, district, "I")).outcome, Outcome::Built);
    }
    d.dialogs.messages.clear();
    d.dialogs.answer(ui::Answer::No);   // no details
    d.dialogs.answer(ui::Answer::Yes);  // districts
    const RunResult region = run.run(d.request(3, "011166", "I"));
    ASSERT_EQ(region.outcome, Outcome::Built);
    // The two questions come in this order, detail and then districts.
    EXPECT_EQ(d.dialogs.texts(), QStringList({texts::kDetailQuestion, texts::kDistrictQuestion}));
    const auto rows = tempRows(region);
    // Five district lines and the region's total, each district line its own stored N1.
    EXPECT_EQ(rows.size(), 6u);
    for (const char* district : {"010100", "010200", "010300", "010400", "010500"}) {
        ASSERT_TRUE(rows.count(district)) << district;
        const Figures own = svodFigures(d, 3, district, "I", d.year);
        EXPECT_NEAR(rows.at(district)[0], own.at("001")[0], 0.005) << district;
    }
}

TEST(ConsolidationRun, AListTableLeavesSvodAlone) {
    SvodDemo d;
    // Rows of SVOD for the list table, the region's own and another territory's.
    const std::string key = "insert into svod (ntbl, lpu, period, god, \"ROW\", tipsvoda, n1) values (10, '";
    // SVOD rows of list table 10 under TIPSVODA 5 and 6 that the run must leave as they are.
    d.run(key + "019901', 'год', " + y(d) + ", '001', 5, 1)");
    d.run(key + "011166', 'год', " + y(d) + ", '001', 6, 2)");
    ConsolidationRun run(d.dm);
    const RunResult r = run.run(d.request(10, "011166", "год"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    EXPECT_TRUE(d.dialogs.messages.isEmpty()) << d.dialogs.texts().join("|").toStdString();
    // Both still there: a list table stores nothing in SVOD.
    EXPECT_EQ(d.one("select count(*) from svod where ntbl=10"), "2");
    ASSERT_TRUE(r.showsTemp);
    // TEMP shows the year's TBL rows of LPUs starting with 01.
    EXPECT_EQ(std::to_string(r.dataset->recordCount()),
              d.one("select count(*) from tbl where ntbl=10 and god=" + y(d) + " and lpu starting with '01' and period='год'"));
    // The grid is ordered by LPU and then C1.
    EXPECT_TRUE(r.gridSelect.endsWith(" order by lpu,c1")) << r.gridSelect;
}

TEST(ConsolidationRun, PositionsSumTheListRunJustBefore) {
    SvodDemo d;
    // A stored row of table 11 under TIPSVODA 77 with N1 = 123.
    const std::string sentinel = "insert into svod (ntbl, lpu, period, god, \"ROW\", tipsvoda, s1, n1) values (11, '011166', 'год', " +
                                 y(d) + ", '001', 77, '001', 123)";
    d.run(sentinel);
    // Alone: no list to sum, and the stored rows stay as they were.
    {
        ConsolidationRun run(d.dm);
        d.dialogs.answer(ui::Answer::No);
        const RunResult alone = run.run(d.request(11, "011166", "год"));
        // Without a list run just before, the positions are refused and the row stays; figures
        // read back with two decimals.
        EXPECT_EQ(alone.outcome, Outcome::Refused);
        EXPECT_EQ(d.dialogs.texts().last(), texts::kNoListRun);
        EXPECT_EQ(d.one("select n1 from svod where ntbl=11 and tipsvoda=77"), "123.00");
    }
    // A form run: the list first, then the positions from it. Another
    // workstation is attached, so TEMP is cleaned run by run.
    data::TfDM other;
    other.connectDatabase(d.params);
    d.dialogs.messages.clear();
    ConsolidationRun run(d.dm);
    // Table 11's form gives list table 10 first and then 11.
    const auto tables = formTables(d.dm, *readTable(d.dm, 11));
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].ntbl, 10);
    d.dialogs.answer(ui::Answer::No);
    int switched = 0;
    // The switch callback runs once per table; returning true goes on.
    const RunResult r = run.runGroup(d.request(10, "011166", "год"), tables, [&](const TableInfo&, RunRequest&) {
        ++switched;
        return true;
    });
    EXPECT_EQ(switched, 2);
    ASSERT_EQ(r.outcome, Outcome::Built);
    // The group run replaces the stored rows, so the TIPSVODA 77 row is gone.
    EXPECT_EQ(d.one("select count(*) from svod where ntbl=11 and tipsvoda=77"), "0");
    const auto positions = d.read("select s1, n1, n2 from svod where ntbl=11 and lpu='011166' and period='год' and god=" + y(d) +
                                  " order by s1");
    // One stored position per DOLGN record.
    EXPECT_EQ(std::to_string(positions.size()), d.one("select count(*) from dolgn"));
    for (const auto& p : positions) {
        // Each position's N1 is the sum of table 10's N1 for that S1 over institutions, records
        // with an empty A3.
        const std::string expected = d.one(
            "select coalesce(sum(n1),0) from tbl t where ntbl=10 and god=" + y(d) + " and period='год' and s1='" + p[0] +
            "' and exists (select 1 from kodif k where k.a=t.lpu and (k.a3 is null or k.a3=''))");
        EXPECT_NEAR(std::stod(p[1]), std::stod(expected), 0.005) << "position " << p[0];
    }
    // The list rows kept for the positions go with the next run.
    EXPECT_NE(d.one("select count(*) from temp where ntbl=10"), "0");
    ASSERT_EQ(run.run(d.request(200, "011166", "год")).outcome, Outcome::Built);
    EXPECT_EQ(d.one("select count(*) from temp where ntbl=10"), "0");
    other.disconnectDatabase();
}

TEST(ConsolidationRun, TheExistingResultQuestionOnceInAFormRun) {
    SvodDemo d;
    const auto tables = formTables(d.dm, *readTable(d.dm, 1));
    // Table 1's form has three tables.
    ASSERT_EQ(tables.size(), 3u);
    ConsolidationRun run(d.dm);
    ASSERT_EQ(run.runGroup(d.request(1, "019901", "I"), tables).outcome, Outcome::Built);
    EXPECT_TRUE(d.dialogs.messages.isEmpty());  // nothing stored before, no detail question in a form run
    // N7 changed by hand shows whether a later run rebuilt the result or kept it.
    d.run("update svod set n7=12345 where lpu='019901' and period='I  ' and god=" + y(d));

    struct Case {
        ui::Answer answer;
        Outcome last;
        int runs;
        std::string n7;
    } cases[] = {
        {ui::Answer::Yes, Outcome::ShownExisting, 3, "12345.00"},
        {ui::Answer::Cancel, Outcome::Cancelled, 1, "12345.00"},
        {ui::Answer::No, Outcome::Built, 3, "other"},
    };
    // Yes shows what is stored through all three tables; Cancel stops after the first switch and
    // leaves cancelled() set; No rebuilds all three, overwriting N7. In each case the question
    // comes once per group run.
    for (const Case& c : cases) {
        d.dialogs.messages.clear();
        d.dialogs.answer(c.answer);
        int runs = 0;
        const RunResult r = run.runGroup(d.request(1, "019901", "I"), tables, [&](const TableInfo&, RunRequest&) {
            ++runs;
            return true;
        });
        EXPECT_EQ(r.outcome, c.last);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(asked(d.dialogs, texts::kExistingQuestion), 1);
        EXPECT_EQ(run.cancelled(), c.answer == ui::Answer::Cancel);
        // max(N7) over the key's rows.
        const std::string n7 = d.one("select max(n7) from svod where ntbl=1 and lpu='019901' and period='I  ' and god=" + y(d));
        if (c.n7 == "other")
            EXPECT_NE(n7, "12345.00");
        else
            EXPECT_EQ(n7, c.n7);
    }
}

TEST(ConsolidationRun, MissingTerritoriesFile) {
    SvodDemo d;
    const QString path = d.programFolder() + MissingTerritories::kFileName;
    // Reads the file back: split on LF, each line must end with CR and is decoded from
    // Windows-1251.
    const auto lines = [&] {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QList<QByteArray> out = f.readAll().split('\n');
        EXPECT_TRUE(out.takeLast().isEmpty());  // the last line ends with CR LF too
        QStringList text;
        for (const QByteArray& l : out) {
            EXPECT_TRUE(l.endsWith('\r'));
            text << QString::fromStdString(fb::win1251ToUtf8(l.chopped(1).toStdString()));
        }
        return text;
    };
    // The first line's heading after the bracketed stamp.
    const QString heading = "] Год: " + QString::number(d.year) + ", Территория: Зелмская область, Форма: 030, Таблица: 36";
    struct Case {
        const char* built;  // zones consolidated before the region
        QStringList missing;
    } cases[] = {
        {"", {" - Северная зона", " - Южная зона"}},
        {"019902", {" - Северная зона"}},  // the south zone only in SVOD
        {"019901", {}},
    };
    // The cases share one database, so each builds on the zones consolidated before: the south
    // zone built in the second case is still in SVOD in the third.
    for (const Case& c : cases) {
        ConsolidationRun zone(d.dm);
        // An empty built means no zone is consolidated first.
        if (*c.built) ASSERT_EQ(zone.run(d.request(360, c.built, "год")).outcome, Outcome::Built);
        ConsolidationRun run(d.dm);
        d.dialogs.answer(ui::Answer::No);
        ASSERT_EQ(run.run(d.request(360, "011166", "год")).outcome, Outcome::Built);
        // writeMissingLog returns whether any territory is missing; the file is written either
        // way, with the title and an empty list when none is.
        EXPECT_EQ(run.writeMissingLog(d.programFolder(), "0300000", "003600", true), !c.missing.isEmpty());
        const QStringList text = lines();
        ASSERT_GE(text.size(), 2);
        EXPECT_TRUE(text[0].startsWith('[') && text[0].endsWith(heading)) << text[0];
        EXPECT_EQ(text.mid(1), QStringList{texts::kMissingListTitle} + c.missing) << c.built;
    }
}

TEST(ConsolidationRun, AStopOrAFailureLeavesTheOldResult) {
    SvodDemo d({"create exception E_SVOD_TEST 'forced'"});
    ConsolidationRun run(d.dm);
    ASSERT_EQ(run.run(d.request(1, "019901", "I")).outcome, Outcome::Built);
    const std::string where = " from svod where ntbl=1 and lpu='019901' and period='I  ' and god=" + y(d);
    // N7 of row 002 changed by hand so the old result can be told from a new one.
    d.run("update svod set n7=12345 where \"ROW\"='002' and ntbl=1 and lpu='019901' and period='I  ' and god=" + y(d));
    // Every row with its N7, as one text.
    const std::string before = d.one("select list(\"ROW\" || ':' || coalesce(n7, 0), ' ')" + where);

    // A stop after the first statements of the unit.
    int looks = 0;
    // The third look at stopRequested asks for a stop.
    run.stopRequested = [&] { return ++looks == 3; };
    d.dialogs.messages.clear();
    d.dialogs.answer(ui::Answer::No);
    RunResult r = run.run(d.request(1, "019901", "I"));
    EXPECT_EQ(r.outcome, Outcome::Interrupted);
    EXPECT_EQ(d.dialogs.texts().last(), texts::kInterrupted);
    EXPECT_EQ(d.one("select list(\"ROW\" || ':' || coalesce(n7, 0), ' ')" + where), before);
    EXPECT_FALSE(d.dm.unitOpen());
    EXPECT_TRUE(d.dm.hardCommit());  // nothing left pending
    EXPECT_EQ(d.one("select list(\"ROW\" || ':' || coalesce(n7, 0), ' ')" + where), before);

    // A statement the server refuses half way.
    run.stopRequested = {};
    // The server refuses the insert of row 005 of table 1, half way through the new rows.
    d.run("create trigger svod_test for svod before insert as begin if (new.ntbl = 1 and new.\"ROW\" = '005') then "
          "exception E_SVOD_TEST; end");
    d.dialogs.messages.clear();
    d.dialogs.answer(ui::Answer::No);
    r = run.run(d.request(1, "019901", "I"));
    // Failed with kBuildFailed, and the old rows with their N7 are still there.
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(d.dialogs.texts().last(), texts::kBuildFailed);
    EXPECT_EQ(d.one("select list(\"ROW\" || ':' || coalesce(n7, 0), ' ')" + where), before);
    EXPECT_TRUE(d.dm.hardCommit());
}

TEST(ConsolidationRun, CompositionsAndCodesOfEveryShape) {
    // Institutions whose codes hold "_", "%" and "'", and ones a pattern would take for them.
    std::vector<std::string> setup;
    // Adds an institution under district 01 and copies 010101's N7 to it in TBL.
    const auto institution = [&](const std::string& a, const std::string& c) {
        setup.push_back("insert into kodif (a, c, b, b1, a3, raion) values ('" + a + "', '" + c + "', 'Учреждение " + c +
                        "', 'Учреждение " + c + "', '', '01')");
        setup.push_back("insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n7) select ntbl, '" + a +
                        "', period, god, \"ROW\", tipsvoda, n7 from tbl where ntbl=1 and lpu='010101'");
    };
    institution("01X_01", "X_01");
    institution("01XA01", "XA01");
    institution("01Y%01", "Y%01");
    institution("01Y001", "Y001");
    // Doubled in the SQL literal: the code stored is Z'01.
    institution("01Z''01", "Z''01");
    // Adds a consolidation record with composition a3 under raion 99.
    const auto consolidation = [&](const std::string& a, const std::string& c, const std::string& a3) {
        setup.push_back("insert into kodif (a, c, b, b1, a3, raion) values ('" + a + "', '" + c + "', 'Свод " + c +
                        "', 'Свод " + c + "', '" + a3 + "', '99')");
    };
    // W001 takes X_01, Y%01 and Z'01 but not XA01 or Y001, which a LIKE pattern would also match.
    consolidation("01W001", "W001", "X_01Y%01Z''01");
    // Four levels in ascending codes, and a loop.
    consolidation("01L001", "L001", "0101");
    // L004 holds L003 and 0103, L003 holds L002, L002 holds L001 and 0102, and L001 holds 0101.
    consolidation("01L002", "L002", "L0010102");
    consolidation("01L003", "L003", "L002");
    consolidation("01L004", "L004", "L0030103");
    // M001 and M002 hold each other, besides 0101 and 0102.
    consolidation("01M001", "M001", "M0020101");
    consolidation("01M002", "M002", "M0010102");
    SvodDemo d(setup);

    struct Case {
        QString lpu;
        std::set<std::string> members;
    } cases[] = {
        {"01W001", {"X_01", "Y%01", "Z'01"}},
        {"01L004", {"0101", "0102", "0103"}},
        {"01M001", {"0101", "0102"}},
    };
    ConsolidationRun run(d.dm);
    for (const Case& c : cases) {
        ASSERT_EQ(run.run(d.request(1, c.lpu, "I")).outcome, Outcome::Built) << c.lpu;
        const Figures stored = svodFigures(d, 1, c.lpu.toStdString(), "I", d.year);
        Figures expected = table1(d, c.members, {"I"});
        // Only N7 was copied to the new institutions, so only n[6] is compared.
        for (const auto& [row, n] : stored) EXPECT_NEAR(v0(n[6]), v0(expected[row][6]), 0.005) << c.lpu << " row " << row;
        EXPECT_EQ(stored.size(), 7u) << c.lpu;
    }
    // The three odd codes add up to three times the institution they copy.
    const Figures w = svodFigures(d, 1, "01W001", "I", d.year);
    const Figures one = table1(d, {"0101"}, {"I"});
    ASSERT_TRUE(w.count("002") && one.count("002"));
    // Each odd code carries 0101's row 002, so W001's N7 is three times it.
    EXPECT_NEAR(w.at("002")[6], 3 * one.at("002")[6], 0.005);

    // A code the codifier does not hold (the record deleted meanwhile) is named, nothing stored.
    const std::string before = d.one("select count(*) from svod");
    d.dialogs.messages.clear();
    // Refused, the message names the code, and SVOD keeps its count.
    EXPECT_EQ(run.run(d.request(1, "01Q'01", "I")).outcome, Outcome::Refused);
    ASSERT_FALSE(d.dialogs.messages.isEmpty());
    EXPECT_TRUE(d.dialogs.texts().last().contains("01Q'01")) << d.dialogs.texts().last();
    EXPECT_EQ(d.one("select count(*) from svod"), before);
}

TEST(ConsolidationRun, SummaryTablesAndTheirSettings) {
    SvodDemo d;
    ConsolidationRun run(d.dm);
    // Summary table 304 over tables 4 and 6 for one half-year.
    const RunResult good = run.run(d.request(304, "011166", "Iп", 0, RunMode::TableGroup));
    ASSERT_EQ(good.outcome, Outcome::Built);
    // No calculation for a summary table: its total row is the sum as entered.
    const Figures f = expectedFigures(d, {4, 6}, institutionsOf(d, {"01", "02", "03", "04", "05"}), {"Iп"}, d.year, {});
    // One period and no calculation, so a plain sum; formula columns of table 4 are skipped.
    expectSameFigures(svodFigures(d, 304, "011166", "Iп", d.year), f, "304", formulaColumns(d, 4));

    // FROMTBL names a source "x" that is no table number.
    d.run("update tblnames set fromtbl='4;x' where ntbl='304'");
    d.dialogs.messages.clear();
    d.dialogs.answer(ui::Answer::No);
    // The request is built from the changed FROMTBL, its current table still 4.
    const RunResult bad = run.run(d.request(304, "011166", "Iп", 0, RunMode::TableGroup));
    EXPECT_EQ(bad.outcome, Outcome::Refused);
    ASSERT_FALSE(d.dialogs.messages.isEmpty());
    EXPECT_TRUE(d.dialogs.texts().last().contains("\"x\"")) << d.dialogs.texts().last();
    EXPECT_NE(d.one("select count(*) from svod where ntbl=304"), "0");  // the result before stays

    // An unknown ORDERSP for list table 10 is refused, the message naming it.
    d.run("update tblname set ordersp='zz' where ntbl='10'");
    d.dialogs.messages.clear();
    EXPECT_EQ(run.run(d.request(10, "011166", "год")).outcome, Outcome::Refused);
    EXPECT_TRUE(d.dialogs.texts().last().contains("zz"));
}

TEST(ConsolidationRun, RowsDescribedSeveralTimesCountOnce) {
    // Table 360 in 2012: the year rule names no description and all seven apply.
    SvodDemo d;
    const std::string from = y(d);
    // Copies two institutions' table 360 rows of the demo year into 2012.
    d.run("insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n3, n4) select ntbl, lpu, period, 2012, \"ROW\", "
          "tipsvoda, n3, n4 from tbl where ntbl=360 and god=" + from + " and lpu in ('010101', '010102')");
    // Row 001 has seven descriptions.
    ASSERT_EQ(d.one("select count(*) from \"ROWS\" where tbl=360 and a='001'"), "7");
    ConsolidationRun run(d.dm);
    const RunResult r = run.run(d.request(360, "010100", "год", 2012));
    ASSERT_EQ(r.outcome, Outcome::Built);
    const Figures stored = svodFigures(d, 360, "010100", "год", 2012);
    const Figures expected = expectedFigures(d, {360}, {"0101", "0102"}, {"год"}, 2012, {});
    for (const auto& [row, n] : expected) {
        ASSERT_TRUE(stored.count(row)) << row;
        // Each row's N4 stored once, not once per description.
        EXPECT_NEAR(v0(stored.at(row)[3]), v0(n[3]), 0.005) << row;
    }
    ASSERT_NE(r.dataset, nullptr);
    // The grid shows as many rows as SVOD stores.
    EXPECT_EQ(static_cast<size_t>(r.dataset->recordCount()), stored.size());
}

TEST(ConsolidationRun, ACompositionOfThousandsOfMembers) {
    // 1 600 institutions in 32 consolidations of 50, under one record: more
    // members than an IN list may hold, more codes than a statement.
    SvodDemo d({"execute block as declare i int = 0; declare g int = 0; begin "
                "while (i < 1600) do begin insert into kodif (a, c, b, b1, a3, raion) values ('77' || (2000 + :i), "
                "2000 + :i, 'x', 'x', '', '77'); "
                "insert into tbl (ntbl, lpu, period, god, \"ROW\", n1, n4) values (3, '77' || (2000 + :i), 'I  ', 2030, "
                "'001', :i, mod(:i, 7)); "
                "if (mod(:i, 3) > 0) then insert into tbl (ntbl, lpu, period, god, \"ROW\", n1, n4) values (3, '77' || "
                "(2000 + :i), 'II ', 2030, '001', 1, mod(:i, 5)); i = i + 1; end "
                "while (g < 32) do begin insert into kodif (a, c, b, b1, a3, raion) values ('78G' || lpad(:g, 3, '0'), "
                "'G' || lpad(:g, 3, '0'), 'g', 'g', (select list(c, '') from (select c from kodif where raion = '77' "
                "order by c rows (:g * 50 + 1) to (:g * 50 + 50))), '78'); g = g + 1; end "
                "insert into kodif (a, c, b, b1, a3, raion) values ('78TOP0', 'TOP0', 't', 't', "
                "(select list(c, '') from (select c from kodif where raion = '78' order by c)), '78'); end"});
    ASSERT_EQ(d.one("select count(*) from kodif where raion='77'"), "1600");
    std::set<std::string> members;
    for (int i = 0; i < 1600; ++i) members.insert(std::to_string(2000 + i));
    ConsolidationRun run(d.dm);
    for (const char* period : {"I", "Iп"}) {
        d.dialogs.answer(ui::Answer::Yes);  // details
        // Year 2030 holds only these rows.
        const RunResult r = run.run(d.request(3, "78TOP0", period, 2030));
        ASSERT_EQ(r.outcome, Outcome::Built) << period;
        const std::vector<std::string> periods = std::string(period) == "I" ? std::vector<std::string>{"I"}
                                                                            : std::vector<std::string>{"I", "II"};
        const auto lines = expectedLines(d, 3, members, periods, 2030, demoRules(d, 3));
        ASSERT_EQ(lines.size(), 1600u);
        // One line per member plus the total.
        EXPECT_EQ(r.dataset->recordCount(), 1601) << period;
        std::array<double, 30> total{};
        for (const auto& [_, v] : lines)
            for (int k = 0; k < 30; ++k) total[k] += v0(v[k]);
        const Figures stored = svodFigures(d, 3, "78TOP0", period, 2030);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_NEAR(v0(stored.at("001")[0]), total[0], 0.005) << period;
        EXPECT_NEAR(v0(stored.at("001")[3]), total[3], 0.005) << period;  // "end": the last quarter each reported
        EXPECT_EQ(d.one("select count(*) from temp where ntbl=0"), "0");  // the stored members are gone
    }
}

TEST(ConsolidationRun, TwoWorkstations) {
    SvodDemo d;
    data::TfDM other;
    // A second data module on the same database, as another workstation.
    other.connectDatabase(d.params);
    other.openAll();

    // Different territories: each keeps the other's scratch rows.
    ConsolidationRun here(d.dm), there(other);
    d.dialogs.answer(ui::Answer::Yes);
    ASSERT_EQ(here.run(d.request(3, "019901", "I")).outcome, Outcome::Built);
    // TEMP rows of this run, by its run number.
    const std::string mine = "select count(*) from temp where autoinc=" + std::to_string(*here.runNumber());
    const std::string rowsHere = d.one(mine);
    EXPECT_NE(rowsHere, "0");
    d.dialogs.answer(ui::Answer::Yes);
    auto request = d.request(3, "019902", "I");
    ASSERT_EQ(there.run(request).outcome, Outcome::Built);
    // The second run finds the stored result; cleaning its own earlier rows leaves the other
    // module's rows untouched.
    ASSERT_EQ(there.run(request).outcome, Outcome::ShownExisting);  // a second run cleans only its own rows
    EXPECT_EQ(d.one(mine), rowsHere);

    // The same key at the same time: one whole result, the other told.
    RunResult second;
    bool done = false;
    // At 50 percent, once, the other module starts the same key.
    here.progress = [&](int percent) {
        if (percent < 50 || done) return;
        done = true;
        d.dialogs.answer(ui::Answer::No);
        second = there.run(d.request(1, "019901", "I"));
    };
    ASSERT_EQ(here.run(d.request(1, "019901", "I")).outcome, Outcome::Built);
    ASSERT_TRUE(done);
    // It fails with kBusyKey while the first run completes with a whole result.
    EXPECT_EQ(second.outcome, Outcome::Failed);
    EXPECT_EQ(second.message, texts::kBusyKey);
    expectSameFigures(svodFigures(d, 1, "019901", "I", d.year), table1(d, institutionsOf(d, {"01", "02", "03"}), {"I"}),
                      "one whole result", {14, 15});
    other.disconnectDatabase();
}

TEST(ConsolidationRun, CodifierListOfTheWindow) {
    SvodDemo d;
    struct Case {
        bool showLpu, alphabetical;
        int rows;          // of the 52 records, 11 consolidations
        const char* first; // code A of the first record
    } cases[] = {
        {true, false, 52, "010100"},
        {false, false, 11, "010100"},
        {false, true, 11, "010200"},  // "Березовский район"
        {true, true, 52, "010204"},   // "Березовская районная поликлиника" before "Березовская ЦРБ"
    };
    for (const Case& c : cases) {
        // Each list opens on 019901, whatever the order.
        openCodifierList(d.dm, c.showLpu, c.alphabetical, false, "019901");
        EXPECT_EQ(d.dm.lpu->recordCount(), c.rows) << c.showLpu << c.alphabetical;
        // The list is positioned on the record asked for; first() then shows the order's first
        // record.
        EXPECT_EQ(d.dm.lpu->text("A").trimmed(), "019901");  // positioned on the record asked for
        d.dm.lpu->first();
        EXPECT_EQ(d.dm.lpu->text("A").trimmed(), c.first) << c.showLpu << c.alphabetical;
    }
    // An institution asked for in the consolidations only: the record that was current.
    openCodifierList(d.dm, false, false, false, "010101");
    // 010101 is not in a consolidations-only list, and the current record is 010100.
    EXPECT_EQ(d.dm.lpu->text("A").trimmed(), "010100");
    EXPECT_EQ(codifierListTitle(false), "Своды");
    // defaultCodifierRecord gives the demo's default record.
    openCodifierList(d.dm, true, true, false, defaultCodifierRecord(d.dm));
    EXPECT_EQ(d.dm.lpu->text("A").trimmed(), "010101");  // LPUDefa of the demo
}

TEST(ConsolidationRun, ACorrectedTotalAndTheWindowClosing) {
    SvodDemo d;
    ConsolidationRun run(d.dm);
    // No: the total alone, a single TEMP row.
    d.dialogs.answer(ui::Answer::No);
    ASSERT_EQ(run.run(d.request(3, "019901", "I")).outcome, Outcome::Built);
    const std::string scratch = "select count(*) from temp where autoinc=" + std::to_string(*run.runNumber());
    EXPECT_EQ(d.one(scratch), "1");
    // The administrator types into the scratch total; leaving the grid stores it.
    d.run("update temp set n2=4321 where autoinc=" + std::to_string(*run.runNumber()));
    // storeTotalRow writes the edited total to SVOD.
    run.storeTotalRow();
    EXPECT_EQ(d.one("select n2 from svod where ntbl=3 and lpu='019901' and period='I  ' and \"ROW\"='001' and god=" + y(d)),
              "4321.00");
    // finish removes this run's TEMP rows and forgets its run number.
    run.finish();
    EXPECT_EQ(d.one(scratch), "0");
    EXPECT_FALSE(run.runNumber().has_value());
}

// Row arrays on copies of the demo database, after the consolidation engine
// has stored its results; the expected lines computed here from TBL itself.
#include "arrays/str_array_run.h"
#include "consolidation/consolidation_run.h"
#include "consolidation/sql_rows.h"
#include "array_cells.h"

#include "workspace/period_rules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::consolidation;
using namespace vexo::test;

namespace {

// These are the four quarter codes whose figures make up a year.
const std::vector<std::string> kQuarters = {"I", "II", "III", "IV"};

// TEMP rows of a run number as the data module sees them.
int tempRows(SvodDemo& d, qint64 run) {
    // The temp table tags each row with the run that wrote it in autoinc. Counting through the
    // data module sees what the run itself left there.
    return queryColumn(d.dm, "select count(*) from temp where autoinc=" + QString::number(run)).value(0).toInt();
}

// Compares the 30 columns n1..n30. NaN on either side counts as 0, so an empty cell matches a zero
// and the reverse. The tolerance of 0.005 absorbs rounding to hundredths.
void expectSame(const std::array<double, 30>& actual, const std::array<double, 30>& expected, const std::string& what) {
    for (int k = 0; k < 30; ++k) {
        const double a = std::isnan(actual[k]) ? 0 : actual[k], e = std::isnan(expected[k]) ? 0 : expected[k];
        // The message names the column as n1..n30, one above the array index.
        EXPECT_NEAR(a, e, 0.005) << what << " n" << k + 1;
    }
}

// Searches the period items of a periodicity for the code, with quarters as the default. If the
// code is absent, a default PeriodItem comes back and the request carries it as it is.
PeriodItem item(const QString& code, const QString& periodicity = "кв") {
    for (const PeriodItem& p : periodItems(periodicity, workspace::quarterNames(false)))
        if (p.code == code) return p;
    return {};
}

// The default region code 011166 differs from every entry used here, and those runs show no
// dialog. DistrictBreakdownYesAndNo sets it to the entry itself and then gets the district
// question.
StrArrayRequest request(SvodDemo& d, const QString& lpu, const QString& period, const QString& row = "003",
                        int table = 1) {
    StrArrayRequest r;
    r.ntbl = table;
    r.year = d.year;
    r.period = item(period);
    r.lpu = lpu;
    r.row = row;
    r.regionCode = "011166";
    return r;
}

// Stores the consolidated results in SVOD, which the row array reads back as the lines of
// consolidated entries. The assertion stops a test that would otherwise compare against nothing.
void consolidate(SvodDemo& d, int table, const QString& lpu, const QString& period) {
    ConsolidationRun run(d.dm);
    ASSERT_EQ(run.run(d.request(table, lpu, period)).outcome, RunResult::Outcome::Built) << lpu.toStdString();
}

// The member lines a row array must show: each institution's TBL rows of
// the row, combined over the periods by the table's rules.
std::map<std::string, std::array<double, 30>> memberLines(SvodDemo& d, const std::set<std::string>& members,
                                                          const std::vector<std::string>& periods,
                                                          const std::string& row = "003") {
    // The result is keyed by the institution's full kodif code (column a), while members are
    // passed by their short code (column c). The ordered map yields lines in code order, the order
    // the run must show them.
    std::map<std::string, std::array<double, 30>> out;
    for (const std::string& m : members) {
        const Figures f = expectedFigures(d, {1}, {m}, periods, d.year, demoRules(d, 1));
        const auto it = f.find(row);
        // A member with no TBL rows of the row gets no line at all, not an empty one.
        if (it == f.end()) continue;
        // Codes are trimmed because kodif may pad them, and the comparisons use the plain code.
        for (const auto& row : d.read("select a from kodif where c='" + m + "'")) out[trimmed(row[0])] = it->second;
    }
    return out;
}

}  // namespace

TEST(StrArrayRun, ZoneLinesByInstitutionThenTheStoredTotal) {
    SvodDemo d;
    // The zone is consolidated first, so its stored SVOD row exists to be shown as the closing
    // total line.
    consolidate(d, 1, "019901", "I");
    StrArrayRun run(d.dm);
    ASSERT_EQ(run.run(request(d, "019901", "I")), StrArrayRun::Outcome::Built);
    const auto lines = linesOf(d, run.runNumber());
    const auto expected = memberLines(d, institutionsOf(d, {"01", "02", "03"}), {"I"});
    // There is one line per member that has the row, plus the total.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    size_t i = 0;
    // Member lines must come in the map's code order, each matching its TBL figures.
    for (const auto& [lpu, n] : expected) {
        EXPECT_EQ(lines[i].lpu, lpu);
        expectSame(lines[i].n, n, lpu);
        ++i;
    }
    EXPECT_EQ(lines.back().lpu, "019901");
    expectSame(lines.back().n, svodFigures(d, 1, "019901", "I", d.year).at("003"), "total");
    EXPECT_EQ(run.lineCount(), static_cast<int>(lines.size()));
    // The region code differs from the entry, so no district question or other message appears.
    EXPECT_TRUE(d.dialogs.messages.isEmpty());
}

TEST(StrArrayRun, TheYearOfAMemberWithAndWithoutItsOwnConsolidation) {
    // Beds at the beginning, at the end and on average are not four quarters added up.
    SvodDemo d;
    // The zone's year total must exist before the run, as does the stored year of one member.
    consolidate(d, 1, "019901", "год");
    const std::string stored = "010101";
    consolidate(d, 1, QString::fromStdString(stored), "год");
    // n7 is overwritten with 4321, a value no recomputation would give. The member's line can then
    // only match it if it was read from SVOD.
    d.run("update svod set n7=4321 where ntbl=1 and lpu='010101' and period='год' and \"ROW\"='003'");
    StrArrayRun run(d.dm);
    ASSERT_EQ(run.run(request(d, "019901", "год")), StrArrayRun::Outcome::Built);
    const auto lines = linesOf(d, run.runNumber());
    const auto expected = memberLines(d, institutionsOf(d, {"01", "02", "03"}), kQuarters);
    ASSERT_EQ(lines.size(), expected.size() + 1);
    bool sawStored = false, sawCombined = false;
    for (const ArrayLine& l : lines) {
        if (l.lpu == "019901") continue;
        if (l.lpu == stored) {
            sawStored = true;
            // n[6] is n7. A member with its own consolidation shows the stored row as it stands.
            EXPECT_NEAR(l.n[6], 4321, 0.005) << "the stored row, not a sum";
            continue;
        }
        expectSame(l.n, expected.at(l.lpu), l.lpu);
        // A plain sum of the quarters would make the closing beds four times too many.
        const Figures summed = expectedFigures(d, {1}, {l.lpu.substr(2)}, kQuarters, d.year, {});
        // Only members whose summed n4 is positive can show the difference. Averaged or closing
        // beds must come out below that sum.
        if (summed.count("003") && summed.at("003")[3] > 0) {
            EXPECT_LT(l.n[3], summed.at("003")[3]) << l.lpu;
            sawCombined = true;
        }
    }
    // Each test branch must have been reached, so the run is not judged on an empty case.
    EXPECT_TRUE(sawStored);
    EXPECT_TRUE(sawCombined);
    expectSame(lines.back().n, svodFigures(d, 1, "019901", "год", d.year).at("003"), "total");
}

TEST(StrArrayRun, EntriesWithoutATotalLine) {
    struct Case {
        const char* name;
        QString lpu;
        bool consolidated;
        bool deleteMemberRows;
        std::vector<std::string> expectedCodes;
        bool totalEmpty;
    };
    // Each case works on a fresh demo copy. This separate copy only lists which zone members have
    // row 003 in quarter I, to build the expected codes.
    SvodDemo probe;
    std::vector<std::string> zone;
    for (const auto& [lpu, n] : memberLines(probe, institutionsOf(probe, {"01", "02", "03"}), {"I"})) zone.push_back(lpu);
    std::vector<std::string> zoneAndTotal = zone;
    zoneAndTotal.push_back("019901");
    // For an institution, its own line is all there is. For an unconsolidated zone, the members
    // are followed by an empty total. When TBL has no rows of the row, only the stored total is
    // left.
    const Case cases[] = {
        {"an institution: its own line, no total", "010101", false, false, {"010101"}, false},
        {"not consolidated: the total line is empty", "019901", false, false, zoneAndTotal, true},
        {"no member rows: the total only", "019901", true, true, {"019901"}, false},
    };
    for (const Case& c : cases) {
        SvodDemo d;
        if (c.consolidated) consolidate(d, 1, c.lpu, "I");
        if (c.deleteMemberRows) d.run("delete from tbl where ntbl=1 and \"ROW\"='003'");
        StrArrayRun run(d.dm);
        ASSERT_EQ(run.run(request(d, c.lpu, "I")), StrArrayRun::Outcome::Built) << c.name;
        const auto lines = linesOf(d, run.runNumber());
        EXPECT_EQ(codes(lines), c.expectedCodes) << c.name;
        // Guards back(), which on an empty list would have no line to test.
        if (!lines.empty()) {
            EXPECT_EQ(lines.back().empty(), c.totalEmpty) << c.name;
        }
    }
}

TEST(StrArrayRun, DistrictBreakdownYesAndNo) {
    // The zone stands for the region here: its districts 01-03 are shown one by one.
    struct Case {
        ui::Answer answer;
        bool institutions;
    } cases[] = {{ui::Answer::Yes, true}, {ui::Answer::No, false}};
    for (const Case& c : cases) {
        SvodDemo d;
        // District 01 is consolidated so that its line can be compared with its stored SVOD row.
        // The other districts are not consolidated.
        consolidate(d, 1, "010100", "I");
        consolidate(d, 1, "019901", "I");
        d.dialogs.answer(c.answer);
        StrArrayRun run(d.dm);
        std::vector<int> progress;
        run.hooks.progress = [&](int p) { progress.push_back(p); };
        StrArrayRequest r = request(d, "019901", "I");
        // The entry is made the region, which brings up the district question.
        r.regionCode = "019901";
        ASSERT_EQ(run.run(r), StrArrayRun::Outcome::Built);
        EXPECT_EQ(d.dialogs.texts(), QStringList{"Выводить исходные данные по территории?"});
        const auto lines = linesOf(d, run.runNumber());
        std::vector<std::string> expected;
        // Every district of the region closes with its own line, members of the zone or not.
        for (int k = 1; k <= 28; ++k) {
            const std::string district = (k < 10 ? "0" : "") + std::to_string(k);
            if (c.institutions && k <= 3)
                for (const auto& [lpu, n] : memberLines(d, institutionsOf(d, {district}), {"I"})) expected.push_back(lpu);
            for (const auto& row : d.read("select a from kodif where c='" + district + "00'"))
                expected.push_back(trimmed(row[0]));
        }
        expected.push_back("019901");
        EXPECT_EQ(codes(lines), expected);
        // A consolidated district shows what was stored for it.
        for (const ArrayLine& l : lines)
            if (l.lpu == "010100") expectSame(l.n, svodFigures(d, 1, "010100", "I", d.year).at("003"), "district 01");
        // Progress must reach exactly 100 and never go back.
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 100);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    }
}

TEST(StrArrayRun, ProgressOfFiftyDistrictsStaysWithinTheBar) {
    // The added entry 015009 is the one the request names. The Yes answer brings in the
    // per-district pass whose progress is watched.
    SvodDemo d({"insert into kodif (a, c, b, b1, a3, raion) values ('015009', '5009', 'Тест', 'Тест', '0100', '00')"});
    d.dialogs.answer(ui::Answer::Yes);
    StrArrayRun run(d.dm);
    std::vector<int> progress;
    run.hooks.progress = [&](int p) { progress.push_back(p); };
    ASSERT_EQ(run.run(request(d, "015009", "I")), StrArrayRun::Outcome::Built);
    ASSERT_FALSE(progress.empty());
    // Progress must stay within 0 to 100, never decrease, and report exactly 50 at some point.
    EXPECT_LE(*std::max_element(progress.begin(), progress.end()), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Half way through the districts the bar is half full, not 50/28 of it.
    EXPECT_NE(std::find(progress.begin(), progress.end(), 50), progress.end());
}

TEST(StrArrayRun, InterruptedRunKeepsItsLinesAndNobodyElses) {
    SvodDemo d;
    // A foreign temp row under run number -7 must survive both this run's clean-up and finish().
    d.run("insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", tipsvoda) values (-7, 1, '010101', 'I  ', 2000, '003', 0)");
    StrArrayRun run(d.dm);
    int asked = 0;
    // The fourth question and every later one answer true. The run stops after three lines and
    // keeps them.
    run.hooks.stopRequested = [&] { return ++asked > 3; };
    ASSERT_EQ(run.run(request(d, "019901", "I")), StrArrayRun::Outcome::Interrupted);
    EXPECT_EQ(linesOf(d, run.runNumber()).size(), 3u);
    EXPECT_EQ(tempRows(d, -7), 1);
    // A new run replaces its own lines only; closing takes them away.
    run.hooks.stopRequested = nullptr;
    // The number is saved before the rerun, because the new run gets another number and must
    // remove the first run's lines.
    const qint64 first = run.runNumber();
    ASSERT_EQ(run.run(request(d, "019901", "I")), StrArrayRun::Outcome::Built);
    EXPECT_EQ(tempRows(d, first), 0);
    EXPECT_GT(tempRows(d, run.runNumber()), 3);
    // finish() removes the current run's lines. The foreign -7 row is then checked through the
    // data module and through the test's own connection.
    run.finish();
    EXPECT_EQ(tempRows(d, run.runNumber()), 0);
    EXPECT_EQ(tempRows(d, -7), 1);
    EXPECT_EQ(d.one("select count(*) from temp where autoinc=-7"), "1");
}

TEST(StrArrayRun, GroupOfTablesReadsTheStoredResults) {
    // Mode 2 lays out what was stored for the summary table: institutions
    // were not consolidated one by one, so the district's stored line shows
    // only where it is a member, and the total is the zone's stored row.
    SvodDemo d;
    ConsolidationRun engine(d.dm);
    // Group-of-tables consolidation stores table 304 for the district and the zone in half-year
    // Iп.
    ASSERT_EQ(engine.run(d.request(304, "010100", "Iп", 0, RunMode::TableGroup)).outcome, RunResult::Outcome::Built);
    ASSERT_EQ(engine.run(d.request(304, "019901", "Iп", 0, RunMode::TableGroup)).outcome, RunResult::Outcome::Built);
    struct Case {
        QString lpu;
        std::vector<std::string> codes;
    } cases[] = {{"019901", {"019901"}}, {"010100", {"010100"}}};
    for (const Case& c : cases) {
        StrArrayRun run(d.dm);
        StrArrayRequest r = request(d, c.lpu, "Iп", "001", 304);
        // "Iп" is a half-year code, found among the half-year items and not among the quarters
        // that request() searches by default.
        r.period = item("Iп", "пг");
        r.mode = RunMode::TableGroup;
        ASSERT_EQ(run.run(r), StrArrayRun::Outcome::Built) << c.lpu.toStdString();
        const auto lines = linesOf(d, run.runNumber());
        EXPECT_EQ(codes(lines), c.codes) << c.lpu.toStdString();
        ASSERT_FALSE(lines.empty());
        // The only line is the entry's stored SVOD row 001 of table 304.
        expectSame(lines.back().n, svodFigures(d, 304, c.lpu.toStdString(), "Iп", d.year).at("001"), c.lpu.toStdString());
    }
}

// Analytical tables on copies of the demo database, after the consolidation
// engine has stored the zone's, the districts' and the region's results; the
// expected lines are computed here from TBL and SVOD themselves.
#include "arrays/array_texts.h"
#include "arrays/compare_run.h"
#include "arrays/compare_texts.h"
#include "arrays/indicator_store.h"
#include "array_cells.h"

#include "workspace/period_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::consolidation;
using namespace vexo::test;

namespace {

constexpr int kTable = 360;
// These are zero-based positions in ArrayLine::n: column Nk sits at index k-1, so N30 is n[29].
constexpr int kDev = 30 - 1, kPct = 28 - 1, kCell = 5 - 1;  // N30, N28, N5 as indexes
// This is the region's code, which the indicator rows also carry as their LPU. It is also the code
// of the last line when comparing against the region.
const QString kRegion = "011166";

// An indicator of a cell in the demo's last year.
std::string indicatorSql(int table, const std::string& row, const std::string& col, const std::string& obl,
                         const std::string& rf, const std::string& period = "год") {
    // Builds one insert into ANALYTIC, with OBL as the regional and RF as the country value. The
    // year is max(god) of table 1 in TBL, so the indicator falls in the demo's latest year.
    return "insert into analytic (autoinc, naim, ntbl, tbl, lpu, period, god, \"ROW\", row_b, col, rus, obl, rf) "
           "select gen_id(GEN_COLUMNS_ID, 1), 'Работа койки, дней', " +
           std::to_string(table) + ", 'Ф.30 т.3600', '011166', '" + period + "', max(god), '" + row + "', 'Всего', '" + col +
           "', 'Работа койки, дней', " + obl + ", " + rf + " from tbl where ntbl=1";
}
// Table 360, column 5, over the year: the demo's own figures.
const std::string kIndicator = indicatorSql(kTable, "001", "N5", "318.4", "305.0");

// Finds the period item by its code among the items periodItems lists for the periodicity, using
// the quarter names from workspace::quarterNames(false). An unknown code gives a
// default-constructed item.
PeriodItem item(const QString& code, const QString& periodicity) {
    for (const PeriodItem& p : periodItems(periodicity, workspace::quarterNames(false)))
        if (p.code == code) return p;
    return {};
}

// This is the request every test starts from: table 360, row 001, column n5, over the year of the
// demo. Callers change what they need afterwards.
CompareRequest request(SvodDemo& d, const QString& lpu, CompareReference reference = CompareReference::Region) {
    CompareRequest r;
    r.ntbl = kTable;
    r.year = d.year;
    r.period = item("год", "гд");
    r.lpu = lpu;
    r.row = "001";
    r.field = "n5";
    r.reference = reference;
    return r;
}

// The indicator is stored and found by this key, in the order period code, year, table, row,
// field. lookUp and store.add both build it here, so the two always agree.
IndicatorKey cellKey(const CompareRequest& r) { return {r.period.code, r.year, r.ntbl, r.row, r.field}; }

// The window's lookup.
void lookUp(SvodDemo& d, const CompareRequest& r, IndicatorState& state) {
    // Finds the stored indicator for the request's cell and lets the state take it with the chosen
    // reference. The reference decides which value is compared against: RF's 305.0 for the country
    // below, otherwise OBL.
    state.take(IndicatorStore(d.dm.transaction()).find(cellKey(r)), r.reference);
}

// Runs the consolidation engine once. The ASSERT leaves only this helper, so a failure is reported
// with the entry code while the calling test goes on.
void consolidate(SvodDemo& d, int table, const QString& lpu, const QString& period) {
    ConsolidationRun run(d.dm);
    ASSERT_EQ(run.run(d.request(table, lpu, period)).outcome, RunResult::Outcome::Built) << lpu.toStdString();
}

// Rounds to hundredths: 12.3449 gives round(1234.49)/100 = 12.34.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// N5 of table 360's row 001 for "год" by LPU, from TBL.
std::map<std::string, double> enteredCells(SvodDemo& d) {
    // Keyed by the trimmed LPU code, so the map iterates in ascending code order.
    std::map<std::string, double> out;
    for (const auto& row : d.read("select lpu, n5 from tbl where ntbl=360 and \"ROW\"='001' and period='год' and god=" +
                                  yearText(d.year)))
        out[trimmed(row[0])] = number(row[1]);
    return out;
}

// Reads the stored consolidation of one entry and returns its N5 on row 001, or kNone when that
// row was never stored.
double storedCell(SvodDemo& d, const std::string& lpu) {
    const auto f = svodFigures(d, kTable, lpu, "год", d.year);
    return f.count("001") ? f.at("001")[kCell] : kNone;
}

// Deviation and percentage of a line against `against`, or both empty.
void expectCompared(const ArrayLine& l, double against, const std::string& what) {
    // Only a positive reference and a present, non-zero value are compared. For example, 330
    // against 318.4 expects a deviation of 11.6 and a percentage of round2(103.643...) = 103.64.
    // In every other case both columns must stay NaN.
    const double v = l.n[kCell];
    if (against > 0 && !std::isnan(v) && v != 0) {
        EXPECT_TRUE(sameValue(l.n[kDev], round2(v - against))) << what << " deviation";
        EXPECT_TRUE(sameValue(l.n[kPct], round2(v / against * 100.0))) << what << " percentage";
    } else {
        EXPECT_TRUE(std::isnan(l.n[kDev])) << what << " has a deviation";
        EXPECT_TRUE(std::isnan(l.n[kPct])) << what << " has a percentage";
    }
}

// The members' lines expected: every LPU of `districts` with a row, ascending.
std::vector<std::string> memberCodes(SvodDemo& d, const std::vector<std::string>& districts) {
    // Institutions are matched on the LPU code without its first two characters. The ascending
    // order comes from enteredCells' map, and an institution with no row 001 in TBL gets no
    // expected line.
    const std::set<std::string> members = institutionsOf(d, districts);
    std::vector<std::string> out;
    for (const auto& [lpu, v] : enteredCells(d))
        if (members.count(lpu.substr(2))) out.push_back(lpu);
    return out;
}

}  // namespace

TEST(CompareRun, MembersAgainstTheIndicatorThenTheTotalAndTheIndicatorLine) {
    // Two members carry nothing to compare: a 0 and an empty cell.
    SvodDemo d({kIndicator,
                "update tbl set n5=0 where ntbl=360 and lpu='010102' and \"ROW\"='001'",
                "update tbl set n5=null where ntbl=360 and lpu='010103' and \"ROW\"='001'"});
    // Only district 010100 and zone 019901 are consolidated, so both have a stored total for the
    // cases below.
    consolidate(d, kTable, "010100", "год");
    consolidate(d, kTable, "019901", "год");
    // Drops what the consolidation runs showed, so the check below sees only the comparison's own
    // messages.
    d.dialogs.messages.clear();
    const auto entered = enteredCells(d);
    struct Case {
        const char* name;
        QString lpu;
        CompareReference reference;
        std::string obl;
        std::vector<std::string> districts;
        bool total;                // an entry ending in "00" has one
        std::string indicatorCode;  // the last line
        double against;
    } cases[] = {
        {"district against the region", "010100", CompareReference::Region, "318.4", {"01"}, true, "011166", 318.4},
        {"zone: no total, its code does not end in 00", "019901", CompareReference::Region, "318.4", {"01", "02", "03"},
         false, "011166", 318.4},
        {"zone against the country", "019901", CompareReference::Country, "318.4", {"01", "02", "03"}, false, "019988",
         305.0},
        {"district against a regional value of 0: nothing compared", "010100", CompareReference::Region, "0", {"01"},
         true, "011166", 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes its own OBL for the year before the lookup, so the last case's 0 does
        // not carry into the others.
        d.run("update analytic set obl=" + c.obl + " where ntbl=360 and god=" + yearText(d.year));
        const CompareRequest r = request(d, c.lpu, c.reference);
        IndicatorState state;
        lookUp(d, r, state);
        ASSERT_TRUE(state.present);
        CompareRun run(d.dm);
        ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
        EXPECT_TRUE(d.dialogs.messages.isEmpty()) << d.dialogs.texts().join(" | ").toStdString();
        // linesOf reads back the lines the run stored under its run number.
        const auto lines = linesOf(d, run.runNumber());

        // The expected order is the members, then the entry's own total when its code ends in 00,
        // then the indicator line.
        std::vector<std::string> expected = memberCodes(d, c.districts);
        const size_t members = expected.size();
        if (c.total) expected.push_back(c.lpu.toStdString());
        expected.push_back(c.indicatorCode);
        ASSERT_EQ(codes(lines), expected);
        EXPECT_EQ(run.lineCount(), static_cast<int>(lines.size()));

        for (size_t i = 0; i < members; ++i) {
            // Each member line must carry the entered N5 unchanged and be compared with the case's
            // reference value.
            EXPECT_TRUE(sameValue(lines[i].n[kCell], entered.at(lines[i].lpu))) << lines[i].lpu;
            expectCompared(lines[i], c.against, lines[i].lpu);
        }
        // The zeroed 010102 and the emptied 010103 must get no deviation or percentage, whatever
        // the reference.
        for (const char* none : {"010102", "010103"})
            for (const ArrayLine& l : lines)
                if (l.lpu == none) expectCompared(l, 0, none);
        if (c.total) {
            const ArrayLine& total = lines[members];
            EXPECT_TRUE(sameValue(total.n[kCell], storedCell(d, c.lpu.toStdString())));
            expectCompared(total, c.against, "total");
        }
        const ArrayLine& indicator = lines.back();
        // The last line holds the reference value itself, RF's 305.0 against the country and OBL
        // otherwise. It is never compared with itself.
        EXPECT_TRUE(sameValue(indicator.n[kCell], c.reference == CompareReference::Country ? 305.0 : std::stod(c.obl)));
        expectCompared(indicator, 0, "indicator line");
        EXPECT_FALSE(run.mismatch());
        // finish removes the run's lines from TEMP (see the interrupted test) before the next case
        // reuses this database copy.
        run.finish();
    }
}

TEST(CompareRun, TheRegionWithoutIndicatorIsComparedWithItsOwnTotal) {
    SvodDemo d;
    consolidate(d, kTable, kRegion, "год");
    // The region's stored N5 is what its members must be compared with while no indicator is
    // listed.
    const double regional = storedCell(d, kRegion.toStdString());
    CompareRequest r = request(d, kRegion);
    r.medVersion = false;
    IndicatorState state;
    lookUp(d, r, state);
    ASSERT_FALSE(state.present);

    // No question about the indicator: the region's own table is what makes it.
    d.dialogs.answer(ui::Answer::No);
    CompareRun run(d.dm);
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
    EXPECT_EQ(d.dialogs.texts(), QStringList{arrays::texts::kDistrictQuestion});
    auto lines = linesOf(d, run.runNumber());
    std::vector<std::string> expected = memberCodes(d, {"01", "02", "03", "04", "05"});
    expected.push_back(kRegion.toStdString());
    ASSERT_EQ(codes(lines), expected);
    // Every line but the last is compared with the region's own total; the region's line itself
    // gets nothing.
    for (size_t i = 0; i + 1 < lines.size(); ++i) expectCompared(lines[i], regional, lines[i].lpu);
    EXPECT_TRUE(sameValue(lines.back().n[kCell], regional));
    expectCompared(lines.back(), 0, "the region's own line");
    EXPECT_TRUE(sameValue(state.comparison, regional));
    EXPECT_FALSE(run.mismatch());

    // "Добавить в список" stores the recomputed value, to the kopeck.
    IndicatorStore store(d.dm.transaction());
    // Stores the indicator under the same cellKey the lookup uses, with the comparison value the
    // run kept. The next lookup therefore finds it present, with a stored value equal to the
    // total.
    store.add(newIndicator(cellKey(r), {"Всего (сумма строк 02-05) (001)", "Работа койки, дней|5", "Ф.30", kRegion},
                           state.comparison));
    lookUp(d, r, state);
    ASSERT_TRUE(state.present);
    EXPECT_TRUE(sameValue(state.stored, regional));

    // The steps run in order on the same store. The second step sets OBL to 300 by hand, so the
    // run reports a mismatch, and then "Исправить" writes the computed total back. The third step
    // then runs without a mismatch.
    struct Step {
        const char* name;
        std::string change;  // to the list before the run
        bool correct;        // "Исправить" after the run
        bool mismatch;
    } steps[] = {
        {"the stored value", "", false, false},
        {"OBL changed by hand", "update analytic set obl=300 where ntbl=360 and god=" + yearText(d.year), true, true},
        {"after Исправить", "", false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (!s.change.empty()) d.run(s.change);
        // The lookup is repeated each step, so the state holds OBL as it now stands in the list.
        lookUp(d, r, state);
        d.dialogs.messages.clear();
        // Each run asks the district question again, so one answer is queued per step.
        d.dialogs.answer(ui::Answer::No);
        ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
        EXPECT_EQ(run.mismatch(), s.mismatch);
        QStringList shown{arrays::texts::kDistrictQuestion};
        // A mismatch adds its own message after the question, and that message carries the error
        // caption.
        if (s.mismatch) shown << arrays::texts::kMismatch;
        EXPECT_EQ(d.dialogs.texts(), shown);
        if (s.mismatch) {
            EXPECT_EQ(d.dialogs.messages.back().caption, ui::kCaptionError);
        }
        // With an indicator the members are set against the list's value, the region's line not at all.
        lines = linesOf(d, run.runNumber());
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().lpu, kRegion.toStdString());
        // The first member is compared with the stored value, which is 300 in the second step, not
        // with the recomputed total.
        expectCompared(lines.front(), state.stored, "first member");
        expectCompared(lines.back(), 0, "the region's own line");
        if (s.correct) {
            // correctObl writes state.comparison into OBL and reports success; OBL then equals the
            // region's stored total.
            ASSERT_TRUE(store.correctObl(cellKey(r), state.comparison));
            EXPECT_TRUE(sameValue(std::stod(d.one("select obl from analytic where ntbl=360 and god=" + yearText(d.year))),
                                  regional));
        }
    }
}

// With no indicator for the zone, the run first asks whether to turn to the region. A refusal, or
// a region code absent from the codifier, declines the run. A Yes runs it for the region against
// itself.
TEST(CompareRun, WithoutIndicatorTheRunAsksToGoToTheRegion) {
    struct Case {
        const char* name;
        CompareReference reference;
        QString regionCode;
        std::vector<ui::Answer> answers;
        QStringList asked;
        CompareRun::Outcome outcome;
        bool regionTotalMissing = false;  // the region was never consolidated in this copy
    } cases[] = {
        {"РФ, No: nothing changed", CompareReference::Country, kRegion, {ui::Answer::No}, {arrays::texts::kAskCountry},
         CompareRun::Outcome::Declined},
        {"РФ, Yes: the region against itself", CompareReference::Country, kRegion, {ui::Answer::Yes, ui::Answer::No},
         {arrays::texts::kAskCountry, arrays::texts::kDistrictQuestion}, CompareRun::Outcome::Built, true},
        {"области, No", CompareReference::Region, kRegion, {ui::Answer::No}, {arrays::texts::kAskRegion},
         CompareRun::Outcome::Declined},
        {"regional code missing from the codifier", CompareReference::Region, "01'166", {ui::Answer::Yes},
         {arrays::texts::kAskRegion, arrays::texts::territoryNotFound("01'166")}, CompareRun::Outcome::Declined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvodDemo d;
        // Answers are queued in the order the dialogs come.
        for (ui::Answer a : c.answers) d.dialogs.answer(a);
        CompareRequest r = request(d, "019901", c.reference);
        // This is the code the run turns to. "01'166" is absent from the codifier and must be
        // reported by name.
        r.regionCode = c.regionCode;
        r.medVersion = false;
        IndicatorState state;
        state.comparison = 42;  // left by another cell: a declined run keeps it
        CompareRun run(d.dm);
        EXPECT_EQ(run.run(r, state), c.outcome);
        QStringList asked = c.asked;
        // The region was never consolidated in this copy, so after turning to it the run also
        // reports its missing total.
        if (c.regionTotalMissing) asked << arrays::texts::svodNotFound(kRegion, "год", d.year);
        EXPECT_EQ(d.dialogs.texts(), asked);
        // A declined run stores no lines, keeps run number 0 and leaves state.comparison as it
        // was. Its last message carries the error caption when the codifier lookup failed, and the
        // question caption otherwise.
        if (c.outcome == CompareRun::Outcome::Declined) {
            EXPECT_EQ(run.runNumber(), 0);
            EXPECT_EQ(d.one("select count(*) from temp"), "0");
            EXPECT_EQ(state.comparison, 42);
            EXPECT_EQ(d.dialogs.messages.back().caption,
                      c.asked.size() > 1 ? ui::kCaptionError : ui::kCaptionQuestion);
        } else {
            // After a Yes, the request the run holds has become the region's, compared against the
            // region.
            EXPECT_EQ(run.request().lpu, kRegion);
            EXPECT_EQ(run.request().reference, CompareReference::Region);
            EXPECT_GT(run.lineCount(), 0);
        }
    }
}

TEST(CompareRun, DistrictBreakdownOfTheRegion) {
    // District 04 was never consolidated; district 05 has no rows of the table.
    const std::vector<std::string> setup{kIndicator, "delete from tbl where ntbl=360 and lpu like '0105%'"};
    struct Case {
        const char* name;
        ui::Answer institutions;
        CompareReference reference;
    } cases[] = {
        {"Yes, against the region", ui::Answer::Yes, CompareReference::Region},
        {"No, against the region", ui::Answer::No, CompareReference::Region},
        {"No, against the country", ui::Answer::No, CompareReference::Country},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SvodDemo d(setup);
        // Only districts 01..03 and then the region are consolidated, in that order. District 04
        // has no stored total and district 05 has no rows at all.
        for (const char* district : {"010100", "010200", "010300"}) consolidate(d, kTable, district, "год");
        consolidate(d, kTable, kRegion, "год");
        const double regional = storedCell(d, kRegion.toStdString());
        const CompareRequest r = request(d, kRegion, c.reference);
        IndicatorState state;
        lookUp(d, r, state);
        d.dialogs.answer(c.institutions);
        CompareRun run(d.dm);
        ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);

        std::vector<std::string> expected;
        // Districts 01..04 each get a line, 04 an empty one, while 05 gets none. On Yes, each
        // district's institutions come before its district line.
        for (const char* district : {"01", "02", "03", "04"}) {
            if (c.institutions == ui::Answer::Yes)
                for (const std::string& lpu : memberCodes(d, {district})) expected.push_back(lpu);
            expected.push_back(std::string("01") + district + "00");
        }
        expected.push_back(kRegion.toStdString());
        if (c.reference == CompareReference::Country) expected.push_back("019988");
        const auto lines = linesOf(d, run.runNumber());
        ASSERT_EQ(codes(lines), expected);

        const double against = c.reference == CompareReference::Country ? 305.0 : 318.4;
        for (const ArrayLine& l : lines) {
            if (l.lpu == "010400") {
                EXPECT_TRUE(l.empty()) << "a district without consolidation stays empty";
            } else if (l.lpu.substr(4) == "00" && l.lpu != "011166") {
                EXPECT_TRUE(sameValue(l.n[kCell], storedCell(d, l.lpu))) << l.lpu;
                expectCompared(l, against, l.lpu);
            } else if (l.lpu == "011166") {
                EXPECT_TRUE(sameValue(l.n[kCell], regional));
                // Against the country the region is compared too; against itself it is not.
                expectCompared(l, c.reference == CompareReference::Country ? against : 0, "region");
            } else if (l.lpu == "019988") {
                EXPECT_TRUE(sameValue(l.n[kCell], 305.0));
                expectCompared(l, 0, "country");
            } else {
                expectCompared(l, against, l.lpu);
            }
        }
        // The question comes first, then the notice for the unconsolidated district 04; that
        // second message must carry the error caption.
        QStringList shown{arrays::texts::kDistrictQuestion, arrays::texts::svodNotFound("010400", "год", d.year)};
        if (c.reference == CompareReference::Region) shown << arrays::texts::kMismatch;  // the list's 318.4 is no sum of 20 institutions
        EXPECT_EQ(d.dialogs.texts(), shown);
        EXPECT_EQ(d.dialogs.messages[1].caption, ui::kCaptionError);
        EXPECT_EQ(run.mismatch(), c.reference == CompareReference::Region);
        // Against the region, the run keeps the region's own total as the comparison value;
        // against the country it keeps 0.
        EXPECT_TRUE(sameValue(state.comparison, c.reference == CompareReference::Region ? regional : 0.0));
    }
}

// District 010100 was never consolidated. The run still builds and warns with the attention
// caption, and it leaves the total line, second from last, empty.
TEST(CompareRun, MissingTotalIsReportedAndLeftEmpty) {
    SvodDemo d({kIndicator});
    const CompareRequest r = request(d, "010100");
    IndicatorState state;
    lookUp(d, r, state);
    CompareRun run(d.dm);
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
    EXPECT_EQ(d.dialogs.texts(), QStringList{arrays::texts::svodNotFound("010100", "год", d.year)});
    EXPECT_EQ(d.dialogs.messages.front().caption, ui::kCaptionAttention);
    const auto lines = linesOf(d, run.runNumber());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].lpu, "010100");
    EXPECT_TRUE(lines[lines.size() - 2].empty());
}

TEST(CompareRun, InterruptedRunStillEndsWithTotalAndIndicatorLines) {
    SvodDemo d({kIndicator});
    consolidate(d, kTable, "010100", "год");
    const CompareRequest r = request(d, "010100");
    IndicatorState state;
    lookUp(d, r, state);
    CompareRun run(d.dm);
    int asked = 0;
    // stopRequested answers true from its third call on. The stop leaves two member lines, yet the
    // total and the indicator line are still written, and progress never reaches 100.
    run.hooks.stopRequested = [&] { return ++asked > 2; };
    std::vector<int> progress;
    run.hooks.progress = [&](int p) { progress.push_back(p); };
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Interrupted);
    const auto lines = linesOf(d, run.runNumber());
    ASSERT_EQ(codes(lines), (std::vector<std::string>{"010101", "010102", "010100", "011166"}));
    expectCompared(lines[0], 318.4, "member made before the stop");
    expectCompared(lines[2], 318.4, "total");
    ASSERT_FALSE(progress.empty());
    EXPECT_LT(progress.back(), 100);
    run.finish();
    // finish deletes the run's lines from TEMP.
    EXPECT_EQ(d.one("select count(*) from temp where autoinc=" + std::to_string(run.runNumber())), "0");
}

TEST(CompareRun, ComputedColumnsNeverOverwriteAShownColumn) {
    // An unnumbered N30 is shown beside the chosen N5: the deviation goes to N29.
    SvodDemo d({kIndicator, "update tbl set n30=7 where ntbl=360"});
    CompareRequest r = request(d, "010100");
    // The run must report back the fields it used: N29 for the deviation and N28 for the
    // percentage.
    r.fields = compareFields({"LPU_", "n5", "N30"});
    IndicatorState state;
    lookUp(d, r, state);
    CompareRun run(d.dm);
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
    EXPECT_EQ(run.fields().deviation, "N29");
    EXPECT_EQ(run.fields().percentage, "N28");
    const auto entered = enteredCells(d);
    const auto lines = linesOf(d, run.runNumber());
    ASSERT_FALSE(lines.empty());
    const ArrayLine& first = lines.front();
    // Index 29 is N30, which keeps the 7 set above. Index 28 (N29) holds the deviation and index
    // 27 (N28) the percentage.
    EXPECT_TRUE(sameValue(first.n[29], 7));
    EXPECT_TRUE(sameValue(first.n[28], round2(entered.at(first.lpu) - 318.4)));
    EXPECT_TRUE(sameValue(first.n[27], round2(entered.at(first.lpu) / 318.4 * 100)));
}

TEST(CompareRun, MemberLinesCombineTheQuartersByTheColumnsRules) {
    // Table 1 over the year: closing beds ("end") are the last quarter's, not four quarters added up.
    SvodDemo d({indicatorSql(1, "003", "N4", "100", "90")});
    // The zone is compared over the year on table 1's row 003 and column N4, using the quarterly
    // item for "год".
    CompareRequest r = request(d, "019901");
    r.ntbl = 1;
    r.period = item("год", "кв");
    r.row = "003";
    r.field = "n4";
    IndicatorState state;
    lookUp(d, r, state);
    ASSERT_TRUE(state.present);
    CompareRun run(d.dm);
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
    const auto lines = linesOf(d, run.runNumber());
    ASSERT_GT(lines.size(), 1u);
    const std::vector<std::string> quarters{"I", "II", "III", "IV"};
    bool sawCombined = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const ArrayLine& l = lines[i];
        // demoRules gives table 1's combining rules. N3, N4, N6 and N7 (indexes 2, 3, 5, 6) must
        // match the figures combined by those rules.
        const Figures f = expectedFigures(d, {1}, {l.lpu.substr(2)}, quarters, d.year, demoRules(d, 1));
        ASSERT_TRUE(f.count("003")) << l.lpu;
        for (int k : {2, 3, 5, 6}) EXPECT_TRUE(sameValue(l.n[k], f.at("003")[k])) << l.lpu << " n" << k + 1;
        // These are the same quarters plainly added up. Where that sum is positive, the rule-based
        // N4 must be smaller, and at least one line must show this.
        const Figures summed = expectedFigures(d, {1}, {l.lpu.substr(2)}, quarters, d.year, {});
        if (summed.at("003")[3] > 0) {
            EXPECT_LT(l.n[3], summed.at("003")[3]) << l.lpu;
            sawCombined = true;
        }
        // The deviation is taken against the OBL of 100, and it is empty when N4 is empty or zero.
        EXPECT_TRUE(sameValue(l.n[kDev], std::isnan(l.n[3]) || l.n[3] == 0 ? kNone : round2(l.n[3] - 100))) << l.lpu;
    }
    EXPECT_TRUE(sawCombined);
    // The last line is the indicator line, under the indicator's LPU code.
    EXPECT_EQ(lines.back().lpu, "011166");
}

TEST(CompareRun, ATextColumnGetsNoDeviation) {
    // Table 3 is single-row; its note c1 is text.
    SvodDemo d({indicatorSql(3, "001", "C1", "5", "4", "I")});
    CompareRequest r = request(d, "010100");
    r.ntbl = 3;
    r.period = item("I", "кв");
    r.field = "c1";
    IndicatorState state;
    lookUp(d, r, state);
    ASSERT_TRUE(state.present);
    consolidate(d, 3, "010100", "I");
    d.dialogs.messages.clear();
    CompareRun run(d.dm);
    ASSERT_EQ(run.run(r, state), CompareRun::Outcome::Built);
    EXPECT_TRUE(d.dialogs.messages.isEmpty()) << d.dialogs.texts().join(" | ").toStdString();
    const auto lines = linesOf(d, run.runNumber());
    ASSERT_GT(lines.size(), 2u);
    // Every line, whether member, total or indicator, gets neither deviation nor percentage.
    for (const ArrayLine& l : lines) {
        EXPECT_TRUE(std::isnan(l.n[kDev])) << l.lpu;
        EXPECT_TRUE(std::isnan(l.n[kPct])) << l.lpu;
    }
}

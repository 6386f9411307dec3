// The row time array on copies of the demo database: the entry's own TBL
// and SVOD rows, period by period, under the window's two run numbers.
#include "array_cells.h"

#include "arrays/time_array_run.h"
#include "consolidation/consolidation_run.h"
#include "data/data_module.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;

namespace {

// Runs TimeArrayRun on a fresh SvodDemo and reads back the lines it leaves in the shared temp
// table, picking them out with the run's own ownRows() condition. Each line holds its source's run
// number in autoinc: enteredRun() for a TBL row, storedRun() for a SVOD row. Its n3 and n4 are
// compared with the source cell through sourceCell. A later run on the same object replaces its
// earlier lines, finish() drops the rest, and lines built on another connection stay. request
// takes the demo's year when given 0.
TimeArrayRequest request(const SvodDemo& d, const QString& entry, const QString& row, int year = 0) {
    return {1, year ? year : d.year, entry, row};
}

// The lines as shown: source run, period, n3, n4.
std::vector<std::vector<std::string>> shown(SvodDemo& d, const TimeArrayRun& run) {
    // Filtering by ownRows() leaves out lines of other windows that share temp; within one year
    // and period the lines follow run-number order, which the first test relies on to get quarter
    // I's TBL line ahead of its SVOD line.
    return d.read("select autoinc, period, n3, n4 from temp where " + run.ownRows().toStdString() +
                  " order by god, period, autoinc");
}

}  // namespace

TEST(TimeArray, EnteredAndStoredRowsOfOnePeriodBothShow) {
    SvodDemo d;
    const std::string y = yearText(d.year);
    // A stored consolidation of the institution for a quarter it also entered, and for the year.
    d.run("insert into svod (ntbl, lpu, period, god, \"ROW\", n3, n4) values (1, '010101', 'I  ', " + y +
          ", '003', 11, 12)");
    consolidation::ConsolidationRun svod(d.dm);
    // The stored year consolidation has to exist before the array runs, because the expected год
    // line comes from SVOD.
    ASSERT_EQ(svod.run(d.request(1, "010101", "год")).outcome, consolidation::RunResult::Outcome::Built);

    TimeArrayRun run(d.dm);
    const TimeArrayResult r = run.run(request(d, "010101", "003"));
    ASSERT_EQ(r.outcome, TimeArrayResult::Outcome::Built);
    const auto got = shown(d, run);
    // Four quarters from TBL, plus the inserted SVOD quarter and the built SVOD year, give six.
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(r.lines, 6);
    struct Expected {
        std::string period, source;
    } expected[] = {{"I  ", "tbl"}, {"I  ", "svod"}, {"II ", "tbl"}, {"III", "tbl"}, {"IV ", "tbl"}, {"год", "svod"}};
    const std::string entered = std::to_string(*run.enteredRun()), stored = std::to_string(*run.storedRun());
    for (size_t i = 0; i < got.size(); ++i) {
        const Expected& e = expected[i];
        EXPECT_EQ(got[i][1], e.period) << i;
        EXPECT_EQ(got[i][0], e.source == "tbl" ? entered : stored) << i;
        // Columns 2 and 3 of a shown line are n3 and n4, each compared with the same cell of its
        // source table under the line's period.
        for (const auto& [col, field] : {std::pair{2, "n3"}, std::pair{3, "n4"}})
            EXPECT_TRUE(sameValue(number(got[i][col]), sourceCell(d, e.source, 1, "010101", {e.period}, d.year, "003", field)))
                << e.period << " " << e.source << " " << field;
    }
    // The grid's select shows the same lines in the same order.
    EXPECT_EQ(d.dm.scalarInt("select count(*) from (" + r.gridSelect + ")"), 6);
}

TEST(TimeArray, AYearWithoutRowsIsEmpty) {
    SvodDemo d;
    TimeArrayRun run(d.dm);
    // No demo row falls in 2004, so the run writes no line and nothing matches its own condition.
    const TimeArrayResult r = run.run(request(d, "010101", "003", 2004));
    EXPECT_EQ(r.lines, 0);
    EXPECT_TRUE(shown(d, run).empty());
}

TEST(TimeArray, ASingleRowTableReadsRow001) {
    // A table without rows of its own reads row 001 whatever row is passed; with rows, the passed
    // row stands.
    EXPECT_EQ(timeArrayRow(false, "005"), "001");
    EXPECT_EQ(timeArrayRow(true, "005"), "005");
    SvodDemo d;
    TimeArrayRun run(d.dm);
    const TimeArrayResult r = run.run({3, d.year, "010101", timeArrayRow(false, "")});
    EXPECT_EQ(std::to_string(r.lines),
              d.one("select count(*) from tbl where ntbl=3 and lpu='010101' and god=" + yearText(d.year)));
    // Keeps the count comparison from passing as zero against zero.
    EXPECT_GT(r.lines, 0);
}

TEST(TimeArray, RunsAndClosingRemoveOnlyTheWindowsRows) {
    SvodDemo d;
    data::TfDM other;
    other.connectDatabase(d.params);
    TimeArrayRun mine(d.dm), theirs(other);
    theirs.run(request(d, "010102", "003"));
    // The other window's lines must exist, or the final count would prove nothing.
    const std::string theirCount = d.one("select count(*) from temp where " + theirs.ownRows().toStdString());
    ASSERT_NE(theirCount, "0");
    const TimeArrayResult first = mine.run(request(d, "010101", "003"));
    const QString firstRows = mine.ownRows();
    mine.run(request(d, "010101", "004"));
    // The second run of the same window removed the first run's lines before writing its own.
    EXPECT_EQ(d.one("select count(*) from temp where " + firstRows.toStdString()), "0");
    EXPECT_EQ(d.one("select count(*) from temp where " + mine.ownRows().toStdString()), std::to_string(first.lines));
    mine.finish();
    // finish() removed only this window's lines; the other connection's count is unchanged.
    EXPECT_EQ(d.one("select count(*) from temp"), theirCount);
    other.disconnectDatabase();
}

// The column array on copies of the demo database, after consolidating with
// the engine; the expected cells are read here from TBL and SVOD.
#include "array_cells.h"

#include "arrays/gr_array_run.h"
#include "consolidation/consolidation_run.h"
#include "data/data_module.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;
using Outcome = GrArrayResult::Outcome;

namespace {

// These are the seven rows ticked by default in table 1.
const QStringList kRows = {"001", "002", "003", "004", "005", "006", "007"};

// Consolidates table 1 for each code in the given order with one engine. This helper stops at the
// first code not built.
void consolidate(SvodDemo& d, const std::vector<QString>& codes, const QString& period) {
    consolidation::ConsolidationRun run(d.dm);
    for (const QString& code : codes)
        ASSERT_EQ(run.run(d.request(1, code, period)).outcome, consolidation::RunResult::Outcome::Built)
            << code.toStdString() << " " << period.toStdString();
}

// Builds a request for table 1 whose period item comes from the demo's consolidation request for
// the same entry and period code.
GrArrayRequest request(SvodDemo& d, const QString& entry, const QString& periodCode, const QString& field = "N4",
                       const QStringList& rows = kRows) {
    GrArrayRequest r;
    r.ntbl = 1;
    r.year = d.year;
    r.period = d.request(1, entry, periodCode).period;
    r.entry = entry;
    r.field = field;
    r.rows = rows;
    return r;
}

// The lines of a run as another workstation reads them: row code, N1..N99.
std::vector<std::vector<std::string>> lines(SvodDemo& d, const QString& own) {
    // Field 0 of a line is the row code and field k is member k's value; an empty field means that
    // member has no column. ownLines() is the condition that picks this run's lines.
    std::string sql = "select \"ROW\"";
    for (int k = 1; k <= 99; ++k) sql += ", n" + std::to_string(k);
    return d.read(sql + " from grarray where " + own.toStdString() + " order by autoinc");
}

}  // namespace

TEST(GrArray, AZoneShowsEachDistrictAndItsOwnStoredTotal) {
    SvodDemo d;
    // The districts and then the zone are consolidated, so each column is a stored SVOD total with
    // the zone's own last. Members are named by their code without its first two characters.
    consolidate(d, {"010100", "010200", "010300", "019901"}, "I");
    GrArrayRun run(d.dm);
    const GrArrayResult r = run.run(request(d, "019901", "I"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    const std::vector<std::string> codes = {"010100", "010200", "010300", "019901"};
    ASSERT_EQ(r.members.size(), codes.size());
    EXPECT_EQ(r.members.back().code, "9901");
    EXPECT_EQ(r.members.front().name, "г. Зелмск");
    const auto got = lines(d, run.ownLines());
    ASSERT_EQ(got.size(), static_cast<size_t>(kRows.size()));
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i][0], kRows[static_cast<int>(i)].toStdString());
        for (size_t k = 0; k < codes.size(); ++k)
            EXPECT_TRUE(sameValue(number(got[i][k + 1]),
                                  sourceCell(d, "svod", 1, codes[k], {"I  "}, d.year, got[i][0], "n4")))
                << "row " << got[i][0] << " member " << codes[k];
        EXPECT_EQ(got[i][codes.size() + 1], "") << "no column past the entry";
    }
}

TEST(GrArray, AnInstitutionIsOneColumnOfItsEnteredRows) {
    SvodDemo d;
    GrArrayRun run(d.dm);
    // An institution has no stored consolidation here, so its single column is the sum of quarters
    // I..III entered in TBL. Quarter codes are padded to three characters, as the tables hold
    // them.
    const GrArrayResult r = run.run(request(d, "010101", "1-3", "n5"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    ASSERT_EQ(r.members.size(), 1u);
    EXPECT_EQ(r.members[0].code, "0101");
    for (const auto& line : lines(d, run.ownLines())) {
        EXPECT_TRUE(sameValue(number(line[1]),
                              sourceCell(d, "tbl", 1, "010101", {"I  ", "II ", "III"}, d.year, line[0], "n5")))
            << "row " << line[0];
        EXPECT_EQ(line[2], "");
    }
}

TEST(GrArray, AMissingMemberKeepsItsPositionWithoutAColumn) {
    SvodDemo d({"insert into kodif (a, c, b, b1, a3, raion) values ('019977', '9977', 'Проба', 'Проба', "
                "'010177770102', '99')"});
    GrArrayRun run(d.dm);
    const GrArrayResult r = run.run(request(d, "019977", "I", "N3"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    // The entry has four members. The second, 7777, is not in the codifier, so it keeps position 2
    // with an empty column, and the entry's own 9977 has nothing stored.
    ASSERT_EQ(r.members.size(), 4u);
    const bool present[] = {true, false, true, true};
    const char* const codes[] = {"0101", "7777", "0102", "9977"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(r.members[k].position, k + 1);
        EXPECT_EQ(r.members[k].code, codes[k]);
        EXPECT_EQ(r.members[k].inCodifier, present[k]) << codes[k];
    }
    for (const auto& line : lines(d, run.ownLines())) {
        EXPECT_TRUE(sameValue(number(line[1]), sourceCell(d, "tbl", 1, "010101", {"I  "}, d.year, line[0], "n3")));
        EXPECT_EQ(line[2], "") << "row " << line[0];
        EXPECT_TRUE(sameValue(number(line[3]), sourceCell(d, "tbl", 1, "010102", {"I  "}, d.year, line[0], "n3")));
        EXPECT_EQ(line[4], "") << "never consolidated";
    }
}

TEST(GrArray, AStoredConsolidationWinsOverTheEnteredRows) {
    SvodDemo d;
    const std::string year = yearText(d.year);
    GrArrayRun run(d.dm);
    // Entered only: the sum of the quarters.
    run.run(request(d, "010102", "год", "N4", {"003"}));
    const double entered = sourceCell(d, "tbl", 1, "010102", {"I  ", "II ", "III", "IV "}, d.year, "003", "n4");
    ASSERT_FALSE(std::isnan(entered));
    EXPECT_TRUE(sameValue(number(lines(d, run.ownLines()).at(0)[1]), entered));

    // Stored as well, with a figure no sum of the quarters gives.
    consolidation::ConsolidationRun svod(d.dm);
    ASSERT_EQ(svod.run(d.request(1, "010102", "год")).outcome, consolidation::RunResult::Outcome::Built);
    // The stored figure is raised by 1000 so that no sum of quarters could give it. The three
    // passes show the stored value wins on every repeated run.
    d.run("update svod set n4=" + std::to_string(entered + 1000) +
          " where ntbl=1 and lpu='010102' and period='год' and \"ROW\"='003' and god=" + year);
    for (int pass = 0; pass < 3; ++pass) {
        ASSERT_EQ(run.run(request(d, "010102", "год", "N4", {"003"})).outcome, Outcome::Built);
        EXPECT_TRUE(sameValue(number(lines(d, run.ownLines()).at(0)[1]), entered + 1000)) << "pass " << pass;
    }
}

TEST(GrArray, NothingTickedGivesNoLines) {
    SvodDemo d;
    GrArrayRun run(d.dm);
    // With no rows ticked, the run still builds but writes nothing to GRARRAY, and its grid select
    // returns no rows.
    const GrArrayResult r = run.run(request(d, "010100", "I", "N4", {}));
    ASSERT_EQ(r.outcome, Outcome::Built);
    EXPECT_EQ(r.lines, 0);
    EXPECT_EQ(d.one("select count(*) from grarray"), "0");
    EXPECT_EQ(d.dm.scalarInt("select count(*) from (" + r.gridSelect + ")"), 0);
}

TEST(GrArray, OnlyANumericDataColumnIsSplicedIn) {
    SvodDemo d;
    GrArrayRun run(d.dm);
    for (const QString field : {"N4 from rdb$database; --", "C1", "N31", "autoinc", "", "n4,n5"}) {
        // Each of these fields is refused before anything is written, and the message names the
        // field as given, trimmed.
        const GrArrayResult r = run.run(request(d, "010100", "I", field));
        EXPECT_EQ(r.outcome, Outcome::Refused) << field.toStdString();
        EXPECT_TRUE(r.message.contains(field.trimmed())) << r.message.toStdString();
    }
    EXPECT_EQ(d.one("select count(*) from grarray"), "0");
}

TEST(GrArray, TwoWorkstationsKeepTheirOwnLinesAndTempStaysAlone) {
    // The TEMP row at autoinc -5 must stay untouched by both runs; the second connection plays
    // another workstation.
    SvodDemo d({"insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", n1) values "
                "(-5, 1, '010101', 'I  ', 2000, '001', 7)"});
    data::TfDM other;
    other.connectDatabase(d.params);
    GrArrayRun mine(d.dm), theirs(other);
    ASSERT_EQ(mine.run(request(d, "010101", "I", "N4", {"001", "002"})).outcome, Outcome::Built);
    ASSERT_EQ(theirs.run(request(d, "010102", "I", "N4", {"003"})).outcome, Outcome::Built);
    const std::string theirLine = lines(d, theirs.ownLines()).at(0)[1];
    // A second run replaces only my own lines.
    ASSERT_EQ(mine.run(request(d, "010103", "I", "N4", {"004", "005", "006"})).outcome, Outcome::Built);
    EXPECT_EQ(lines(d, mine.ownLines()).size(), 3u);
    ASSERT_EQ(lines(d, theirs.ownLines()).size(), 1u);
    EXPECT_EQ(lines(d, theirs.ownLines())[0][1], theirLine);
    EXPECT_EQ(d.one("select count(*) from grarray"), "4");
    // finish removes only the other workstation's line, leaving my three.
    theirs.finish();
    EXPECT_EQ(d.one("select count(*) from grarray"), "3");
    other.disconnectDatabase();
    // Alone again: a run starts from an empty table.
    d.run("insert into grarray (autoinc, \"ROW\", n1) values (-1, '001', 1)");
    ASSERT_EQ(mine.run(request(d, "010103", "I", "N4", {"004"})).outcome, Outcome::Built);
    EXPECT_EQ(d.one("select count(*) from grarray"), "1");
    mine.finish();
    EXPECT_EQ(d.one("select count(*) from grarray"), "0");
    // TEMP's row survives unchanged through all the runs and finishes.
    EXPECT_EQ(d.one("select n1 from temp where autoinc=-5"), "7.00");
}

TEST(GrArray, InterruptedLinesStay) {
    SvodDemo d;
    GrArrayRun run(d.dm);
    int asked = 0;
    // stopRequested answers true from its fourth call. Both row lines exist, with the first
    // member's values written and the second member not reached.
    run.hooks.stopRequested = [&] { return ++asked > 3; };
    const GrArrayResult r = run.run(request(d, "010100", "I", "N4", {"001", "002"}));
    EXPECT_EQ(r.outcome, Outcome::Interrupted);
    const auto got = lines(d, run.ownLines());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NE(got[0][1], "") << "the first member's values were written";
    EXPECT_EQ(got[0][2], "") << "the second member was not reached";
}

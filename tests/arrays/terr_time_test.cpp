// The territorial time array on copies of the demo database: one line per
// member, one column per period of the group, and the total.
#include "array_cells.h"

#include "arrays/terr_time_run.h"
#include "consolidation/consolidation_run.h"
#include "data/data_module.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <map>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;
using Outcome = TerrTimeResult::Outcome;

namespace {

TerrTimeRequest request(const SvodDemo& d, int table, const QString& periodicity, const QString& entry,
                        const QString& row, TerrTotal total = TerrTotal::Sum) {
    // The data column is fixed to N4 here. OnlyANumericDataColumnIsSplicedIn replaces it with SQL
    // text.
    return {table, d.year, periodicity, entry, row, "N4", total};
}

// Lines by LPU: N1..N13 as numbers (NaN for empty).
std::map<std::string, std::vector<double>> lines(SvodDemo& d, const TerrTimeRun& run) {
    // Reads the run's temp rows as lpu plus n1..n13. This needs a run number, so it is only called
    // after run(). number() turns an empty cell into NaN.
    std::string sql = "select lpu";
    for (int k = 1; k <= 13; ++k) sql += ", n" + std::to_string(k);
    std::map<std::string, std::vector<double>> out;
    for (const auto& row : d.read(sql + " from temp where autoinc=" + std::to_string(*run.runNumber()))) {
        auto& v = out[row[0]];
        for (int k = 1; k <= 13; ++k) v.push_back(number(row[k]));
    }
    return out;
}

// Consolidates table 1 for the entry once per listed period. The stored SVOD rows are what the
// time array reads for consolidated entries.
void consolidate(SvodDemo& d, const QString& code, const std::vector<QString>& periods) {
    consolidation::ConsolidationRun run(d.dm);
    for (const QString& p : periods)
        ASSERT_EQ(run.run(d.request(1, code, p)).outcome, consolidation::RunResult::Outcome::Built);
}

// Every period cell of a member and its total, checked against the source.
void expectLine(SvodDemo& d, const std::vector<double>& line, const std::string& source, int table,
                const std::string& lpu, const std::vector<TerrPeriod>& periods, const std::string& row,
                TerrTotal total) {
    // Only periods with a value count toward the total. Sum adds them. Mean divides by how many
    // are present, and gives 0 when none are. For example, 12.25 and 0.5 with two empty quarters
    // give a sum of 12.75 and a mean of 6.375.
    double sum = 0;
    int present = 0;
    for (size_t j = 0; j < periods.size(); ++j) {
        const double want = sourceCell(d, source, table, lpu, {periods[j].code.toStdString()}, d.year, row, "n4");
        EXPECT_TRUE(sameValue(line[j], want)) << lpu << " " << periods[j].code.toStdString();
        if (!std::isnan(want)) sum += want, ++present;
    }
    const double expectedTotal = total == TerrTotal::Sum ? sum : present ? sum / present : 0;
    // The total sits just after the period columns, for example n5 after four quarters.
    EXPECT_TRUE(sameValue(line[periods.size()], expectedTotal)) << lpu << " total";
    // Every column after the total must stay empty, for example n6..n13 for quarters.
    for (size_t k = periods.size() + 1; k < line.size(); ++k) EXPECT_TRUE(std::isnan(line[k])) << lpu << " n" << k + 1;
}

}  // namespace

TEST(TerrTimeArray, PeriodColumnsFollowTheGroupPeriodicity) {
    struct Case {
        const char* periodicity;
        std::vector<std::string> codes;
        const char* firstName;
    } cases[] = {
        {"кв", {"I  ", "II ", "III", "IV "}, "1-й квартал"},
        {"пг", {"Iп ", "IIп"}, "1-е полугодие"},
        {"гд", {"год"}, "Весь год"},
        {"мс", {"01 ", "02 ", "03 ", "04 ", "05 ", "06 ", "07 ", "08 ", "09 ", "10 ", "11 ", "12 "}, "Январь"},
        {"xx", {}, ""},
    };
    for (const Case& c : cases) {
        // Period codes come padded to three characters. An unknown periodicity such as "xx" gives
        // no periods.
        const auto periods = terrTimePeriods(QString::fromUtf8(c.periodicity));
        std::vector<std::string> codes;
        for (const TerrPeriod& p : periods) codes.push_back(p.code.toStdString());
        EXPECT_EQ(codes, c.codes) << c.periodicity;
        // The first name is only checked when there are periods to look at.
        if (!periods.empty()) {
            EXPECT_EQ(periods.front().name.toStdString(), c.firstName);
        }
    }
    EXPECT_EQ(terrTimePeriods("мс").back().name.toStdString(), "Декабрь");
}

TEST(TerrTimeArray, QuartersOfAZoneFromStoredConsolidationsAsSumAndMean) {
    SvodDemo d;
    consolidate(d, "010100", {"I", "III"});
    consolidate(d, "010200", {"I", "II", "III", "IV"});
    // 010300 never consolidated: no values, total 0.
    const auto periods = terrTimePeriods("кв");
    // Each total mode gets its own run, which is finished before the next, so the two runs' lines
    // do not mix.
    for (TerrTotal total : {TerrTotal::Sum, TerrTotal::Mean}) {
        TerrTimeRun run(d.dm);
        const TerrTimeResult r = run.run(request(d, 1, "кв", "019901", "003", total));
        ASSERT_EQ(r.outcome, Outcome::Built);
        EXPECT_EQ(r.lines, 4);
        const auto got = lines(d, run);
        ASSERT_EQ(got.size(), 4u);
        for (const char* lpu : {"010100", "010200", "010300", "019901"})
            expectLine(d, got.at(lpu), "svod", 1, lpu, periods, "003", total);
        // Index 4 is the total after four quarters. With nothing present it is 0 in both modes,
        // not NaN.
        EXPECT_EQ(got.at("010300")[4], 0.0);
        EXPECT_TRUE(std::isnan(got.at("010100")[1])) << "second quarter never consolidated";
        run.finish();
    }
}

TEST(TerrTimeArray, MonthsOfADistrictFromEnteredRowsAndItsOwnStoredLine) {
    SvodDemo d;
    TerrTimeRun run(d.dm);
    // Table 7 by months for district 010100. The institutions' cells come from entered TBL rows,
    // and the district's own line from SVOD.
    const TerrTimeResult r = run.run(request(d, 7, "мс", "010100", "002"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    ASSERT_EQ(r.periods.size(), 12u);
    const auto got = lines(d, run);
    ASSERT_EQ(got.size(), 11u) << "ten institutions and the district";
    for (const auto& [lpu, line] : got)
        expectLine(d, line, lpu == "010100" ? "svod" : "tbl", 7, lpu, r.periods, "002", TerrTotal::Sum);
    // Guards against a pass made of NaN only: at least one month of 010101 must carry a value.
    double anyValue = 0;
    for (double v : got.at("010101")) anyValue += std::isnan(v) ? 0 : v;
    EXPECT_GT(anyValue, 0) << "the demo has monthly figures to compare";
    // Shown with the highest code first.
    QString first = r.gridSelect;
    EXPECT_EQ(d.dm.scalarText(first.replace("select *", "select first 1 lpu")).trimmed(), "010110");
}

TEST(TerrTimeArray, RepeatedAndMissingMembersGiveOneLineOrNone) {
    // The added entry's member list is built so that, as the test name says, one member repeats
    // and one has no record. The result is a single line each for 010101 and 010102, plus the
    // entry's own line.
    SvodDemo d({"insert into kodif (a, c, b, b1, a3, raion) values ('019977', '9977', 'Проба', 'Проба', "
                "'0101777701010102', '99')"});
    TerrTimeRun run(d.dm);
    const TerrTimeResult r = run.run(request(d, 1, "кв", "019977", "003"));
    ASSERT_EQ(r.outcome, Outcome::Built);
    const auto got = lines(d, run);
    std::vector<std::string> codes;
    for (const auto& [lpu, _] : got) codes.push_back(lpu);
    EXPECT_EQ(codes, (std::vector<std::string>{"010101", "010102", "019977"}));
    expectLine(d, got.at("010101"), "tbl", 1, "010101", r.periods, "003", TerrTotal::Sum);
}

TEST(TerrTimeArray, NumbersAreWrittenTheSameUnderARussianLocale) {
    SvodDemo d({"update tbl set n4=12.25 where ntbl=1 and lpu='010101' and \"ROW\"='003' and period='I  '",
                "update tbl set n4=0.5 where ntbl=1 and lpu='010101' and \"ROW\"='003' and period='II '",
                "delete from tbl where ntbl=1 and lpu='010101' and \"ROW\"='003' and period in ('III', 'IV ')"});
    const QLocale saved;
    // The Russian locale is set both for Qt and for the C library's number formatting. If the
    // machine lacks ru_RU.UTF-8, setlocale changes nothing.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::string savedNumeric = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");  // where the machine has it
    TerrTimeRun run(d.dm);
    const TerrTimeResult r = run.run(request(d, 1, "кв", "010101", "003", TerrTotal::Mean));
    // Both locales are restored straight after the run, so reading the results back is not
    // affected.
    std::setlocale(LC_NUMERIC, savedNumeric.c_str());
    QLocale::setDefault(saved);
    ASSERT_EQ(r.outcome, Outcome::Built);
    const auto got = lines(d, run);
    ASSERT_EQ(got.size(), 1u);
    const auto& line = got.at("010101");
    EXPECT_EQ(line[0], 12.25);
    EXPECT_EQ(line[1], 0.5);
    EXPECT_TRUE(std::isnan(line[2]));
    // The mean of 12.25 and 0.5 is 6.375, stored rounded to the hundredth as 6.38.
    EXPECT_EQ(line[4], 6.38) << "the mean of the two quarters present, to the hundredth";
}

TEST(TerrTimeArray, AnInterruptedRunKeepsItsLinesAndOthersRows) {
    // A foreign temp row under -5 belongs to no run of this test.
    SvodDemo d({"insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", n1) values "
                "(-5, 1, '010101', 'I  ', 2000, '001', 7)"});
    data::TfDM other;
    // A second open connection keeps the run from treating the database as its own. The foreign
    // row must still be there after finish().
    other.connectDatabase(d.params);  // not alone: the foreign row must stay
    TerrTimeRun run(d.dm);
    int asked = 0;
    // Each member takes five stop checks, so a stop on the eleventh check leaves exactly two
    // members written.
    run.hooks.stopRequested = [&] { return ++asked > 5 * 2; };  // two members of five checks each
    const TerrTimeResult r = run.run(request(d, 1, "кв", "010100", "003"));
    EXPECT_EQ(r.outcome, Outcome::Interrupted);
    EXPECT_EQ(r.lines, 2);
    EXPECT_EQ(lines(d, run).size(), 2u);
    run.finish();
    // After finish() only the foreign row is left in temp.
    EXPECT_EQ(d.one("select count(*) from temp"), "1");
    other.disconnectDatabase();
}

TEST(TerrTimeArray, OnlyANumericDataColumnIsSplicedIn) {
    SvodDemo d;
    TerrTimeRun run(d.dm);
    TerrTimeRequest r = request(d, 1, "кв", "010100", "003");
    r.field = "n4 from tbl union select a";
    // A field that is SQL text rather than a numeric column is refused before any run number is
    // taken.
    EXPECT_EQ(run.run(r).outcome, Outcome::Refused);
    EXPECT_FALSE(run.runNumber().has_value());
}

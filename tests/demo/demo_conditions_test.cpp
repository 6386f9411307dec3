// The demo's control conditions and calculation formulas: how they are
// stored and attached, and that they fit the demo data: every control
// condition holds except where a deliberate error was put in, and every
// deliberate error is reported by exactly the conditions its description names.

#include "condition_checker.h"
#include "demo_database.h"
#include "demo_faults.h"
#include "fb/win1251.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace vexo;
using namespace vexo::test;

namespace {

struct Kind {
    const char* conditions;  // POKAZ or POKAZC
    const char* ranges;      // USLK or USLC
};
const Kind kKinds[] = {{"POKAZ", "USLK"}, {"POKAZC", "USLC"}};

// Formats a condition number as eight zero-padded digits, the form the A1 keys take: 1001 becomes
// "00001001". The range bounds USL1 and USL2 are read as integers, so this turns each number
// inside a range back into a key.
std::string number8(long long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08lld", n);
    return buf;
}

// The conditions attached to each table, in range order: table -> (number, text in Windows-1251).
std::map<int, std::vector<std::pair<std::string, std::string>>> conditionsByTable(fb::Attachment& db, const Kind& kind) {
    // Texts are indexed by number and looked up with operator[], so a number named by a range but
    // missing from the condition table yields an empty text instead of failing. The next test
    // checks that no range does this.
    std::map<std::string, std::string> texts;
    for (const auto& r : queryRows(db, std::string("select A1, A2 from ") + kind.conditions))
        texts[textOf(r[0])] = r[1].toText();
    std::map<int, std::vector<std::pair<std::string, std::string>>> out;
    // Ordering by AUTOINC keeps each table's conditions in the order their ranges were entered.
    // Each range is expanded inclusively, so USL1 = 1 and USL2 = 3 give 00000001, 00000002 and
    // 00000003. FORMA is parsed as an integer, so "001" keys table 1.
    for (const auto& r : queryRows(db, std::string("select FORMA, USL1, USL2 from ") + kind.ranges + " order by AUTOINC"))
        for (long long n = std::stoll(textOf(r[1])); n <= std::stoll(textOf(r[2])); ++n)
            out[std::stoi(textOf(r[0]))].push_back({number8(n), texts[number8(n)]});
    return out;
}

}  // namespace

// For both kinds, each range must belong to exactly one catalogue table, have first <= last, name
// only existing conditions and share no number with another range. Together the ranges must cover
// every condition.
TEST(DemoConditions, RangesPointAtExistingConditionsAndCoverThemAll) {
    fb::Attachment db = DemoDatabase::attach();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.ranges);
        std::set<std::string> numbers, covered;
        for (const auto& r : queryRows(db, std::string("select A1 from ") + kind.conditions))
            numbers.insert(textOf(r[0]));
        for (const auto& r : queryRows(db, std::string("select FORMA, USL1, USL2 from ") + kind.ranges)) {
            const std::string forma = textOf(r[0]);
            EXPECT_EQ(forma.size(), 3u) << "FORMA is the table number with three digits";
            // NTBL is cast to integer and compared with the parsed FORMA, so "005" matches table
            // 5. A count other than one means the table is missing or listed twice.
            EXPECT_EQ(queryValue(db, "select count(*) from TBLNAME where cast(NTBL as integer) = ?", {std::stoi(forma)})
                          .toInt64(), 1)
                << "range of table " << forma;
            const long long first = std::stoll(textOf(r[1])), last = std::stoll(textOf(r[2]));
            EXPECT_LE(first, last);
            for (long long n = first; n <= last; ++n) {
                EXPECT_TRUE(numbers.count(number8(n))) << "range " << forma << " names missing " << number8(n);
                // set::insert reports false for a number that an earlier range already covered,
                // which is how overlapping ranges are caught.
                EXPECT_TRUE(covered.insert(number8(n)).second) << number8(n) << " belongs to two ranges";
            }
        }
        EXPECT_EQ(covered, numbers) << "a condition outside every range is never run";
        // Every key must be eight characters long, the width number8 produces, or range lookups
        // would miss it.
        for (const std::string& n : numbers) EXPECT_EQ(n.size(), 8u) << n;
    }
}

// Each stored text must fit in 254 bytes. It must contain a comparison sign with something on both
// sides, and formulas may use only "=". Its first comma must stand where normalisation can handle
// it, and it must contain no blanks.
TEST(DemoConditions, TextsFitTheStoreAndSplitAtTheirSign) {
    fb::Attachment db = DemoDatabase::attach();
    for (const Kind& kind : kKinds) {
        for (const auto& r : queryRows(db, std::string("select A1, A2 from ") + kind.conditions)) {
            const std::string text = r[1].toText();
            SCOPED_TRACE(textOf(r[0]) + " " + fb::win1251ToUtf8(text));
            EXPECT_LE(text.size(), 254u);
            const std::string sign = comparisonSign(text);
            ASSERT_FALSE(sign.empty());
            // find takes the first occurrence of the sign. at > 0 requires a non-empty left side,
            // and the next check requires a non-empty right side. In "41,1000,1,3=41,1000,2,3" the
            // sign stands at 11.
            const size_t at = text.find(sign);
            EXPECT_GT(at, 0u);
            EXPECT_LT(at + sign.size(), text.size());
            if (std::string(kind.conditions) == "POKAZC") {
                EXPECT_EQ(sign, "=") << "a formula fills its left side";
            }
            // Normalisation drops the first two characters when the first comma
            // stands at position 4 or later: only a five-character form code
            // (sub-code, then the form) may open a text that way, leaving the form.
            const size_t comma = text.find(',');
            // A text opening with a one- or two-digit table number, such as "12,1000,...", has its
            // comma at 1 or 2. Otherwise the first five characters must all be digits with the
            // comma right after them. A text with no comma at all (npos) fails both alternatives.
            EXPECT_TRUE(comma < 3u || (comma == 5u && text.find_first_not_of("0123456789") == 5u)) << text;
            // No blanks to rewrite.
            EXPECT_EQ(text.find_first_of(" \r\n"), std::string::npos);
        }
    }
}

// Conditions with MG set compare against another year, and at least two must exist. The mark must
// lie strictly between "00000" and "99999" as a string and must equal the first five characters of
// the form code of the table that opens the condition number.
TEST(DemoConditions, InterYearMarksNameTheFormOfTheirTable) {
    fb::Attachment db = DemoDatabase::attach();
    const auto rows = queryRows(db, "select p.A1, p.A2, p.MG from POKAZ p where p.MG is not null");
    ASSERT_GE(rows.size(), 2u);
    for (const auto& r : rows) {
        const std::string number = textOf(r[0]), mark = textOf(r[2]);
        SCOPED_TRACE(number);
        EXPECT_GT(mark, "00000");
        EXPECT_LT(mark, "99999");
        // The first five digits of the number carry the table: "00001001" gives "00001", then 1,
        // then "1". That matches NTBL as it is compared here, as text without leading zeros.
        const std::string table = std::to_string(std::stoi(number.substr(0, 5)));
        const std::string form = textOf(queryValue(db, "select FORMKOD from TBLNAME where NTBL = ?", {table}));
        EXPECT_EQ(mark, form.substr(0, 5));
        EXPECT_NE(r[1].toText().find("100,"), std::string::npos) << "an inter-year condition reads last year";
    }
}

TEST(DemoConditions, VariablesAreCutWhereTheConditionMeansThem) {
    // A few conditions taken apart by the server library: a "+" inside a row
    // field stays in its reference, between references it separates them. The
    // independent reading of the conditions must cut every demo condition the
    // same way the server does.
    fb::Attachment db = DemoDatabase::attach();
    // Runs the server's vars function on one text. The text is converted to UTF-8 for the query
    // string, and each single quote is doubled so the text stays one SQL literal.
    const auto serverVars = [&](const std::string& textCp1251) {
        std::string quoted;
        for (char ch : fb::win1251ToUtf8(textCp1251)) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
        return queryValue(db, "select vars('" + quoted + "') from rdb$database").toText();
    };
    // In these expected lists "$" ends each variable, and a second "$" follows the left side only
    // in the ">=" cases. "100,,17,2000,1:5,6" and "0,8" stay whole rather than being cut at their
    // commas.
    struct Case {
        const char* text;
        const char* variables;
    } cases[] = {
        {"12,1000,1,9>=12,1000,2+5П7,9", "12,1000,1,9$$12,1000,2+5П7,9$"},
        {"41,1000,1,3=41,1000,2,3+41,1000,3,3", "41,1000,1,3$41,1000,2,3$41,1000,3,3$"},
        {"17,2000,1:5,6>=100,,17,2000,1:5,6*0.8", "17,2000,1:5,6$$100,,17,2000,1:5,6$0.8$"},
        {"17,2000,1:5,6>=17,2000,1:5,5*0,8", "17,2000,1:5,6$$17,2000,1:5,5$0,8$"},
        {"12,1000,1:7,15=12,1000,1:7,11*100/(12,1000,1:7,9+12,1000,1:7,11)",
         "12,1000,1:7,15$12,1000,1:7,11$100$12,1000,1:7,9$12,1000,1:7,11$"},
    };
    for (const Case& c : cases) {
        // The cases are written in UTF-8 and converted to Windows-1251, the encoding of the stored
        // texts. Both results are converted back to UTF-8 for comparison.
        const std::string text = fb::utf8ToWin1251(c.text);
        EXPECT_EQ(fb::win1251ToUtf8(serverVars(text)), c.variables) << c.text;
        EXPECT_EQ(fb::win1251ToUtf8(conditionVariables(text)), c.variables) << c.text;
    }
    // Every stored condition and formula is compared byte for byte in Windows-1251, the server's
    // cut against the local one.
    for (const char* table : {"POKAZ", "POKAZC"})
        for (const auto& r : queryRows(db, std::string("select A1, A2 from ") + table)) {
            const std::string text = r[1].toText();
            EXPECT_EQ(conditionVariables(text), serverVars(text)) << textOf(r[0]) << " " << fb::win1251ToUtf8(text);
        }
}

// Every control condition is evaluated on every report of its table. Each failure is recorded as
// "number lpu period year". The result must equal the set built from the conditions that each
// deliberate error names.
TEST(DemoConditions, ControlFindsExactlyTheDeliberateErrors) {
    fb::Attachment db = DemoDatabase::attach();
    const ConditionChecker checker(db);
    std::set<std::string> expected, found;
    // The errors are placed relative to the demo's last year, so they are generated for the year
    // the database actually holds.
    for (const demo::DemoFault& f : demo::demoFaults(demoLastYear(db)))
        for (const std::string& n : f.caughtBy) expected.insert(n + " " + f.lpu + " " + f.period + " " + std::to_string(f.year));
    size_t evaluated = 0;
    for (const auto& [table, conditions] : conditionsByTable(db, kKinds[0])) {
        const auto reports = checker.reportsOf(table);
        // A table with ranges but no reports would let its conditions pass without ever being
        // evaluated.
        EXPECT_FALSE(reports.empty()) << "table " << table << " has conditions but no data";
        for (const ReportKey& report : reports)
            for (const auto& [number, text] : conditions) {
                ++evaluated;
                if (!checker.holds(text, report))
                    found.insert(number + " " + report.lpu + " " + report.period + " " + std::to_string(report.year));
            }
    }
    // Guards against an empty loop, which would make both sets empty and equal.
    EXPECT_GT(evaluated, 1000u);
    EXPECT_EQ(found, expected);
}

// Every formula must hold within 0.011, so figures stored to two decimals still match. A report
// holding a deliberate error is skipped as a whole; it is keyed by table, not by condition.
TEST(DemoConditions, CalculationFormulasReproduceTheEnteredFigures) {
    fb::Attachment db = DemoDatabase::attach();
    const ConditionChecker checker(db);
    std::set<std::string> faulty;
    for (const demo::DemoFault& f : demo::demoFaults(demoLastYear(db)))
        faulty.insert(std::to_string(f.table) + " " + f.lpu + " " + f.period + " " + std::to_string(f.year));
    const auto formulas = conditionsByTable(db, kKinds[1]);
    EXPECT_GE(formulas.size(), 8u);
    for (const auto& [table, list] : formulas)
        for (const ReportKey& report : checker.reportsOf(table)) {
            if (faulty.count(std::to_string(table) + " " + report.lpu + " " + report.period + " " +
                             std::to_string(report.year)))
                continue;
            for (const auto& [number, text] : list)
                EXPECT_TRUE(checker.holds(text, report, 0.011))
                    << number << " for " << report.lpu << " " << report.period << " " << report.year;
        }
}

// Uses a fixed year. It requires five to ten errors spread over at least five tables, each with a
// description and at least one condition that catches it.
TEST(DemoConditions, DeliberateErrorsAreFewAndVaried) {
    const auto faults = demo::demoFaults(2024);
    EXPECT_GE(faults.size(), 5u);
    EXPECT_LE(faults.size(), 10u);
    std::set<int> tables;
    for (const demo::DemoFault& f : faults) {
        tables.insert(f.table);
        EXPECT_FALSE(f.caughtBy.empty());
        EXPECT_FALSE(f.what.empty());
    }
    EXPECT_GE(tables.size(), 5u);
}

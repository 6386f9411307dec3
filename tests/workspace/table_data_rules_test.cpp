// The rules behind the data of a table: the data filter and the statements
// of select, fill and delete, period codes and the periods a theme refuses,
// the number added to a cell.
#include "workspace/cell_addition.h"
#include "workspace/period_rules.h"
#include "workspace/table_data_sql.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::workspace;

// A period adds both the period and tbl.god. A territory adds lpu. The period code is quoted as
// given, trailing blanks included.
TEST(DataFilter, EachCheckBoxAddsItsPart) {
    struct Case {
        std::optional<QString> period;
        std::optional<QString> territory;
        const char* expected;
    };
    const Case cases[] = {
        {"I  ", "010101", "Ntbl=12 and period='I  ' and tbl.god=2024 and lpu='010101'"},
        {"год", std::nullopt, "Ntbl=12 and period='год' and tbl.god=2024"},
        {std::nullopt, "010101", "Ntbl=12 and lpu='010101'"},
        {std::nullopt, std::nullopt, "Ntbl=12"},
        // A code with an apostrophe cannot end the literal.
        {std::nullopt, "01'01", "Ntbl=12 and lpu='01''01'"},
    };
    for (const Case& c : cases) EXPECT_EQ(dataFilter({12, c.period, 2024, c.territory}), QString::fromUtf8(c.expected));
}

// The code comes back padded with blanks to three characters: "I" gives "I  " and "01" gives "01
// ". A name with no exact match, the empty one included, gives three blanks.
TEST(DataFilter, PeriodCodeOfTheNameChosenExactly) {
    // "Январь - февраль" listed first must not stand in for "Январь".
    const std::vector<std::pair<QString, QString>> periods = {
        {"I", "I квартал"}, {"II", "II квартал"}, {"Iп", "I полугодие"}, {"год", "Весь год"},
        {"102", "Январь - Февраль"}, {"01", "Январь"}};
    const std::pair<const char*, const char*> cases[] = {
        {"I квартал", "I  "}, {"II квартал", "II "}, {"Весь год", "год"}, {"Январь", "01 "},
        {"Январь - Февраль", "102"},
        // A beginning of a name is no name.
        {"I", "   "}, {"Январь -", "   "}, {"Ноябрь", "   "}, {"", "   "}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(filterPeriodCode(periods, QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

// The byMonths codes such as "I" come back padded to "I  ", matching the byQuarters codes.
TEST(DataFilter, QuartersAnswerToBothNamings) {
    // Stored under either naming, the list may show the other one.
    const std::vector<std::pair<QString, QString>> byQuarters = {
        {"I  ", "I квартал"}, {"II ", "II квартал"}, {"III", "III квартал"}, {"IV ", "IV квартал"},
        {"Iп ", "I полугодие"}, {"год", "Весь год"}};
    const std::vector<std::pair<QString, QString>> byMonths = {
        {"I", "За 3 месяца"}, {"II", "За 6 месяцев"}, {"III", "За 9 месяцев"}, {"IV", "За 12 месяцев"},
        {"Iп", "I полугодие"}, {"год", "Весь год"}};
    const std::pair<const char*, const char*> cases[] = {
        {"I квартал", "I  "},   {"За 3 месяца", "I  "},   {"II квартал", "II "},  {"За 6 месяцев", "II "},
        {"III квартал", "III"}, {"За 9 месяцев", "III"}, {"IV квартал", "IV "},  {"За 12 месяцев", "IV "},
        {"I полугодие", "Iп "}, {"Весь год", "год"},
    };
    for (const auto& periods : {byQuarters, byMonths})
        for (const auto& [name, code] : cases)
            EXPECT_EQ(filterPeriodCode(periods, QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

// The first flag joins ROWS on the row number, limits ROWS to the table, adds ROWS.god only when a
// year is given, and orders by ROWS.item. The comparison is exact, so the doubled blanks are
// expected.
TEST(DataStatements, SelectFillAndDelete) {
    const QString filter = "Ntbl=400 and period='год' and tbl.god=2024 and lpu='010101'";
    EXPECT_EQ(selectStatement(filter, 400, {true, 2019, false, {}}),
              "select * from tbl, \"ROWS\" where " + filter +
                  " and tbl.\"ROW\"=\"ROWS\".a  and tbl=400  and \"ROWS\".god=2019 order by \"ROWS\".item");
    EXPECT_EQ(selectStatement("Ntbl=1", 1, {true, std::nullopt, false, {}}),
              "select * from tbl, \"ROWS\" where Ntbl=1 and tbl.\"ROW\"=\"ROWS\".a  and tbl=1 order by \"ROWS\".item");
    // A list table sorts by ORDERSP; other free tables and an empty ORDERSP do not.
    EXPECT_EQ(selectStatement("Ntbl=3", 3, {false, std::nullopt, true, "c1, n1"}),
              "select * from tbl where Ntbl=3 order by c1, n1");
    // An ORDERSP of blanks counts as empty. Without the list flag, even a non-empty ORDERSP adds
    // no ordering.
    EXPECT_EQ(selectStatement("Ntbl=3", 3, {false, std::nullopt, true, " "}), "select * from tbl where Ntbl=3");
    EXPECT_EQ(selectStatement("Ntbl=2", 2, {false, std::nullopt, false, "c1"}), "select * from tbl where Ntbl=2");

    // fillStatement inserts one tbl row per ROWS row of the table that has an item, and takes the
    // row number from column a. The last argument is pasted after tbl=n, so it starts with " and"
    // or is empty.
    EXPECT_EQ(fillStatement(400, "год", 2024, "010101", " and god=2019"),
              "insert into tbl (ntbl,period,god,lpu,\"ROW\" )select 400,'год',2024,'010101',a from \"ROWS\" where  "
              "tbl=400 and god=2019 and (item is not null)");
    // The territory's apostrophe is doubled, and the period goes in as given.
    EXPECT_EQ(fillStatement(1, "I", 2024, "01'1", ""),
              "insert into tbl (ntbl,period,god,lpu,\"ROW\" )select 1,'I',2024,'01''1',a from \"ROWS\" where  tbl=1 "
              "and (item is not null)");
    EXPECT_EQ(deleteStatement("Ntbl=1"), "delete from tbl where Ntbl=1");
}

// newRowPeriodCode returns the unpadded code. Both quarter namings map to the same code, and
// months map to two digits. A name it does not know, such as a month range, gives an empty code.
TEST(PeriodCodes, NewRowTakesTheCodeOfTheSelectedName) {
    const std::pair<const char*, const char*> cases[] = {
        {"I квартал", "I"},     {"За 3 месяца", "I"},    {"II квартал", "II"},  {"За 6 месяцев", "II"},
        {"III квартал", "III"}, {"За 9 месяцев", "III"}, {"IV квартал", "IV"},  {"За 12 месяцев", "IV"},
        {"Весь год", "год"},    {"I полугодие", "Iп"},   {"II полугодие", "IIп"}, {"Январь", "01"},
        {"Сентябрь", "09"},     {"Декабрь", "12"},       {"Январь - март", ""},  {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(newRowPeriodCode(QString::fromUtf8(name)), QString::fromUtf8(code)) << name;
}

// periodListName names a quarter from the trimmed code alone, in the chosen naming. For other
// codes it returns the stored name trimmed.
TEST(PeriodCodes, ListNamesOfTheQuartersFollowTheNaming) {
    struct Case {
        const char* code;
        const char* stored;
        const char* byQuarters;
        const char* byMonths;
    };
    const Case cases[] = {
        {"I", "I квартал", "I квартал", "За 3 месяца"},
        {"II ", "II квартал", "II квартал", "За 6 месяцев"},
        {"III", "что угодно", "III квартал", "За 9 месяцев"},  // the code decides, not the stored text
        {"IV", "IV квартал", "IV квартал", "За 12 месяцев"},
        {"IIп", "II полугодие ", "II полугодие", "II полугодие"},
        {"год", "Весь год", "Весь год", "Весь год"},
        {"01", "Январь", "Январь", "Январь"},
        {"1-3", "Январь - март", "Январь - март", "Январь - март"},
    };
    for (const Case& c : cases) {
        const QString code = QString::fromUtf8(c.code), stored = QString::fromUtf8(c.stored);
        EXPECT_EQ(periodListName(code, stored, false), QString::fromUtf8(c.byQuarters)) << c.code;
        EXPECT_EQ(periodListName(code, stored, true), QString::fromUtf8(c.byMonths)) << c.code;
        // Whatever the list shows, a new row gets the period's own code back.
        const QString newCode = newRowPeriodCode(periodListName(code, stored, true));
        // Only quarter codes are round-tripped, and the result is compared with the trimmed code
        // because "II " comes back as "II".
        if (quarterOfCode(code) >= 0) {
            EXPECT_EQ(newCode, code.trimmed()) << c.code;
        }
    }
}

// In these cases, кв takes quarters and two-digit months. пг takes only half-years. мс takes two-
// and three-digit codes. гд takes only год, with trailing blanks ignored. An unknown periodicity
// refuses nothing.
TEST(PeriodCodes, PeriodsEachPeriodicityRefuses) {
    struct Case {
        const char* periodicity;
        const char* code;
        bool refused;
    };
    const Case cases[] = {
        {"кв", "I", false},    {"кв", "IV", false},  {"кв", "Iп", true},   {"кв", "год", true},
        {"кв", "102", true},   {"кв", "01", false},  {"пг", "Iп", false},  {"пг", "IIп", false},
        {"пг", "II", true},    {"пг", "год", true},  {"пг", "111", true},  {"мс", "05", false},
        {"мс", "104", false},  {"мс", "III", true},  {"мс", "IIп", true},  {"мс", "год", true},
        {"гд", "год", false},  {"гд", "I", true},    {"гд", "Iп", true},   {"гд", "110", true},
        {"гд", "год  ", false}, {"??", "I", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(periodRefused(QString::fromUtf8(c.periodicity), QString::fromUtf8(c.code)), c.refused)
            << c.periodicity << " " << c.code;
}

// parseAddend trims blanks, reads a comma as the decimal point and drops a leading plus. It gives
// no value for empty text, letters, a second point or an exponent.
TEST(CellAddition, TypedNumbersAndSums) {
    const std::pair<const char*, std::optional<std::string>> typed[] = {
        {"12", "12"},     {" -3,5 ", "-3.5"}, {"0.25", "0.25"}, {"+7", "7"},   {"0", "0"},
        {"abc", std::nullopt}, {"", std::nullopt}, {"1.2.3", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& [text, expected] : typed) {
        const std::optional<fb::Numeric> n = parseAddend(QString::fromUtf8(text));
        ASSERT_EQ(n.has_value(), expected.has_value()) << text;
        if (n) {
            EXPECT_EQ(n->toString(), *expected) << text;
        }
    }
    // A Numeric pairs a mantissa with a scale: {5, 1} is 0.5 and {1000, 2} is 10.00.
    const fb::Numeric half{5, 1};
    EXPECT_EQ(addToValue(fb::Numeric{1000, 2}, half, 2)->toString(), "10.50");
    EXPECT_EQ(addToValue(fb::Null{}, half, 2)->toString(), "0.50");  // an empty cell counts as 0
    // 10.00 plus -1.234 is 8.766, which scale 2 rounds to 8.77.
    EXPECT_EQ(addToValue(fb::Numeric{1000, 2}, fb::Numeric{-1234, 3}, 2)->toString(), "8.77");  // rounded to the field
    // 9223372036854775000 plus 100000 hundredths passes 9223372036854775807, the largest signed
    // 64-bit value, and addToValue then gives no value.
    EXPECT_FALSE(addToValue(fb::Numeric{9223372036854775000, 2}, fb::Numeric{1000, 0}, 2).has_value());
}

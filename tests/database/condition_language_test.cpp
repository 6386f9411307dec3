// What a condition means when KONT and CALC read it: relative indicators,
// numbers with a decimal comma, year fields, placeholders, text constants,
// list tables, long texts and the column a year's description names. Every
// expected value is computed here from cells the test reads itself.
#include "conditions_fixture.h"
#include "metadata_year.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace vexo;
using vexo::test::Conditions;

namespace {

class ConditionLanguage : public Conditions {
protected:
    // Every column of every row KONT reports: reform_formula, ext_nums, nums.
    std::vector<std::vector<std::string>> report(const std::string& text, bool relative = false) {
        condition("00000001", text);
        std::vector<std::vector<std::string>> out;
        for (const auto& row : db.rows(std::string("select * from KONT('one', '010101', 'I  ', '2024', '', '100', "
                                                   "'00000001") + (relative ? "$+$" : "$-$") + "')"))
            out.push_back({test::utf8(row[0]), test::utf8(row[1]), test::utf8(row[2])});
        return out;
    }

    double number(const std::string& sql) { return std::stod(test::utf8(db.scalar(sql))); }
    double n(int table, const std::string& row, const std::string& field, int year = 2024) {
        return number("select coalesce(" + field + ", 0) from TBL where NTBL = " + std::to_string(table) +
                      " and LPU = '010101' and PERIOD = 'I' and GOD = " + std::to_string(year) + " and \"ROW\" = '" +
                      row + "'");
    }

    static std::string money(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    static std::string sides(double left, double right) {
        return "Левая часть: " + money(left) + ", правая часть: " + money(right) + ", разность: " + money(left - right);
    }

    void calc(const std::string& number, const std::string& text) {
        db.exec("update or insert into POKAZC (A1, A2) values (?, ?) matching (A1)", {number, test::cp1251(text)});
        db.exec("execute procedure CALC('one', '010101', 'I  ', 2024, '', '100', '" + number + "$-$')");
    }
};

TEST_F(ConditionLanguage, RelativeIndicatorsAreToldByTheTextAsWritten) {
    // Each of these fails for the fixture (row 7: column 3 is 210, column 4 is 84).
    struct Case {
        const char* text;
        bool relative;
    } cases[] = {
        {"12,1000,7,4X2>=12,1000,7,3", true},    // Latin X
        {"12,1000,7,4Х2>=12,1000,7,3", true},    // Cyrillic Х
        {"12,1000,7,4x2>=12,1000,7,3", true},    // the same letter in lower case multiplies as well
        {"12,1000,7,4/2>=12,1000,7,3", true},
        {"12,1000,7,4;12,1000,7,3", true},
        {"12,1000,7,4*2>=12,1000,7,3", false},  // "*" alone is an absolute condition
        {"12,1000,7,4>=12,1000,7,3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(report(c.text, false).size(), c.relative ? 0u : 1u) << "run without relative indicators";
        const auto asked = report(c.text, true);
        ASSERT_EQ(asked.size(), 1u) << "run with relative indicators";
    }
    // The multiplication itself still multiplies.
    const auto rows = report("12,1000,7,4Х2>=12,1000,7,3", true);
    EXPECT_EQ(rows[0][1], sides(n(1, "007", "N4") * 2, n(1, "007", "N3")));
}

TEST_F(ConditionLanguage, NumbersWithADecimalCommaAreNumbers) {
    const double total = n(1, "007", "N3");
    struct Case {
        const char* text;
        double factor;  // right side = total * factor
        bool holds;
    } cases[] = {
        {"12,1000,7,3>=12,1000,7,3*0,8", 0.8, true},
        {"12,1000,7,3<12,1000,7,3*0,8", 0.8, false},
        {"12,1000,7,3<=12,1000,7,3*1,25", 1.25, true},
        {"12,1000,7,3>12,1000,7,3*1,25", 1.25, false},
        {"12,1000,7,3=12,1000,7,3/0,5*0,5", 1.0, true},  // the listing keeps "0,5*0,5" in one piece
        {"12,1000,7,3<12,1000,7,3*0,5*2", 1.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = report(c.text);
        ASSERT_EQ(rows.size(), c.holds ? 0u : 1u);
        if (!c.holds) {
            EXPECT_EQ(rows[0][1], sides(total, total * c.factor));
        }
    }
    // A number alone on a side as well.
    EXPECT_EQ(report("12,1000,7,3<0,5")[0][1], sides(total, 0.5));
}

TEST_F(ConditionLanguage, YearFieldsOfFourAndFiveCommasMeanTheSame) {
    put("TBL", "010101", 2023, 7, 200, 80);
    const double now = n(1, "007", "N3"), last = n(1, "007", "N3", 2023);
    ASSERT_NE(now, last);
    struct Case {
        const char* text;
        bool holds;
    } cases[] = {
        {"12,1000,7,3>=100,12,1000,7,3", true},   // four commas: year, form, table, row, column
        {"12,1000,7,3<100,12,1000,7,3", false},
        {"12,1000,7,3>=100,,12,1000,7,3", true},  // five commas: year, institution, ...
        {"12,1000,7,3<100,,12,1000,7,3", false},
        {"12,1000,7,3<23,12,1000,7,3", false},    // two digits of this century
        {"12,1000,7,3<200,12,1000,7,3", true},    // two years back: no data, does not apply
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto rows = report(c.text);
        ASSERT_EQ(rows.size(), c.holds ? 0u : 1u);
        if (!c.holds) {
            EXPECT_EQ(rows[0][1], sides(now, last));
        }
    }
    // A year field that names no year is said, never silently empty.
    for (const char* text : {"12,1000,7,3<123,12,1000,7,3", "12,1000,7,3<5,12,1000,7,3"}) {
        const auto rows = report(text);
        ASSERT_EQ(rows.size(), 1u) << text;
        EXPECT_EQ(rows[0][0].rfind("Ошибка в условии: неверный год в ссылке", 0), 0u) << rows[0][0];
    }
}

TEST_F(ConditionLanguage, PlaceholdersMapTheOtherField) {
    // vn(1) is column 9, mm(3) row 003.
    db.exec("insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (20, 1, 'n9', 'Девятая', '9')");
    db.exec("update TBL set N9 = 7 where NTBL = 1 and \"ROW\" = '001'");
    db.exec("update TBL set N9 = 1000 where NTBL = 1 and \"ROW\" <> '001'");
    const double expected = n(1, "001", "N3") + n(1, "003", "N3") + n(1, "001", "N9");
    const auto rows = report("12,1000,1,3+12,1000,mm(),3+12,1000,1,vn()<0");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], sides(expected, 0));
    EXPECT_NE(rows[0][2].find("стр.003 гр.3 = " + money(n(1, "003", "N3"))), std::string::npos) << rows[0][2];
    EXPECT_NE(rows[0][2].find("стр.001 гр.9 = " + money(n(1, "001", "N9"))), std::string::npos) << rows[0][2];
    // Placeholders in cycles take the number of each step; "{}" is the diagonal.
    const auto cycle = report("12,1000,mm(),3.4<0");
    ASSERT_EQ(cycle.size(), 2u);
    EXPECT_EQ(cycle[0][1], sides(n(1, "003", "N3"), 0));
    EXPECT_EQ(cycle[1][1], sides(n(1, "004", "N4"), 0));
    EXPECT_EQ(report("12,1000,3,{}=0")[0][1], sides(n(1, "003", "N3"), 0));

    // A mapping that gives nothing is a mistake in the condition, not another cell.
    struct Case {
        const char* text;
        const char* error;
    } errors[] = {
        {"12,1000,70,mm()=0", "Ошибка в условии: в ссылке 12,1000,70,MM нет графы для строки 070"},
        {"12,1000,vn(),105=0", "Ошибка в условии: в ссылке 12,1000,VN,105 нет строки для графы 105"},
        {"12,1000,mm(),vn()=0", "Ошибка в условии: в ссылке 12,1000,MM,VN строка и графа обе заданы через другую"},
    };
    for (const Case& c : errors) EXPECT_EQ(report(c.text), (std::vector<std::vector<std::string>>{{c.error, "", ""}}));
}

TEST_F(ConditionLanguage, TextConstantsCompareAsWritten) {
    struct Case {
        const char* cell;
        const char* text;
        bool holds;
    } cases[] = {
        {"Хирург", "12,1000,1,6='Хирург'", true},
        {"ПРОЧИХ", "12,1000,1,6='ПРОЧИХ'", true},
        {"Общая практика", "12,1000,1,6='Общая практика'", true},
        {"общая практика", "12,1000,1,6='Общая практика'", true},  // case does not count
        {"Xray x", "12,1000,1,6='Xray x'", true},
        {"Терапевт", "12,1000,1,6='Хирург'", false},
        {"ОбщаяПрактика", "12,1000,1,6='Общая практика'", false},  // blanks inside do
        {"a=b", "12,1000,1,6='a=b'", true},                         // a sign inside a constant is text
        {"Хирург", "12,1000,1,6<>'Хирург'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        db.exec("update TBL set C1 = ? where NTBL = 1 and \"ROW\" = '001'", {test::cp1251(c.cell)});
        const auto rows = report(c.text);
        ASSERT_EQ(rows.size(), c.holds ? 0u : 1u);
        if (!c.holds) {
            EXPECT_NE(rows[0][1].find(std::string("'") + c.cell + "'"), std::string::npos) << rows[0][1];
            EXPECT_EQ(rows[0][0].rfind("Ошибка", 0), std::string::npos) << rows[0][0];
        }
    }
}

// Table 3 lists people: every row is row 001, told apart by TIPSVODA.
class ListTable : public ConditionLanguage {
protected:
    void SetUp() override {
        ConditionLanguage::SetUp();
        db.runScript(
            "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW, ORDERSP) values "
            "('100', '0120000', '003000', '003', 'Список', 'свод:список', '1', 'c1');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (30, 3, 'n1', 'Ставки', '1');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (31, 3, 'n2', 'Занято', '2');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (32, 3, 'n3', 'Свободно', '3');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (33, 3, 'c1', 'ФИО', '4');\n");
        person(101, "Сидоров", 10, 5);
        person(102, "Иванов", 10, 4);
        person(103, "Петров", 10, 20);  // more occupied than there are posts
    }
    void person(int tipsvoda, const std::string& name, int posts, int occupied) {
        db.exec("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA, C1, N1, N2) values (3, '010101', 'I  ', 2024, "
                "'001', ?, ?, ?, ?)",
                {tipsvoda, test::cp1251(name), posts, occupied});
    }
    double field(int tipsvoda, const std::string& f) {
        return number("select coalesce(" + f + ", 0) from TBL where NTBL = 3 and TIPSVODA = " + std::to_string(tipsvoda));
    }
};

TEST_F(ListTable, ControlChecksEachRecordAndNamesIt) {
    // The sums (30 posts, 29 occupied) would hide the fault.
    const auto rows = report("12,3000,1,2<=12,3000,1,1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], sides(field(103, "N2"), field(103, "N1")));
    // Listed as the grid lists them (by name): Иванов, Петров, Сидоров.
    EXPECT_EQ(rows[0][2].rfind("Запись 2 (Петров; стр. 001, TIPSVODA 103). ", 0), 0u) << rows[0][2];
    EXPECT_TRUE(report("12,3000,1,2<=12,3000,1,1*2").empty());
    // A comparison with another table reads each record against the same cell.
    const auto cross = report("12,3000,1,2<=12,1000,1,3");  // row 1, column 3 is 10
    ASSERT_EQ(cross.size(), 1u);
    EXPECT_EQ(cross[0][2].rfind("Запись 2 (Петров;", 0), 0u) << cross[0][2];
}

TEST_F(ListTable, CalculationFillsEachRecordWithItsOwnValues) {
    calc("00000001", "12,3000,1,3=12,3000,1,1-12,3000,1,2");
    for (int tipsvoda : {101, 102, 103})
        EXPECT_EQ(field(tipsvoda, "N3"), field(tipsvoda, "N1") - field(tipsvoda, "N2")) << tipsvoda;
    // A cell of an ordinary table takes the whole list's sum.
    calc("00000002", "12,2000,1,1=12,3000,1,1");
    EXPECT_EQ(number("select N1 from TBL where NTBL = 2"), field(101, "N1") + field(102, "N1") + field(103, "N1"));
}

TEST_F(ConditionLanguage, LongReadableTextsAreCutNotFatal) {
    // Three term lists of 999 cells each: the readable text outgrows its field.
    const std::string text = "12,1000,1П999,3+12,1000,1П999,4+12,1000,1П999,5<0";
    const double sum = number("select sum(coalesce(N3, 0) + coalesce(N4, 0) + coalesce(N5, 0)) from TBL where NTBL = 1 and GOD = 2024");
    const auto rows = report(text);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0][0].find("…"), std::string::npos);
    EXPECT_LE(rows[0][0].size(), 4000u * 2);
    EXPECT_EQ(rows[0][1], sides(sum, 0));
    EXPECT_NE(rows[0][2].find("…"), std::string::npos);

    // Long texts on both sides of a text comparison.
    const std::string longCell(120, 'a'), longConstant(200, 'b');
    db.exec("update TBL set C1 = ? where NTBL = 1 and \"ROW\" = '001'", {longCell});
    const auto texts = report("12,1000,1,6='" + longConstant + "'");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0][1].find(longCell), std::string::npos);
}

TEST_F(ConditionLanguage, MetadataYearAsTheGridHasIt) {
    for (int table : {1, 200, 349, 350, 360, 399, 400, 420, 999})
        for (int year = 1995; year <= 2030; ++year) {
            const auto grid = grid::metadataYear(table, year);
            const fb::Value server = db.scalar("select VEXO_METADATA_YEAR(" + std::to_string(table) + ", " +
                                               std::to_string(year) + ") from rdb$database");
            ASSERT_EQ(server.isNull(), !grid.has_value()) << table << " " << year;
            if (grid) {
                EXPECT_EQ(server.toInt64(), *grid) << table << " " << year;
            }
        }
}

TEST_F(ConditionLanguage, ColumnOfTheYearWhenEveryDescriptionCounts) {
    // Table 200 keeps every description whatever the year; so does table 360 up to 2012.
    db.runScript(
        "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR, GOD) values (40, 200, 'n3', 'А', '3', 2010);\n"
        "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR, GOD) values (41, 200, 'n4', 'А', '3', 2015);\n"
        "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR, GOD) values (42, 200, 'n5', 'А', '3', 2020);\n"
        "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR, GOD) values (43, 360, 'n4', 'Б', '4', 2014);\n"
        "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR, GOD) values (44, 360, 'n5', 'Б', '4', 2016);\n");
    struct Case {
        int table;
        int year;
        const char* column;
        const char* field;
    } cases[] = {
        {200, 2015, "3", "n4"},  // the year's own description
        {200, 2017, "3", "n4"},  // the latest before it
        {200, 2010, "03", "n3"},
        {200, 2005, "3", "n3"},  // none before: the earliest after it
        {200, 2030, "3", "n5"},
        {360, 2012, "4", "n4"},  // before every description of 360: its first
        {360, 2016, "4", "n5"},  // from 2013 on the year's rule picks one
        {360, 2015, "4", ""},    // 2015 has no description of column 4
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::utf8(db.scalar("select VEXO_FIELD(?, ?, ?) from rdb$database", {c.table, c.column, c.year})),
                  c.field)
            << c.table << " " << c.year;
}

}  // namespace

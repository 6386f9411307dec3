/*
 * Builds the Firebird test data for form 12 and lets tests store a condition and read what the
 * KONT procedure reports for it. SetUp writes the metadata and the 2024 data of institution
 * 010101; put adds more rows of table 1. condition stores a text under a number. kont and kontRows
 * always use number 00000001, so each call replaces the previous condition before KONT runs. The
 * suffix "$+$" or "$-$" after the number chooses whether relative indicators are checked.
 */
#pragma once

#include "fb/error.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::test {

// Form 12: table 1000 (rows 001..007, columns 3, 4, 5) and the single-row table 2000 (column 1).
class Conditions : public ::testing::Test {
protected:
    // gtest makes a new fixture object for each test, so each test starts from a fresh database.
    TestDatabase db{test::schemaScripts()};

    void SetUp() override {
        db.runScript(
            "insert into GRPNAME (A, B, PERIOD) values ('100', 'Квартальные', 'кв');\n"
            "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) values "
            "('100', '0120000', '001000', '001', 'Койки', 'свод:_сумма', '7');\n"
            "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) values "
            "('100', '0120000', '002000', '002', 'Итоги', 'свод:_сумма', '1');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (1, 1, 'n3', 'Всего', '3');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (2, 1, 'n4', 'Детские', '4');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (3, 1, 'n5', 'Доля', '5');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (4, 2, 'n1', 'Итого', '1');\n"
            "insert into COLUMNS (AUTOINC, TBL, ENG, RUS, NSTR) values (5, 1, 'c1', 'Примечание', '6');\n"
            "insert into KODIF (A, C, B, B1, RAION) values ('010101', '0101', 'ЦРБ', 'ЦРБ', '01');\n"
            "insert into KODIF (A, C, B, B1, RAION) values ('010102', '0102', 'Больница', 'Больница', '01');\n");
        // Row r: column 3 = 10 r, column 4 = 4 r; row 7 is the total of rows 1..6.
        for (int r = 1; r <= 6; ++r) put("TBL", "010101", 2024, r, 10 * r, 4 * r);
        // Row 7 equals the sums of rows 1..6: 10·21 = 210 and 4·21 = 84.
        put("TBL", "010101", 2024, 7, 210, 84);
        // 210 matches row 7, column 3, so the condition 12,1000,7,3=12,2000,1,1 holds.
        db.exec("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", N1) values (2, '010101', 'I', 2024, '001', 210)");
    }

    // Always writes NTBL 1. The row code is "00" plus the number, so only rows 1..9 give a
    // three-character code such as "007".
    void put(const std::string& table, const std::string& lpu, int year, int row, int n3, int n4) {
        db.exec("insert into " + table + " (NTBL, LPU, PERIOD, GOD, \"ROW\", N3, N4) values (1, '" + lpu + "', 'I', " +
                std::to_string(year) + ", '00" + std::to_string(row) + "', " + std::to_string(n3) + ", " +
                std::to_string(n4) + ")");
    }

    void condition(const std::string& number, const std::string& text) {
        // The text is stored in cp1251. Matching on A1 replaces any condition that already has
        // this number.
        db.exec("update or insert into POKAZ (A1, A2) values (?, ?) matching (A1)", {number, test::cp1251(text)});
    }

    // The violations KONT reports: reform_formula of each row.
    std::vector<std::string> kont(const std::string& text, bool relative = false, const std::string& lpu = "010101",
                                  const std::string& issvod = "") {
        condition("00000001", text);
        std::vector<std::string> out;
        // The period is passed padded as 'I  ' and the year as text. An empty issvod reads the
        // entered data.
        for (const auto& row : db.rows("select * from KONT('one', '" + lpu + "', 'I  ', '2024', '" + issvod +
                                       "', '100', '00000001" + (relative ? "$+$" : "$-$") + "')"))
            out.push_back(test::utf8(row[0]));
        return out;
    }

    std::vector<std::vector<std::string>> kontRows(const std::string& text) {
        condition("00000001", text);
        std::vector<std::vector<std::string>> out;
        // Fixed to institution 010101 with relative indicators off. Each row gives its readable
        // formula, the two sides and the cells.
        for (const auto& row : db.rows("select * from KONT('one', '010101', 'I  ', '2024', '', '100', '00000001$-$')"))
            out.push_back({test::utf8(row[0]), test::utf8(row[1]), test::utf8(row[2])});
        return out;
    }

    std::string cell(const std::string& table, const std::string& field, const std::string& where) {
        return test::utf8(db.scalar("select " + field + " from " + table + " where " + where));
    }
};

}  // namespace vexo::test

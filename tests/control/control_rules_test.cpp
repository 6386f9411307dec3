// The rules of the control windows that need no database: the cell reference
// of the one-cell calculation, the cells a violation names, the inter-form
// range and the inter-year selection, the choice of the data set, the log.
#include "control/cell_calculation.h"
#include "control/condition_ranges.h"
#include "control/control_log.h"
#include "control/control_run.h"
#include "control/inter_selection.h"
#include "control/violation_place.h"
#include "qstring_print.h"
#include "test_database.h"
#include "ui/app_error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::control;

// The cases show how a reference is built: the first three characters of the form, the last four
// of the table, the trimmed row code and the column number of an N field as two digits, with the N
// in either case. For example, "0410100", "001000", "001", "N3" gives "041,1000,001,03". Fields
// that are not N-numbered give an empty reference.
TEST(ControlRules, CellReferenceIsFormTableRowAndTwoDigitColumn) {
    struct Case {
        const char *form, *table, *row, *field, *expected;
    } cases[] = {
        {"0410100", "001000", "001", "N3", "041,1000,001,03"},
        {"0300000", "003600", "002", "n12", "030,3600,002,12"},
        {"0120000", "002100", " 07 ", "N7", "012,2100,07,07"},  // the row code as stored, trimmed
        {"0120000", "001000", "001", "row_B", ""},              // no numeric column, nothing to find
        {"0120000", "001000", "001", "c1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cellReference(c.form, c.table, c.row, c.field), QString(c.expected)) << c.field;
    // The formula number is padded to eight digits: 360001 becomes "00360001".
    EXPECT_EQ(CellCalculation::caption({360001, "x"}, "030,3600,001,03"), "формула подсчета 00360001 (030,3600,001,03)");
}

// Each "ф. т. стр. гр." group in the text is one cell. An optional "за <year> г." and
// "(<institution code>)" follow a group; when they are missing the year is 0 and the code is
// empty. A message with no such group names no cells.
TEST(ControlRules, CellsNamedByAViolation) {
    const auto cells = cellsNamed(
        "Шаг 2 из 11. ф.01200 т.1000 стр.001 гр.4 = 243.00; ф.01200 т.3000 стр.001 гр.4 за 2024 г. (010102) = 7.00; "
        "ф.01700 т.2000 стр.002 гр.6 (010303) = 'текст'");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].form5, "01200");
    EXPECT_EQ(cells[0].tbl4, "1000");
    EXPECT_EQ(cells[0].row, "001");
    EXPECT_EQ(cells[0].column, 4);
    EXPECT_EQ(cells[0].year, 0);
    EXPECT_TRUE(cells[0].lpu.isEmpty());
    EXPECT_EQ(cells[1].tbl4, "3000");
    EXPECT_EQ(cells[1].year, 2024);
    EXPECT_EQ(cells[1].lpu, "010102");
    EXPECT_EQ(cells[2].year, 0);
    EXPECT_EQ(cells[2].lpu, "010303");
    EXPECT_TRUE(cellsNamed("Ошибка в условии: нет знака сравнения").empty());
}

// A range is two eight-digit numbers joined by a hyphen. A missing half, a space, a letter or an
// empty string is refused, but an inverted order is accepted.
TEST(ControlRules, InterFormRange) {
    const auto r = parseConditionRange("00000005-00000012");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, 5);
    EXPECT_EQ(r->last, 12);
    // The inverted range parses: refusing it is the window's.
    EXPECT_TRUE(parseConditionRange("00000012-00000005"));
    for (const char* bad : {"", "-", "00000005-", "00000005", "- 00000005", "0000000x-00000005"})
        EXPECT_FALSE(parseConditionRange(bad)) << bad;
}

// conditionNumber accepts exactly eight ASCII digits. rangeEnd also accepts shorter, space-trimmed
// digit strings. formaNumber accepts the short forms but not the eight-digit one. Signs, inner
// spaces, letters of any script, digits of another script and nine digits are refused by all
// three.
TEST(ControlRules, WhatCountsAsAConditionNumberARangeEndAndATableNumber) {
    struct Case {
        const char* text;
        std::optional<long long> condition, end;
        std::optional<int> forma;
    } cases[] = {
        {"00000005", 5, 5, std::nullopt},
        {"99999999", 99999999, 99999999, std::nullopt},
        {"00000000", 0, 0, std::nullopt},
        {"5", std::nullopt, 5, 5},
        {"005", std::nullopt, 5, 5},
        {" 12 ", std::nullopt, 12, 12},
        {"0000001a", std::nullopt, std::nullopt, std::nullopt},
        {"1а", std::nullopt, std::nullopt, std::nullopt},  // a Cyrillic letter
        {"x", std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"-5", std::nullopt, std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt, std::nullopt},
        {"0000 005", std::nullopt, std::nullopt, std::nullopt},
        {"١٢", std::nullopt, std::nullopt, std::nullopt},  // digits of another script
        {"123456789", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(conditionNumber(QString::fromUtf8(c.text)), c.condition);
        EXPECT_EQ(rangeEnd(QString::fromUtf8(c.text)), c.end);
        EXPECT_EQ(formaNumber(QString::fromUtf8(c.text)), c.forma);
    }
    // conditionNumberText pads to eight digits. readRange fails on a non-number, but an inverted
    // pair yields an empty range rather than a failure. inRange requires a valid condition number,
    // so "0000006a" is outside even the widest range.
    EXPECT_EQ(conditionNumberText(7), "00000007");
    EXPECT_FALSE(readRange("5", "x"));
    EXPECT_TRUE(readRange("7", "5")->isEmpty());
    EXPECT_TRUE(inRange("00000006", *readRange("5", "7")));
    EXPECT_FALSE(inRange("00000008", *readRange("5", "7")));
    EXPECT_FALSE(inRange("0000006a", *readRange("5", "99999999")));
}

// An empty form selects every mark, whatever the section. The form is padded to three digits and
// the section to two, for example "12" and "3" give '01203'. A form alone matches any
// two-character section through LIKE '012__'.
TEST(ControlRules, InterYearSelectionLabelAndQuery) {
    struct Case {
        const char *form, *section, *label, *sql;
    } cases[] = {
        {"", "", "(по всем формам)",
         "select * from Pokaz where (mg is not null) and (mg>'00000') and (mg<'99999')"},
        {"", "3", "(по всем формам)",
         "select * from Pokaz where (mg is not null) and (mg>'00000') and (mg<'99999')"},
        {"12", "", "(по форме 012)", "select * from Pokaz where mg like '012__'"},
        {"12", "3", "(по форме 012, разрез 03)", "select * from Pokaz where mg='01203'"},
        {"017", "10", "(по форме 017, разрез 10)", "select * from Pokaz where mg='01710'"},
    };
    for (const Case& c : cases) {
        const auto s = InterYearSelection::of(c.form, c.section);
        EXPECT_EQ(s.label(), QString(c.label)) << c.form << "/" << c.section;
        EXPECT_EQ(s.sql(), QString(c.sql)) << c.form << "/" << c.section;
    }
}

// Composition or a consolidated choice always picks "svod". Otherwise "tbl" is picked only when
// the period belongs to the periodicity: "I" to "IV" for кв, "IIп" for пг, "01" to "12" for мс and
// "год" for гд. An empty periodicity gives "svod".
TEST(ControlRules, DataSetFollowsCompositionChoiceAndPeriodicity) {
    struct Case {
        bool composition, consolidated;
        const char *periodicity, *period, *expected;
    } cases[] = {
        {false, false, "кв", "I", "tbl"},   {false, false, "кв", "IV", "tbl"},   {false, false, "кв", "Iп", "svod"},
        {false, false, "кв", "год", "svod"}, {false, false, "пг", "IIп", "tbl"}, {false, false, "пг", "II", "svod"},
        {false, false, "мс", "01", "tbl"},  {false, false, "мс", "12", "tbl"},   {false, false, "мс", "102", "svod"},
        {false, false, "гд", "год", "tbl"}, {false, false, "гд", "I", "svod"},   {true, false, "кв", "I", "svod"},
        {false, true, "кв", "I", "svod"},   {false, false, "", "I", "svod"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDataSet(c.composition, c.consolidated, c.periodicity, c.period), QString(c.expected))
            << c.periodicity << " " << c.period << " " << c.composition << c.consolidated;
}

// nformula pads to eight digits and appends "$+$" when the flag is set and "$-$" otherwise.
// paddedPeriod pads with spaces to three characters, so a three-letter period is unchanged.
TEST(ControlRules, NumbersAsTheProceduresTakeThem) {
    EXPECT_EQ(ControlRun::nformula(1001, false), "00001001$-$");
    EXPECT_EQ(ControlRun::nformula(360002, true), "00360002$+$");
    EXPECT_EQ(ControlRun::paddedPeriod("I"), "I  ");
    EXPECT_EQ(ControlRun::paddedPeriod("год"), "год");
}

// The earlier, longer content would leave trailing bytes behind if open() kept the old file. The
// expected bytes show the newline inside the error text written as a space, and a dash line
// between the two writes.
TEST(ControlLogFile, LinesAreWindows1251WithCrLfAndMadeAnew) {
    test::TempDir dir("vexo-log");
    const QString path = QString::fromStdString((dir.path() / "error.txt").string());
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier run that is longer than the new one\r\n");
    }
    ControlLog log(path);
    log.open();
    log.line("Ошибок нет.");
    log.checkFailed("00001002", "Column unknown\nXYZ");
    log.close();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xCE\xF8\xE8\xE1\xEE\xEA \xED\xE5\xF2.\r\n-------------------------\r\n"
                                      "\xCE\xF8\xE8\xE1\xEA\xE0 \xEF\xF0\xE8 \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE5 "
                                      "\xF3\xF1\xEB\xEE\xE2\xE8\xFF 00001002: Column unknown XYZ\r\n"));
}

TEST(ControlLogFile, ALogThatCannotBeWrittenIsReported) {
    test::TempDir dir("vexo-log");
    // A folder that does not exist: the log cannot be made.
    ControlLog log(QString::fromStdString((dir.path() / "missing" / "error.txt").string()));
    // Both the failed open and a later write throw AppError, so a log that was never created still
    // reports each write.
    EXPECT_THROW(log.open(), AppError);
    EXPECT_THROW(log.line("x"), AppError);
}

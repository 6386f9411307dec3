// References inside formulas and range lists when a column goes or a
// formula is copied: what a spreadsheet program would make of them.
#include "office/spreadsheet_template_refs.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace vexo::office::sheetrefs;

namespace {

// The sheet the rewrites treat as their own; references to any other sheet are expected back
// unchanged.
const QString kSheet = QStringLiteral("Форма 1");

RefChange dropB() {
    // Applies dropColumn for column 2 only to references on kSheet and keeps every other one by
    // returning true. As the cases show, a false return makes the reference #REF! in a formula and
    // drops it from a range list.
    return [](RefRange& ref, bool onSheet) { return !onSheet || dropColumn(ref, 2); };
}

}  // namespace

TEST(SheetReferences, A1FormulasLoseColumnB) {
    struct Case {
        const char* before;
        const char* after;
    };
    // References right of B move one column left and those wholly in B become #REF!, while a range
    // ending in B shrinks. Other sheets, other workbooks, string literals, names, whole rows and
    // function names with digits stay as they are.
    const Case cases[] = {
        {"SUM(A1:D1)", "SUM(A1:C1)"},
        {"B1*2", "#REF!*2"},
        {"SUM(B1:B5)", "SUM(#REF!)"},
        {"C1+$C$1+C$1+$C1", "B1+$B$1+B$1+$B1"},
        {"A1:B1", "A1:A1"},
        {"'Форма 1'!C5", "'Форма 1'!B5"},
        {"Другой!C5+'Другой лист'!D1", "Другой!C5+'Другой лист'!D1"},
        {"[1]'Форма 1'!C1", "[1]'Форма 1'!C1"},  // another workbook
        {"\"C1\"&C1", "\"C1\"&B1"},                // a string literal is no reference
        {"LOG10(C1)+ATAN2(D1,E1)", "LOG10(B1)+ATAN2(C1,D1)"},
        {"SUM(C:D)+COUNT(B:B)", "SUM(B:C)+COUNT(#REF!)"},
        {"SUM(1:3)", "SUM(1:3)"},
        {"TRUE+Итого+ABC", "TRUE+Итого+ABC"},  // names stay names
        {"1.5E3*C2", "1.5E3*B2"},
        {"XFD1+AA1", "XFC1+Z1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rewriteA1Formula(QString::fromUtf8(c.before), kSheet, true, dropB()), QString::fromUtf8(c.after)) << c.before;
    // A formula of another sheet: its bare references are its own.
    EXPECT_EQ(rewriteA1Formula("C1+'Форма 1'!C1", kSheet, false, dropB()), QString("C1+'Форма 1'!B1"));
}

TEST(SheetReferences, OpenDocumentFormulasLoseColumnB) {
    struct Case {
        const char* before;
        bool bareIsSheet;
        const char* after;
    };
    // With bareIsSheet false a bare [.C2] belongs to another sheet and stays; only the
    // sheet-qualified reference moves.
    const Case cases[] = {
        {"of:=SUM([.A1:.D1])", true, "of:=SUM([.A1:.C1])"},
        {"of:=[.B2]*2", true, "of:=#REF!*2"},
        {"of:=[.C2]*2", false, "of:=[.C2]*2"},
        {"of:=[$'Форма 1'.C1]+[$Другой.C1]", false, "of:=[$'Форма 1'.B1]+[$Другой.C1]"},
        {"of:=[$'Форма 1'.$C$1:.$E$4]", false, "of:=[$'Форма 1'.$B$1:.$D$4]"},
        {"of:=\"[.C1]\"&[.C1]", true, "of:=\"[.C1]\"&[.B1]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rewriteOdfFormula(QString::fromUtf8(c.before), kSheet, c.bareIsSheet, dropB()), QString::fromUtf8(c.after))
            << c.before;
}

TEST(SheetReferences, RangeListsLoseColumnB) {
    // Ignores onSheet, so every reference in the A1 list is checked; when all of them are dropped
    // the result is empty.
    const auto drop = [](RefRange& ref, bool) { return dropColumn(ref, 2); };
    EXPECT_EQ(rewriteA1RangeList("C6:D6 A1 B2 A3:F3", drop), QString("B6:C6 A1 A3:E3"));
    EXPECT_EQ(rewriteA1RangeList("B1:B9", drop), QString());
    EXPECT_EQ(rewriteOdfRangeList("$'Форма 1'.$A$1:.$F$20", kSheet, dropB()), QString("$'Форма 1'.$A$1:.$E$20"));
    EXPECT_EQ(rewriteOdfRangeList("$Другой.$A$1:.$F$20 $'Форма 1'.B1", kSheet, dropB()), QString("$Другой.$A$1:.$F$20"));
}

TEST(SheetReferences, CopiedFormulasMoveTheirRelativeReferences) {
    const auto move = [](int rows, int columns) {
        // moveRelative shifts only the parts without $; moving A1 up one row leaves the sheet and
        // gives #REF!.
        return [=](RefRange& ref, bool) { return moveRelative(ref, rows, columns); };
    };
    EXPECT_EQ(rewriteA1Formula("C2*2+$A$1+A$1+$A1", kSheet, true, move(1, 0)), QString("C3*2+$A$1+A$1+$A2"));
    EXPECT_EQ(rewriteA1Formula("SUM(A1:B2)", kSheet, true, move(0, 2)), QString("SUM(C1:D2)"));
    EXPECT_EQ(rewriteA1Formula("A1", kSheet, true, move(-1, 0)), QString("#REF!"));
}

TEST(SheetReferences, CellNames) {
    struct Case {
        int row, column;
        const char* name;
    };
    // The last case is the sheet's last cell: row 1048576, column 16384, and the names must parse
    // back to the same numbers.
    const Case cases[] = {{1, 1, "A1"}, {10, 26, "Z10"}, {2, 27, "AA2"}, {1048576, 16384, "XFD1048576"}};
    for (const Case& c : cases) {
        EXPECT_EQ(cellName(c.row, c.column), QString(c.name));
        int r = 0, col = 0;
        ASSERT_TRUE(parseCell(QString(c.name), r, col));
        EXPECT_EQ(r, c.row);
        EXPECT_EQ(col, c.column);
    }
    int r = 0, c = 0;
    EXPECT_TRUE(parseCell(QString("$B$7"), r, c));
    // Refused: empty, column only, row only, row 0, a column past XFD, a row past 1048576 and
    // trailing text.
    for (const char* bad : {"", "A", "7", "A0", "XFE1", "A1048577", "A1B"}) EXPECT_FALSE(parseCell(QString(bad), r, c)) << bad;
}

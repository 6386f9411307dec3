// The lists the array windows offer: the rows of a table in reading order and
// its numbered columns. No database, except where the database's catalogue
// decides which fields are values.
#include "arrays/array_texts.h"
#include "arrays/column_list.h"
#include "arrays/row_order.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace vexo::arrays;

namespace {

// Reduces a reading order to its row numbers (field a), so each case can be compared as one list.
QStringList numbers(const RowOrder& order) {
    QStringList out;
    for (const TableRow& r : order.rows) out << r.a;
    return out;
}

}  // namespace

// Each case gives the rows in ITEM order as number, name and NEXT, then the expected reading order
// and whether the chain is flagged broken. NEXT is read as a number, so "3" reaches "003", and an
// empty NEXT means the number plus one. A chain that stops before every row is listed is broken;
// one that runs past the last row and returns ends quietly.
TEST(RowOrder, FollowsTheChainAndEndsWhereItBreaks) {
    struct Case {
        const char* name;
        std::vector<TableRow> byItem;
        QStringList expected;
        bool broken;
    } cases[] = {
        {"linked 001 -> 003 -> 002", {{"001", "Всего", "3"}, {"002", "Прочие", ""}, {"003", "Город", "002"}},
         {"001", "003", "002"}, false},
        {"unlinked rows count up", {{"001", "a", ""}, {"002", "b", ""}, {"003", "c", ""}}, {"001", "002", "003"}, false},
        {"A + 1 missing ends an unlinked table", {{"001", "a", ""}, {"002", "b", ""}, {"005", "e", ""}},
         {"001", "002"}, false},
        {"NEXT to a missing row", {{"001", "a", "2"}, {"002", "b", "7"}, {"003", "c", ""}}, {"001", "002"}, true},
        {"loop before every row is listed", {{"001", "a", "2"}, {"002", "b", "1"}, {"003", "c", ""}},
         {"001", "002"}, true},
        {"row pointing at itself", {{"001", "a", "001"}, {"002", "b", ""}}, {"001"}, true},
        {"non-numeric NEXT", {{"001", "a", "2а"}, {"002", "b", ""}}, {"001"}, true},
        {"non-numeric code with empty NEXT", {{"01a", "a", ""}, {"002", "b", ""}}, {"01a"}, true},
        {"a chain that comes back after the last row ends quietly", {{"001", "a", "2"}, {"002", "b", "1"}},
         {"001", "002"}, false},
        {"first by ITEM starts, whatever its number", {{"002", "b", ""}, {"001", "a", "2"}, {"003", "c", ""}},
         {"002", "003"}, false},
        {"one number in two versions is listed once", {{"001", "a", ""}, {"002", "b", ""}, {"001", "a'", ""}},
         {"001", "002"}, false},
        {"no rows", {}, {}, false},
    };
    // Every case is checked, even after one fails; the case name is attached to each message so a
    // failure points at its case.
    for (const Case& c : cases) {
        const RowOrder order = readingOrder(c.byItem);
        EXPECT_EQ(numbers(order), c.expected) << c.name;
        EXPECT_EQ(order.broken, c.broken) << c.name;
    }
}

TEST(RowOrder, LabelShowsNameAndNumber) {
    // The name is trimmed and the number follows it in parentheses.
    EXPECT_EQ(rowLabel({"003", "Город ", "2"}), "Город (003)");
}

TEST(ColumnList, NumbersFromCaptionsRowFieldsOut) {
    // Stands in for the catalogue's answer: the fields that count as value columns.
    const QSet<QString> values{"N1", "N2", "N3", "N4", "N5"};
    const std::vector<ColumnMeta> byNext = {
        {"Строка|1=40", "row_A"},        // a row field is never a form column
        {"Наименование|2=200", "ROW_B"},  // whatever its case
        {"Период=60", "period_"},
        {"Всего|1=60", "n1"},
        {"Всего еще раз|1=60", "N2"},  // the first entry of a number wins
        {"в т.ч. дети|2=60", "N2"},
        {"Город|10=50", "N4"},         // "|1=" is not "|10="
        {"Дата|3=50", "D1"},           // not a value column
        {"Без номера", "N5"},
    };
    // Only captions with a "|n=" marker give columns, and each caption is cut at '='. The row_
    // fields and the unmarked captions are skipped, and the second entry of number 1 loses to the
    // first. That leaves numbers 1, 2 and 10, listed in that order.
    const ColumnList list = numberedColumns(byNext, values);
    ASSERT_EQ(list.columns.size(), 3u);
    struct Expected {
        int number;
        QString caption, field;
    } expected[] = {{1, "Всего|1", "N1"}, {2, "в т.ч. дети|2", "N2"}, {10, "Город|10", "N4"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list.columns[i].number, expected[i].number) << i;
        EXPECT_EQ(list.columns[i].caption, expected[i].caption) << i;
        EXPECT_EQ(list.columns[i].field, expected[i].field) << i;
    }
    // Only the column whose field is not a value column is reported as refused, as "графа
    // <number>: <field>"; dropped duplicates and unmarked captions are not reported.
    EXPECT_EQ(list.refused, QStringList{"графа 3: D1"});
    EXPECT_TRUE(refusedColumnsText(list.refused).contains("графа 3: D1"));
}

TEST(ColumnList, NoMarkedCaptionsNoColumns) {
    // Without any "|n=" caption the list is empty and nothing counts as refused, even though N1 is
    // a value field.
    const ColumnList list = numberedColumns({{"Всего=60", "N1"}, {"Строка|1=40", "row_a"}}, {"N1"});
    EXPECT_TRUE(list.columns.empty());
    EXPECT_TRUE(list.refused.isEmpty());
}

TEST(ColumnList, AFieldSplicedIntoSqlMustBeAValueColumn) {
    // An imported structure file may carry anything in ENG.
    const ColumnList list = numberedColumns({{"Всего|1=60", "N1 from tbl; --"}, {"Итого|2=60", "N31"}}, {"N1", "N2"});
    EXPECT_TRUE(list.columns.empty());
    EXPECT_EQ(list.refused.size(), 2);
}

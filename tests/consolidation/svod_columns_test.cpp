// The result grid's columns from the main window's columns of the same table.
#include "consolidation/svod_grid_columns.h"

#include <gtest/gtest.h>

using namespace vexo;
using grid::GridColumn;

namespace {

GridColumn column(const char* field, const char* title, bool readOnly = false) {
    GridColumn c;
    c.field = field;
    c.title = title;
    c.readOnly = readOnly;
    c.width = 77;
    c.decimals = 1;
    return c;
}

}  // namespace

// The key columns are never typed into; the figures only by "sa". What the
// table's metadata made of a column (width, format) stays.
TEST(SvodColumns, KeyColumnsAlwaysGreyFiguresOnlyForTheAdministrator) {
    const QColor grey(0xc0, 0xc0, 0xc0);
    const QVector<GridColumn> table = {
        column("lpu_", "Учреждение"), column("period_", "Период"), column("GOD", "Год"),
        column("row_B", "Наименование"), column("row_A", "№ стр."), column("N3", "Число коек|всего"),
        column("N13", "Средняя длительность", true),
    };
    struct Case {
        bool mayCorrect;
        std::vector<bool> readOnly;
    } cases[] = {
        {true, {true, true, true, true, true, false, true}},
        {false, {true, true, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mayCorrect);
        const QVector<GridColumn> out = consolidation::resultColumns(table, c.mayCorrect, grey);
        ASSERT_EQ(out.size(), table.size());
        for (int i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].readOnly, c.readOnly[static_cast<size_t>(i)]) << out[i].field.toStdString();
            if (out[i].readOnly && !table[i].readOnly) {
                EXPECT_EQ(out[i].color, grey) << out[i].field.toStdString();
            }
            EXPECT_EQ(out[i].width, 77);
            EXPECT_EQ(out[i].decimals, 1);
            EXPECT_EQ(out[i].title, table[i].title);
        }
    }
}

// A single-row table's first three columns are its keys whatever they are called.
TEST(SvodColumns, FirstThreeColumnsAreKeys) {
    const QVector<GridColumn> table = {column("N1", "a"), column("N2", "b"), column("N3", "c"), column("N4", "d")};
    const QVector<GridColumn> out = consolidation::resultColumns(table, true, Qt::gray);
    EXPECT_TRUE(out[0].readOnly && out[1].readOnly && out[2].readOnly);
    EXPECT_FALSE(out[3].readOnly);
}

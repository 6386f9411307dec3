// What a grid export takes from a grid: columns, rows, the text of a cell
// for a form and for a sheet, the heading lines and the bold rule.
#include "fb/value.h"
#include "office/grid_export_rules.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::office;

namespace {

// The defaults are no decimal setting (-1) and type Text; every column built here sets its last
// member to true.
SnapshotColumn col(const char* field, const char* title, int decimals = -1, ColumnType type = ColumnType::Text) {
    return {field, QString::fromUtf8(title), decimals, type, true};
}

// Keeps the exact numeric in the QVariant apart from the text the grid shows, so num(0, 2, "") is
// a zero the grid displays blank.
SnapshotCell num(std::int64_t units, int scale, const char* shown) {
    return {QVariant::fromValue(fb::Numeric{units, scale}), shown};
}
SnapshotCell txt(const char* t) { return {QString::fromUtf8(t), QString::fromUtf8(t)}; }
SnapshotCell null() { return {QVariant(), QString()}; }

// A fixed-row table as the main window shows it.
GridSnapshot beds() {
    // Columns by index: 0 lpu_, 1 period_, 2 god, 3 row_B, 4 row_A, 5 n3, 6 n14, 7 x1. Row 0 has
    // figures, row 1 holds only a zero and NULLs, and row 2 has a NULL and a negative.
    GridSnapshot g;
    g.columns = {col("lpu_", "Учреждение"), col("period_", "Период"), col("god", "Год", -1, ColumnType::Integer),
                 col("row_B", "Профиль коек"), col("row_A", "№ стр."), col("n3", "Число коек|всего", 0, ColumnType::ExactNumber),
                 col("n14", "Работа койки", 1, ColumnType::ExactNumber), col("x1", "Доля", -1, ColumnType::Other)};
    g.rows = {
        {txt("ЦРБ"), txt("I квартал"), {2024, "2024"}, txt("Всего"), txt("001"), num(1200, 2, "12"), num(1250, 2, "12.5"), {0.5, "0.5"}},
        {txt("ЦРБ"), txt("I квартал"), {2024, "2024"}, txt("терапевтические"), txt("002"), num(0, 2, ""), null(), null()},
        {txt("ЦРБ"), txt("I квартал"), {2024, "2024"}, txt("прочие"), txt("003"), null(), num(-50, 2, "-0.5"), null()},
    };
    return g;
}

}  // namespace

// For the default kind in a form without row numbers the result is {3, 5, 6, 7}: lpu_, period_,
// god and row_A drop. The list kind brings column 0 back, and a consolidated sum written to a
// sheet keeps all eight columns.
TEST(GridExportRules, ColumnsWrittenByKindTargetAndRowNumbers) {
    const GridSnapshot g = beds();
    struct Case {
        ExportTableKind kind;
        ExportTarget target;
        bool showRowNumbers;
        std::vector<int> expected;
    } cases[] = {
        {{}, ExportTarget::WordProcessor, false, {3, 5, 6, 7}},
        {{}, ExportTarget::WordProcessor, true, {3, 4, 5, 6, 7}},
        // The sheet keeps the row numbers: its column B goes afterwards.
        {{}, ExportTarget::Spreadsheet, false, {3, 4, 5, 6, 7}},
        {{true, false}, ExportTarget::WordProcessor, false, {0, 3, 4, 5, 6, 7}},
        {{false, true}, ExportTarget::Spreadsheet, false, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportedColumns(g, c.kind, c.target, c.showRowNumbers), c.expected)
            << c.kind.list << c.kind.consolidatedSum << static_cast<int>(c.target) << c.showRowNumbers;
}

// Ntbl is added with 1 in every row, and row 1 still counts as empty, so the table number is
// ignored like the other keys. exportedRows with true drops row 1; with false it keeps all three.
TEST(GridExportRules, EmptyRowsAreThoseWithKeysOnly) {
    GridSnapshot g = beds();
    // A table number column counts as a key as well.
    g.columns.push_back(col("Ntbl", "Таблица", 0, ColumnType::Integer));
    for (auto& r : g.rows) r.push_back({1, "1"});
    EXPECT_TRUE(rowHasData(g, 0));
    EXPECT_FALSE(rowHasData(g, 1));  // zero and NULL only
    EXPECT_TRUE(rowHasData(g, 2));   // a negative
    EXPECT_EQ(exportedRows(g, true), (std::vector<int>{0, 2}));
    EXPECT_EQ(exportedRows(g, false), (std::vector<int>{0, 1, 2}));
    // A text "0" is nothing either.
    g.rows[2][6] = txt("0");
    // With its -0.5 replaced by the text "0", row 2 has only keys, NULL and zero left.
    EXPECT_FALSE(rowHasData(g, 2));
}

// Form text uses a decimal comma at the column's places and a single space for zero or NULL, which
// the sheet writes as an Empty cell. row_A stays text on both sides. x1, of type Other, gives no
// form text at all but is still a Text cell in the sheet.
TEST(GridExportRules, CellTextsForFormsAndSheets) {
    const GridSnapshot g = beds();
    struct Case {
        int row, column;
        std::optional<QString> word;
        DocumentCell::Kind sheetKind;
        double number;
    } cases[] = {
        {0, 5, "12", DocumentCell::Kind::Number, 12},
        {0, 6, "12,5", DocumentCell::Kind::Number, 12.5},   // the grid's one decimal, with a comma
        {2, 6, "-0,5", DocumentCell::Kind::Number, -0.5},
        {1, 5, " ", DocumentCell::Kind::Empty, 0},          // zero
        {1, 6, " ", DocumentCell::Kind::Empty, 0},          // NULL
        {0, 4, "001", DocumentCell::Kind::Text, 0},         // a row number stays text
        {0, 7, std::nullopt, DocumentCell::Kind::Text, 0},  // a type a form cannot hold
    };
    for (const Case& c : cases) {
        const SnapshotColumn& column = g.columns[static_cast<size_t>(c.column)];
        EXPECT_EQ(wordProcessorText(column, g.cell(c.row, c.column)), c.word) << c.row << "," << c.column;
        const DocumentCell cell = spreadsheetCell(column, g.cell(c.row, c.column));
        EXPECT_EQ(cell.kind, c.sheetKind) << c.row << "," << c.column;
        if (cell.kind == DocumentCell::Kind::Number) {
            EXPECT_DOUBLE_EQ(cell.number, c.number);
            EXPECT_EQ(cell.decimals, column.decimals);
        }
    }
}

// Each heading is built from its parts in a fixed pattern, and an empty composition gives a single
// space.
TEST(GridExportRules, HeadingLines) {
    EXPECT_EQ(territoryLine("ЦРБ"), "Территория: ЦРБ");
    EXPECT_EQ(periodLine("II квартал", 2024), "Отчетный период: II квартал, 2024 год");
    EXPECT_EQ(periodMarkerText("II квартал", 2024), "II квартал, 2024 год. ");
    EXPECT_EQ(compositionMarkerText(""), " ");
    EXPECT_EQ(compositionMarkerText("0101, 0102"), "Состав свода: 0101, 0102");
    EXPECT_EQ(webPageFirstLine("Ф.12 т.1000", "ЦРБ", "010201", "I квартал", 2024),
              "РИВЕНТА.   Ф.12 т.1000;   Территория: ЦРБ (010201);    Отчетный период: I квартал, 2024 год");
}

// A rule is three '|'-separated integers: column, first row, last row. Fewer parts, a non-number,
// a first row after the last, and column 0 are all rejected.
TEST(GridExportRules, BoldRule) {
    const auto r = parseBoldRule("1|10|25");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->column, 1);
    EXPECT_EQ(r->firstRow, 10);
    EXPECT_EQ(r->lastRow, 25);
    for (const char* bad : {"", "1|10", "a|10|20", "1|20|10", "0|1|2"}) EXPECT_FALSE(parseBoldRule(bad)) << bad;
}

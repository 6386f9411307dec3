// The grid widget on a real window (offscreen): headers, frozen columns,
// typing into cells and the row saved on leaving the cell.
#include "grid_delegate.h"
#include "grid_fixture.h"
#include "grid_pane.h"
#include "multi_level_header.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace vexo;
using Cell = grid::MultiLevelHeaderView::Cell;

namespace {

// Beds of a hospital by profile: fixed rows, a two- and three-level header,
// a formula, one locked cell.
const char* const kBedsTable = R"(
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (1, 5, 0, 'lpu_', 'Учреждение=120', 'lpu', NULL, NULL, 1);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (2, 5, 0, 'period_', 'Период=60', 'period', NULL, NULL, 2);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (3, 5, 0, 'god', 'Год=40', NULL, NULL, NULL, 3);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (4, 5, 0, 'row_B', 'Профиль коек=160', 'rows', NULL, NULL, 4);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (5, 5, 0, 'row_A', '№ стр.=40', NULL, NULL, NULL, 5);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (6, 5, 0, 'n3', 'Число коек|на начало года', NULL, NULL, NULL, 6);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (7, 5, 0, 'n4', 'Число коек|на конец года|всего=70', NULL, '1', NULL, 7);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (8, 5, 0, 'n5', 'Число коек|на конец года|детских=70', NULL, NULL, NULL, 8);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (9, 5, 0, 'n6', 'Поступило больных за год, всего', NULL, NULL, NULL, 9);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, FORMULA, NEXT) VALUES (10, 5, 0, 'n7', 'Оборот койки', NULL, '2', '[n6]/[n3]', 10);
INSERT INTO "ROWS" (TBL, GOD, A, B, C, ITEM) VALUES (5, 0, '001', 'Всего', '1', 1);
INSERT INTO "ROWS" (TBL, GOD, A, B, C, ITEM) VALUES (5, 0, '002', 'терапевтические', '2', 2);
INSERT INTO "ROWS" (TBL, GOD, A, B, C, ITEM) VALUES (5, 0, '003', 'хирургические', '3', 3);
INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, "ROW", N3, N4, N6) VALUES (5, '010001', 'I', 2024, '001', 100, 0, 250);
INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, "ROW", N4) VALUES (5, '010001', 'I', 2024, '002', -1.5);
INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, "ROW") VALUES (5, '010001', 'I', 2024, '003');
INSERT INTO CELLS (AUTOINC, TBLNAME, "ROWS", COL, COLORFLD) VALUES (1, '5', '1', 'N4', 'gray');
)";

// Enumerators follow the AUTOINC order 1–10 of the COLUMNS rows above, so they serve directly as
// the model's column indexes.
enum Column { Lpu, Period, God, RowB, RowA, N3, N4, N5, N6, N7 };

// Builds the database from kBedsTable, registers table 5 and shows the grid in a real window. The
// constructor waits until the window is exposed, so tests that compare widths and positions see
// laid-out geometry.
struct BedsGrid : test::GridFixture {
    QWidget window;

    BedsGrid() : GridFixture(kBedsTable) {
        grid::CatalogueTable t;
        t.number = 5;
        t.title = "Коечный фонд";
        t.formKod = "0120000";
        t.tblKod = "005000";
        t.vidSvoda = "свод:_сумма";
        // "5" here gives the five frozen columns checked in FrozenColumnsAndWidths; the
        // fit-to-window test replaces it with "+".
        t.alignGr = "5";
        t.alignGr800 = "3";
        t.getCellParams = "N4";
        addTable(t);
        // The layout makes `window` the grid's parent, and the destructor below undoes this.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid.get());
        window.resize(1000, 400);
        open("Коечный фонд");
        window.show();
        window.activateWindow();
        // Geometry checks need the window mapped; they are meaningless before exposure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // `window` is destroyed before the base's `grid` and would delete its child grid. Detaching
    // here leaves the grid to be deleted only by the fixture's smart pointer.
    ~BedsGrid() { grid->setParent(nullptr); }

    grid::GridModel* model() { return grid->gridModel(); }
    // Returns the display text, which is how the tests see number formatting: zero shows as empty.
    QString shown(int row, int column) { return model()->index(row, column).data().toString(); }
    // The value another workstation reads from the database.
    std::string stored(const char* field, const char* row) {
        // A separate attachment and transaction see only what was committed, so a value still
        // being edited in the grid reads as it was before the edit. NULL is returned as "null";
        // numbers come back as text with two decimals, such as "12.50".
        fb::Attachment other = db.connectAgain();
        fb::Transaction tr(other);
        tr.start();
        fb::Statement st(tr, std::string("select ") + field + " from TBL where NTBL=5 and \"ROW\"='" + row + "'");
        st.execute();
        st.fetch();
        const std::string text = st.value(0).isNull() ? "null" : st.value(0).toText();
        st.close();
        tr.commit();
        return text;
    }
    // Keys as the user types them: the first opens the cell's editor, the rest go into it.
    void type(int column, const QString& text) {
        // paneOf picks the frozen or scrolled view that holds the column. The first key to that
        // view starts the editor; the rest go to whatever then has focus, which is the editor.
        QTest::keyClicks(grid->paneOf(column), text.left(1));
        if (text.size() > 1) QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    void goTo(int row, int column) {
        grid->setCurrentCell(row, column);
        // Focus must be on the right pane, or the keys from type() go nowhere.
        grid->paneOf(column)->setFocus();
        QApplication::processEvents();
    }
};

TEST(DataGrid, HeaderMergesUpperParts) {
    BedsGrid g;
    grid::MultiLevelHeaderView* header = g.grid->mainView()->multiHeader();
    // Three levels, because the longest titles have three parts separated by "|".
    ASSERT_EQ(header->levels(), 3);
    // Cell fields read as first column, last column, top level, bottom level, text. Here "Число
    // коек" spans N3 to N5 on level 0 only.
    EXPECT_EQ(header->cellAt(N3, 0), (Cell{N3, N5, 0, 0, "Число коек"}));
    EXPECT_EQ(header->cellAt(N5, 0), (Cell{N3, N5, 0, 0, "Число коек"}));
    EXPECT_EQ(header->cellAt(N3, 1), (Cell{N3, N3, 1, 2, "на начало года"}));  // the last part reaches the bottom
    EXPECT_EQ(header->cellAt(N4, 1), (Cell{N4, N5, 1, 1, "на конец года"}));
    EXPECT_EQ(header->cellAt(N4, 2), (Cell{N4, N4, 2, 2, "всего"}));
    EXPECT_EQ(header->cellAt(N5, 2), (Cell{N5, N5, 2, 2, "детских"}));
    EXPECT_EQ(header->cellAt(N6, 0), (Cell{N6, N6, 0, 2, "Поступило больных за год, всего"}));
    // The merged cell spans its columns on the screen.
    const QRect top = header->cellRect(header->cellAt(N3, 0));
    EXPECT_EQ(top.width(), g.grid->columnWidth(N3) + g.grid->columnWidth(N4) + g.grid->columnWidth(N5));
    // The left edge is the viewport position of the cell's first column.
    EXPECT_EQ(top.left(), header->sectionViewportPosition(N3));
    // Both panes' headers are equally high, so the rows stay level.
    EXPECT_EQ(g.grid->frozenView()->horizontalHeader()->height(), header->height());
}

TEST(DataGrid, NeighboursWithOtherUpperPartsStayApart) {
    // Four top-level "А" parts at 0–1, 3, 4 and 5–6. Columns 0–1 merge, but "Б" at 2 keeps column
    // 3 apart. Column 4 is a whole single-part title reaching the bottom, so it joins neither
    // neighbour. Columns 5–6 merge.
    const QStringList titles{"А|x", "А|y", "Б|y", "А|z", "А", "А|w|1", "А|w|2"};
    const std::vector<Cell> cells = grid::MultiLevelHeaderView::layoutCells(titles, {}, 3);
    const std::vector<Cell> top(cells.begin(), cells.begin() + 5);
    const std::vector<Cell> expected{{0, 1, 0, 0, "А"}, {2, 2, 0, 0, "Б"}, {3, 3, 0, 0, "А"}, {4, 4, 0, 2, "А"},
                                     {5, 6, 0, 0, "А"}};
    EXPECT_EQ(top, expected);
    // A hidden column between two parts of a group does not split it.
    const std::vector<Cell> joined = grid::MultiLevelHeaderView::layoutCells({"А|x", "Б", "А|y"}, {false, true, false}, 2);
    EXPECT_EQ(joined.front(), (Cell{0, 2, 0, 0, "А"}));
}

// A turned caption makes its bottom level as high as the caption is long (up
// to a cap); an upper part shared by the group stays one line.
TEST(DataGrid, TurnedCaptionsSetTheBottomLevelHeight) {
    const QFont font;
    const QFontMetrics fm(font);
    const QString name = "Областная клиническая больница";
    const QString endless = name.repeated(20);
    // The height of one upright line in a 20-pixel column, used as the lower bound for a level
    // holding only a short upright part.
    const int line = grid::MultiLevelHeaderView::measureLevelHeights({"x"}, {20}, {false}, fm).front();
    const int cap = grid::MultiLevelHeaderView::kMaxVerticalLength;
    struct Case {
        const char* name;
        QStringList titles;
        std::vector<bool> vertical;
        QVector<int> least, most;  // bounds of each level's height
    } cases[] = {
        {"turned", {name}, {true}, {fm.horizontalAdvance(name)}, {fm.horizontalAdvance(name) + 20}},
        {"upright wraps in the narrow column", {name}, {false}, {line}, {fm.horizontalAdvance(name) - 1}},
        {"turned under a shared upper part", {"Члены|" + name, "Члены|x"}, {true, true},
         {line, fm.horizontalAdvance(name)}, {line, fm.horizontalAdvance(name) + 20}},
        {"capped", {endless}, {true}, {cap}, {cap + 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every column is 20 pixels wide and none is hidden, so only the titles and turning vary
        // between cases.
        const std::vector<int> widths(static_cast<size_t>(c.titles.size()), 20);
        const std::vector<bool> hidden(static_cast<size_t>(c.titles.size()), false);
        const QVector<int> heights =
            grid::MultiLevelHeaderView::measureLevelHeights(c.titles, widths, hidden, fm, 5, c.vertical);
        ASSERT_EQ(heights.size(), c.least.size());
        for (int l = 0; l < heights.size(); ++l) {
            EXPECT_GE(heights[l], c.least[l]) << l;
            EXPECT_LE(heights[l], c.most[l]) << l;
        }
    }
}

TEST(DataGrid, FrozenColumnsAndWidths) {
    BedsGrid g;
    // Five frozen: Lpu, Period, God, RowB and RowA.
    EXPECT_EQ(g.grid->frozenCols(), 5);
    EXPECT_TRUE(g.grid->frozenView()->isVisible());
    for (int c = Lpu; c <= N7; ++c) {
        // Each column is shown in exactly one pane: the first five in the frozen view, the rest in
        // the main view.
        EXPECT_EQ(g.grid->frozenView()->isColumnHidden(c), c > RowA) << c;
        EXPECT_EQ(g.grid->mainView()->isColumnHidden(c), c <= RowA) << c;
    }
    EXPECT_EQ(g.grid->paneOf(RowB), g.grid->frozenView());
    EXPECT_EQ(g.grid->columnWidth(Period), 60);
    EXPECT_EQ(g.grid->columnWidth(N4), 70);
    EXPECT_LE(g.grid->columnWidth(N6), 150);  // no width given: at most 150
    EXPECT_GT(g.grid->columnWidth(N6), 0);

    // Scrolling the rest keeps the frozen columns and the rows level.
    g.grid->mainView()->verticalScrollBar()->setValue(1);
    EXPECT_EQ(g.grid->frozenView()->verticalScrollBar()->value(), g.grid->mainView()->verticalScrollBar()->value());

    // Without the columns ShowPerLpu hides, the frozen count shrinks with them.
    g.host.gridSettings.showPerLpu = false;
    g.open("Коечный фонд");
    // The frozen count counts only shown columns: with Lpu hidden, RowB and RowA remain, and RowA
    // stays in the frozen pane.
    EXPECT_EQ(g.grid->frozenCols(), 2);
    EXPECT_TRUE(g.grid->frozenView()->isColumnHidden(Lpu));
    EXPECT_FALSE(g.grid->frozenView()->isColumnHidden(RowA));
    EXPECT_TRUE(g.grid->mainView()->isColumnHidden(RowA));
}

TEST(DataGrid, FitToWindowFollowsResize) {
    BedsGrid g;
    // The catalogue entry is edited and the table reopened, because the setting takes effect only
    // on opening.
    g.host.catalogue.begin()->second.alignGr = "+";
    g.open("Коечный фонд");
    QApplication::processEvents();
    auto total = [&] {
        int sum = 0;
        for (int c = Lpu; c <= N7; ++c) sum += g.grid->columnWidth(c);
        return sum;
    };
    // "+" fits all columns to the window, with no frozen pane.
    EXPECT_FALSE(g.grid->frozenView()->isVisible());
    EXPECT_EQ(total(), g.grid->mainView()->viewport()->width());
    g.window.resize(700, 400);
    QApplication::processEvents();
    // After shrinking the window the widths refit, and their sum still equals the viewport width
    // and is under 700.
    EXPECT_EQ(total(), g.grid->mainView()->viewport()->width());
    EXPECT_LT(total(), 700);
}

TEST(DataGrid, FitToWindowLeavesTheFrozenPaneItsRoom) {
    // The scrolled columns share the room the frozen pane leaves, not the whole grid's.
    // A new set of frozen columns on a grid already shown moves the border between the panes.
    BedsGrid g;
    // Switched on after the grid is shown, so each new frozen count below must move the pane
    // border on a live grid.
    g.grid->setAutoFitColWidths(true);
    QApplication::processEvents();
    for (int frozen : {2, 5}) {
        SCOPED_TRACE(frozen);
        g.grid->setFrozenCols(frozen);
        QApplication::processEvents();
        ASSERT_TRUE(g.grid->frozenView()->isVisible());
        int scrolled = 0;
        // The columns from the frozen count to N7 live in the main view, and their widths sum to
        // exactly its viewport.
        for (int c = frozen; c <= N7; ++c) scrolled += g.grid->columnWidth(c);
        EXPECT_EQ(scrolled, g.grid->mainView()->viewport()->width());
    }
}

TEST(DataGrid, NumbersAndColours) {
    BedsGrid g;
    EXPECT_EQ(g.shown(0, N4), "");       // zero shows empty
    // DECIMAL_FM '1' on n4 gives one decimal place.
    EXPECT_EQ(g.shown(1, N4), "-1.5");   // one decimal place
    EXPECT_EQ(g.shown(0, N3), "100");
    EXPECT_EQ(g.shown(0, RowB), "Всего");
    EXPECT_EQ(g.shown(2, RowA), "003");
    const QColor grey = grid::TableGridBuilder::buttonFace();
    // The CELLS row, with row '1', column N4 and colour 'gray', locks the first row's N4; row 1
    // below it stays uncoloured.
    EXPECT_EQ(g.model()->index(0, N4).data(Qt::BackgroundRole).value<QColor>(), grey);  // locked cell
    EXPECT_FALSE(g.model()->index(1, N4).data(Qt::BackgroundRole).isValid());
    // N7 has a formula, so every row's N7 is grey.
    EXPECT_EQ(g.model()->index(1, N7).data(Qt::BackgroundRole).value<QColor>(), grey);  // formula column
}

TEST(DataGrid, TypedValueIsSavedOnLeavingTheCell) {
    BedsGrid g;
    g.goTo(1, N4);
    // Typed with a decimal comma; it is stored as 12.50 and shown as 12.5.
    g.type(N4, "12,5");
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "12,5");
    // Tab moves to N5 and saves the row, leaving the dataset in Browse and the value readable from
    // another connection.
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(g.grid->currentIndex().column(), N5);
    EXPECT_EQ(g.dm.tblYear->state(), data::DatasetState::Browse);
    EXPECT_EQ(g.stored("N4", "002"), "12.50");
    EXPECT_EQ(g.stored("N7", "002"), "null");  // the row formula ran before saving: 0 / 0 stays empty
    EXPECT_EQ(g.shown(1, N4), "12.5");

    // Into the next row by the arrow key: saved as well, formula over the new value.
    g.goTo(0, N6);
    // Row 001 has N3 = 100, so typing N6 = 300 makes N7 = 300 / 100 = 3.00 once the down arrow
    // saves the row.
    g.type(N6, "300");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(g.stored("N6", "001"), "300.00");
    EXPECT_EQ(g.stored("N7", "001"), "3.00");
}

TEST(DataGrid, LockedAndComputedCellsRefuseTyping) {
    BedsGrid g;
    test::ScriptedDialogs dialogs;
    // The cases are a locked cell, a formula cell and the RowB name column. None of them may open
    // an editor or put the row into Edit.
    for (auto [row, column] : {std::pair{0, int(N4)}, {1, int(N7)}, {0, int(RowB)}}) {
        g.goTo(row, column);
        g.type(column, "7");
        QApplication::processEvents();
        EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr) << row << "/" << column;
        EXPECT_EQ(g.dm.tblYear->state(), data::DatasetState::Browse);
    }
    // The locked cell keeps its stored 0.
    EXPECT_EQ(g.stored("N4", "001"), "0.00");
    EXPECT_TRUE(dialogs.messages.isEmpty());  // refused without a word
    // The unlocked cell below it takes a value.
    g.goTo(1, N4);
    g.type(N4, "7");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST(DataGrid, CursorCrossesBetweenPanes) {
    BedsGrid g;
    g.goTo(0, RowA);
    // Right from RowA, the last frozen column, goes to N3, the first scrolled one, and focus
    // follows into the main view.
    QTest::keyClick(g.grid->frozenView(), Qt::Key_Right);
    EXPECT_EQ(g.grid->currentIndex().column(), N3);
    EXPECT_TRUE(g.grid->mainView()->hasFocus());
    QTest::keyClick(g.grid->mainView(), Qt::Key_Left);
    EXPECT_EQ(g.grid->currentIndex().column(), RowA);
    EXPECT_TRUE(g.grid->frozenView()->hasFocus());
}

TEST(DataGrid, EscapeGivesUpTheRow) {
    BedsGrid g;
    g.goTo(2, N5);
    g.type(N5, "9");
    // Enter puts the value into the row but does not save it, so the row stays in Edit, unlike
    // leaving the cell with Tab.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QApplication::processEvents();  // the editor commits after the key
    EXPECT_EQ(g.dm.tblYear->state(), data::DatasetState::Edit);
    // Escape cancels the whole row edit: the grid shows the old empty value and the database keeps
    // NULL.
    QTest::keyClick(g.grid->mainView(), Qt::Key_Escape);
    EXPECT_EQ(g.dm.tblYear->state(), data::DatasetState::Browse);
    EXPECT_EQ(g.shown(2, N5), "");
    EXPECT_EQ(g.stored("N5", "003"), "null");
}

// For looking at the grid with one's own eyes: VEXO_GRID_SCREENSHOT=file.png
// saves the window as drawn, VEXO_GRID_SHOW_SECONDS keeps it on the screen.
TEST(DataGrid, Screenshot) {
    const QString file = qEnvironmentVariable("VEXO_GRID_SCREENSHOT");
    if (file.isEmpty()) GTEST_SKIP() << "set VEXO_GRID_SCREENSHOT to a file name";
    std::string more;
    const char* profiles[] = {"кардиологические", "гастроэнтерологические", "пульмонологические", "эндокринологические",
                              "неврологические", "травматологические", "урологические", "гинекологические",
                              "офтальмологические", "оториноларингологические", "инфекционные", "педиатрические"};
    // Numbering continues after kBedsTable's rows 001–003. Codes are padded to three digits: r = 4
    // gives "004", r = 10 gives "010".
    int r = 4;
    for (const char* p : profiles) {
        const std::string a = (r < 10 ? "00" : "0") + std::to_string(r);
        more += "INSERT INTO \"ROWS\" (TBL, GOD, A, B, C, ITEM) VALUES (5, 0, '" + a + "', '" + p + "', '" + a + "', " +
                std::to_string(r) + ");\n";
        // Each row gets N3 = 10r, N4 = 10r+2.5, N5 = r and N6 = 40r; for r = 4 that is 40, 42.5, 4
        // and 160.
        more += "INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", N3, N4, N5, N6) VALUES (5, '010001', 'I', 2024, '" + a +
                "', " + std::to_string(10 * r) + ", " + std::to_string(10 * r + 2) + ".5, " + std::to_string(r) + ", " +
                std::to_string(40 * r) + ");\n";
        ++r;
    }
    // One CELLS row lists rows '2,5,7' of N4 as yellow, which shows only because colorCells is set
    // below.
    more += "INSERT INTO CELLS (AUTOINC, TBLNAME, \"ROWS\", COL, COLORFLD) VALUES (2, '5', '2,5,7', 'N4', 'yellow');\n";
    // A fixture like BedsGrid but doing nothing in its constructor, so this test can add rows to
    // the script and lay out the window itself.
    struct Shown : test::GridFixture {
        QWidget window;
        explicit Shown(const std::string& script) : GridFixture(std::string(kBedsTable) + script) {}
    } g(more);
    grid::CatalogueTable t;
    t.number = 5;
    t.title = "Коечный фонд";
    t.formKod = "0120000";
    t.tblKod = "005000";
    t.alignGr = "5";
    t.getCellParams = "N4";
    g.addTable(t);
    g.host.gridSettings.colorCells = true;
    auto* layout = new QVBoxLayout(&g.window);
    layout->addWidget(g.grid.get());
    // The navigator under the grid belongs to the host, not to the window.
    layout->addWidget(&g.host.navigator);
    g.window.setWindowTitle("Ривента");
    g.window.resize(1000, 520);
    g.open("Коечный фонд");
    g.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.window));
    g.grid->setCurrentCell(1, N3);
    // Gives the window time to finish drawing before the grab.
    QTest::qWait(300);
    EXPECT_TRUE(g.window.grab().save(file));
    // With VEXO_GRID_SHOW_SECONDS unset, the value reads as 0 and there is no wait.
    QTest::qWait(1000 * qEnvironmentVariableIntValue("VEXO_GRID_SHOW_SECONDS"));
    // Both widgets are detached before `window` is destroyed, for the same reason as in ~BedsGrid.
    g.grid->setParent(nullptr);
    g.host.navigator.setParent(nullptr);
}

}  // namespace

// Calculation through the real windows on a copy of the demo database: F10
// calculates a table and the grid shows the results, F11 one cell, Ctrl+F11
// shows a cell's formula.
#include "control/control_texts.h"
#include "control/tf_check.h"
#include "control/tf_wfld.h"
#include "control_fixture.h"
#include "data/data_module.h"
#include "startup/placement_store.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::control;
using test::ControlDemo;
using M = workspace::MenuItem;

namespace {

// Builds the filter for one TBL row from the table number, institution, period, year and row code.
// ROW is double-quoted and the text values are single-quoted. The leading space lets the result
// follow "from TBL" directly. For example, where(1, "010101", "I", 2024, "001") gives " where
// NTBL=1 and LPU='010101' and PERIOD='I' and GOD=2024 and "ROW"='001'".
std::string where(int table, const char* lpu, const char* period, int year, const char* row) {
    return " where NTBL=" + std::to_string(table) + " and LPU='" + lpu + "' and PERIOD='" + period +
           "' and GOD=" + std::to_string(year) + " and \"ROW\"='" + row + "'";
}

// What the grid shows in a column of the row with this code.
QString shown(ControlDemo& demo, const QString& row, const char* field) {
    // Finds the grid column through the builder's column list. It then takes the dataset record
    // whose trimmed ROW matches and reads the grid model at that record's index, which assumes the
    // grid rows follow the dataset's record order.
    workspace::TfMain& main = demo.main();
    data::Dataset& rows = *demo.dm.tblYear;
    const int column = main.gridBuilder().columns().indexOfField(field);
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, rows.fieldIndex("ROW")).toString().trimmed() == row)
            return main.DBGridEh1->gridModel()->index(r, column).data().toString();
    return "no row";
}

// The main window's cursor on a cell of the open table.
void selectCell(ControlDemo& demo, const QString& row, const char* field) {
    workspace::TfMain& main = demo.main();
    data::Dataset& rows = *demo.dm.tblYear;
    for (int r = 0; r < rows.recordCount(); ++r)
        if (rows.valueAt(r, rows.fieldIndex("ROW")).toString().trimmed() == row) {
            main.DBGridEh1->setCurrentCell(r, main.gridBuilder().columns().indexOfField(field));
            return;
        }
    // FAIL() in a void helper records a fatal failure and returns from the helper only; the
    // calling test goes on.
    FAIL() << "no row " << row.toStdString();
}

// Reports the cursor as "<row code>/<upper-case field>", for example "001/N3", or "none" when the
// grid has no current index.
QString selectedCell(ControlDemo& demo) {
    const QModelIndex at = demo.main().DBGridEh1->currentIndex();
    if (!at.isValid()) return "none";
    data::Dataset& rows = *demo.dm.tblYear;
    return rows.valueAt(at.row(), rows.fieldIndex("ROW")).toString().trimmed() + "/" +
           demo.main().gridBuilder().columns().at(at.column()).eng.toUpper();
}

}  // namespace

// Saves the stored N4 of row 001 and N14 of row 002, then clears them (0 and null) before opening
// the table. F10 must then compute both values back, so the formulas are checked against the
// demo's own figures.
TEST(TableCalculation, F10FillsTheFormulaCellsAndTheGridShowsThem) {
    ControlDemo demo;
    const int y = demo.year;
    const std::string total = demo.stored("select N4 from TBL" + where(1, "010101", "I", y, "001"));
    const std::string days = demo.stored("select N14 from TBL" + where(1, "010101", "I", y, "002"));
    demo.run("update TBL set N4 = 0" + where(1, "010101", "I", y, "001"));
    demo.run("update TBL set N14 = null" + where(1, "010101", "I", y, "002"));
    demo.openTable(1, "010101", "I", y);
    bool calculationMode = false;
    // The window must open in calculation mode: the calculation title and button caption, and of
    // the three checkboxes only the first is shown, and it is checked.
    demo.drive = [&](ControlWindow& w) {
        auto& c = dynamic_cast<TfCheck&>(w);
        calculationMode = c.windowTitle() == "Автоподсчет" && c.btnCheck->text() == "&Подсчет" &&
                          c.CheckBox1->isVisible() && c.CheckBox1->isChecked() && !c.CheckBox2->isVisible() &&
                          !c.CheckBox3->isVisible();
        demo.pickInstitution(w, "010101");
        c.btnCheck->click();
        EXPECT_FALSE(c.isVisible());  // closed by the box
    };
    demo.main().mainMenu().action(M::AutoCalc)->trigger();
    EXPECT_TRUE(calculationMode);
    EXPECT_EQ(demo.stored("select N4 from TBL" + where(1, "010101", "I", y, "001")), total);
    EXPECT_EQ(demo.stored("select N14 from TBL" + where(1, "010101", "I", y, "002")), days);
    EXPECT_EQ(shown(demo, "001", "N4").toDouble(), std::stod(total));
    // Shown with the column's decimals.
    EXPECT_NEAR(shown(demo, "002", "N14").toDouble(), std::stod(days), 0.051);
    EXPECT_TRUE(demo.dialogs.messages.isEmpty());
    EXPECT_FALSE(demo.logBytes().size() > 0);  // calculation writes no log
}

// Table 3 has no formulas. The drive only clicks, without choosing an institution, and the sum
// over every table 3 row must not change and no message may appear.
TEST(TableCalculation, F10OnATableWithoutFormulasDoesNothingAndSaysNothing) {
    ControlDemo demo;
    demo.openTable(3, "010101", "I", demo.year);
    const std::string before = demo.stored("select sum(N1 + N2 + N3) from TBL where NTBL = 3");
    demo.drive = [&](ControlWindow& w) { w.btnCheck->click(); };
    demo.main().mainMenu().action(M::AutoCalc)->trigger();
    EXPECT_EQ(demo.stored("select sum(N1 + N2 + N3) from TBL where NTBL = 3"), before);
    EXPECT_TRUE(demo.dialogs.messages.isEmpty());
}

// Sets N3 and N4 of row 001 in table 360 to 1. F11 on N3 must restore N3 to its saved value and
// leave N4 untouched; the stored text "1.00" has two decimals.
TEST(CellCalculation, F11CalculatesTheCellAndKeepsItSelected) {
    ControlDemo demo;
    const int y = demo.year;
    const std::string total = demo.stored("select N3 from TBL" + where(360, "010101", "год", y, "001"));
    demo.run("update TBL set N3 = 1" + where(360, "010101", "год", y, "001"));
    demo.run("update TBL set N4 = 1" + where(360, "010101", "год", y, "001"));
    demo.openTable(360, "010101", "год", y);
    selectCell(demo, "001", "N3");
    QAction* f11 = demo.main().mainMenu().action(M::AutoCalcCell);
    // The F11 item must be offered for this table before it is triggered.
    ASSERT_TRUE(f11->isVisible());
    f11->trigger();
    EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join("; ").toStdString();
    EXPECT_EQ(demo.stored("select N3 from TBL" + where(360, "010101", "год", y, "001")), total);
    // Only the cell of the found formula.
    EXPECT_EQ(demo.stored("select N4 from TBL" + where(360, "010101", "год", y, "001")), "1.00");
    EXPECT_NEAR(shown(demo, "001", "N3").toDouble(), std::stod(total), 0.051);
    EXPECT_EQ(selectedCell(demo), "001/N3");
    // A launch count of 0 shows that F11 works without going through the launcher's window hook.
    EXPECT_EQ(demo.launched, 0);  // no window to see
}

// Row 002/N3 has no formula: one error message with the fixed caption, and the cursor stays on the
// cell.
TEST(CellCalculation, F11WithoutAFormulaSaysSoAndKeepsTheCell) {
    ControlDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    selectCell(demo, "002", "N3");
    demo.main().mainMenu().action(M::AutoCalcCell)->trigger();
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, texts::kNoDataForCalculation);
    EXPECT_EQ(demo.dialogs.messages[0].caption, "Сообщение");
    EXPECT_EQ(demo.dialogs.messages[0].icon, ui::Icon::Error);
    EXPECT_EQ(selectedCell(demo), "002/N3");
    // Without data there is nothing to calculate either.
    demo.openTable(360, "010101", "год", demo.year - 20);
    demo.main().mainMenu().action(M::AutoCalcCell)->trigger();
    // The messages collect over the whole test, so the year with no data adds a second copy of the
    // same text.
    EXPECT_EQ(demo.dialogs.texts().count(texts::kNoDataForCalculation), 2);
}

// The setup adds formula 00360009, which also targets cell 030,3600,001,04, and sets USL2 to it
// for form 360. The window must still show 00360002. Its title reads "формула подсчета <number>
// (<cell>)" and the formula sits in a read-only field.
TEST(CellCalculation, CtrlF11ShowsTheFirstFormulaOfTheCell) {
    // A later formula that also names the cell is not the one shown.
    ControlDemo demo({"INSERT INTO POKAZC (A1, A2) VALUES ('00360009', '00030,3600,001,04=0')",
                      "UPDATE USLC SET USL2 = '00360009' WHERE FORMA = '360'"});
    demo.openTable(360, "010101", "год", demo.year);
    selectCell(demo, "001", "N4");
    const std::string before = demo.stored("select N4 from TBL" + where(360, "010101", "год", demo.year, "001"));
    QAction* show = demo.main().mainMenu().action(M::ShowCellFormula);
    ASSERT_TRUE(show->isVisible());
    show->trigger();
    Tfwfld* w = demo.launcher().formulaWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowTitle(), "формула подсчета 00360002 (030,3600,001,04)");
    EXPECT_EQ(w->edFormula->text(), "00030,3600,001,04=00030,3600,002П005,04");
    EXPECT_TRUE(w->edFormula->isReadOnly());
    EXPECT_EQ(demo.stored("select N4 from TBL" + where(360, "010101", "год", demo.year, "001")), before);  // nothing calculated
    EXPECT_EQ(selectedCell(demo), "001/N4");
    // The window is reused and keeps its place.
    w->move(130, 90);
    w->close();
    selectCell(demo, "001", "N3");
    show->trigger();
    EXPECT_EQ(demo.launcher().formulaWindow(), w);
    EXPECT_EQ(w->windowTitle(), "формула подсчета 00360001 (030,3600,001,03)");
    EXPECT_EQ(startup::placementStore()->value("Tfwfld/position").toPoint(), w->pos());
}

// Rewrites formula 00001003 of table 1, clears CheckBox1 in the drive and runs F10. The run ends
// with one message that names the formula, and the window is ready again: the exit button reads
// "&Закрыть", the run button is enabled and nothing is running.
TEST(TableCalculation, AFailingFormulaEndsTheRunAndStoresNothingOfIt) {
    // The third formula of table 1 writes into a column that is not there.
    ControlDemo demo({"UPDATE POKAZC SET A2 = '12,1000,1,31=1' WHERE A1 = '00001003'"});
    const int y = demo.year;
    demo.run("update TBL set N4 = 0" + where(1, "010101", "I", y, "001"));
    demo.openTable(1, "010101", "I", y);
    QString exitCaption;
    bool runnable = false;
    demo.drive = [&](ControlWindow& w) {
        auto& c = dynamic_cast<TfCheck&>(w);
        demo.pickInstitution(w, "010101");
        c.CheckBox1->setChecked(false);
        c.btnCheck->click();
        exitCaption = c.btnExit->text();
        runnable = c.btnCheck->isEnabled() && !c.running();
    };
    demo.main().mainMenu().action(M::AutoCalc)->trigger();
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_TRUE(demo.dialogs.messages[0].text.contains("00001003")) << demo.dialogs.messages[0].text.toStdString();
    EXPECT_EQ(exitCaption, "&Закрыть");
    EXPECT_TRUE(runnable);
    // The formulas before it are given up with it: the table stays as it was.
    EXPECT_EQ(demo.stored("select N4 from TBL" + where(1, "010101", "I", y, "001")), "0.00");
}

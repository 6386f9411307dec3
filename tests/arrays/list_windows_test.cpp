// The lists of reporting territories and of filled tables as the main
// window's "&Анализ" opens them, offscreen on copies of the demo database.
#include "arrays/list_launcher.h"
#include "arrays/tf_list_lpu.h"
#include "arrays/tf_list_tbl.h"
#include "demo_main.h"
#include "qstring_print.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using arrays::TfListLPU;
using arrays::TfListTbl;
using M = workspace::MenuItem;

namespace {

constexpr int kYear = 2095;  // no demo data: only the rows below

std::string tbl(int table, const char* lpu, const char* period, const char* row) {
    return "insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA) values (" + std::to_string(table) + ", '" + lpu +
           "', '" + period + "', " + std::to_string(kYear) + ", '" + row + "', 0)";
}

const std::vector<std::string> kRows{
    // Two codifier entries of one name, both reporting table 1.
    "insert into KODIF (A, C, B, B1, A3, RAION) values ('019971', '9971', 'Одноимённая больница', "
    "'Одноимённая больница 1', '', '01')",
    "insert into KODIF (A, C, B, B1, A3, RAION) values ('019972', '9972', 'Одноимённая больница', "
    "'Одноимённая больница 2', '', '01')",
    tbl(1, "019971", "I  ", "001"),
    tbl(1, "019972", "I  ", "001"),
    // The default territory: three rows of table 1, table 2 only from row "002",
    // table 3 filled, table 4 of another theme.
    tbl(1, "010101", "I  ", "001"),
    tbl(1, "010101", "I  ", "002"),
    tbl(1, "010101", "I  ", "003"),
    tbl(2, "010101", "I  ", "002"),
    tbl(3, "010101", "I  ", "001"),
    tbl(4, "010101", "I  ", "001"),
    // Another period.
    tbl(1, "010103", "II ", "001"),
};

struct ListDemo : DemoMain {
    ListDemo() : DemoMain(kRows) {
        arrays::ListLauncher::install(main());
        openTable(1, "010101", "I", kYear);
    }
    template <class W>
    QList<W*> windows() {
        QList<W*> out;
        for (W* w : main().findChildren<W*>())
            if (w->isVisible()) out << w;
        return out;
    }
    static QStringList lines(const QTableWidget& grid) {
        QStringList out;
        for (int row = 0; row < grid.rowCount(); ++row) out << grid.item(row, 0)->text();
        return out;
    }
    QString title(int ntbl) {
        return QString::fromStdString(stored("select B from TBLNAME where NTBL='" + std::to_string(ntbl) + "'")).trimmed();
    }
    int currentTable() { return main().currentTableInfo() ? main().currentTableInfo()->ntbl.trimmed().toInt() : 0; }
};

}  // namespace

// A territory with several rows is listed once, two of one name are two
// lines; each choice makes a new window, freed when closed.
TEST(ListWindows, ReportingTerritoriesOneLinePerCodeInANewWindowEachTime) {
    ListDemo demo;
    EXPECT_EQ(demo.main().mainMenu().hint(M::ReportedTerritories),
              "Формируется на основе настроек главного окна (отчетный период, год) по текущей таблице");
    demo.trigger(M::ReportedTerritories);
    ASSERT_EQ(demo.windows<TfListLPU>().size(), 1);
    TfListLPU& list = *demo.windows<TfListLPU>().first();
    EXPECT_EQ(list.windowTitle(), "Список отчитавшихся ЛПУ");
    EXPECT_FALSE(list.isModal());
    EXPECT_EQ(ListDemo::lines(*list.DBGrid1),
              (QStringList{"Областная клиническая больница", "Одноимённая больница", "Одноимённая больница"}));
    EXPECT_EQ(list.DBGrid1->item(1, 0)->toolTip(), "019971");
    EXPECT_EQ(list.DBGrid1->item(2, 0)->toolTip(), "019972");
    EXPECT_EQ(list.lblCount->text(), "Всего территорий: 3");

    demo.trigger(M::ReportedTerritories);
    EXPECT_EQ(demo.windows<TfListLPU>().size(), 2);
    list.btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(demo.main().findChildren<TfListLPU*>().size(), 1);
}

// Ctrl+F3: the tables of the theme whose row "001" the default territory
// has; a second choice brings the same window forward as it was, "Обновить"
// reads again.
TEST(ListWindows, FilledTablesOneWindowRefreshedOnlyOnRequest) {
    ListDemo demo;
    EXPECT_EQ(demo.main().mainMenu().action(M::FilledTables)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F3));
    demo.trigger(M::FilledTables);
    ASSERT_EQ(demo.windows<TfListTbl>().size(), 1);
    TfListTbl* list = demo.windows<TfListTbl>().first();
    EXPECT_EQ(list->windowTitle(), "Список заполненных таблиц в разрезе периода и территории");
    EXPECT_EQ(list->lblParams->text(), "Параметры: Областная клиническая больница, I, 2095");
    EXPECT_EQ(ListDemo::lines(*list->DBGrid1), (QStringList{demo.title(1), demo.title(3)}));
    EXPECT_EQ(list->lblCount->text(), "Всего таблиц: 2");

    demo.run(tbl(2, "010101", "I  ", "001"));
    demo.trigger(M::FilledTables);
    ASSERT_EQ(demo.main().findChildren<TfListTbl*>().size(), 1);
    EXPECT_EQ(demo.windows<TfListTbl>().first(), list);
    EXPECT_EQ(list->lblCount->text(), "Всего таблиц: 2");
    list->btnRefresh->click();
    EXPECT_EQ(ListDemo::lines(*list->DBGrid1), (QStringList{demo.title(1), demo.title(2), demo.title(3)}));
    EXPECT_EQ(list->lblCount->text(), "Всего таблиц: 3");

    // Closed, it is made anew at the next choice.
    list->btnClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(demo.main().findChildren<TfListTbl*>().isEmpty());
    demo.trigger(M::FilledTables);
    EXPECT_EQ(demo.windows<TfListTbl>().size(), 1);
}

// "Перейти" and a double click open the chosen table in the main window,
// also after the main window has gone to another theme.
TEST(ListWindows, GoToOpensTheChosenTableInTheMainWindow) {
    ListDemo demo;
    demo.trigger(M::FilledTables);
    TfListTbl* list = demo.windows<TfListTbl>().first();
    ASSERT_EQ(list->DBGrid1->rowCount(), 2);

    list->DBGrid1->setCurrentCell(1, 0);
    list->btnGo->click();
    QApplication::processEvents();
    EXPECT_EQ(demo.currentTable(), 3);

    demo.openTable(4, "010101", "I", kYear);
    const QRect first = list->DBGrid1->visualItemRect(list->DBGrid1->item(0, 0));
    // What a double click delivers: press, release, press, double click, release.
    QWidget* viewport = list->DBGrid1->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, first.center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, first.center());
    QApplication::processEvents();
    EXPECT_EQ(demo.currentTable(), 1);
    EXPECT_EQ(demo.main().themeCode(), QString::fromStdString(demo.stored("select TBLNAME from TBLNAME where NTBL='1'")));
}

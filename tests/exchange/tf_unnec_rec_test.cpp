// The search for redundant records TfUnnecRec and its opener, driven through
// the controls from the main window on copies of the demo database (offscreen).
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "demo_main.h"
#include "exchange/redundant_launcher.h"
#include "exchange/tf_unnec_rec.h"
#include "qstring_print.h"
#include "ui/app_error.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

using M = workspace::MenuItem;

// Rows of table 1, first quarter of a year (UTF-8 SQL): institution 9999, which the codifier does not hold; a territory
// the codifier holds but the main window's list of institutions hides; an
// institution of the codifier written with trailing blanks.
std::vector<std::string> strangeRows(int year) {
    const std::string y = std::to_string(year);
    const auto row = [&](const std::string& lpu, const std::string& r) {
        return "update or insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n1) values (1, '" + lpu +
               "', 'I  ', " + y + ", '" + r + "', 0, 5) matching (ntbl, lpu, period, god, \"ROW\", tipsvoda)";
    };
    return {
        row("9999", "001"),
        row("9999", "002"),
        row("010300", "001"),
        "insert into kodif (a, c, b, b1, a3, raion) values ('017777', '7777', 'Новая', 'Новая', null, '0100')",
        row("017777  ", "001"),
        // Another run's scratch rows.
        "insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", tipsvoda) values (424242, 1, '9999', 'I  ', " + y +
            ", '001', 0)",
    };
}

// Two rows of the list table 10 with one row number, of institution 9999.
std::vector<std::string> listRows(int year) {
    const std::string y = std::to_string(year);
    std::vector<std::string> out;
    for (const char* t : {"900001", "900002"})
        out.push_back("insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, c1) values (10, '9999', 'год', " + y +
                      ", '001', " + t + ", 'строка " + t + "')");
    return out;
}

// The demo's main window with the opener plugged in. The window is shown as
// the user sees it, worked by `drive` and closed afterwards unless it closed
// itself.
struct UnnecDemo : test::DemoMain {
    UnnecDemo() {
        launcher = &RedundantLauncher::install(main());
        launcher->setShowModal([this](TfUnnecRec& w) {
            ++shown;
            w.show();
            QApplication::processEvents();
            if (drive) drive(w);
            if (w.isVisible()) w.close();
        });
    }
    // The item sits in a hidden submenu: it reaches the handler as its menu reports it.
    void open() {
        emit main().mainMenu().triggered(M::RedundantRecords);
        QApplication::processEvents();
    }
    // The main window on a table, with the data of every territory.
    void openAll(int table, const QString& period) {
        openTable(table, "010101", period, year);
        main().cbTerritoryOnlyClick(false);
        ASSERT_FALSE(main().territoryOnly());
    }
    static void choose(TfUnnecRec& w, int ntbl) {
        for (int i = 0; i < w.ListBox1->count(); ++i)
            if (w.ListBox1->item(i)->text().startsWith(ntbl == 1 ? "Ф.12 т.1000" : "Ф.54 т.1000")) {
                w.ListBox1->setCurrentRow(i);
                return;
            }
        ADD_FAILURE() << "no table " << ntbl;
    }
    // What the grid shows, column by column of its rows: "9999|I квартал|2009|001|name".
    static QStringList grid(TfUnnecRec& w) {
        QStringList out;
        QAbstractItemModel* m = w.DBGridEh1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString().trimmed();
            out << cells.join('|');
        }
        return out;
    }
    qint64 here(const QString& sql) { return dm.scalarInt(sql); }

    RedundantLauncher* launcher = nullptr;
    std::function<void(TfUnnecRec&)> drive;
    int shown = 0;
};

TEST(RedundantRecords, FindsInstitutionsTheCodifierDoesNotHoldAndOnlyThose) {
    UnnecDemo demo;
    for (const std::string& sql : strangeRows(demo.year)) demo.run(sql);
    demo.openAll(1, "I");
    // The main window's codifier lists institutions only: territories are hidden.
    demo.dm.setLpuFilterMode(0);
    demo.dm.setLpuFiltered(true);
    ASSERT_FALSE(demo.dm.lpu->locate("A", "010300"));
    const bool commits = demo.dm.tblYear->commitOnPost();
    const int rowAt = 2;
    demo.dm.tblYear->moveTo(rowAt);
    qint64 run = 0;
    demo.drive = [&](TfUnnecRec& w) {
        run = w.search().runNumber();
        EXPECT_EQ(w.windowTitle(), "Поиск \"лишних\" записей");
        EXPECT_EQ(w.ListBox1->currentRow(), 0);
        EXPECT_EQ(w.ListBox1->item(0)->text(), demo.main().catalogue().table(0).title.trimmed());
        EXPECT_TRUE(w.lCount->isHidden());
        EXPECT_TRUE(w.Gauge1->isHidden());
        EXPECT_FALSE(w.btnDelete->isEnabled());
        EXPECT_FALSE(w.btnDeleteAll->isEnabled());
        EXPECT_EQ(w.btnSearch->text(), "&Поиск");
        EXPECT_EQ(w.btnDelete->text(), "&Удалить");
        EXPECT_EQ(w.btnDeleteAll->text(), "Удалить &все");
        EXPECT_EQ(w.btnClose->text(), "&Закрыть");
        // While the window is open every codifier entry counts and deletions wait.
        EXPECT_FALSE(demo.dm.lpu->isFiltered());
        EXPECT_FALSE(demo.dm.tblYear->commitOnPost());

        UnnecDemo::choose(w, 10);  // another table first: its rows, none
        w.btnSearch->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"Найдены \"лишние\" записи (2)!"});
        EXPECT_EQ(demo.dialogs.messages.value(0).caption, "Внимание");
        EXPECT_EQ(demo.dialogs.messages.value(0).icon, ui::Icon::Warning);
        EXPECT_EQ(w.Gauge1->value(), 100);
        EXPECT_TRUE(w.Gauge1->isHidden());
        EXPECT_FALSE(w.lCount->isHidden());
        EXPECT_EQ(w.lCount->text(), "Записей: 0");
        EXPECT_TRUE(UnnecDemo::grid(w).isEmpty());
        EXPECT_FALSE(w.btnDelete->isEnabled());

        UnnecDemo::choose(w, 1);
        const QString y = QString::number(demo.year);
        const QString name1 = QString::fromStdString(demo.stored(
            "select b from \"ROWS\" where tbl = 1 and a = '001' order by god desc rows 1"));
        const QString name2 = QString::fromStdString(demo.stored(
            "select b from \"ROWS\" where tbl = 1 and a = '002' order by god desc rows 1"));
        EXPECT_EQ(UnnecDemo::grid(w), (QStringList{"9999|I квартал|" + y + "|001|" + name1,
                                                   "9999|I квартал|" + y + "|002|" + name2}));
        EXPECT_EQ(w.lCount->text(), "Записей: 2");
        EXPECT_TRUE(w.btnDelete->isEnabled());
        EXPECT_TRUE(w.btnDeleteAll->isEnabled());
        EXPECT_EQ(w.DBGridEh1->model()->headerData(0, Qt::Horizontal).toString(), "Учреждение");
    };
    demo.open();
    EXPECT_EQ(demo.shown, 1);
    // Everything given back; the window's scratch rows gone, another run's kept.
    EXPECT_TRUE(demo.dm.lpu->isFiltered());
    EXPECT_EQ(demo.dm.tblYear->commitOnPost(), commits);
    EXPECT_EQ(demo.dm.tblYear->recNo(), rowAt);
    EXPECT_EQ(demo.here("select count(*) from temp where autoinc=" + QString::number(run)), 0);
    EXPECT_EQ(demo.here("select count(*) from temp where autoinc=424242"), 1);
    EXPECT_EQ(demo.here("select count(*) from tbl where lpu='9999'"), 2);
}

TEST(RedundantRecords, TwoListRowsWithOneRowNumberAreDeletedOneByOne) {
    UnnecDemo demo;
    for (const std::string& sql : listRows(demo.year)) demo.run(sql);
    demo.openAll(10, "год");
    const QString mine = "select count(*) from tbl where ntbl=10 and lpu='9999'";
    demo.drive = [&](TfUnnecRec& w) {
        UnnecDemo::choose(w, 10);
        w.btnSearch->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"Найдены \"лишние\" записи (2)!"});
        ASSERT_EQ(UnnecDemo::grid(w).size(), 2);

        // Cancel deletes nothing, either question.
        demo.dialogs.messages.clear();
        demo.dialogs.answer(ui::Answer::Cancel);
        w.btnDelete->click();
        demo.dialogs.answer(ui::Answer::Cancel);
        w.btnDeleteAll->click();
        EXPECT_EQ(demo.dialogs.texts(),
                  (QStringList{"Удалить текущую запись?", "Удалить все \"лишние\" записи из выбранной таблицы?"}));
        for (const ui::MessageRequest& m : demo.dialogs.messages) {
            EXPECT_EQ(m.caption, "Удаление");
            EXPECT_EQ(m.icon, ui::Icon::Question);
            EXPECT_EQ(m.buttons, ui::Buttons::OkCancel);
        }
        EXPECT_EQ(demo.here(mine), 2);
        EXPECT_EQ(UnnecDemo::grid(w).size(), 2);

        // The second row, then the first: each deletes its own data row.
        w.DBGridEh1->selectRow(1);
        const qint64 second = demo.dm.temp->asInt("TIPSVODA");
        demo.dialogs.answer(ui::Answer::Ok);
        w.btnDelete->click();
        EXPECT_EQ(demo.here(mine + " and tipsvoda=" + QString::number(second)), 0);
        EXPECT_EQ(demo.here(mine), 1);
        EXPECT_EQ(UnnecDemo::grid(w).size(), 1);
        EXPECT_EQ(w.lCount->text(), "Записей: 1");
        demo.dialogs.answer(ui::Answer::Ok);
        w.btnDelete->click();
        EXPECT_EQ(demo.here(mine), 0);
        EXPECT_TRUE(UnnecDemo::grid(w).isEmpty());
        EXPECT_FALSE(w.btnDelete->isEnabled());
        EXPECT_FALSE(w.btnDeleteAll->isEnabled());
        // Not committed by the window.
        EXPECT_EQ(demo.stored(mine.toStdString()), "2");
        // A new search does not find them again.
        demo.dialogs.messages.clear();
        w.btnSearch->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"\"Лишних\" записей не найдено."});
        EXPECT_EQ(demo.dialogs.messages.value(0).icon, ui::Icon::Information);
    };
    demo.open();
    EXPECT_EQ(demo.here(mine), 0);
}

TEST(RedundantRecords, DeleteAllTakesTheChosenTablesRows) {
    UnnecDemo demo;
    for (const std::string& sql : strangeRows(demo.year)) demo.run(sql);
    demo.openAll(1, "I");
    demo.drive = [&](TfUnnecRec& w) {
        UnnecDemo::choose(w, 1);
        w.btnSearch->click();
        demo.dialogs.answer(ui::Answer::Ok);
        w.btnDeleteAll->click();
        EXPECT_TRUE(UnnecDemo::grid(w).isEmpty());
        EXPECT_EQ(w.lCount->text(), "Записей: 0");
    };
    demo.open();
    EXPECT_EQ(demo.here("select count(*) from tbl where lpu='9999'"), 0);
    EXPECT_EQ(demo.here("select count(*) from tbl where lpu='010300'"), 1);
    EXPECT_EQ(demo.here("select count(*) from temp where autoinc=424242"), 1);
}

TEST(RedundantRecords, CloseStopsASearchOnTheWay) {
    UnnecDemo demo;
    for (const std::string& sql : strangeRows(demo.year)) demo.run(sql);
    demo.openAll(1, "I");
    QString during;
    demo.drive = [&](TfUnnecRec& w) {
        QTimer::singleShot(0, &w, [&] {
            during = w.btnClose->text();
            EXPECT_FALSE(w.Gauge1->isHidden());
            w.btnClose->click();
        });
        w.btnSearch->click();
        EXPECT_TRUE(w.isVisible());  // the click stopped the search, not the window
        EXPECT_EQ(w.btnClose->text(), "&Закрыть");
        EXPECT_EQ(w.Gauge1->value(), 0);
    };
    demo.open();
    EXPECT_EQ(during, "Прервать");
    EXPECT_EQ(demo.dialogs.texts(),
              (QStringList{"Формирование свода прервано оператором!", "\"Лишних\" записей не найдено."}));
    EXPECT_EQ(demo.dialogs.messages.value(0).icon, ui::Icon::Warning);
}

TEST(RedundantRecords, EverythingIsGivenBackAfterAnError) {
    UnnecDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.dm.setLpuFiltered(true);
    demo.drive = [](TfUnnecRec&) { throw AppError("сбой окна"); };
    demo.open();
    EXPECT_EQ(demo.dialogs.texts(), QStringList{"сбой окна"});
    EXPECT_TRUE(demo.dm.lpu->isFiltered());
    EXPECT_TRUE(demo.dm.tblYear->commitOnPost());
    EXPECT_FALSE(demo.main().mainMenu().action(M::Database)->isVisible());
    EXPECT_EQ(demo.main().mainMenu().hint(M::RedundantRecords),
              "Поиск данных по учреждениям, отсутствующим в текущем справочнике ЛПУ");
}

// For looking at the window with one's own eyes: VEXO_EXCHANGE_SCREENSHOTS=folder
// saves it with the rows of a search.
TEST(RedundantRecords, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_EXCHANGE_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_EXCHANGE_SCREENSHOTS to a folder";
    UnnecDemo demo;
    for (const std::string& sql : strangeRows(demo.year)) demo.run(sql);
    demo.openAll(1, "I");
    demo.drive = [&](TfUnnecRec& w) {
        UnnecDemo::choose(w, 1);
        w.btnSearch->click();
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/unnec-rec.png"));
    };
    demo.open();
}

}  // namespace
}  // namespace vexo::exchange

// The export window TfExport and its launch, driven through the controls on
// copies of the demo database (offscreen).
#include "data/data_module.h"
#include "exchange/exchange_journal.h"
#include "exchange/export_texts.h"
#include "exchange/tf_choice_tbl.h"
#include "exchange_test_support.h"
#include "export_fixture.h"
#include "settings/codifier_grid.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

using test::ExportDemo;
using M = workspace::MenuItem;

// Drives the export window, opened by menu items, on copies of the demo database. Each test opens
// a table, sets demo.drive to a callback that gets the live TfExport window, and triggers a menu
// item. After that it checks the controls, the written XML, the queued dialog texts and the main
// window's codifier. Dialog answers are queued on demo.dialogs before the click that asks, and
// demo.driveChooser must be set before btnChoice is clicked. fileIn joins a folder and a name with
// QDir so that expected paths carry the same separators the window builds.
QString fileIn(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// The window opened from the toolbar item takes its period, year and record from the table open in
// the main window, and the codifier's query is given back once it closes.
TEST(ExportWindow, OpensAsTheMainWindowStands) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    // Saved so the check after the window closes can show that the window's own query on the
    // codifier was undone.
    const QString before = demo.dm.lpu->selectSql();
    demo.drive = [&](TfExport& w) {
        EXPECT_EQ(w.windowTitle(), "Выгрузка данных");
        EXPECT_EQ(w.cbPeriod->currentText(), "I квартал");
        EXPECT_EQ(w.cbPeriod->count(), 27);  // every period, the cumulative ones too
        EXPECT_GE(w.cbPeriod->findText("Январь - Ноябрь"), 0);
        EXPECT_EQ(w.seYear->value(), demo.year);
        EXPECT_EQ(w.seYear->minimum(), 2002);
        EXPECT_EQ(w.seYear->maximum(), 2099);
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010101");  // the setting LPUDefa
        EXPECT_EQ(w.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), "Территория");
        EXPECT_TRUE(w.cbShowLpu->isChecked());
        EXPECT_FALSE(w.cbSort->isChecked());
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Checked);
        EXPECT_FALSE(w.btnChoice->isEnabled());
        EXPECT_EQ(w.edFolder->text(), QDir::toNativeSeparators(QDir::homePath()));
        // The default file name is built from the period code, the year and the name of the
        // current codifier record, placed in the home folder.
        EXPECT_EQ(w.edFile->text(), QDir::toNativeSeparators(fileIn(
                                        QDir::homePath(), QStringLiteral("I_%1_Областная клиническая больница.xml")
                                                              .arg(demo.year))));
        EXPECT_TRUE(w.cbSvod->isHidden());
        EXPECT_TRUE(w.lWait->isHidden());
        EXPECT_EQ(w.btnLog->toolTip(), "Открывает журнал прошлых выгрузок");
        EXPECT_TRUE(w.btnExport->isDefault());
    };
    demo.trigger(M::ToolExportData);
    // launched counts the export windows opened, so exactly one came from the trigger.
    EXPECT_EQ(demo.launched, 1);
    // The main window's codifier is given back.
    EXPECT_EQ(demo.dm.lpu->selectSql(), before);
    EXPECT_TRUE(demo.dm.lpu->isOpen());
}

// edFile is rebuilt after each change: the period switches the prefix from "I" to "105", the year
// replaces the middle part, and picking record 010300 replaces the trailing name.
TEST(ExportWindow, PathFollowsPeriodYearFolderAndRecord) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfExport& w) {
        const QString out = demo.exportFolder();
        demo.chooseFolder(w, out);
        EXPECT_EQ(QDir::fromNativeSeparators(w.edFile->text()),
                  fileIn(out, QStringLiteral("I_%1_Областная клиническая больница.xml").arg(demo.year)));
        demo.pickPeriod(w, "Январь - Май");
        EXPECT_EQ(QDir::fromNativeSeparators(w.edFile->text()),
                  fileIn(out, QStringLiteral("105_%1_Областная клиническая больница.xml").arg(demo.year)));
        w.seYear->setValue(demo.year - 1);
        EXPECT_EQ(QDir::fromNativeSeparators(w.edFile->text()),
                  fileIn(out, QStringLiteral("105_%1_Областная клиническая больница.xml").arg(demo.year - 1)));
        demo.pickRecord(w, "010300");
        EXPECT_EQ(QDir::fromNativeSeparators(w.edFile->text()),
                  fileIn(out, QStringLiteral("105_%1_Озёрский район.xml").arg(demo.year - 1)));
        // A cancelled folder dialog keeps the folder.
        demo.chooseFolder(w, QString());
        EXPECT_EQ(QDir::fromNativeSeparators(w.edFolder->text()), out);
    };
    demo.trigger(M::ExportData);
}

// After a successful export the window stays open with its idle captions and controls.
// OpenDataExport is called directly rather than through trigger, so its result can be checked.
TEST(ExportWindow, WritesTheEditedPathAndStaysOpen) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    const QString path = fileIn(demo.exportFolder(), "по-своему.xml");
    bool exported = false;
    demo.drive = [&](TfExport& w) {
        demo.chooseFolder(w, demo.exportFolder());
        w.edFile->setText(path);
        w.btnExport->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.btnCancel->text(), "Отмена");
        EXPECT_TRUE(w.btnExport->isEnabled());
        EXPECT_TRUE(w.lWait->isHidden());
    };
    exported = demo.launcher().OpenDataExport();
    // true because a file was written during this run.
    EXPECT_TRUE(exported);
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_TRUE(demo.dialogs.messages[0].text.startsWith("Выгружено записей: "));
    // An empty result from xmllintProblems means the written file passed validation.
    EXPECT_EQ(test::xmllintProblems(path), "");
    // Only the edited name exists in the folder; no file with the default name was written beside
    // it.
    EXPECT_EQ(test::filesIn(demo.exportFolder()), QStringList{"по-своему.xml"});
    // The journal of the program's folder, opened by "Журнал".
    const QString journal = fileIn(demo.folder(), "Export.log");
    // The journal is stored in cp1251, so the expected line is encoded the same way before it is
    // searched for in the raw bytes.
    EXPECT_TRUE(test::fileBytes(journal).contains(test::cp1251Bytes("Файл: " + path)));
    // The second run reuses the same demo; it only presses "Журнал", which should open the journal
    // written by the first run.
    demo.drive = [&](TfExport& w) { w.btnLog->click(); };
    EXPECT_FALSE(demo.launcher().OpenDataExport());  // nothing written this time
    EXPECT_EQ(demo.opened, QStringList{journal});
}

// With no Export.log in the program folder, "Журнал" reports it by its native path and opens
// nothing.
TEST(ExportWindow, JournalButtonTellsAMissingJournal) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfExport& w) { w.btnLog->click(); };
    demo.trigger(M::ExportData);
    EXPECT_EQ(demo.dialogs.texts(),
              QStringList{"Файл журнала \"" + QDir::toNativeSeparators(fileIn(demo.folder(), "Export.log")) + "\" не найден!"});
    EXPECT_TRUE(demo.opened.isEmpty());
}

// cbAllTables has three states: unticked enables btnChoice and refuses to export with nothing
// chosen, a partial choice grays it, a click on gray ticks it, and after that it toggles between
// two states only.
TEST(ExportWindow, ChosenTablesAndTheThreeStatesOfTheBox) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    const QString path = fileIn(demo.exportFolder(), "chosen.xml");
    demo.drive = [&](TfExport& w) {
        demo.chooseFolder(w, demo.exportFolder());
        // Unticked: nothing chosen yet, the export refuses.
        w.cbAllTables->click();
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Unchecked);
        EXPECT_TRUE(w.btnChoice->isEnabled());
        w.edFile->setText(path);
        w.btnExport->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"Необходимо выбрать хотя бы одну таблицу!"});
        // The refusal comes before any file is created.
        EXPECT_FALSE(QFile::exists(path));

        // Two of the theme's three tables: grayed.
        demo.driveChooser = [](TFChoiceTbl& chooser) {
            // The theme of table 1 offers three tables in the chooser.
            ASSERT_EQ(chooser.CheckListBox1->count(), 3);
            // Cleared first so that only items 0 and 2 end up ticked, whatever the chooser opened
            // with.
            chooser.sbClearAll->click();
            chooser.CheckListBox1->item(0)->setCheckState(Qt::Checked);
            chooser.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        };
        w.btnChoice->click();
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(w.btnChoice->isEnabled());
        // Items 0 and 2 are tables 1 and 3, which give the list "1;3" and the SQL fragment that is
        // appended to the export query.
        EXPECT_EQ(w.chosenList(), "1;3");
        EXPECT_EQ(w.chosenCondition(), " and (tbl.ntbl=1 or tbl.ntbl=3)");
        // Cleared so the refusal above does not count among the dialogs of the next export.
        demo.dialogs.messages.clear();
        w.btnExport->click();
        const QByteArray chosen = test::fileBytes(path);
        EXPECT_TRUE(chosen.contains("<_TABLES_>1;3</_TABLES_>"));
        EXPECT_TRUE(chosen.contains("<NTBL>3</NTBL>"));
        // Table 2 was not chosen, so none of its rows are written.
        EXPECT_FALSE(chosen.contains("<NTBL>2</NTBL>"));
        EXPECT_EQ(test::xmllintProblems(path), "");

        // A click on the grayed box ticks it: all tables, whatever was chosen.
        w.cbAllTables->click();
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Checked);
        EXPECT_FALSE(w.btnChoice->isEnabled());
        // The file from the previous export now exists, so this export asks before replacing it,
        // and the Ok answer is queued before the click.
        demo.dialogs.answer(ui::Answer::Ok);  // replace
        w.btnExport->click();
        const QByteArray all = test::fileBytes(path);
        // With all tables the _TABLES_ element is written empty.
        EXPECT_TRUE(all.contains("<_TABLES_/>"));
        EXPECT_TRUE(all.contains("<NTBL>2</NTBL>"));
        EXPECT_EQ(test::xmllintProblems(path), "");
        // Unticked again, two-state from now on.
        w.cbAllTables->click();
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Unchecked);
        w.cbAllTables->click();
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Checked);
    };
    demo.trigger(M::ExportData);
}

// In theme 360 cbSvod is shown only for some record and period pairs, traced case by case below.
// In the theme of table 1 it stays hidden even for a territory.
TEST(ExportWindow, ConsolidatedDataOfferedInTheDerivedTheme) {
    ExportDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    demo.drive = [&](TfExport& w) {
        const struct {
            const char* record;
            const char* period;
            bool shown;
        } cases[] = {
            {"010101", "Весь год", false},          // an institution, one stored period
            {"010300", "Весь год", true},           // a territory
            {"010101", "Январь - Февраль", true},   // several periods
            {"010102", "I квартал", false},         // no period of a yearly group: nothing
        };
        for (const auto& c : cases) {
            demo.pickPeriod(w, c.period);
            demo.pickRecord(w, c.record);
            // The record and period are printed so a failing case can be told apart.
            EXPECT_EQ(!w.cbSvod->isHidden(), c.shown) << c.record << " " << c.period;
        }
    };
    demo.trigger(M::ExportData);

    // The same demo is switched to table 1, the other theme, for the second window.
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfExport& w) {
        demo.pickRecord(w, "010300");
        EXPECT_TRUE(w.cbSvod->isHidden());
    };
    demo.trigger(M::ExportData);
}

// cbSort and cbShowLpu each reopen the codifier with a new query but keep the current record, so
// edFile still names it.
TEST(ExportWindow, ListBoxesReopenTheCodifier) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfExport& w) {
        demo.pickRecord(w, "010300");
        w.cbSort->click();
        EXPECT_TRUE(demo.dm.lpu->selectSql().contains("order by b"));
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010300");
        w.cbShowLpu->click();
        // With the filter only rows whose A3 is filled remain, which the loop checks row by row.
        EXPECT_TRUE(demo.dm.lpu->selectSql().contains("(a3 is not null)and(a3<>'')"));
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010300");
        for (int r = 0; r < demo.dm.lpu->recordCount(); ++r)
            EXPECT_FALSE(demo.dm.lpu->valueAt(r, demo.dm.lpu->fieldIndex("A3")).toString().trimmed().isEmpty());
        EXPECT_TRUE(w.edFile->text().endsWith("Озёрский район.xml"));
    };
    demo.trigger(M::ExportData);
}

// QTimer::singleShot with 0 queues the callback. The asserts in it expect lWait shown and
// btnExport disabled, so the callback has to run while the export started by btnExport->click() is
// still going, and it presses the button that reads "Прервать" at that point. After the
// interruption nothing is left in the folder.
TEST(ExportWindow, CancelStopsAnExportOnTheWay) {
    ExportDemo demo({test::kManyRows});
    demo.openTable(1, "010101", "I", demo.year);
    const QString path = fileIn(demo.exportFolder(), "region.xml");
    QString duringRun;
    demo.drive = [&](TfExport& w) {
        demo.chooseFolder(w, demo.exportFolder());
        demo.pickRecord(w, "011166");
        demo.pickPeriod(w, "Весь год");
        w.edFile->setText(path);
        QTimer::singleShot(0, &w, [&] {
            duringRun = w.btnCancel->text();
            EXPECT_FALSE(w.lWait->isHidden());
            EXPECT_FALSE(w.btnExport->isEnabled());
            w.btnCancel->click();
        });
        w.btnExport->click();
        EXPECT_TRUE(w.isVisible());
        // Once the export stops, the cancel button reads "Отмена" again and the window stays open.
        EXPECT_EQ(w.btnCancel->text(), "Отмена");
    };
    demo.trigger(M::ExportData);
    EXPECT_EQ(duringRun, "Прервать");
    EXPECT_EQ(demo.dialogs.texts(), QStringList{texts::kInterrupted});
    EXPECT_EQ(test::filesIn(demo.exportFolder()), QStringList{});
}

// The import items reach the launcher's import opener: "base" for both data items and "sprav" for
// references. The opener sees the codifier narrowed to kInstitutionsOnly and open, and the
// previous query is restored afterwards. No export window is launched.
TEST(ExportWindow, LoadItemsCallTheImportSide) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    // The items are disabled in the menu, yet demo.trigger still reaches the opener for each of
    // them, as modes shows.
    EXPECT_FALSE(demo.main().mainMenu().action(M::ImportData)->isEnabled());
    EXPECT_FALSE(demo.main().mainMenu().action(M::ImportRefs)->isEnabled());
    const QString before = demo.dm.lpu->selectSql();
    QStringList modes;
    demo.launcher().setImportOpener([&](const QString& mode) {
        modes << mode;
        EXPECT_EQ(demo.dm.lpu->selectSql(), ExchangeLauncher::kInstitutionsOnly);
        EXPECT_TRUE(demo.dm.lpu->isOpen());
        return true;
    });
    demo.trigger(M::ImportData);
    demo.trigger(M::ToolImportData);
    demo.trigger(M::ImportRefs);
    EXPECT_EQ(modes, (QStringList{"base", "base", "sprav"}));
    // The launcher attached to the main window can be found again from it.
    EXPECT_EQ(ExchangeLauncher::find(demo.main()), &demo.launcher());
    EXPECT_EQ(demo.dm.lpu->selectSql(), before);
    EXPECT_EQ(demo.launched, 0);
}

// For looking at the windows with one's own eyes: VEXO_EXCHANGE_SCREENSHOTS=folder
// saves the export window of a territory in the derived theme and the table chooser.
TEST(ExportWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_EXCHANGE_SCREENSHOTS");
    // Without the variable the test is skipped rather than failed.
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_EXCHANGE_SCREENSHOTS to a folder";
    ExportDemo demo;
    const auto save = [&](QWidget& w, const QString& name) {
        // Pending events are processed so layout and painting are done before grab.
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfExport& w) {
        demo.chooseFolder(w, demo.exportFolder());
        demo.pickRecord(w, "010300");
        save(w, "export");
        demo.driveChooser = [&](TFChoiceTbl& chooser) {
            chooser.CheckListBox1->item(1)->setCheckState(Qt::Checked);
            save(chooser, "choice-tables");
        };
        // The all-tables box starts ticked, which leaves btnChoice disabled, so it is enabled by
        // hand to open the chooser for its screenshot.
        w.btnChoice->setEnabled(true);
        w.btnChoice->click();
        save(w, "export-chosen");
    };
    demo.trigger(M::ExportData);
    demo.openTable(360, "010101", "год", demo.year);
    demo.drive = [&](TfExport& w) {
        demo.chooseFolder(w, demo.exportFolder());
        demo.pickRecord(w, "010300");
        demo.pickPeriod(w, "Весь год");
        // lWait is hidden when idle, so it is shown by hand for the picture.
        w.lWait->show();
        save(w, "export-derived");
    };
    demo.trigger(M::ExportData);
}

}  // namespace
}  // namespace vexo::exchange

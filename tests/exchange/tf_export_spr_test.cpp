// The reference export TfExportSpr, the structure export TfExportTbl and its
// chooser TfChoiceTblImpExp, driven through their controls from the main
// window's items on copies of the demo database (offscreen).
#include "data/data_module.h"
#include "data/text_codec.h"
#include "demo_main.h"
#include "exchange/reference_export.h"
#include "exchange/reference_launcher.h"
#include "exchange/tf_choice_tbl_imp_exp.h"
#include "exchange/tf_export_spr.h"
#include "exchange_test_support.h"
#include "qstring_print.h"
#include "ui/app_error.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

using M = workspace::MenuItem;

// The demo's main window with the reference items plugged in. Each window is
// shown as the user sees it, worked by `drive` and closed afterwards unless
// it closed itself; the chooser likewise by `driveChooser`, closed with
// "&Закрыть".
struct RefsDemo : test::DemoMain {
    explicit RefsDemo(const std::vector<std::string>& setupSql = {}) : DemoMain(setupSql) {
        // mkpath also creates missing parents. Tests write into out() and list its files, so the
        // folder must exist before any window runs.
        QDir().mkpath(out());
        // The folder dialog is replaced by whatever chosenFolder holds when btnFolder is clicked,
        // so a test sets chosenFolder first.
        main().setFolderChooser([this](const QString&, const QString&) { return chosenFolder; });
        // Nothing is opened. The path is only recorded in `opened`, which the journal-button test
        // compares.
        main().setDocumentOpener([this](const QString& path) {
            opened << path;
            return true;
        });
        // The installed launcher is kept so tests can call OpenExportSpr and structureChoice
        // directly instead of going through the menu.
        launcher = &ReferenceLauncher::install(main());
        // Every modal display goes through this lambda instead of an event loop. The call is
        // therefore synchronous: when the launcher returns, `drive` has finished.
        launcher->setShowModal([this](ReferenceExportWindow& w) {
            // Only the structure window has a chooser. For the reference window the cast gives
            // null and showChooser is left untouched.
            if (auto* tbl = qobject_cast<TfExportTbl*>(&w))
                tbl->showChooser = [this](TfChoiceTblImpExp& chooser) {
                    chooser.show();
                    // Pending events are handled so the chooser is shown and laid out before
                    // driveChooser works its controls.
                    QApplication::processEvents();
                    if (driveChooser) driveChooser(chooser);
                    // The chooser is closed through its button rather than close(), the same way a
                    // user pressing "&Закрыть" would. If driveChooser already closed it, nothing
                    // more happens.
                    if (chooser.isVisible()) chooser.btnClose->click();
                };
            w.show();
            QApplication::processEvents();
            if (drive) drive(w);
            // The window is closed only when still visible, which avoids a second close after
            // `drive` pressed Cancel or the window closed itself.
            if (w.isVisible()) w.close();
        });
    }
    // An item as its menu reports it: also the hidden ones, which the user
    // never reaches and a click would not trigger.
    void fire(M item) {
        // Emitting the menu signal directly bypasses the QAction, so even the invisible structure
        // item can be fired. processEvents then handles whatever the signal left pending.
        emit main().mainMenu().triggered(item);
        QApplication::processEvents();
    }
    QString out() const { return folder() + "out"; }
    // The journal sits in the demo copy's folder beside out(), not inside the export folder.
    QString journal() const { return folder() + "Export.log"; }
    // The lines of the journal, as read back from Windows-1251.
    QStringList journalLines() const {
        // The journal is Windows-1251 with CRLF line ends. Splitting on "\r\n" and dropping empty
        // parts gives one entry per written line, so one export record reads as four lines.
        return data::fromCp1251(test::fileBytes(journal()).toStdString()).split("\r\n", Qt::SkipEmptyParts);
    }
    qint64 referenceRows() {
        // The expected export count is the sum of count(*) over each reference statement's select,
        // the same number the window reports as "Выгружено записей".
        qint64 total = 0;
        for (const ReferenceStatement& st : referenceStatements())
            total += dm.scalarInt("select count(*) from (" + st.select + ")");
        return total;
    }

    // Set in the constructor body to the launcher installed on main().
    ReferenceLauncher* launcher = nullptr;
    // Runs inside the modal display with the shown window. If it is left empty, the window is only
    // shown and then closed.
    std::function<void(ReferenceExportWindow&)> drive;
    // Runs with the shown chooser before it is closed with "&Закрыть".
    std::function<void(TfChoiceTblImpExp&)> driveChooser;
    QString chosenFolder;
    QStringList opened;
};

// The expected version date is the main window's today() as dd.MM.yyyy, for example 05.03.2008.
QString today(RefsDemo& demo) { return demo.main().today().toString("dd.MM.yyyy"); }

TEST(ReferenceWindows, OpenWithTheirControlsAndThePathFollowsTheFolder) {
    struct Case {
        M item;
        const char* caption;
        const char* file;
        bool chooser;
    };
    const Case cases[] = {
        {M::ExportRefs, "Выгрузка справочной информации", "sprav.xml", false},
        {M::ExportStructure, "Выгрузка структуры таблиц", "StrucTbl.xml", true},
    };
    // Each case gets its own demo, so `opened`, the recorded dialogs and out() start empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        RefsDemo demo;
        int shown = 0;
        demo.drive = [&](ReferenceExportWindow& w) {
            ++shown;
            EXPECT_EQ(w.windowTitle(), c.caption);
            EXPECT_EQ(w.gbFolder->title(), " Выгрузить в папку ");
            // The home folder in place of the drive root.
            EXPECT_EQ(w.edFolder->text(), QDir::homePath());
            EXPECT_EQ(w.lFile->text(), QDir::homePath() + "/" + c.file);
            // At least one QLabel must be a direct child of the window; the caption label below
            // may sit deeper.
            EXPECT_NE(w.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
            bool labelled = false;
            for (QLabel* l : w.findChildren<QLabel*>()) labelled = labelled || l->text() == "Выгружаемый файл:";
            EXPECT_TRUE(labelled);
            EXPECT_EQ(w.btnExport->text(), "Выгрузить");
            EXPECT_TRUE(w.btnExport->isDefault());
            EXPECT_EQ(w.btnCancel->text(), "Отмена");
            EXPECT_EQ(w.btnLog->text(), "Журнал");
            EXPECT_EQ(w.btnLog->toolTip(), "Открывает журнал прошлых выгрузок");
            EXPECT_EQ(w.versionDate(), today(demo));
            auto* tbl = qobject_cast<TfExportTbl*>(&w);
            EXPECT_EQ(tbl != nullptr, c.chooser);
            if (tbl) EXPECT_EQ(tbl->btnChoice->text(), "Выбрать таблицы...");

            // A folder with and without its closing separator gives one path.
            const QString obmen = demo.out() + "/Obmen";
            // The bare folder and the folder with a trailing '/' must both give exactly one
            // separator before the file name.
            for (const QString& typed : {obmen, obmen + "/"}) {
                w.edFolder->setText(typed);
                EXPECT_EQ(w.lFile->text(), obmen + "/" + c.file) << typed;
            }
            // A folder typed Windows-style with a closing backslash gets the file name appended
            // directly, without an extra '/'.
            w.edFolder->setText("D:\\Obmen\\");
            EXPECT_EQ(w.lFile->text(), QString("D:\\Obmen\\") + c.file);
            // This becomes the answer of the replaced folder dialog on the next btnFolder click.
            demo.chosenFolder = demo.out();
            w.btnFolder->click();
            EXPECT_EQ(w.edFolder->text(), demo.out());
            EXPECT_EQ(w.lFile->text(), demo.out() + "/" + c.file);
            // A cancelled folder dialog keeps the folder.
            demo.chosenFolder.clear();
            w.btnFolder->click();
            EXPECT_EQ(w.edFolder->text(), demo.out());

            w.btnCancel->click();
            EXPECT_FALSE(w.isVisible());
        };
        // The item is fired rather than triggered because the structure item is hidden and
        // reachable only through the menu signal.
        demo.fire(c.item);
        EXPECT_EQ(shown, 1);
        // Cancel exported nothing: there is no message box and no file in out().
        EXPECT_TRUE(demo.dialogs.messages.isEmpty());
        EXPECT_TRUE(test::filesIn(demo.out()).isEmpty());
    }
    // The structure item is there, but never shown.
    RefsDemo demo;
    EXPECT_TRUE(demo.main().mainMenu().action(M::ExportRefs)->isVisible());
    EXPECT_FALSE(demo.main().mainMenu().action(M::ExportStructure)->isVisible());
}

TEST(ReferenceWindows, WritesTheReferenceFileAsksBeforeReplacingAndKeepsAJournal) {
    RefsDemo demo;
    const QString path = demo.out() + "/sprav.xml";
    const qint64 rows = demo.referenceRows();
    bool exported = false;
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        // Clicking Выгрузить with out() as the folder runs the export synchronously inside the
        // modal lambda.
        w.btnExport->click();
        EXPECT_TRUE(w.isVisible());  // the window stays open
        EXPECT_TRUE(w.exported());
    };
    // OpenExportSpr reports whether the window exported. Here it returns only after `drive` has
    // run.
    exported = demo.launcher->OpenExportSpr();
    EXPECT_TRUE(exported);
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, QString("Выгружено записей: %1").arg(rows));
    EXPECT_EQ(demo.dialogs.messages[0].caption, "Сообщение");
    EXPECT_EQ(demo.dialogs.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(test::xmllintProblems(path), "");
    const QByteArray bytes = test::fileBytes(path);
    EXPECT_TRUE(bytes.contains(test::cp1251Bytes("<HEADER><SENDER>Ривента версии 3.78 [справочники]</SENDER><VERSION_SPR>" +
                                                 today(demo) + "</VERSION_SPR></HEADER>")));
    // Every table in its order.
    qsizetype at = 0;
    // The check walks the file for each table tag in statement order. `at` never decreases, so a
    // tag that is missing (-1) or found before the previous one fails EXPECT_GT. For example, tags
    // at 120 and then 4000 pass, but a second tag at 90 fails.
    for (const ReferenceStatement& st : referenceStatements()) {
        const qsizetype next = bytes.indexOf("<" + st.table.toLatin1() + ">", at);
        EXPECT_GT(next, at) << st.table.toStdString();
        at = std::max(at, next);
    }
    const QStringList record = demo.journalLines();
    // One export writes a four-line record: a 33-star separator, the date, the file and the row
    // count.
    ASSERT_EQ(record.size(), 4);
    EXPECT_EQ(record[0], QString(33, '*'));
    EXPECT_TRUE(record[1].startsWith("Дата выгрузки: "));
    EXPECT_EQ(record[2], "Файл: " + path);
    EXPECT_EQ(record[3], QString("Выгружено записей: %1").arg(rows));

    // Again into the same folder: Cancel keeps the old file and writes nothing,
    // OK replaces it.
    QFile old(path);
    // The exported file is overwritten with three bytes, so the next runs show whether it gets
    // replaced.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("old");
    old.close();
    demo.dialogs.messages.clear();
    demo.dialogs.answer(ui::Answer::Cancel);
    demo.drive = [&](ReferenceExportWindow& w) {
        // The trailing separator is deliberate: the replace question must still name `path` with a
        // single '/'.
        w.edFolder->setText(demo.out() + "/");
        w.btnExport->click();
    };
    // Answering Cancel to the replace question makes OpenExportSpr report no export.
    EXPECT_FALSE(demo.launcher->OpenExportSpr());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, "Файл " + path + " уже существует. Заменить его?");
    EXPECT_EQ(demo.dialogs.messages[0].caption, "Подтверждение");
    EXPECT_EQ(demo.dialogs.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(demo.dialogs.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(test::fileBytes(path), "old");
    // The journal still holds only the first record's four lines.
    EXPECT_EQ(demo.journalLines().size(), 4);

    demo.dialogs.messages.clear();
    demo.dialogs.answer(ui::Answer::Ok);
    EXPECT_TRUE(demo.launcher->OpenExportSpr());
    EXPECT_EQ(demo.dialogs.texts(), (QStringList{"Файл " + path + " уже существует. Заменить его?",
                                                 QString("Выгружено записей: %1").arg(rows)}));
    // The replaced file matches the first export byte for byte.
    EXPECT_EQ(test::fileBytes(path), bytes);
    // The second record is appended to the first: 4 + 4 = 8 lines.
    EXPECT_EQ(demo.journalLines().size(), 8);
    EXPECT_EQ(test::filesIn(demo.out()), QStringList{"sprav.xml"});  // no temporary file left

    // "Журнал" opens the journal of the program's folder.
    demo.drive = [&](ReferenceExportWindow& w) { w.btnLog->click(); };
    demo.trigger(M::ExportRefs);
    // The opened document is Export.log in the program's folder, not a file in the export folder.
    EXPECT_EQ(demo.opened, QStringList{demo.journal()});
}

TEST(ReferenceWindows, AnEmptyTableAddsNoRowAndTheFileIsStillWritten) {
    // The setup SQL empties AHH and MOVE before the window runs. referenceRows() is counted
    // afterwards, so it already excludes them.
    RefsDemo demo({"delete from AHH", "delete from MOVE"});
    const qint64 rows = demo.referenceRows();
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        w.btnExport->click();
    };
    demo.trigger(M::ExportRefs);
    EXPECT_EQ(demo.dialogs.texts(), QStringList{QString("Выгружено записей: %1").arg(rows)});
    const QByteArray bytes = test::fileBytes(demo.out() + "/sprav.xml");
    EXPECT_FALSE(bytes.contains("<AHH>"));
    EXPECT_FALSE(bytes.contains("<MOVE>"));
    EXPECT_TRUE(bytes.contains("<TBLEXCEL>"));
    // The file still closes its last section and the root with CRLF, so an empty table does not
    // cut it short.
    EXPECT_TRUE(bytes.endsWith("</CELLS></DATA></EGRUL>\r\n"));
    EXPECT_EQ(test::xmllintProblems(demo.out() + "/sprav.xml"), "");
}

TEST(ReferenceWindows, AFailedWriteLeavesNoJournalRecord) {
    RefsDemo demo;
    demo.drive = [&](ReferenceExportWindow& w) {
        // A subfolder that does not exist makes the write fail. The window stays open and shows
        // one error message.
        w.edFolder->setText(demo.out() + "/no such folder");
        w.btnExport->click();
        EXPECT_FALSE(w.exported());
        EXPECT_TRUE(w.isVisible());
    };
    EXPECT_FALSE(demo.launcher->OpenExportSpr());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].caption, "Ошибка");
    EXPECT_FALSE(QFile::exists(demo.journal()));
}

TEST(ReferenceWindows, TheStructureOfChosenTablesOnlyAndNoneChosenIsRefusedFirst) {
    RefsDemo demo;
    const QString path = demo.out() + "/StrucTbl.xml";
    QFile old(path);
    // A file already holding "old" shows whether the refused export touched it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        w.btnExport->click();
    };
    // No chooser is driven yet, so nothing is chosen when Выгрузить is pressed.
    demo.fire(M::ExportStructure);
    // Refused before the replace question and before the file is touched.
    EXPECT_EQ(demo.dialogs.texts(), QStringList{"Необходимо выбрать хотя бы одну таблицу!"});
    EXPECT_EQ(test::fileBytes(path), "old");
    EXPECT_FALSE(QFile::exists(demo.journal()));

    demo.dialogs.messages.clear();
    demo.driveChooser = [&](TfChoiceTblImpExp& chooser) {
        // Exactly the entries whose texts contain these two captions are ticked. The
        // structureChoice check below shows they are tables 1 and 4.
        for (int i = 0; i < chooser.CheckListBox1->count(); ++i) {
            const QString text = chooser.CheckListBox1->item(i)->text();
            if (text.contains("т.1000. Коечный фонд") || text.contains("т.1000. Посещения врачей городским"))
                chooser.CheckListBox1->item(i)->setCheckState(Qt::Checked);
        }
    };
    // The answer is OK because the "old" file is still there and the replace question will come.
    demo.dialogs.answer(ui::Answer::Ok);
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        // The chooser is opened and driven before the export, so the choice is in place when
        // Выгрузить is clicked.
        static_cast<TfExportTbl&>(w).btnChoice->click();
        w.btnExport->click();
    };
    demo.fire(M::ExportStructure);
    EXPECT_EQ(demo.launcher->structureChoice(), (QStringList{"1", "4"}));
    // The expected count is every group row, plus the columns and rows of tables 1 and 4, plus 2,
    // one per chosen table, matching the two TBLNAME entries checked below.
    const qint64 rows = demo.dm.scalarInt("select count(*) from grpname") +
                        demo.dm.scalarInt("select count(*) from columns where tbl=1 or tbl=4") +
                        demo.dm.scalarInt("select count(*) from \"ROWS\" where tbl=1 or tbl=4") + 2;
    // value(1) is the second message, the one after the replace question.
    EXPECT_EQ(demo.dialogs.texts().value(1), QString("Выгружено записей: %1").arg(rows));
    const QByteArray bytes = test::fileBytes(path);
    EXPECT_TRUE(bytes.contains(test::cp1251Bytes("<SENDER>Ривента версии 3.78 [структура таблиц]</SENDER><VERSION_SPR>" +
                                                 today(demo) + "</VERSION_SPR>")));
    EXPECT_EQ(bytes.count("<TBLNAME><TBLNAME>"), 2);
    EXPECT_TRUE(bytes.contains("<NTBL>1</NTBL>"));
    EXPECT_TRUE(bytes.contains("<NTBL>4</NTBL>"));
    EXPECT_EQ(test::xmllintProblems(path), "");
    // value(3) is the count line of the journal's only record.
    EXPECT_EQ(demo.journalLines().value(3), QString("Выгружено записей: %1").arg(rows));
}

TEST(ReferenceWindows, TheChooserListsEveryGroupAndKeepsItsChoiceForTheRun) {
    RefsDemo demo;
    // The list as the join of groups and tables gives it.
    QStringList expected;
    data::Dataset& q = *demo.dm.qTmp;
    q.close();
    q.setSelectSql("select g.b, t.b from grpname g join tblname t on g.a = t.tblname order by g.a, t.ntbl");
    q.open();
    for (int r = 0; r < q.recordCount(); ++r)
        expected << "[" + q.valueAt(r, 0).toString().trimmed() + "] " + q.valueAt(r, 1).toString().trimmed();
    q.close();
    ASSERT_GT(expected.size(), 5);

    const auto ticked = [](TfChoiceTblImpExp& c) {
        // Collects the indices of the checked entries in list order.
        QList<int> out;
        for (int i = 0; i < c.CheckListBox1->count(); ++i)
            if (c.CheckListBox1->item(i)->checkState() == Qt::Checked) out << i;
        return out;
    };
    const auto group = [&](const QString& text) {
        // Takes the text up to the first ']'. For example, "[A] B" gives "[A", which is enough to
        // tell groups apart.
        return text.section(']', 0, 0);
    };
    int opened = 0;
    demo.driveChooser = [&](TfChoiceTblImpExp& c) {
        ++opened;
        EXPECT_EQ(c.windowTitle(), "Выбор таблиц");
        QStringList items;
        for (int i = 0; i < c.CheckListBox1->count(); ++i) items << c.CheckListBox1->item(i)->text();
        EXPECT_EQ(items, expected);
        EXPECT_TRUE(ticked(c).isEmpty());  // nothing chosen yet in this run
        EXPECT_EQ(c.btnSelectAll->text(), "Выбрать все");
        EXPECT_EQ(c.btnClearAll->text(), "Отменить все");
        EXPECT_EQ(c.sbSelectGroup->text(), "гр");
        EXPECT_EQ(c.sbSelectGroup->toolTip(), "Выбрать группу");
        EXPECT_EQ(c.sbClearGroup->text(), "гр");
        EXPECT_EQ(c.sbClearGroup->toolTip(), "Отменить группу");
        EXPECT_EQ(c.btnClose->text(), "&Закрыть");
        // Without a selected entry the group buttons do nothing.
        c.CheckListBox1->setCurrentRow(-1);
        c.sbSelectGroup->click();
        EXPECT_TRUE(ticked(c).isEmpty());
        // With everything ticked and no current row, clearing a group leaves all entries ticked.
        c.btnSelectAll->click();
        EXPECT_EQ(ticked(c).size(), expected.size());
        c.sbClearGroup->click();
        EXPECT_EQ(ticked(c).size(), expected.size());
        c.btnClearAll->click();
        EXPECT_TRUE(ticked(c).isEmpty());
        // The second group: ticked whole, then cleared whole.
        const int second = static_cast<int>(std::find_if(expected.begin(), expected.end(),
                                                          [&](const QString& t) { return group(t) != group(expected[0]); }) -
                                            expected.begin());
        c.CheckListBox1->setCurrentRow(second);
        c.sbSelectGroup->click();
        QList<int> inGroup;
        for (int i = 0; i < expected.size(); ++i)
            if (group(expected[i]) == group(expected[second])) inGroup << i;
        EXPECT_EQ(ticked(c), inGroup);
        // Selecting and then clearing the first group leaves exactly the second group ticked.
        c.CheckListBox1->setCurrentRow(0);
        c.sbSelectGroup->click();
        c.sbClearGroup->click();
        EXPECT_EQ(ticked(c), inGroup);
        // One more by hand; the choice is taken when the window is closed in any way.
        c.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        // reject() closes the chooser without btnClose, so the modal lambda finds it hidden and
        // clicks nothing.
        c.reject();
    };
    QList<int> chosen;
    demo.drive = [&](ReferenceExportWindow& w) { static_cast<TfExportTbl&>(w).btnChoice->click(); };
    demo.fire(M::ExportStructure);
    ASSERT_EQ(opened, 1);
    // The choice is captured now to compare with the next opening.
    const QStringList choice = demo.launcher->structureChoice();
    EXPECT_FALSE(choice.isEmpty());

    // Reopened, in another opening of the window: the same entries ticked.
    demo.driveChooser = [&](TfChoiceTblImpExp& c) { chosen = ticked(c); };
    demo.fire(M::ExportStructure);
    EXPECT_EQ(chosen.size(), choice.size());
    // The first ticked index is 0, the entry ticked by hand before reject().
    EXPECT_EQ(chosen.value(0), 0);
    // Opening the chooser and changing nothing keeps the stored choice.
    EXPECT_EQ(demo.launcher->structureChoice(), choice);
}

TEST(ReferenceWindows, TheMainWindowsDataIsReadAgainAfterwardsAlsoAfterAnError) {
    RefsDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    ASSERT_GT(demo.dm.tblYear->recordCount(), 0);
    // True when some loaded N1 starts with the value's digits. The stored text carries decimals,
    // for example 7771.00.
    const auto shows = [&](int value) {
        const int n1 = demo.dm.tblYear->fieldIndex("N1");
        for (int r = 0; r < demo.dm.tblYear->recordCount(); ++r)
            if (demo.dm.tblYear->rawAt(r, n1).toText().starts_with(std::to_string(value))) return true;
        return false;
    };
    // Each item gets its own value, 7771 for references and 7772 for structure, so the second
    // check cannot pass on the first item's reload.
    int value = 7770;
    for (const M item : {M::ExportRefs, M::ExportStructure}) {
        ++value;
        // Another workstation changes a row the main window shows.
        demo.run("update tbl set n1 = " + std::to_string(value) +
                 " where ntbl = 1 and lpu = '010101' and period = 'I  ' and god = " + std::to_string(demo.year));
        // The database already holds the new value while the grid still shows the old data.
        ASSERT_EQ(demo.stored("select max(n1) from tbl where ntbl = 1 and lpu = '010101' and period = 'I  '"),
                  std::to_string(value) + ".00");
        ASSERT_FALSE(shows(value));
        // `drive` throws AppError. The test expects it shown as one message, and the grid must
        // still be reread.
        demo.drive = [](ReferenceExportWindow&) { throw AppError("сбой окна"); };
        demo.dialogs.messages.clear();
        demo.fire(item);
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"сбой окна"});
        EXPECT_TRUE(shows(value));
    }
}

// For looking at the windows with one's own eyes: VEXO_EXCHANGE_SCREENSHOTS=folder
// saves the reference window, the structure window and its chooser.
TEST(ReferenceWindows, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_EXCHANGE_SCREENSHOTS");
    // The test runs only when the variable names a folder.
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_EXCHANGE_SCREENSHOTS to a folder";
    RefsDemo demo;
    const auto save = [&](QWidget& w, const QString& name) {
        // Events are handled before grab so the widget is painted in its current state.
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        save(w, "export-spr");
    };
    demo.fire(M::ExportRefs);
    demo.driveChooser = [&](TfChoiceTblImpExp& c) {
        // Row 1 is made current and its group ticked, so the screenshot shows a partial choice.
        c.CheckListBox1->setCurrentRow(1);
        c.sbSelectGroup->click();
        save(c, "choice-tbl-imp-exp");
    };
    demo.drive = [&](ReferenceExportWindow& w) {
        w.edFolder->setText(demo.out());
        // The chooser is grabbed inside driveChooser during this click. The window is grabbed
        // after the chooser has closed.
        static_cast<TfExportTbl&>(w).btnChoice->click();
        save(w, "export-tbl");
    };
    demo.fire(M::ExportStructure);
}

}  // namespace
}  // namespace vexo::exchange

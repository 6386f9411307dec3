// The control window "Контроль ввода" through its real widgets on a copy of
// the demo database: the results of a table, the log error.txt byte for
// byte, the batch over a form, "Прервать", a condition the server cannot
// check, the boxes it remembers, and the way from a violation to its cell.
#include "control/control_texts.h"
#include "control/tf_check.h"
#include "control_fixture.h"
#include "data/data_module.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/table_grid_builder.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::control;
using test::ControlDemo;
using test::headerLine;
using M = workspace::MenuItem;

namespace {

const QString kCityHospital = QStringLiteral("Городская больница № 1");
const QString kRegionalHospital = QStringLiteral("Областная клиническая больница");

// dynamic_cast on a reference throws std::bad_cast if the window handed to drive is some other
// ControlWindow, so a test stops at once instead of reading widgets that are not there.
TfCheck& check(ControlWindow& w) { return dynamic_cast<TfCheck&>(w); }

// The main window on table `table`, then "Контроль" on it for an institution
// and period; `more` works the window before the button is pressed.
void controlTable(ControlDemo& demo, int table, const QString& lpu, const QString& periodCode,
                  const QString& periodName, std::function<void(TfCheck&)> more = {}) {
    // The table opens on institution 010101. The institution actually controlled is picked later
    // inside the window, so it can differ, as 010102 and 010402 do below.
    demo.openTable(table, "010101", periodCode, demo.year);
    // drive runs later, on the launched window. lpu, periodName and more are captured by value
    // because controlTable has returned by then; demo is captured by reference and must outlive
    // the menu trigger.
    demo.drive = [&demo, lpu, periodName, more](ControlWindow& w) {
        demo.pickInstitution(w, lpu);
        demo.pickPeriod(w, periodName);
        // The whole-form box is remembered between windows, so it is cleared for every run. A test
        // that wants the form batch checks it again inside more, which runs after this line.
        check(w).CheckBox2->setChecked(false);
        // Qt calls slots in the order they were connected. A slot that more connects to
        // btnCheck->clicked therefore runs after any slot connected earlier, and reads the widgets
        // once that handling has returned.
        if (more) more(check(w));
        w.btnCheck->click();
    };
}

}  // namespace

TEST(TableControl, ACleanTableSaysNoErrorsWithTheOkImage) {
    ControlDemo demo;
    // Each flag starts opposite to its expected value, so a slot that never fires fails all three
    // checks.
    bool ok = false, error = true, logButton = false;
    controlTable(demo, 1, "010101", "I", "I квартал", [&](TfCheck& w) {
        QObject::connect(w.btnCheck, &QPushButton::clicked, &w, [&, p = &w] {
            ok = p->iOk->isVisible();
            error = p->iError->isVisible();
            logButton = p->btnLog->isVisible();
        });
    });
    // launched counts the windows the menu action actually opened; a refused launch leaves it at
    // 0.
    demo.main().mainMenu().action(M::Control)->trigger();
    EXPECT_EQ(demo.launched, 1);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(error);
    EXPECT_TRUE(logButton);
    // A clean table logs only three lines: the header (institution 010101 is the regional
    // hospital, form 0120000, table 001000), kNoErrors and kRule.
    EXPECT_EQ(demo.logLines(), (QStringList{headerLine(demo.year, kRegionalHospital, "0120000", "001000"),
                                            texts::kNoErrors, texts::kRule}));
    EXPECT_TRUE(demo.launcher().violations().empty());
}

TEST(TableControl, ADeliberateErrorWritesItsViolationLines) {
    ControlDemo demo;
    bool error = false;
    controlTable(demo, 1, "010102", "II", "II квартал", [&](TfCheck& w) {
        // Both images are checked, so a window showing both, or neither, does not count as an
        // error result.
        QObject::connect(w.btnCheck, &QPushButton::clicked, &w, [&, p = &w] { error = p->iError->isVisible() && !p->iOk->isVisible(); });
    });
    demo.main().mainMenu().action(M::Control)->trigger();
    EXPECT_TRUE(error);
    // The total of beds at the end of the quarter is 5 too high.
    EXPECT_EQ(demo.logLines(),
              (QStringList{
                  headerLine(demo.year, kCityHospital, "0120000", "001000"),
                  "-------------------------",
                  "001:  12,1000,1,3:13=12,1000,2П7,3:13",
                  "243.00 = (118.00+90.00+0.00+0.00+0.00+30.00)",
                  "Левая часть: 243.00, правая часть: 238.00, разность: 5.00",
                  "Шаг 2 из 11. ф.01200 т.1000 стр.001 гр.4 = 243.00; ф.01200 т.1000 стр.002 гр.4 = 118.00; "
                  "ф.01200 т.1000 стр.003 гр.4 = 90.00; ф.01200 т.1000 стр.004 гр.4 = 0.00; "
                  "ф.01200 т.1000 стр.005 гр.4 = 0.00; ф.01200 т.1000 стр.006 гр.4 = 0.00; "
                  "ф.01200 т.1000 стр.007 гр.4 = 30.00",
                  texts::kRule,
              }));
    // The single broken condition gives one Violation carrying the table, institution, period,
    // year and condition number. The log above traces its numbers: the right side is
    // 118+90+0+0+0+30 = 238 against 243 on the left, a difference of 5.00.
    ASSERT_EQ(demo.launcher().violations().size(), 1u);
    const Violation& v = demo.launcher().violations().front();
    EXPECT_EQ(v.table, 1);
    EXPECT_EQ(v.lpu, "010102");
    EXPECT_EQ(v.periodCode, "II");
    EXPECT_EQ(v.year, demo.year);
    EXPECT_EQ(v.number, "00001001");
}

TEST(TableControl, NoDataAndNoConditionsAreToldInTheLogAndTheLabel) {
    struct Case {
        int table;
        const char *lpu, *periodCode, *periodName;
        int yearBack;  // a year without data
        QString message;
        bool logged;  // the message is also in the log
    } cases[] = {
        {1, "010101", "I", "I квартал", 20, texts::kNoDataForControl, true},
        {5, "010107", "Iп", "I полугодие", 20, texts::kNoConditions, true},
        // Data, but no condition ranges: the label alone.
        {5, "010107", "Iп", "I полугодие", 0, texts::kNoConditions, false},
    };
    for (const Case& c : cases) {
        // A fresh demo for each case, so each log holds only that case's lines.
        ControlDemo demo;
        // With yearBack 20, the year is demo.year - 20; with 0 it is the demo's own year.
        const int year = demo.year - c.yearBack;
        QString label;
        bool images = true;
        controlTable(demo, c.table, c.lpu, c.periodCode, c.periodName, [&](TfCheck& w) {
            // The year spin box is set before the click and overrides the year the table was
            // opened with.
            w.seYear->setValue(year);
            QObject::connect(w.btnCheck, &QPushButton::clicked, &w, [&, p = &w] {
                // The text is taken only while lblInfo is visible, so stale text in a hidden label
                // reads as empty and fails the comparison.
                label = p->lblInfo->isVisible() ? p->lblInfo->text() : QString();
                images = p->iOk->isVisible() || p->iError->isVisible();
            });
        });
        demo.main().mainMenu().action(M::Control)->trigger();
        SCOPED_TRACE(c.table);
        SCOPED_TRACE(year);
        EXPECT_EQ(label, c.message);
        // When nothing was checked, neither the ok image nor the error image may show.
        EXPECT_FALSE(images);
        // The header depends on the table: table 1 is form 0120000, table 001000, regional
        // hospital; table 5 is form 0410100, table 002100, city polyclinic.
        const QString form = c.table == 1 ? "0120000" : "0410100";
        const QString table = c.table == 1 ? "001000" : "002100";
        const QString name = c.table == 1 ? kRegionalHospital : QStringLiteral("Городская поликлиника № 1");
        QStringList expected{headerLine(year, name, form, table)};
        // In the third case the log holds the header alone.
        if (c.logged) expected << c.message;
        EXPECT_EQ(demo.logLines(), expected);
    }
}

TEST(TableControl, AFormBatchRunsASharedConditionOnce) {
    // Condition 00002005 compares table 2100 with table 1000: it is attached to table 3000 as well.
    ControlDemo demo({"INSERT INTO USLK (AUTOINC, FORMA, USL1, USL2) VALUES (GEN_ID(GEN_COLUMNS_ID, 1), '003', "
                      "'00002005', '00002005')"});
    bool error = false;
    controlTable(demo, 1, "010402", "IV", "IV квартал", [&](TfCheck& w) {
        // Checked here, after drive cleared it, so this run covers the whole form.
        w.CheckBox2->setChecked(true);
        QObject::connect(w.btnCheck, &QPushButton::clicked, &w, [&, p = &w] { error = p->iError->isVisible() && !p->iOk->isVisible(); });
    });
    demo.main().mainMenu().action(M::Control)->trigger();
    EXPECT_TRUE(error);  // table 2100 breaks 00002004 and 00002005
    const QStringList lines = demo.logLines();
    const QString name = QStringLiteral("Горнозаводская городская больница");
    // indexOf gives -1 for a missing header. Requiring t1 == 0, t2 > t1 and t3 > t2 proves all
    // three headers are present, in the order 1000, 2100, 3000.
    const qsizetype t1 = lines.indexOf(headerLine(demo.year, name, "0120000", "001000"));
    const qsizetype t2 = lines.indexOf(headerLine(demo.year, name, "0120000", "002100"));
    const qsizetype t3 = lines.indexOf(headerLine(demo.year, name, "0120000", "003000"));
    ASSERT_EQ(t1, 0) << lines.join("\n").toStdString();
    ASSERT_GT(t2, t1);
    ASSERT_GT(t3, t2);
    EXPECT_EQ(lines.mid(t1 + 1, t2 - t1 - 1), (QStringList{texts::kNoErrors, texts::kRule}));
    EXPECT_TRUE(lines.mid(t2 + 1, t3 - t2 - 1).contains("005:  12,2100,1,6<=12,1000,3,11"))
        << lines.join("\n").toStdString();
    // Table 3000 does not run the shared condition again. Its block adds kRepeated between
    // kNoErrors and kRule.
    EXPECT_EQ(lines.mid(t3 + 1), (QStringList{texts::kNoErrors, texts::kRepeated, texts::kRule}));
    int shared = 0;
    // A bool adds as 0 or 1, so this counts the violations of 00002005 across the batch.
    for (const Violation& v : demo.launcher().violations()) shared += v.number == "00002005";
    EXPECT_EQ(shared, 1);
}

// "Прервать", or Escape, while the run goes on: the window stays and the run stops.
TEST(TableControl, InterruptStopsBeforeTheNextNumber) {
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Прервать");
        ControlDemo demo;
        // Set to 0 for this pass; it is put back to 40 at the end of each pass.
        ControlWindow::setEventsInterval(0);
        QString progress;
        bool stayedOpen = false;
        controlTable(demo, 1, "010102", "II", "II квартал", [&](TfCheck& w) {
            // Stopped as soon as the first number shows.
            QObject::connect(w.ProgressBar2, &QProgressBar::valueChanged, &w, [&, p = &w](int value) {
                // Values of 0 or less are skipped, as is any value once btnExit no longer reads
                // "Прервать". This limits the interrupt to the first positive progress of a
                // running check.
                if (value <= 0 || p->btnExit->text() != QStringLiteral("Прервать")) return;
                if (escape)
                    QTest::keyClick(p, Qt::Key_Escape);
                else
                    p->btnExit->click();
                // Visibility is read right after the interrupt, while the slot still runs inside
                // the check.
                stayedOpen = p->isVisible();
            });
            QObject::connect(w.btnCheck, &QPushButton::clicked, &w, [&, p = &w] { progress = p->lblProgress2->text(); });
        });
        demo.main().mainMenu().action(M::Control)->trigger();
        EXPECT_TRUE(stayedOpen);
        // The run is stopped at the first number of 8, so the label still reads "1 из 8".
        EXPECT_EQ(progress, "1 из 8");
        const QStringList lines = demo.logLines();
        // Eight lines: the header, then the same five violation lines as in the deliberate-error
        // test (separator through the step line), then kInterrupted and kRule.
        ASSERT_EQ(lines.size(), 8) << lines.join("\n").toStdString();
        EXPECT_EQ(lines[2], "001:  12,1000,1,3:13=12,1000,2П7,3:13");
        EXPECT_EQ(lines.mid(6), (QStringList{texts::kInterrupted, texts::kRule}));
        ControlWindow::setEventsInterval(40);
    }
}

TEST(TableControl, AConditionTheServerCannotCheckIsLoggedAndTheRunGoesOn) {
    // The list table 2100 of form 41 is sorted by a column that does not
    // exist; the last condition of table 1000 never holds.
    ControlDemo demo({"UPDATE TBLNAME SET ORDERSP = 'XYZ' WHERE NTBL = 5",
                      "UPDATE POKAZ SET A2 = '41,2100,1,3>=0' WHERE A1 = '00004001'",
                      "UPDATE POKAZ SET A2 = '41,1000,1,3<0' WHERE A1 = '00004005'"});
    bool error = false;
    // Table 4 is opened for the half year, and institution 010101 is controlled.
    controlTable(demo, 4, "010101", "Iп", "I полугодие", [&](TfCheck& w) {
        QObject::connect(w.btnCheck, &QPushButton::clicked, &w,
                         [&, p = &w] { error = p->iError->isVisible() && !p->iOk->isVisible(); });
    });
    demo.main().mainMenu().action(M::Control)->trigger();
    EXPECT_TRUE(error);
    const QStringList lines = demo.logLines();
    // Nine lines: the header, the error of 00004001 between two separators, then the block of the
    // broken condition 005 ending in kRule.
    ASSERT_EQ(lines.size(), 9) << lines.join("\n").toStdString();
    EXPECT_EQ(lines[1], "-------------------------");
    EXPECT_TRUE(lines[2].startsWith("Ошибка при проверке условия 00004001: ")) << lines[2].toStdString();
    // The logged error carries the server's message, which names the missing sort column.
    EXPECT_TRUE(lines[2].contains("XYZ")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "-------------------------");
    EXPECT_EQ(lines[4], "005:  41,1000,1,3<0");
    EXPECT_EQ(lines[8], texts::kRule);
    // The failed condition goes only to the log; no message box interrupts the run.
    EXPECT_TRUE(demo.dialogs.messages.isEmpty());
}

TEST(TableControl, RelativeIndicatorsOnlyForGroup999WhenAskedFor) {
    // Days of bed use of row 001 disagree with beds and bed-days: a relative indicator.
    ControlDemo demo({"UPDATE TBL SET N5 = N5 + 50 WHERE NTBL = 360 AND LPU = '010101' AND \"ROW\" = '001'"});
    // Collects the visibility of the relative-indicator box, once per run.
    std::vector<bool> visible;
    // One demo serves both runs, so the second window sees what the first remembered. CheckBox3 is
    // set explicitly each time.
    for (bool skipRelative : {true, false}) {
        controlTable(demo, 360, "010101", "год", "Весь год", [&, skipRelative](TfCheck& w) {
            visible.push_back(w.CheckBox3->isVisible());
            w.CheckBox3->setChecked(skipRelative);
        });
        demo.main().mainMenu().action(M::Control)->trigger();
        const QStringList lines = demo.logLines();
        ASSERT_FALSE(lines.isEmpty());
        // With relative indicators skipped, the altered row passes; otherwise the relative
        // condition 002 appears in the log.
        if (skipRelative)
            EXPECT_EQ(lines.mid(1), (QStringList{texts::kNoErrors, texts::kRule}));
        else
            EXPECT_TRUE(lines.contains("002:  30,3600,1:5,5;30,3600,1:5,4/30,3600,1:5,3")) << lines.join("\n").toStdString();
    }
    EXPECT_EQ(visible, (std::vector<bool>{true, true}));
    // Elsewhere the box is not there.
    controlTable(demo, 1, "010101", "I", "I квартал", [&](TfCheck& w) { visible.push_back(w.CheckBox3->isVisible()); });
    demo.main().mainMenu().action(M::Control)->trigger();
    EXPECT_FALSE(visible.back());
}

TEST(TableControl, TheWholeFormAndRelativeBoxesAreRemembered) {
    ControlDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    bool whole = false, relative = false;
    {
        // Built directly in RunMode::Check, without the launcher or the menu.
        TfCheck w(demo.main(), RunMode::Check);
        // Each box is flipped from whatever was stored, so the check holds whatever an earlier run
        // left behind.
        whole = !w.CheckBox2->isChecked();
        relative = !w.CheckBox3->isChecked();
        w.CheckBox2->setChecked(whole);
        w.CheckBox3->setChecked(relative);
    }
    // The first window was destroyed at the end of the block above, so these values must have
    // outlived it.
    TfCheck again(demo.main(), RunMode::Check);
    EXPECT_EQ(again.CheckBox2->isChecked(), whole);
    EXPECT_EQ(again.CheckBox3->isChecked(), relative);
}

TEST(TableControl, AViolationLeadsToItsCellInTheMainWindow) {
    ControlDemo demo;
    controlTable(demo, 1, "010102", "II", "II квартал");
    demo.main().mainMenu().action(M::Control)->trigger();
    ASSERT_EQ(demo.launcher().violations().size(), 1u);
    // Elsewhere in the meantime.
    demo.openTable(4, "010101", "Iп", demo.year - 1);
    QStringList listed;
    // Replaces the results list with a recorder. Its return of 0 is followed by the jump to the
    // single violation checked below.
    demo.launcher().setShowResults([&](const QString& path, const QStringList& entries) {
        EXPECT_EQ(path, demo.logPath());
        listed = entries;
        return 0;
    });
    QAction* results = demo.main().mainMenu().action(M::ControlResults);
    // Enabled here because the earlier run left a violation.
    ASSERT_TRUE(results->isEnabled());
    results->trigger();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_TRUE(listed[0].startsWith("00001001")) << listed[0].toStdString();
    workspace::TfMain& main = demo.main();
    ASSERT_NE(main.currentTableInfo(), nullptr);
    EXPECT_EQ(main.currentTableInfo()->ntbl.trimmed(), "1");
    EXPECT_EQ(main.year(), demo.year);
    // The table, year and period of the violation are restored, undoing the change made by the
    // openTable call above.
    EXPECT_EQ(main.periodName(), "II квартал");
    // The first cell the condition reads: row 001, column 4 of that institution.
    const QModelIndex at = main.DBGridEh1->currentIndex();
    ASSERT_TRUE(at.isValid());
    data::Dataset& rows = *demo.dm.tblYear;
    // The current grid column maps to field N4, the "гр.4" of the logged condition.
    EXPECT_EQ(main.gridBuilder().columns().at(at.column()).eng.toUpper(), "N4");
    EXPECT_EQ(rows.valueAt(at.row(), rows.fieldIndex("ROW")).toString().trimmed(), "001");
    EXPECT_EQ(rows.valueAt(at.row(), rows.fieldIndex("LPU")).toString().trimmed(), "010102");
}

TEST(TableControl, TheLaunchAsksForRightsAndSettlesAnEditedRow) {
    struct Case {
        const char* visible;
        const char* editable;
        QString refusal;  // empty: launched
    } cases[] = {
        {"1;4;", "1;", workspace::TfMain::kNoEditRights},
        {"1;", "1;4;", workspace::TfMain::kNoRights},
        {"4;", "4;", QString()},
    };
    for (const Case& c : cases) {
        ControlDemo demo;
        demo.openTable(4, "010101", "Iп", demo.year);
        // With administrator, seeAll and editAll all cleared, only the two lists decide. Table 4
        // visible but not editable is refused with kNoEditRights; editable but not visible, with
        // kNoRights.
        startup::UserRights& rights = demo.main().rights();
        rights.userName = "oper";
        rights.administrator = rights.seeAll = rights.editAll = false;
        rights.visibleList = c.visible;
        rights.editableList = c.editable;
        demo.main().mainMenu().action(M::Control)->trigger();
        SCOPED_TRACE(c.visible);
        // A refusal opens no window, and its text is the only dialog shown.
        EXPECT_EQ(demo.launched, c.refusal.isEmpty() ? 1 : 0);
        EXPECT_EQ(demo.dialogs.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
    }
}

TEST(TableControl, AnEditedRowIsSavedOrGivenUpBeforeTheWindow) {
    for (ui::Answer answer : {ui::Answer::Ok, ui::Answer::Cancel}) {
        ControlDemo demo;
        demo.openTable(1, "010101", "I", demo.year);
        data::Dataset& rows = *demo.dm.tblYear;
        // Read straight from the database as text, bypassing the dataset being edited.
        const std::string before = demo.stored("select N3 from TBL where NTBL=1 and LPU='010101' and PERIOD='I' and GOD=" +
                                               std::to_string(demo.year) + " and \"ROW\"='001'");
        rows.moveTo(0);
        ASSERT_EQ(rows.text("ROW").trimmed(), "001");
        // Row 001 is put into edit and N3 changed without posting, so the launch finds an
        // unsettled edit.
        rows.edit();
        rows.setValue("N3", 777);
        // Queues the answer to the save question the launch asks.
        demo.dialogs.answer(answer);
        demo.main().mainMenu().action(M::Control)->trigger();
        // The window opens whether the edit is saved or given up.
        EXPECT_EQ(demo.launched, 1);
        EXPECT_EQ(demo.dialogs.texts(), QStringList{"Данные были изменены.\nХотите сохранить введенные данные?"});
        // Ok stores the value as "777.00"; Cancel leaves the stored text as it was.
        EXPECT_EQ(demo.stored("select N3 from TBL where NTBL=1 and LPU='010101' and PERIOD='I' and GOD=" +
                              std::to_string(demo.year) + " and \"ROW\"='001'"),
                  answer == ui::Answer::Ok ? "777.00" : before);
    }
}

TEST(TableControl, ALogThatCannotBeMadeIsToldAndTheWindowStaysUsable) {
    ControlDemo demo;
    // Something else holds the name of the log.
    ASSERT_TRUE(QDir().mkpath(demo.logPath()));
    bool usable = false;
    controlTable(demo, 1, "010101", "I", "I квартал", [&](TfCheck& w) {
        QObject::connect(w.btnCheck, &QPushButton::clicked, &w,
                         [&, p = &w] { usable = !p->running() && p->btnCheck->isEnabled(); });
    });
    demo.main().mainMenu().action(M::Control)->trigger();
    // Exactly one message, and it names the control log.
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_TRUE(demo.dialogs.messages[0].text.contains("протокол контроля")) << demo.dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(usable);
}

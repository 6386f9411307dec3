// The consolidation window through its controls: what it opens with, its
// lists, a run with its result and exports, and "Прервать".
#include "svod_fixture.h"

#include "consolidation/consolidation_texts.h"
#include "data/data_module.h"
#include "office/export/office_export_launcher.h"
#include "settings/codifier_grid.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/tf_log.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using consolidation::RunMode;
using consolidation::RunResult;
using consolidation::TfSvod;
using M = workspace::MenuItem;

namespace {

QString listTitle(const TfSvod& w) { return w.DBGrid2->model()->headerData(0, Qt::Horizontal).toString(); }

QStringList comboItems(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

}  // namespace

TEST(SvodWindow, OpensWithTheTablesCaptionAndItsControls) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfSvod& w) {
        EXPECT_EQ(w.windowTitle(), "Формирование свода (ф.0120000 т.001000)");
        EXPECT_EQ(w.minimumSize(), QSize(800, 400));
        EXPECT_EQ(w.btnSvod->text(), "Сформировать");
        EXPECT_TRUE(w.btnSvod->isDefault());
        EXPECT_EQ(w.btnClose->text(), "Закрыть");
        EXPECT_EQ(w.btnLog->text(), "Отсутствующие территории");
        EXPECT_FALSE(w.btnLog->isVisible());
        EXPECT_EQ(w.CheckBox1->text(), "По всем таблицам формы");
        EXPECT_EQ(w.cbShowLpu->text(), "Показывать учреждения в списке");
        EXPECT_TRUE(w.cbShowLpu->isChecked());
        EXPECT_EQ(w.cbSort->text(), "По алфавиту");
        EXPECT_FALSE(w.cbSort->isChecked());
        EXPECT_EQ(w.BtnConfig->text(), "Настройки программы");
        EXPECT_EQ(w.cbAlign->text(), "Вписать таблицу в окно");
        EXPECT_EQ(w.cbAlign->isChecked(), demo.main().DBGridEh1->autoFitColWidths());
        EXPECT_EQ(w.lWait->text(), "Ждите. Идет процесс...");
        EXPECT_FALSE(w.lWait->isVisible());
        EXPECT_FALSE(w.Gauge->isVisible());
        EXPECT_EQ(w.RxSEdit1->minimum(), 1990);
        EXPECT_EQ(w.RxSEdit1->maximum(), 2099);
        EXPECT_EQ(w.RxSEdit1->value(), demo.year);
        // Nothing to hand on before a result.
        EXPECT_FALSE(w.btnToWord->isEnabled());
        EXPECT_FALSE(w.btnToExcel->isEnabled());
        EXPECT_FALSE(w.btnToHtml->isEnabled());
        // Not a derived table: no way through the catalogue, no control menu.
        EXPECT_FALSE(w.Panel8->isVisible());
        EXPECT_FALSE(w.menuBar->isVisible());
        EXPECT_FALSE(w.cbSomeTbl->isVisible());
        EXPECT_EQ(w.table().ntbl, 1);
        // The list stands on the default institution.
        EXPECT_EQ(listTitle(w), "Своды/Учреждения");
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010101");
        EXPECT_EQ(w.DBGrid2->currentIndex().row(), demo.dm.lpu->recNo());
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(demo.launched, 1);
}

// Mode 2 consolidates a summary table chosen from the list of them.
TEST(SvodWindow, GroupModeOffersTheSummaryTables) {
    SvodDemo demo;
    demo.openTable(4, "010101", "Iп", demo.year);
    demo.drive = [&](TfSvod& w) {
        EXPECT_TRUE(w.cbSomeTbl->isVisible());
        EXPECT_EQ(comboItems(w.cbSomeTbl), (QStringList{"Ф.41 т.1000+1100. Посещения врачей всем населением",
                                                        "Ф.7 т.1000+1100. Инфекционная заболеваемость всего населения"}));
        EXPECT_EQ(w.cbSomeTbl->currentIndex(), 0);
        EXPECT_EQ(w.table().ntbl, 304);
        w.cbSomeTbl->setCurrentIndex(1);
        EXPECT_EQ(w.table().ntbl, 307);
        EXPECT_FALSE(w.CheckBox1->isEnabled());
    };
    demo.trigger(M::SvodGroup);
    EXPECT_EQ(demo.launched, 1);
}

// The periods follow the theme's periodicity; the one preselected follows the
// main window's period.
TEST(SvodWindow, ThePeriodListFollowsThePeriodicity) {
    const QStringList quarters{"I квартал", "II квартал", "III квартал", "IV квартал"};
    const QStringList common = quarters + QStringList{"I полугодие", "1-3 кварталы", "II полугодие", "Весь год"};
    struct Case {
        int table;
        const char* mainPeriod;
        QStringList items;
        QString current;
    } cases[] = {
        {1, "III", common, "III квартал"},
        {4, "IIп", {"I полугодие", "II полугодие", "Весь год"}, "II полугодие"},
        {200, "год", {"Весь год"}, "Весь год"},
    };
    SvodDemo demo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        demo.openTable(c.table, "010101", c.mainPeriod, demo.year);
        QStringList items;
        QString current;
        demo.drive = [&](TfSvod& w) {
            items = comboItems(w.ComboBox1);
            current = w.ComboBox1->currentText();
        };
        demo.trigger(M::SvodTable);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(current, c.current);
    }
    // Monthly: the quarters and half-years first, then the months and the ranges; the first preselected.
    demo.openTable(7, "010101", "05", demo.year);
    demo.drive = [&](TfSvod& w) {
        const QStringList items = comboItems(w.ComboBox1);
        ASSERT_EQ(items.size(), 8 + 12 + 7);
        EXPECT_EQ(items.mid(0, 8), common);
        EXPECT_EQ(items[8], "Январь");
        EXPECT_EQ(items[19], "Декабрь");
        EXPECT_EQ(items[20], "Январь - Февраль");
        EXPECT_EQ(items.back(), "Январь - Ноябрь");
        EXPECT_EQ(w.ComboBox1->currentIndex(), 0);
    };
    demo.trigger(M::SvodTable);
}

// The two boxes query the list again on the record that was chosen, and the
// next window opens with them as they were left.
TEST(SvodWindow, ListBoxesRequeryOnTheRecordAndAreRemembered) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfSvod& w) {
        const int all = demo.dm.lpu->recordCount();
        demo.pickRecord(w, "019901");
        w.cbShowLpu->setChecked(false);
        EXPECT_EQ(listTitle(w), "Своды");
        const QStringList consolidations = demo.listedCodes();
        EXPECT_LT(consolidations.size(), all);
        EXPECT_FALSE(consolidations.contains("010101"));
        EXPECT_TRUE(consolidations.contains("011166"));
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "019901");
        EXPECT_EQ(w.DBGrid2->currentIndex().row(), demo.dm.lpu->recNo());
        w.cbSort->setChecked(true);
        EXPECT_EQ(demo.listedCodes().size(), consolidations.size());
        EXPECT_NE(demo.listedCodes(), consolidations);  // by name now
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "019901");
    };
    demo.trigger(M::SvodTable);
    bool showLpu = true, sort = false;
    demo.drive = [&](TfSvod& w) {
        showLpu = w.cbShowLpu->isChecked();
        sort = w.cbSort->isChecked();
        EXPECT_EQ(listTitle(w), "Своды");
        w.cbShowLpu->setChecked(true);
        w.cbSort->setChecked(false);
    };
    demo.trigger(M::SvodTable);
    EXPECT_FALSE(showLpu);
    EXPECT_TRUE(sort);
}

// "Сформировать" shows the result in the table's columns and lets it go to
// the office programs; a page carries the consolidation's name and code.
TEST(SvodWindow, ARunShowsItsResultAndEnablesTheExports) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    RunResult result;
    QString page;
    demo.drive = [&](TfSvod& w) {
        demo.consolidate(w, "019901", "I квартал");
        result = w.lastResult();
        EXPECT_EQ(w.DBGrid1->dataSource(), demo.dm.svod);
        ASSERT_GT(w.DBGrid1->gridModel()->rowCount(), 0);
        EXPECT_EQ(w.DBGrid1->columns().size(), demo.main().DBGridEh1->columns().size());
        EXPECT_TRUE(w.DBGrid1->isReadOnly());
        for (int r = 0; r < demo.dm.svod->recordCount(); ++r)
            EXPECT_EQ(demo.dm.svod->valueAt(r, demo.dm.svod->fieldIndex("LPU")).toString().trimmed(), "019901");
        EXPECT_TRUE(w.btnToWord->isEnabled());
        EXPECT_TRUE(w.btnToExcel->isEnabled());
        EXPECT_TRUE(w.btnToHtml->isEnabled());
        EXPECT_EQ(w.btnClose->text(), "Закрыть");
        EXPECT_FALSE(w.Gauge->isVisible());
        EXPECT_FALSE(w.lWait->isVisible());
        EXPECT_TRUE(w.btnSvod->isEnabled());
        w.btnToHtml->click();
        QFile file(demo.office().lastDocument());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << demo.office().lastDocument().toStdString();
        page = QString::fromLocal8Bit(file.readAll());
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(result.outcome, RunResult::Outcome::Built);
    EXPECT_TRUE(result.multiRow);
    EXPECT_EQ(demo.stored("select count(*) from SVOD where NTBL=1 and LPU='019901' and PERIOD='I' and GOD=" +
                          std::to_string(demo.year)),
              "7");
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
    EXPECT_FALSE(page.isEmpty());
}

// "Прервать" stops the run between its statements; closing the window (or
// Escape) waits for the run, which ends with the operator's message.
TEST(SvodWindow, TheCloseButtonInterruptsARun) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    QStringList captions;
    bool stayedOpen = false;
    RunResult result;
    demo.drive = [&](TfSvod& w) {
        w.run().letEventsRun = [&] {
            captions << w.btnClose->text();
            QTest::keyClick(&w, Qt::Key_Escape);
            w.close();
            stayedOpen = w.isVisible();
            w.btnClose->click();
        };
        demo.consolidate(w, "011166", "I квартал");
        result = w.lastResult();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.btnClose->text(), "Закрыть");
        EXPECT_TRUE(w.btnSvod->isEnabled());
    };
    demo.trigger(M::SvodTable);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.front(), "Прервать");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(result.outcome, RunResult::Outcome::Interrupted);
    EXPECT_EQ(demo.dialogs.texts(), QStringList{consolidation::texts::kInterrupted});
    EXPECT_EQ(demo.stored("select count(*) from SVOD where NTBL=1 and LPU='011166'"), "0");
}

// A single-row sum shows its scratch rows: the members and the total. "sa"
// corrects the total by hand; leaving the grid stores it as the result.
TEST(SvodWindow, TheAdministratorCorrectsASingleRowTotalByHand) {
    SvodDemo demo;
    demo.openTable(3, "010101", "I", demo.year);
    demo.main().rights().userName = "sa";
    demo.dialogs.answer(ui::Answer::Yes);  // the members' rows too
    demo.drive = [&](TfSvod& w) {
        QApplication::setActiveWindow(&w);
        demo.consolidate(w, "010100", "I квартал");
        ASSERT_EQ(w.DBGrid1->dataSource(), demo.dm.temp);
        EXPECT_FALSE(w.DBGrid1->isReadOnly());
        data::Dataset& rows = *demo.dm.temp;
        ASSERT_GT(rows.recordCount(), 1);  // the institutions and the total
        ASSERT_TRUE(rows.locate("LPU", "010100"));
        w.DBGrid1->mainView()->setFocus();
        QApplication::processEvents();
        rows.edit();
        rows.setValue("N1", 4321);
        w.btnSvod->setFocus();
        QApplication::processEvents();
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(demo.dialogs.texts().value(0), consolidation::texts::kDetailQuestion);
    EXPECT_EQ(demo.stored("select cast(N1 as integer) from SVOD where NTBL=3 and LPU='010100' and PERIOD='I' and "
                          "\"ROW\"='001' and GOD=" +
                          std::to_string(demo.year)),
              "4321");
}

// A correction still in the grid when the window goes: by "Закрыть" and the
// close button with the row being edited, by Escape once the row is posted.
// It is stored, and the scratch rows go with the window.
TEST(SvodWindow, ACorrectionSurvivesEveryWayOut) {
    enum class Way { CloseButton, WindowClose, Escape };
    for (const Way way : {Way::CloseButton, Way::WindowClose, Way::Escape}) {
        SCOPED_TRACE(static_cast<int>(way));
        SvodDemo demo;
        demo.openTable(3, "010101", "I", demo.year);
        demo.main().rights().userName = "sa";
        demo.dialogs.answer(ui::Answer::Yes);
        qint64 run = 0;
        bool closed = false;
        demo.drive = [&](TfSvod& w) {
            QApplication::setActiveWindow(&w);
            demo.consolidate(w, "010100", "I квартал");
            ASSERT_EQ(w.DBGrid1->dataSource(), demo.dm.temp);
            run = w.run().runNumber().value_or(0);
            data::Dataset& rows = *demo.dm.temp;
            ASSERT_TRUE(rows.locate("LPU", "010100"));
            w.DBGrid1->mainView()->setFocus();
            QApplication::processEvents();
            rows.edit();
            rows.setValue("N1", 4321);
            switch (way) {
            case Way::CloseButton: w.btnClose->click(); break;
            case Way::WindowClose: w.close(); break;
            case Way::Escape:
                rows.post();
                QTest::keyClick(w.DBGrid1->mainView(), Qt::Key_Escape);
                break;
            }
            QApplication::processEvents();
            closed = !w.isVisible();
        };
        demo.trigger(M::SvodTable);
        EXPECT_TRUE(closed);
        EXPECT_EQ(demo.stored("select cast(N1 as integer) from SVOD where NTBL=3 and LPU='010100' and PERIOD='I' and "
                              "\"ROW\"='001' and GOD=" +
                              std::to_string(demo.year)),
                  "4321");
        ASSERT_NE(run, 0);
        EXPECT_EQ(demo.stored("select count(*) from TEMP where AUTOINC=" + std::to_string(run)), "0");
    }
}

// The window comes back where and as large as the operator left it.
TEST(SvodWindow, KeepsItsSizeBetweenOpenings) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    QSize first, second;
    demo.drive = [&](TfSvod& w) {
        w.resize(w.width() + 137, w.height() + 61);
        first = w.size();
    };
    demo.trigger(M::SvodTable);
    demo.drive = [&](TfSvod& w) { second = w.size(); };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(second, first);
}

// The members' rows are named whatever the list shows: with the institutions
// hidden from it too.
TEST(SvodWindow, TheResultNamesItsRowsWithTheInstitutionsHidden) {
    SvodDemo demo;
    demo.openTable(3, "010101", "I", demo.year);
    demo.dialogs.answer(ui::Answer::Yes);
    QString named;
    demo.drive = [&](TfSvod& w) {
        w.cbShowLpu->setChecked(false);
        demo.consolidate(w, "010100", "I квартал");
        data::Dataset& rows = *demo.dm.temp;
        ASSERT_TRUE(rows.locate("LPU", "010101"));
        named = shownText(w, rows.recNo(), "lpu_");
        w.cbShowLpu->setChecked(true);
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(named, QString::fromStdString(demo.stored("select B from KODIF where A='010101'")));
}

// "Настройки программы" opens the settings dialog; the main window opens its
// table again afterwards, and the window keeps its record and its result.
TEST(SvodWindow, TheSettingsDialogLeavesTheRecordAndTheResult) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    int rowsBefore = -1, rowsAfter = -1;
    QString record;
    demo.drive = [&](TfSvod& w) {
        demo.consolidate(w, "019901", "I квартал");
        rowsBefore = w.DBGrid1->gridModel()->rowCount();
        w.BtnConfig->click();
        rowsAfter = w.DBGrid1->gridModel()->rowCount();
        record = demo.dm.lpu->text("A").trimmed();
        EXPECT_TRUE(w.btnToHtml->isEnabled());
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(demo.settingsOpened, 1);
    EXPECT_GT(rowsBefore, 0);
    EXPECT_EQ(rowsAfter, rowsBefore);
    EXPECT_EQ(record, "019901");
}

// "По всем таблицам формы" takes the main window through the form's tables:
// the list table first, then the positions summed from it. Run again, the
// question about the stored results is asked once for the whole form.
TEST(SvodWindow, AGroupRunGoesThroughTheFormsTables) {
    SvodDemo demo;
    demo.openTable(10, "010101", "год", demo.year);
    std::vector<int> tables;
    QStringList captions;
    demo.drive = [&](TfSvod& w) {
        w.CheckBox1->setChecked(true);
        w.run().letEventsRun = [&] {
            const auto* t = demo.main().currentTableInfo();
            const int n = t ? t->ntbl.trimmed().toInt() : 0;
            if (tables.empty() || tables.back() != n) {
                tables.push_back(n);
                captions << w.windowTitle();
            }
        };
        demo.consolidate(w, "010100", "Весь год");
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010100");
        EXPECT_EQ(w.windowTitle(), "Формирование свода (ф.0540100 т.001100)");
        ASSERT_NE(w.DBGrid1->dataSource(), nullptr);
        EXPECT_GT(w.DBGrid1->gridModel()->rowCount(), 0);
        // Again: the stored results are shown, asked once.
        demo.dialogs.answer(ui::Answer::Yes);
        demo.consolidate(w, "010100", "Весь год");
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(tables, (std::vector<int>{10, 11, 10, 11}));
    const QString list = "Формирование свода (ф.0540100 т.001000)", positions = "Формирование свода (ф.0540100 т.001100)";
    EXPECT_EQ(captions, (QStringList{list, positions, list, positions}));
    EXPECT_EQ(demo.dialogs.texts(), QStringList{consolidation::texts::kExistingQuestion});
    EXPECT_NE(demo.stored("select count(*) from SVOD where NTBL=11 and LPU='010100' and GOD=" +
                          std::to_string(demo.year)),
              "0");
    EXPECT_EQ(demo.main().currentTableInfo()->ntbl.trimmed(), "11");
}

// For looking at the window with one's own eyes: VEXO_SVOD_SCREENSHOTS=folder
// saves a multi-row result, a single-row result with the members' and the
// districts' rows, and the missing-territories log.
TEST(SvodWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_SVOD_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_SVOD_SCREENSHOTS to a folder";
    SvodDemo demo;
    const auto save = [&](QWidget& w, const QString& name) {
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfSvod& w) {
        demo.consolidate(w, "019901", "I квартал");
        save(w, "multi-row");
    };
    demo.trigger(M::SvodTable);

    // The districts' rows come from their stored consolidations.
    demo.openTable(3, "010101", "I", demo.year);
    demo.drive = [&](TfSvod& w) {
        for (const char* district : {"010100", "010200", "010300", "010400", "010500"}) {
            demo.dialogs.answer(ui::Answer::No);
            demo.consolidate(w, district, "I квартал");
        }
        demo.dialogs.answer(ui::Answer::Yes);
        demo.dialogs.answer(ui::Answer::Yes);
        demo.consolidate(w, "011166", "I квартал");
        save(w, "single-row");
    };
    demo.trigger(M::SvodTable);

    demo.openTable(360, "010101", "год", demo.year);
    demo.drive = [&](TfSvod& w) {
        demo.consolidate(w, "011166", "Весь год");
        save(w, "derived");
        w.showLog = [&](workspace::TfLog& viewer) {
            viewer.show();
            save(viewer, "missing-territories");
        };
        w.btnLog->click();
    };
    demo.trigger(M::SvodTable);
}

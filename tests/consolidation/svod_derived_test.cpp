// The consolidation window over the derived tables (group "999"): the way
// through the catalogue, the year shared with the main window, the control of
// the consolidated data and the missing-territories log.
#include "svod_fixture.h"

#include "consolidation/missing_territories.h"
#include "control/control_window.h"
#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/period_panel.h"
#include "workspace/tf_log.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using consolidation::RunResult;
using consolidation::TfSvod;
using M = workspace::MenuItem;

namespace {

int mainTable(SvodDemo& demo) {
    const auto* t = demo.main().currentTableInfo();
    return t ? t->ntbl.trimmed().toInt() : 0;
}

}  // namespace

// "Предыдущая", "Следующая" and "Перейти" move the main window through the
// catalogue and consolidate the table reached for the same record, period
// and year; the ends of the catalogue disable their buttons.
TEST(SvodDerived, TheWindowMovesThroughTheCatalogue) {
    SvodDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    struct Step {
        QString caption;
        bool prev, next;
        int table;
    };
    std::vector<Step> steps;
    QString record;
    demo.drive = [&](TfSvod& w) {
        const auto look = [&] {
            steps.push_back({w.windowTitle(), w.btnPrev->isEnabled(), w.btnNext->isEnabled(), mainTable(demo)});
            EXPECT_EQ(w.miPrev->isEnabled(), w.btnPrev->isEnabled());
            EXPECT_EQ(w.miNext->isEnabled(), w.btnNext->isEnabled());
        };
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(w.Panel8->isVisible());
        EXPECT_TRUE(w.menuBar->isVisible());
        EXPECT_EQ(w.edForm->text(), "03000");
        EXPECT_EQ(w.edTable->text(), "3600");
        demo.pickRecord(w, "019901");
        look();
        w.btnNext->click();
        look();
        EXPECT_EQ(w.edTable->text(), "4200");
        EXPECT_EQ(w.lastResult().outcome, RunResult::Outcome::Built);
        EXPECT_EQ(w.RxSEdit1->value(), demo.year);
        w.edForm->setText("3000");
        w.edTable->setText("3600");
        w.btnGo->click();
        look();
        w.edTable->setText("9999");  // no such table: nothing moves
        w.btnGo->click();
        look();
        QTest::keyClick(&w, Qt::Key_F8);
        look();
        QTest::keyClick(&w, Qt::Key_F7);
        look();
        record = demo.dm.lpu->text("A").trimmed();
    };
    demo.trigger(M::SvodTable);
    const QString c360 = "Формирование свода (ф.0300000 т.003600)", c420 = "Формирование свода (ф.0300000 т.004200)";
    ASSERT_EQ(steps.size(), 6u);
    const Step expected[] = {{c360, false, true, 360}, {c420, true, false, 420}, {c360, false, true, 360},
                             {c360, false, true, 360}, {c420, true, false, 420}, {c360, false, true, 360}};
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].caption, expected[i].caption);
        EXPECT_EQ(steps[i].prev, expected[i].prev);
        EXPECT_EQ(steps[i].next, expected[i].next);
        EXPECT_EQ(steps[i].table, expected[i].table);
    }
    EXPECT_EQ(record, "019901");
    // The tables reached were consolidated without a question (420 has no data in the demo's years).
    EXPECT_EQ(demo.stored("select count(*) from SVOD where LPU='019901' and NTBL=360 and GOD=" +
                          std::to_string(demo.year)),
              "6");
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
    EXPECT_EQ(mainTable(demo), 360);
}

// In the derived tables the main window takes the year chosen here.
TEST(SvodDerived, TheYearFollowsToTheMainWindow) {
    SvodDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    demo.drive = [&](TfSvod& w) {
        demo.pickRecord(w, "019902");
        w.RxSEdit1->setValue(demo.year - 1);
        EXPECT_EQ(demo.main().year(), demo.year - 1);
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "019902");
        EXPECT_EQ(w.DBGrid2->currentIndex().row(), demo.dm.lpu->recNo());
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(demo.main().year(), demo.year - 1);
    // Elsewhere the main window keeps its year.
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfSvod& w) { w.RxSEdit1->setValue(demo.year - 1); };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(demo.main().year(), demo.year);
}

// The zones of the region were not consolidated: after the region's run
// the button opens the log that names them.
TEST(SvodDerived, MissingTerritoriesOpenFromTheirButton) {
    SvodDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    QString title, text;
    demo.drive = [&](TfSvod& w) {
        demo.consolidate(w, "011166", "Весь год");
        ASSERT_TRUE(w.btnLog->isVisible());
        w.showLog = [&](workspace::TfLog& viewer) {
            title = viewer.windowTitle();
            text = viewer.memo->toPlainText();
        };
        w.btnLog->click();
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(title, demo.folder() + consolidation::MissingTerritories::kFileName);
    EXPECT_TRUE(text.contains("Список отсутствующих территорий:")) << text;
    EXPECT_TRUE(text.contains(" - Северная зона")) << text;
    EXPECT_TRUE(text.contains(" - Южная зона")) << text;
}

// The control windows started here check the consolidation chosen, for its
// period and year, in the consolidated data.
TEST(SvodDerived, ControlWindowsCheckTheConsolidationChosen) {
    SvodDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    struct Seen {
        QString title, territory, period;
        int year = 0;
    };
    std::vector<Seen> seen;
    demo.driveControl = [&](control::ControlWindow& c) {
        seen.push_back({c.windowTitle(), demo.dm.lpu->text("A").trimmed(), c.cbPeriod->currentText(), c.seYear->value()});
    };
    QString afterwards;
    demo.drive = [&](TfSvod& w) {
        QApplication::setActiveWindow(&w);
        demo.pickRecord(w, "019902");
        demo.pickPeriod(w, "Весь год");
        w.RxSEdit1->setValue(demo.year - 1);
        QTest::keyClick(&w, Qt::Key_F2);
        w.miInterForm->trigger();
        w.miInterYear->trigger();
        // F10 in the grid: the calculation on the consolidated data.
        w.DBGrid1->mainView()->setFocus();
        QTest::keyClick(w.DBGrid1->mainView(), Qt::Key_F10);
        afterwards = demo.dm.lpu->text("A").trimmed();
        EXPECT_EQ(w.DBGrid2->currentIndex().row(), demo.dm.lpu->recNo());
    };
    demo.trigger(M::SvodTable);
    ASSERT_EQ(seen.size(), 4u);
    const QStringList titles{"Контроль ввода", "Межформенный контроль", "Межгодовой контроль", "Автоподсчет"};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].title, titles[static_cast<qsizetype>(i)]);
        EXPECT_EQ(seen[i].territory, "019902");
        EXPECT_EQ(seen[i].period, "Весь год");
        EXPECT_EQ(seen[i].year, demo.year - 1);
    }
    EXPECT_EQ(afterwards, "019902");
}

// Alt+Enter gives the grid the whole window and back.
TEST(SvodDerived, AltEnterHidesAndShowsTheUpperPanel) {
    SvodDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    std::vector<bool> shown;
    demo.drive = [&](TfSvod& w) {
        QApplication::setActiveWindow(&w);
        shown.push_back(w.pnlTop->isVisible());
        QTest::keyClick(&w, Qt::Key_Return, Qt::AltModifier);
        shown.push_back(w.pnlTop->isVisible());
        QTest::keyClick(&w, Qt::Key_Return, Qt::AltModifier);
        shown.push_back(w.pnlTop->isVisible());
    };
    demo.trigger(M::SvodTable);
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

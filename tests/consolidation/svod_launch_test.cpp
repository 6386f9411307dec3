// The consolidation window's launch from the main window: the pop-up of the
// two modes, the rights, and the workspace given back afterwards.
#include "svod_fixture.h"

#include "data/data_module.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using consolidation::RunMode;
using consolidation::SvodLauncher;
using consolidation::TfSvod;
using M = workspace::MenuItem;

// With summary tables the tool button asks which mode; the sub-items of
// "&Своды" start theirs at once.
TEST(SvodLaunch, ThePopUpAndTheSubItemsChooseTheMode) {
    struct Case {
        M item;
        int choice;
        bool popUp;
        int launched;
        RunMode mode;
    } cases[] = {
        {M::ToolSvod, 0, true, 1, RunMode::CurrentTable},
        {M::ToolSvod, 1, true, 1, RunMode::TableGroup},
        {M::ToolSvod, -1, true, 0, RunMode::CurrentTable},
        {M::SvodTable, 1, false, 1, RunMode::CurrentTable},
        {M::SvodGroup, 0, false, 1, RunMode::TableGroup},
    };
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.item));
        demo.launched = 0;
        demo.offered.clear();
        demo.choice = c.choice;
        RunMode mode = RunMode::CurrentTable;
        demo.drive = [&](TfSvod& w) { mode = w.mode(); };
        demo.trigger(c.item);
        const QStringList popUp{SvodLauncher::kCurrentTableItem, SvodLauncher::kGroupItem};
        EXPECT_EQ(demo.offered, c.popUp ? popUp : QStringList());
        EXPECT_EQ(demo.launched, c.launched);
        if (c.launched) {
            EXPECT_EQ(mode, c.mode);
        }
    }
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
}

// Without summary tables "&Своды" is an item of its own and, like the tool
// button, consolidates the current table without asking.
TEST(SvodLaunch, WithoutSummaryTablesTheCurrentTableAtOnce) {
    SvodDemo demo({"delete from TBLNAMES"});
    demo.openTable(1, "010101", "I", demo.year);
    demo.choice = 1;
    std::vector<RunMode> modes;
    demo.drive = [&](TfSvod& w) { modes.push_back(w.mode()); };
    demo.trigger(M::Svod);
    demo.trigger(M::ToolSvod);
    EXPECT_TRUE(demo.offered.isEmpty());
    EXPECT_EQ(modes, (std::vector<RunMode>{RunMode::CurrentTable, RunMode::CurrentTable}));
}

TEST(SvodLaunch, TheWindowNeedsTheRightToWorkWithTheTable) {
    struct Case {
        const char* visible;
        const char* editable;
        bool launched;
    } cases[] = {
        {"1;", "4;", false},
        {"4;", "1;", false},
        {"1;4;", "1;", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.visible + std::string(" / ") + c.editable);
        SvodDemo demo;
        demo.openTable(1, "010101", "I", demo.year);
        startup::UserRights& rights = demo.main().rights();
        rights.userName = "oper";
        rights.administrator = rights.seeAll = rights.editAll = false;
        rights.visibleList = c.visible;
        rights.editableList = c.editable;
        demo.main().mainMenu().action(M::SvodTable)->trigger();
        EXPECT_EQ(demo.launched, c.launched ? 1 : 0);
        EXPECT_EQ(demo.dialogs.texts(),
                  c.launched ? QStringList() : QStringList{"У Вас нет прав на работу с выбранной таблицей."});
    }
}

// The window shows every period and lists what it likes; afterwards the main
// window lists its institutions again, filters its periods and shows its table.
TEST(SvodLaunch, TheWorkspaceIsGivenBackAfterTheWindow) {
    SvodDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    data::TfDM& dm = demo.dm;
    ASSERT_TRUE(dm.period->isFiltered());
    bool periodsFilteredDuring = true;
    demo.drive = [&](TfSvod& w) {
        periodsFilteredDuring = dm.period->isFiltered();
        w.cbShowLpu->setChecked(false);
        demo.pickRecord(w, "019901");
    };
    demo.trigger(M::SvodTable);
    EXPECT_FALSE(periodsFilteredDuring);
    EXPECT_TRUE(dm.period->isFiltered());
    EXPECT_EQ(dm.lpu->selectSql(), "select * from kodif order by c");
    EXPECT_EQ(dm.lpuFilterMode(), 0);
    EXPECT_TRUE(dm.lpu->isFiltered());
    EXPECT_TRUE(dm.lpu->isOpen());
    EXPECT_FALSE(dm.lpu->locate("A", "019901"));  // consolidations are not among the institutions
    ASSERT_NE(demo.main().currentTableInfo(), nullptr);
    EXPECT_EQ(demo.main().currentTableInfo()->ntbl.trimmed(), "1");
    EXPECT_TRUE(dm.tblYear->isOpen());
    EXPECT_GT(dm.tblYear->recordCount(), 0);
    // The boxes are the user's, not the test's: back as they were.
    demo.drive = [](TfSvod& w) { w.cbShowLpu->setChecked(true); };
    demo.trigger(M::SvodTable);
}

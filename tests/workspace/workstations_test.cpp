// The main window among other workstations: the settings a data selection
// consults are read as the server holds them at that moment, and the window's
// one transaction is committed for real when a table opens and when the data
// module has been idle, so that the engine's oldest transactions advance.
#include "data/data_module.h"
#include "data/settings_store.h"
#include "oldest_transactions.h"
#include "workspace/grid/data_grid.h"
#include "workspace/main_menu.h"
#include "workspace/territory_panel.h"
#include "workspace/tf_main.h"
#include "workspace_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::workspace;
using M = MenuItem;

namespace {

// Table 2 (free rows) with three columns and two rows of ЦРБ №1 for II 2024.
const char* const kOperationsSql = R"SQL(
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, NEXT) VALUES (1021, 2, 0, 'lpu_', 'Учреждение=120', 'lpu', NULL, 1);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, NEXT) VALUES (1024, 2, 0, 'n1', 'Операций', NULL, '0', 2);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, NEXT) VALUES (1025, 2, 0, 'n2', 'из них экстренных', NULL, '0', 3);
INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, "ROW", N1, N2) VALUES (2, '010101', 'II', 2024, '001', 10, 1);
INSERT INTO TBL (NTBL, LPU, PERIOD, GOD, "ROW", N1, N2) VALUES (2, '010101', 'II', 2024, '002', 20, 2);
)SQL";

const QString kOperations = QStringLiteral("Ф.12 т.2000 Хирургическая работа");

struct Workstations : test::Workspace {
    Workstations() {
        db.runScript(kOperationsSql);
        setSetting("LPUDefa", "010101");
        // The fixture's own connection must hold nothing back.
        db.transaction().commit();
    }
    // Another workstation, with commits of its own between the readings.
    fb::Attachment monitor = db.connectAgain();
    test::OldestTransactions oldest() {
        test::otherWorkstationCommits(monitor, 3);
        return test::oldestTransactions(monitor);
    }
    void otherRuns(const std::string& sql) { test::runCommitted(monitor, sql); }
    std::string otherReads(const std::string& sql) { return test::readCommitted(monitor, sql); }
};

}  // namespace

TEST(Workstations, ADataSelectionReadsTheSettingsOfTheMoment) {
    struct Case {
        const char* key;
        const char* value;  // written by the other workstation
        QString filter;     // of the next data selection here
        bool territoryOnly;
        QString territoryName;
        int rgMsOo;
    };
    const Case cases[] = {
        {"LPUyn", "1", "Ntbl=2 and period='II ' and tbl.god=2024 and lpu='010101'", true, "ЦРБ №1", 0},
        {"LPUDefa", "000000", "Ntbl=2 and period='II ' and tbl.god=2024 and lpu='000000'", true, "Область", 0},
        {"rgMS_OO", "1", "Ntbl=2 and period='II ' and tbl.god=2024 and lpu='000000'", true, "Область", 1},
        {"LPUyn", "0", "Ntbl=2 and period='II ' and tbl.god=2024", false, "Область", 1},
    };
    Workstations ws;
    data::TfDM second;  // the other workstation's data module
    second.connectDatabase(ws.db.params());
    second.openAll();
    data::SettingsStore there(second);
    TfMain& w = ws.show();
    w.btnNextClick();
    ASSERT_EQ(w.lblTitle->text(), kOperations);
    ASSERT_FALSE(w.territoryOnly());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        there.write(c.key, c.value);
        w.selectData();
        EXPECT_EQ(w.dataFilter(), c.filter);
        EXPECT_EQ(w.territoryOnly(), c.territoryOnly);
        EXPECT_EQ(w.mainMenu().action(M::TerritoryOnly)->isChecked(), c.territoryOnly);
        EXPECT_EQ(w.pnlTerritory->lblLpuName->text(), c.territoryName);
        EXPECT_EQ(w.settings().rgMsOo, c.rgMsOo);
    }
    // Reading them wrote nothing back.
    EXPECT_EQ(ws.dm.scalarInt("select count(*) from NASTR where A = 'LPUyn'"), 1);
    EXPECT_EQ(there.read("LPUyn"), QString("0"));
}

TEST(Workstations, OldestTransactionsAdvanceAtATableOpenAndAfterIdleness) {
    Workstations ws;
    TfMain& w = ws.show();
    ASSERT_NE(w.lblTitle->text(), kOperations);
    // Work of the window, committed retaining the context as it goes.
    ws.setSetting("ExpEmpty", "Y");
    ws.dm.commitRetaining();
    const test::OldestTransactions held = ws.oldest();
    EXPECT_LT(held.snapshot, held.next - 3) << held;

    w.btnNextClick();  // a table opens
    ASSERT_EQ(w.lblTitle->text(), kOperations);
    const test::OldestTransactions opened = ws.oldest();
    EXPECT_GT(opened.active, held.next) << held << " " << opened;
    EXPECT_GT(opened.snapshot, held.next) << held << " " << opened;

    // The grid on its second row and third column, a value changed by the
    // other workstation meanwhile.
    w.DBGridEh1->setCurrentCell(1, 2);
    ws.otherRuns("update TBL set N2 = 5 where NTBL = 2 and \"ROW\" = '002'");
    ws.dm.commitRetaining();
    const test::OldestTransactions busy = ws.oldest();

    ws.dm.idleCommit();  // what ten minutes without work run
    const test::OldestTransactions idle = ws.oldest();
    EXPECT_GT(idle.active, busy.next) << busy << " " << idle;
    EXPECT_GT(idle.snapshot, busy.next) << busy << " " << idle;
    // Nothing moved for the user; the datasets read the rows anew.
    EXPECT_EQ(w.DBGridEh1->currentIndex().row(), 1);
    EXPECT_EQ(w.DBGridEh1->currentIndex().column(), 2);
    EXPECT_EQ(ws.dm.tblYear->recNo(), 1);
    EXPECT_EQ(w.DBGridEh1->gridModel()->index(1, 2).data().toString(), "5");
    EXPECT_EQ(w.lblTitle->text(), kOperations);
    EXPECT_EQ(ws.dm.tblName->text("B").trimmed(), kOperations);
}

TEST(Workstations, APendingValueOutlivesTheIdleCommit) {
    Workstations ws;
    TfMain& w = ws.show();
    w.btnNextClick();
    ASSERT_EQ(ws.dm.tblYear->recordCount(), 2);
    ws.dm.tblYear->moveTo(0);
    ws.dm.tblYear->setValue("N1", 11);  // typed, not yet saved
    const test::OldestTransactions before = ws.oldest();

    ws.dm.idleCommit();
    EXPECT_EQ(ws.dm.tblYear->state(), data::DatasetState::Edit);
    EXPECT_EQ(ws.dm.tblYear->text("N1"), "11.00");
    EXPECT_LT(ws.oldest().snapshot, before.next);  // put off, not forced

    // Leaving the table saves it, and the table open then commits for real.
    ws.dialogs.answer(ui::Answer::Ok);
    w.btnPrevClick();
    EXPECT_EQ(ws.otherReads("select N1 from TBL where NTBL = 2 and \"ROW\" = '001'"), "11.00");
    EXPECT_GT(ws.oldest().snapshot, before.next);
}

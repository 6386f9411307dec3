// The idle commit of the data module ends its transaction for real: the
// engine's oldest transactions move on, and everything that works through
// the transaction works on in the new one. A pending row or an open cursor
// puts it off.
#include "connected_module.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "oldest_transactions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace vexo;

namespace {

const char* const kInstitutions = R"SQL(
INSERT INTO KODIF (A, C, B, B1, A3, RAION) VALUES ('010101', '0101', 'ЦРБ №1', 'ЦРБ №1', NULL, '01');
INSERT INTO KODIF (A, C, B, B1, A3, RAION) VALUES ('010102', '0102', 'ЦРБ №2', 'ЦРБ №2', NULL, '01');
INSERT INTO KODIF (A, C, B, B1, A3, RAION) VALUES ('010103', '0103', 'ЦРБ №3', 'ЦРБ №3', NULL, '01');
INSERT INTO KODIF (A, C, B, B1, A3, RAION) VALUES ('010100', '0100', 'Свод', 'Свод', '0101,0102', '01');
)SQL";

// A module with every dataset open and some work done, and a second
// workstation that watches the engine.
struct Watched : test::ConnectedModule {
    Watched() : ConnectedModule(false) {
        db.runScript(kInstitutions);
        // The fixture's own connection must hold nothing back.
        db.transaction().commit();
        dm.openAll();
        data::SettingsStore(dm).write("LPUDefa", "010101");
    }
    fb::Attachment monitor = db.connectAgain();
    test::OldestTransactions oldest() { return test::oldestTransactions(monitor); }
    // What the other workstation reads: committed data only.
    std::string otherReads(const std::string& sql) { return test::readCommitted(monitor, sql); }
    void otherRuns(const std::string& sql) { test::runCommitted(monitor, sql); }
};

}  // namespace

TEST(HardCommit, OldestTransactionsAdvanceWhileTheModuleStaysOpen) {
    Watched m;
    test::otherWorkstationCommits(m.monitor, 3);
    const test::OldestTransactions before = m.oldest();
    // A commit that retains the context holds the engine where it was.
    m.dm.commitRetaining();
    test::otherWorkstationCommits(m.monitor, 3);
    const test::OldestTransactions retained = m.oldest();
    EXPECT_EQ(retained.active, before.active) << before << " " << retained;
    EXPECT_EQ(retained.snapshot, before.snapshot) << before << " " << retained;

    m.dm.idleCommit();  // what the ten-minute timer runs
    test::otherWorkstationCommits(m.monitor, 3);
    const test::OldestTransactions after = m.oldest();
    EXPECT_GT(after.active, retained.next) << retained << " " << after;
    EXPECT_GT(after.snapshot, retained.next) << retained << " " << after;
    EXPECT_TRUE(m.dm.isConnected());
}

TEST(HardCommit, EverythingThatHoldsTheTransactionWorksOn) {
    Watched m;
    data::Dataset& lpu = *m.dm.lpu;
    m.dm.setLpuFilterMode(0);  // institutions only
    m.dm.setLpuFiltered(true);
    ASSERT_TRUE(lpu.locate("A", "010102"));
    const int row = lpu.recNo();
    fb::Statement prepared(m.dm.transaction(), "select count(*) from KODIF");
    // Another workstation renames an institution meanwhile.
    m.otherRuns("update KODIF set B = 'ЦРБ №2 (новая)' where A = '010102'");
    QSignalSpy resets(&lpu, &data::Dataset::modelReset);
    QSignalSpy changes(&lpu, &data::Dataset::rowChanged);

    ASSERT_TRUE(m.dm.hardCommit());
    // The datasets read their rows anew: the new name, at the same row, the
    // filter on, and no reset that would move a grid's current cell.
    EXPECT_EQ(lpu.recNo(), row);
    EXPECT_EQ(lpu.text("A"), "010102");
    EXPECT_EQ(lpu.text("B").trimmed(), "ЦРБ №2 (новая)");
    EXPECT_EQ(lpu.recordCount(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changes.count(), 1);

    prepared.execute();
    ASSERT_TRUE(prepared.fetch());
    EXPECT_EQ(prepared.value(0).toInt64(), 4);
    m.dm.IBSQL1->setSql("update KODIF set B1 = 'Районная больница' where A = '010103'");
    m.dm.IBSQL1->execute();
    m.dm.execSql("update KODIF set RAION = '02' where A = '010101'", true);
    EXPECT_EQ(m.otherReads("select B1 from KODIF where A = '010103'"), "Районная больница");
    EXPECT_GT(m.dm.nextId(1), 0);
    lpu.edit();
    lpu.setValue("C", "0199");
    lpu.post();  // commits
    EXPECT_EQ(m.otherReads("select C from KODIF where A = '010102'"), "0199");
    data::SettingsStore settings(m.dm);
    settings.write("KodRF", "019988");
    EXPECT_EQ(m.otherReads("select B from NASTR where A = 'KodRF'"), "019988");
}

TEST(HardCommit, APendingRowOrAnOpenCursorPutsItOff) {
    struct Case {
        const char* what;
        std::function<void(Watched&)> start;   // leaves something pending
        std::function<void(Watched&)> finish;  // checks it survived, then ends it
    };
    std::unique_ptr<fb::Statement> cursor;
    const Case cases[] = {
        {"a row being inserted",
         [](Watched& m) {
             data::Dataset& t = *m.dm.tblYear;
             t.setSelectSql("select * from TBL");
             t.open();
             t.append();
             for (auto [f, v] : {std::pair{"NTBL", QVariant(5)}, {"LPU", "010101"}, {"PERIOD", "I"},
                                 {"GOD", 2024}, {"ROW", "001"}, {"TIPSVODA", 0}, {"N1", 7}})
                 t.setValue(f, v);
         },
         [](Watched& m) {
             data::Dataset& t = *m.dm.tblYear;
             ASSERT_EQ(t.state(), data::DatasetState::Insert);
             EXPECT_EQ(t.text("N1"), "7.00");
             t.post();
             EXPECT_EQ(m.otherReads("select N1 from TBL where NTBL = 5"), "7.00");
         }},
        {"a row being edited",
         [](Watched& m) {
             ASSERT_TRUE(m.dm.lpu->locate("A", "010103"));
             m.dm.lpu->setValue("B", "ЦРБ №3 (правка)");
         },
         [](Watched& m) {
             ASSERT_EQ(m.dm.lpu->state(), data::DatasetState::Edit);
             m.dm.lpu->post();
             EXPECT_EQ(m.otherReads("select B from KODIF where A = '010103'"), "ЦРБ №3 (правка)");
         }},
        {"a cursor half read",
         [&cursor](Watched& m) {
             cursor = std::make_unique<fb::Statement>(m.dm.transaction(), "select A from KODIF order by A");
             cursor->execute();
             ASSERT_TRUE(cursor->fetch());
         },
         [&cursor](Watched&) {
             int rest = 0;
             while (cursor->fetch()) ++rest;
             EXPECT_EQ(rest, 3);
             cursor.reset();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Watched m;
        c.start(m);
        // Work done meanwhile, not yet committed.
        m.dm.execSql("update KODIF set RAION = '09' where A = '010101'");
        EXPECT_FALSE(m.dm.hardCommit());
        m.dm.idleCommit();
        // The idle commit still committed, retaining the context, and the
        // engine is held at the module's first transaction.
        EXPECT_EQ(m.otherReads("select RAION from KODIF where A = '010101'"), "09");
        test::otherWorkstationCommits(m.monitor, 3);
        const test::OldestTransactions held = m.oldest();
        EXPECT_LT(held.snapshot, held.next - 3) << held;
        c.finish(m);
        EXPECT_TRUE(m.dm.hardCommit());
        test::otherWorkstationCommits(m.monitor, 3);
        EXPECT_GT(m.oldest().snapshot, held.next);
    }
}

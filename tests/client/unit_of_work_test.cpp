// Units of work in the one shared transaction: all of a unit reaches the
// database or none of it, and the work pending before it stays as it was.
#include "connected_module.h"
#include "data/data_module.h"
#include "test_database.h"
#include "ui/app_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vexo;

namespace {

struct Units : test::ConnectedModule {
    Units() : ConnectedModule(true) {
        dm.tblYear->setSelectSql("select * from TBL");
        dm.tblYear->open();
    }
    fb::Attachment other = db.connectAgain();

    // What this workstation reads, and what another one reads (committed data only).
    qint64 here(const char* where) { return dm.scalarInt(QString("select count(*) from TBL where ") + where); }
    std::string there(const char* where) {
        return test::readCommitted(other, std::string("select count(*) from TBL where ") + where);
    }
    void insert(int table) {
        dm.execSql("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\") values (" + QString::number(table) +
                   ", '010101', 'I', 2024, '001')");
    }
    // A row posted through the grid's dataset, which commits every post when no unit runs.
    void post(int table) {
        data::Dataset& t = *dm.tblYear;
        t.append();
        for (auto [f, v] : {std::pair{"NTBL", QVariant(table)}, {"LPU", "010101"}, {"PERIOD", "I"}, {"GOD", 2024},
                            {"ROW", "001"}, {"TIPSVODA", 0}})
            t.setValue(f, v);
        t.post();
    }
};

TEST(UnitOfWork, AFailureInTheMiddleLeavesTheDatabaseAsBefore) {
    Units u;
    u.insert(1);  // pending before the unit, not committed
    EXPECT_THROW(u.dm.runUnit([&] {
        u.insert(2);
        u.post(3);
        u.dm.execSql("update TBL set N1 = 5 where NTBL = 1", true);  // asks for a commit: held
        u.dm.commitRetaining();
        throw std::runtime_error("the third step failed");
    }),
                 std::runtime_error);
    EXPECT_EQ(u.here("NTBL in (2, 3)"), 0);
    EXPECT_EQ(u.here("NTBL = 1 and N1 is null"), 1);  // the earlier work, as it was: pending
    EXPECT_EQ(u.there("NTBL in (1, 2, 3)"), "0");
    EXPECT_EQ(u.dm.tblYear->recordCount(), 1);  // the grid shows what is stored
    EXPECT_FALSE(u.dm.unitOpen());
    u.dm.commitRetaining();
    EXPECT_EQ(u.there("NTBL = 1"), "1");
}

TEST(UnitOfWork, AStopKeepsTheUnitsFinishedBeforeIt) {
    Units u;
    struct Stopped {};
    int done = 0;
    try {
        for (int table = 1; table <= 3; ++table)
            u.dm.runUnit([&] {
                u.insert(table);
                u.post(table + 10);
                if (table == 3) throw Stopped{};  // "Прервать" in the middle of the third
                ++done;
            });
    } catch (const Stopped&) {
    }
    EXPECT_EQ(done, 2);
    EXPECT_EQ(u.there("NTBL in (1, 2, 11, 12)"), "4");
    EXPECT_EQ(u.there("NTBL in (3, 13)"), "0");
    EXPECT_EQ(u.here("NTBL in (3, 13)"), 0);
}

TEST(UnitOfWork, OthersSeeNothingOfAUnitUntilItEnds) {
    Units u;
    u.dm.runUnit([&] {
        u.insert(1);
        u.post(2);  // a post commits at once outside a unit
        u.dm.idleCommit();
        EXPECT_FALSE(u.dm.hardCommit());
        EXPECT_THROW(u.dm.transaction().commit(), std::logic_error);
        EXPECT_THROW(u.dm.rollbackRetaining(), std::logic_error);
        EXPECT_EQ(u.here("NTBL in (1, 2)"), 2);
        EXPECT_EQ(u.there("NTBL in (1, 2)"), "0");
    });
    EXPECT_EQ(u.there("NTBL in (1, 2)"), "2");
}

TEST(UnitOfWork, AUnitInsideOrBesideAnotherIsRefused) {
    Units u;
    u.dm.runUnit([&] {
        u.insert(1);
        try {
            u.dm.runUnit([&] { u.insert(2); });
            ADD_FAILURE() << "a unit inside a unit";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), "Операция с базой данных не может начаться, пока не закончена другая.");
        }
    });
    EXPECT_EQ(u.there("NTBL = 1"), "1");
    EXPECT_EQ(u.there("NTBL = 2"), "0");
    // After it the next unit runs.
    u.dm.runUnit([&] { u.insert(3); });
    EXPECT_EQ(u.there("NTBL = 3"), "1");
}

}  // namespace

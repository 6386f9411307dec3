#include "fb/error.h"
#include "fb/sql_quote.h"
#include "fb/win1251.h"
#include "test_database.h"

#include <ibase.h>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace vexo;
using vexo::test::TestDatabase;

namespace {

void makeTable(TestDatabase& db) {
    db.runScript(
        "create table T (ID integer not null primary key, N numeric(18,2), S varchar(60), D date);\n");
}

}  // namespace

TEST(FbLayer, NumericRoundTripStaysExact) {
    TestDatabase db;
    makeTable(db);
    // Values a double cannot hold exactly.
    const fb::Numeric values[] = {{999999999999999999LL, 2}, {-1, 2}, {10, 2}, {123456789012345678LL, 2}};
    int id = 0;
    for (const fb::Numeric& v : values) db.exec("insert into T (ID, N) values (?, ?)", {++id, v});
    id = 0;
    for (const fb::Numeric& v : values) {
        const fb::Value got = db.scalar("select N from T where ID = ?", {++id});
        ASSERT_TRUE(got.is<fb::Numeric>());
        EXPECT_EQ(got.get<fb::Numeric>().toString(), v.toString());
    }
}

TEST(FbLayer, TextDatesAndNullsRoundTrip) {
    TestDatabase db;
    makeTable(db);
    db.exec("insert into T (ID, S, D) values (1, ?, ?)", {test::cp1251("Минздрав «Юг»"), fb::Date{2024, 2, 29}});
    db.exec("insert into T (ID) values (2)");
    EXPECT_EQ(db.text("select S from T where ID = 1"), "Минздрав «Юг»");
    EXPECT_EQ(db.scalar("select D from T where ID = 1"), fb::Value(fb::Date{2024, 2, 29}));
    EXPECT_TRUE(db.scalar("select S from T where ID = 2").isNull());
    EXPECT_TRUE(db.scalar("select N from T where ID = 2").isNull());
}

TEST(FbLayer, ApostropheInSplicedValueStaysAValue) {
    TestDatabase db;
    makeTable(db);
    const std::string name = test::cp1251("О'Брайен'); delete from T; --");
    db.exec("insert into T (ID, S) values (1, 'keep')");
    db.exec("insert into T (ID, S) values (2, " + fb::win1251ToUtf8(fb::quoteLiteral(name)) + ")");
    EXPECT_EQ(db.scalar("select count(*) from T").toInt64(), 2);
    EXPECT_EQ(db.scalar("select S from T where ID = 2").toText(), name);
}

TEST(FbLayer, ServerErrorKeepsItsCodes) {
    TestDatabase db;
    makeTable(db);
    db.exec("insert into T (ID) values (1)");
    try {
        db.exec("insert into T (ID) values (1)");
        FAIL() << "duplicate accepted";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.gdsCode(), isc_unique_key_violation);
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_NE(std::string(e.what()).find("PRIMARY"), std::string::npos) << e.what();
    }
    // The transaction is still usable after the failure.
    EXPECT_EQ(db.scalar("select count(*) from T").toInt64(), 1);
}

TEST(FbLayer, TwoConnectionsShareOneFile) {
    TestDatabase db;
    makeTable(db);
    fb::Attachment other = db.connectAgain();
    fb::Transaction otherTr(other);
    {
        fb::Statement ins(otherTr, "insert into T (ID, S) values (7, 'x')");
        ins.execute();
    }
    otherTr.commitRetaining();
    // Read committed: the first connection sees the other's commit at once.
    EXPECT_EQ(db.scalar("select count(*) from T where ID = 7").toInt64(), 1);
}

TEST(FbLayer, TheWriteModeIsSetOnAttachAndStaysWithTheFile) {
    TestDatabase db;
    const auto modeOfTheFile = [&] {
        fb::ConnectParams plain = db.params();
        plain.forcedWrites.reset();
        fb::Attachment reader = fb::Attachment::attach(plain);
        fb::Transaction tr(reader);
        fb::Statement st(tr, "select MON$FORCED_WRITES from MON$DATABASE");
        st.execute();
        st.fetch();
        return st.value(0).toInt64();
    };
    EXPECT_EQ(modeOfTheFile(), 1) << "a new database writes synchronously";
    for (const bool forced : {false, true}) {
        fb::ConnectParams params = db.params();
        params.forcedWrites = forced;
        fb::Attachment::attach(params).detach();
        EXPECT_EQ(modeOfTheFile(), forced ? 1 : 0);
    }
}

TEST(FbLayer, AffectedRowsAndProcedureOutput) {
    TestDatabase db;
    makeTable(db);
    db.runScript(
        "set term ^ ;\n"
        "create procedure TWICE (X integer) returns (Y integer) as begin Y = X * 2; end^\n"
        "set term ; ^\n");
    db.exec("insert into T (ID) values (1)");
    db.exec("insert into T (ID) values (2)");
    fb::Statement upd(db.transaction(), "update T set S = 'a'");
    upd.execute();
    EXPECT_EQ(upd.rowsAffected(), 2);
    fb::Statement call(db.transaction(), "execute procedure TWICE(21)");
    call.execute();
    ASSERT_TRUE(call.fetch());
    EXPECT_EQ(call.value("Y").toInt64(), 42);
    EXPECT_FALSE(call.fetch());
}

// A statement is sent whole, however long: its length used to travel in 16
// bits, so "delete from K /* … */ where ID = -1" ran as "delete from K".
TEST(FbLayer, LongStatementsRunWhole) {
    TestDatabase db;
    makeTable(db);
    for (int id = 1; id <= 3; ++id) db.exec("insert into T (ID) values (" + std::to_string(id) + ")");
    for (size_t filler : {size_t(65535), size_t(65550), size_t(200000)}) {
        SCOPED_TRACE(filler);
        std::string sql = "delete from T /* ";
        sql.append(filler - sql.size(), 'x');
        sql += " */ where ID = -1";
        fb::Statement st(db.transaction(), sql);
        st.execute();
        EXPECT_EQ(st.rowsAffected(), 0);
        EXPECT_EQ(db.scalar("select count(*) from T").toInt64(), 3);
    }
    // A long select answers too: a condition of 9 000 alternatives.
    std::string select = "select count(*) from T where ID = 2";
    for (int k = 1000; k < 10000; ++k) select += " or ID = " + std::to_string(k);
    ASSERT_GT(select.size(), 65535u);
    EXPECT_EQ(db.scalar(select).toInt64(), 1);
}

// A detach the engine refuses (a transaction still open) leaves the handle:
// the engine has shut the attachment down but keeps it until a detach it
// agrees to, which must still be possible, or the attachment lingers.
TEST(FbLayer, ARefusedDetachKeepsTheHandleUntilTheEngineAgrees) {
    TestDatabase db;
    makeTable(db);
    const auto attachments = [&] {
        // Monitoring tables hold still for a transaction: each count has its own.
        fb::Transaction tr(db.attachment());
        fb::Statement st(tr, "select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0");
        st.execute();
        st.fetch();
        const std::int64_t n = st.value(0).toInt64();
        st.close();
        tr.commit();
        return n;
    };
    const std::int64_t before = attachments();
    fb::Attachment other = db.connectAgain();
    EXPECT_EQ(attachments(), before + 1);
    {
        fb::Transaction open(other);
        open.start();
        try {
            other.detach();
            ADD_FAILURE() << "detached with a transaction open";
        } catch (const fb::Error& e) {
            EXPECT_EQ(e.gdsCode(), isc_open_trans);
        }
        EXPECT_TRUE(other.isAttached());
        EXPECT_THROW(open.rollback(), fb::Error);  // shut down by the engine meanwhile
    }
    EXPECT_EQ(attachments(), before + 1);
    other.detach();
    EXPECT_FALSE(other.isAttached());
    EXPECT_EQ(attachments(), before);
}

// A prepared statement outlives the end of the transaction that ran it,
// even with its cursor open then: the engine closed that cursor.
TEST(FbLayer, StatementsOutliveTheirTransaction) {
    TestDatabase db;
    makeTable(db);
    for (int id = 1; id <= 3; ++id) db.exec("insert into T (ID) values (" + std::to_string(id) + ")");
    db.commit();
    fb::Attachment other = db.connectAgain();
    fb::Transaction tr(other);
    fb::Statement select(tr, "select ID from T order by ID");
    fb::Statement count(tr, "select count(*) from T where ID > ?");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        select.execute();
        ASSERT_TRUE(select.fetch());  // one row read, the cursor left open
        EXPECT_EQ(select.value(0).toInt64(), 1);
        count.execute({1});
        ASSERT_TRUE(count.fetch());
        EXPECT_EQ(count.value(0).toInt64(), 2);
        if (round == 0) tr.commit();
        else tr.rollback();
        // Reading on from the closed cursor is said, not passed as the end.
        EXPECT_THROW(select.fetch(), std::logic_error);
        tr.start();
        EXPECT_EQ(tr.openCursors(), 0);
    }
    select.execute();
    int rows = 0;
    while (select.fetch()) ++rows;
    EXPECT_EQ(rows, 3);
}

// Values of every kind as they are stored, and conversions that say when
// they cannot convert.
TEST(FbLayer, HonestConversions) {
    TestDatabase db;
    db.runScript(
        "create table V (ID integer not null primary key, TM time, B boolean, C char(5), "
        "O char(4) character set octets, X blob sub_type text, S varchar(5));\n");

    // A time of day is a time, without a date.
    db.exec("insert into V (ID, TM) values (1, ?)", {fb::Time{13, 45, 30, 1234}});
    EXPECT_EQ(db.scalar("select TM from V where ID = 1"), fb::Value(fb::Time{13, 45, 30, 1234}));
    EXPECT_EQ(db.scalar("select cast('07:05:00' as time) from rdb$database").toText(), "07:05:00");

    // Booleans travel as booleans.
    db.exec("insert into V (ID, B) values (2, ?)", {true});
    db.exec("insert into V (ID, B) values (3, ?)", {false});
    EXPECT_EQ(db.scalar("select B from V where ID = 2"), fb::Value(true));
    EXPECT_EQ(db.scalar("select count(*) from V where B = ?", {false}).toInt64(), 1);

    // CHAR comes without its padding: blanks, or NUL bytes for OCTETS.
    db.exec("insert into V (ID, C, O) values (4, 'ab', x'6162')");
    EXPECT_EQ(db.scalar("select C from V where ID = 4"), fb::Value(std::string("ab")));
    EXPECT_EQ(db.scalar("select O from V where ID = 4"), fb::Value(std::string("ab")));

    // A long text goes into a BLOB whole; a field of at most 32767 bytes refuses it in Russian.
    std::string longText(100000, 'z');
    longText.replace(50000, 6, "\xCC\xE8\xF0 \xE2\xE5");  // "Мир ве" in Windows-1251
    db.exec("insert into V (ID, X) values (5, ?)", {longText});
    EXPECT_EQ(db.scalar("select X from V where ID = 5"), fb::Value(longText));
    try {
        db.exec("insert into V (ID, S) values (6, ?)", {longText});
        ADD_FAILURE() << "a 100000-byte text taken by a varchar parameter";
    } catch (const std::length_error& e) {
        EXPECT_EQ(std::string(e.what()), "Текст длиной 100000 байт не помещается в поле: в нём не более 32767 байт.");
    }

    // Nullable columns are told from required ones.
    fb::Statement st(db.transaction(), "select ID, TM from V");
    EXPECT_FALSE(st.columns()[0].nullable);
    EXPECT_TRUE(st.columns()[1].nullable);

    // Every parameter is given on each execution: none keeps the previous value.
    fb::Statement two(db.transaction(), "select count(*) from V where ID between ? and ?");
    two.execute({1, 3});
    try {
        two.execute({1});
        ADD_FAILURE() << "one value for two parameters";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()), "Запросу нужно параметров: 2, передано: 1.");
    }
}

TEST(FbLayer, TextReadsAsANumberOnlyWhenItIsOne) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> whole;
        std::optional<double> number;
    } cases[] = {
        {"12", 12, 12.0},
        {" -7 ", -7, -7.0},
        {"+3", 3, 3.0},
        {"1,5", std::nullopt, 1.5},
        {"2.25", std::nullopt, 2.25},
        {"abc", std::nullopt, std::nullopt},
        {"12abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, 1000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fb::Value v{std::string(c.text)};
        if (c.whole) EXPECT_EQ(v.toInt64(), *c.whole);
        else EXPECT_THROW(v.toInt64(), std::invalid_argument);
        if (c.number) EXPECT_DOUBLE_EQ(v.toDouble(), *c.number);
        else EXPECT_THROW(v.toDouble(), std::invalid_argument);
    }
    // A null is still the neutral value.
    EXPECT_EQ(fb::Value().toInt64(), 0);
}

/*
 * Checks that splitScript cuts an SQL script into statements, dropping each terminator, while
 * semicolons inside quoted literals, double-quoted identifiers, comments and q'…' quoting stay in
 * place. SET TERM lines change the terminator and yield no statement of their own. Each statement
 * records the line where its text begins, and a last statement without a terminator is still
 * returned.
 */
#include "fb/script.h"

#include <gtest/gtest.h>

using vexo::fb::splitScript;

TEST(ScriptSplit, HonoursTerminatorsLiteralsAndComments) {
    const auto st = splitScript(
        "-- heading comment\n"
        "create table t (a varchar(10));\n"
        "insert into t values ('a;b''c');\n"
        "/* block ; comment */ insert into t values ('x');\n"
        "SET TERM ^ ;\n"
        "create procedure p as begin\n"
        "  insert into t values ('1');\n"
        "end^\n"
        "set term ; ^\n"
        "select \"A;B\" from t;\n"
        "  \n");
    // Five statements: the create, the two inserts, the procedure and the select. The two SET TERM
    // lines and the trailing blank line add none.
    ASSERT_EQ(st.size(), 5u);
    EXPECT_EQ(st[0].text, "create table t (a varchar(10))");
    EXPECT_EQ(st[0].line, 2);
    EXPECT_EQ(st[1].text, "insert into t values ('a;b''c')");
    EXPECT_NE(st[2].text.find("insert into t values ('x')"), std::string::npos);
    // The inner ';' stays, since '^' is the terminator while SET TERM is in force.
    EXPECT_NE(st[3].text.find("insert into t values ('1');\nend"), std::string::npos);
    EXPECT_EQ(st[3].line, 6);
    EXPECT_NE(st[4].text.find("\"A;B\""), std::string::npos);
}

TEST(ScriptSplit, LastStatementWithoutTerminatorIsKept) {
    const auto st = splitScript("select 1 from rdb$database");
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].text, "select 1 from rdb$database");
}

TEST(ScriptSplit, CommentBeforeSetTermDoesNotHideIt) {
    const auto st = splitScript(
        "create table t (a integer);\n"
        "/* the procedures */\n"
        "-- and a line comment\n"
        "SET TERM ^ ;\n"
        "create procedure p as begin end^\n"
        "SET TERM ; ^\n");
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[1].text, "create procedure p as begin end");
}

TEST(ScriptSplit, AlternativeQuotingKeepsItsLiteralWhole) {
    const auto st = splitScript(
        "insert into t values (q'{it's; here}');\n"
        "insert into t values (Q'!a';b!');\n"
        "insert into t values (q'(x))');\n"
        "select freq'x' from t;\n");
    ASSERT_EQ(st.size(), 4u);
    // The '}' closing the '{' ends the literal, so the apostrophe in "it's" does not.
    EXPECT_EQ(st[0].text, "insert into t values (q'{it's; here}')");
    // With '!' as delimiter only "!'" closes, so "a';b" stays inside.
    EXPECT_EQ(st[1].text, "insert into t values (Q'!a';b!')");
    // Only ")'" closes, so the literal's content is "x)".
    EXPECT_EQ(st[2].text, "insert into t values (q'(x))')");
    // A q preceded by letters is part of a word, and 'x' is an ordinary literal.
    EXPECT_EQ(st[3].text, "select freq'x' from t");
}

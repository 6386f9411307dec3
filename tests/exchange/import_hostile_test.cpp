// Hostile files, one table: faults of the whole file refuse it with their
// message and write nothing; faults of a row refuse that row, counted and
// logged, while the rows around it load.
#include "exchange/import_texts.h"
#include "import_fixture.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using exchange::ImportRequest;
namespace texts = vexo::exchange::texts;

namespace {

// The three outcomes a case can check: the whole file refused, one row refused while its
// neighbours load, or every row loading. The switch at the end of the test picks its assertions by
// this value.
enum class Expect { FileRefused, RowRefused, Loads };

// One hostile document and what the loader must report for it. All cases run in turn on one
// fixture, so the test resets the table and the counters before each one.
struct Case {
    const char* name;
    std::string document;  // UTF-8; "\xNN" stays a byte of the file
    Expect expect;
    QString message;       // the refusal; a trailing "..." compares the beginning only
    // Copied into ImportRequest::references before the load. Only "no VERSION_SPR" sets it: the
    // well-formed data document is then refused because it lacks the reference version.
    bool references = false;
    // Compared both with loader.added() and with the committed count of NTBL = 1 rows. A refused
    // row placed between the two good rows expects 2.
    int added = 0;         // rows of the file that load
};

// Every generated row uses this year, and the "a key twice" message expects GOD=2008.
const int kYear = 2008;
// Rows "001" and "003" of table 1 leave "002" free for the bad row. The row-refused check can then
// count exactly these two keys.
const std::string kGood1 = tbl(1, "010101", "I", kYear, "001", {{"N1", "1"}});
const std::string kGood2 = tbl(1, "010101", "I", kYear, "003", {{"N1", "3"}});

// A bad row between two good ones.
std::string between(const std::string& bad) { return dataDocument(kGood1 + bad + kGood2); }

// Builds entities a0 to a9, each made of ten references to the one before. Fully expanded, &a9;
// would be 10^9 copies of "ha" (2·10^9 characters). The case expects the file to be refused with a
// parse-position message.
std::string bomb() {
    std::string entities = "<!ENTITY a0 \"ha\">";
    // i runs from 1 to 9, so a9 is the deepest entity and a0 is the only literal.
    for (int i = 1; i < 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k) refs += "&a" + std::to_string(i - 1) + ";";
        entities += "<!ENTITY a" + std::to_string(i) + " \"" + refs + "\">";
    }
    // The good row comes before the bad element. Refusing the file therefore also proves that
    // kGood1 was never written (the case expects added 0).
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!DOCTYPE EGRUL [" + entities + "]><EGRUL>" +
           dataHeader() + "<DATA>" + kGood1 + "<TBL><C1>&a9;</C1></TBL></DATA></EGRUL>";
}

// Declares a SYSTEM entity naming a local file and uses it as C1. The case expects the whole file
// refused, so nothing from that file ends up in TBL.
std::string externalEntity() {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!DOCTYPE EGRUL [<!ENTITY x SYSTEM "
           "\"/etc/hostname\">]><EGRUL>" +
           dataHeader() + "<DATA>" + kGood1 + "<TBL><NTBL>1</NTBL><C1>&x;</C1></TBL></DATA></EGRUL>";
}

}  // namespace

// For each case, TBL holds one committed row with NTBL = 5, the file is loaded, and then the
// checks common to all cases and those of its kind run.
TEST(ImportHostileFiles, EachFaultIsRefusedWhereItBelongs) {
    std::string longText;
    // 200 Cyrillic letters. The expected kTooLong message quotes them whole and the limit "125".
    for (int i = 0; i < 200; ++i) longText += "Ж";
    // Must load as ordinary text. After the loop the test reads it back from C1 and checks that
    // the NTBL = 5 row survived.
    const std::string injection = "'); delete from tbl; --";
    Fields noRow = tblRow(1, "010101", "I", kYear, "002");
    // Drops the fifth field of the generated key row. The case built from it, "no ROW", expects
    // kNotEnoughValues.
    noRow.erase(noRow.begin() + 4);
    // Two good rows; the "truncated" case cuts its last 40 bytes, so the closing tags are missing.
    const std::string good = dataDocument(kGood1 + kGood2);
    // File faults from the parser are matched on their prefix only (the trailing "..."). "a key
    // twice" gives PERIOD as "I  ", and it still collides with "I" at file rows 1 and 3. "HEADER
    // after DATA" loads, so the order of the sections is not checked.
    const Case cases[] = {
        // The whole file.
        {"truncated", good.substr(0, good.size() - 40), Expect::FileRefused, "Ошибка в строке 2, позиция ..."},
        {"bytes outside the declared encoding",
         dataDocument(kGood1 + tbl(1, "010101", "I", kYear, "002", {{"C1", "а\\x98б"}})), Expect::FileRefused,
         "Ошибка в строке 2, позиция ..."},
        {"external entity", externalEntity(), Expect::FileRefused, "Ошибка в строке 2, позиция ..."},
        {"entity bomb", bomb(), Expect::FileRefused, "Ошибка в строке 2, позиция ..."},
        {"no root", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", Expect::FileRefused, texts::kNoRoot},
        {"no HEADER", document("<DATA>" + kGood1 + "</DATA>"), Expect::FileRefused, texts::kNoHeader},
        {"no VERSION_SPR", good, Expect::FileRefused, texts::kNoVersion, true},
        {"no DATA", document(dataHeader()), Expect::FileRefused, texts::kNoData},
        {"DATA without rows", document(dataHeader() + "<DATA></DATA>"), Expect::FileRefused, texts::kNoRows},
        {"a key twice", dataDocument(kGood1 + kGood2 + tbl(1, "010101", "I  ", kYear, "001", {{"N1", "9"}})),
         Expect::FileRefused,
         texts::kDuplicateKey.arg("TBL", "NTBL=1, GOD=2008, PERIOD=I, LPU=010101, ROW=001, TIPSVODA=0", "1", "3")},
        // One row.
        {"200 characters in C1", between(tbl(1, "010101", "I", kYear, "002", {{"C1", longText}})),
         Expect::RowRefused, texts::kTooLong.arg("C1", QString::fromStdString(longText), "125"), false, 2},
        {"1e400", between(tbl(1, "010101", "I", kYear, "002", {{"N1", "1e400"}})), Expect::RowRefused,
         texts::kNotNumber.arg("N1", "1e400"), false, 2},
        {"31.02.2008", between(tbl(1, "010101", "I", kYear, "002", {{"D1", "31.02.2008 00:00:00"}})),
         Expect::RowRefused, texts::kNotDate.arg("D1", "31.02.2008 00:00:00"), false, 2},
        {"unknown table", between(row("NOSUCH", {{"A", "1"}})), Expect::RowRefused,
         texts::kNoTable.arg("NOSUCH", "A"), false, 2},
        {"unknown column", between(tbl(1, "010101", "I", kYear, "002", {{"N99", "1"}})), Expect::RowRefused,
         texts::kNoTable.arg("TBL", "N99"), false, 2},
        {"UST3", between(row("UST3", {{"AUTOINC", "1"}, {"A", "hacker"}, {"B", "x"}, {"C", "T"}})),
         Expect::RowRefused, texts::kNotAllowed.arg("UST3"), false, 2},
        {"a view", between(row("V_TBL", {{"NTBL", "1"}})), Expect::RowRefused, texts::kNoTable.arg("V_TBL", "NTBL"),
         false, 2},
        {"no ROW", between(row("TBL", noRow)), Expect::RowRefused, texts::kNotEnoughValues.arg("TBL"), false, 2},
        {"a character Windows-1251 lacks",
         between("<TBL><NTBL>1</NTBL><LPU>010101</LPU><PERIOD>I</PERIOD><GOD>2008</GOD><ROW>002</ROW>"
                 "<TIPSVODA>0</TIPSVODA><C1>&#x4E2D;</C1></TBL>"),
         Expect::RowRefused, texts::kNot1251.arg("C1", "中", "中"), false, 2},
        // Whole rows that load.
        {"HEADER after DATA", document("<DATA>" + kGood1 + "</DATA>" + dataHeader()), Expect::Loads, {}, false, 1},
        {"SQL in a text", dataDocument(tbl(1, "010101", "I", kYear, "002", {{"C1", injection}})), Expect::Loads, {},
         false, 1},
    };
    // One fixture serves every case. Anything a case leaves behind would reach the next case
    // unless reset below.
    ImportFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Committed, so the other attachment used by there() sees exactly one row before each
        // load.
        f.db.exec("delete from TBL");
        f.db.exec("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", N1) values (5, '010102', 'II', 2008, '001', 50)");
        f.db.commit();
        // The load appends to messages, beeps and journal, so each case must start them empty.
        f.dialogs.messages.clear();
        f.beeps = 0;
        f.journal.clear();
        ImportRequest request;
        request.references = c.references;
        const exchange::ImportOutcome outcome = f.load(c.document, request);
        // Empty when the load ended without a failure, which the row and load cases require.
        const QString failure = ImportFixture::failureText(outcome);
        // The earlier row is there whatever the file held.
        EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 5"), "1");
        // Every kind of outcome expects exactly three beeps.
        EXPECT_EQ(f.beeps, 3);
        ASSERT_FALSE(f.journal.isEmpty());
        // The bool becomes "1" or "0". A file refusal and a clean load both journal zero row
        // errors.
        EXPECT_TRUE(f.journal.contains(texts::kErrorsLine + QString::number(c.expect == Expect::RowRefused)));
        switch (c.expect) {
            case Expect::FileRefused:
                // chopped(3) removes the dots, so only the fixed beginning of the message is
                // compared.
                if (c.message.endsWith("...")) EXPECT_TRUE(failure.startsWith(c.message.chopped(3))) << failure;
                else EXPECT_EQ(failure, c.message);
                EXPECT_FALSE(outcome.finished);
                // here() uses this workstation's own connection, pending work included. A count of
                // 1 means only the NTBL = 5 row: nothing written and nothing left uncommitted.
                EXPECT_EQ(f.here("select count(*) from TBL"), 1);  // nothing written, nothing pending
                EXPECT_TRUE(f.dialogs.messages.isEmpty());           // nothing to keep: no question
                break;
            case Expect::RowRefused: {
                EXPECT_TRUE(failure.isEmpty()) << failure;
                EXPECT_TRUE(outcome.finished);
                EXPECT_TRUE(outcome.saved);
                // Exactly one row was refused; its neighbours loaded.
                EXPECT_EQ(f.loader.errors(), 1);
                const QStringList& log = f.loader.log();
                // -1 when the rule line is missing, hence the ASSERT. value() returns an empty
                // string past the end, so a short log fails the checks instead of crashing.
                const qsizetype at = log.indexOf(texts::kErrorRule);
                ASSERT_GE(at, 0);
                // The block after the rule is a heading with the table name, then the row's XML,
                // then the message.
                EXPECT_TRUE(log.value(at + 1).startsWith("ОШИБКА при загрузке в таблицу \"")) << log.value(at + 1);
                EXPECT_TRUE(log.value(at + 2).startsWith("<")) << log.value(at + 2);
                EXPECT_EQ(log.value(at + 3), c.message);
                break;
            }
            case Expect::Loads:
                EXPECT_TRUE(failure.isEmpty()) << failure;
                EXPECT_TRUE(outcome.finished);
                EXPECT_EQ(f.loader.errors(), 0);
                break;
        }
        // The counter and the committed rows must agree, so no counted row is left unsaved.
        EXPECT_EQ(f.loader.added(), c.added);
        EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 1"), std::to_string(c.added));
        if (c.expect == Expect::RowRefused) {
            // Both good neighbours of the bad row are stored.
            EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 1 and \"ROW\" in ('001', '003')"), "2");
        }
    }
    // Only the last case, "SQL in a text", leaves an NTBL = 1 row. Its C1 comes back as the
    // literal text, and the NTBL = 5 row still exists.
    EXPECT_EQ(f.there("select C1 from TBL where NTBL = 1"), injection);
    EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 5"), "1");
}

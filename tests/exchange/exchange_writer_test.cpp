// The writer of exchange files on a fresh database: the bytes of a data file
// against the golden file, values no file can carry, and the old file kept
// whenever a write does not finish.
#include "connected_module.h"
#include "exchange/exchange_writer.h"
#include "exchange_test_support.h"
#include "qstring_print.h"
#include "ui/app_error.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <stdexcept>

namespace vexo::exchange {
namespace {

// Each test gets its own connected module on a fresh database and its own temporary folder.
class ExchangeWriter : public ::testing::Test {
protected:
    test::ConnectedModule m;
    test::TempDir dir{"vexo-writer"};

    QString file(const QString& name) const { return QDir(QString::fromStdString(dir.path().string())).filePath(name); }
    QString folder() const { return QString::fromStdString(dir.path().string()); }

    // Two rows of table 1: the first with every kind of value worth showing.
    void fixture() {
        // The apostrophe is doubled for SQL. The values include the XML specials < > &, a CR LF
        // inside a text, an empty string, a null, a negative and a sixteen-digit numeric, and a
        // date.
        m.dm.execSql(QStringLiteral(
            "insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n1, n2, n3, c1, c2, c3, c4, s1, d1) "
            "values (1, '010101', 'I  ', 2008, '001', 0, 12.50, -0.05, 9999999999999999.99, "
            "'О''Брайен <и> & сын', 'первая строка' || ascii_char(13) || ascii_char(10) || 'вторая строка', "
            "'', null, 'ab', '2008-03-05')"));
        m.dm.execSql(QStringLiteral("insert into tbl (ntbl, lpu, period, god, \"ROW\", n1) "
                                    "values (1, '010101', 'I  ', 2008, '002', 0)"),
                     true);
    }

    // The calls follow the writer's order: create the document, write the header elements, write
    // the table rows, then save. The saved file appears only at SaveExchangeDocument, and the
    // return value is the number of rows written.
    qint64 writeDataFile(const QString& path, const QString& select) {
        auto doc = CreateExchangeDocument(path);
        AppendTextElement(*doc, "SENDER", kDataSender);
        AppendTextElement(*doc, "_GOD_", "2008");
        AppendTextElement(*doc, "_PERIOD_", "I квартал");
        AppendTextElement(*doc, "_LPU_", "Областная больница № 1 (010101)");
        AppendTextElement(*doc, "_TABLES_", "");
        const qint64 rows = AppendTableRows(*doc, m.dm, "Tbl", select);
        SaveExchangeDocument(*doc);
        return rows;
    }

    // Known content is planted so that a refused or stopped write can be shown to have left it
    // untouched.
    void writeOld(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old file");
    }
};

TEST_F(ExchangeWriter, DataFileByteForByte) {
    fixture();
    const QString path = file("I_2008_Областная больница № 1.xml");
    // The order by clause makes the row order deterministic, which a byte comparison needs.
    EXPECT_EQ(writeDataFile(path, "select * from tbl order by lpu,ntbl,god,period,\"ROW\""), 2);
    const QByteArray golden = test::fileBytes(QStringLiteral(VEXO_EXCHANGE_GOLDEN_DIR "/data_file.xml"));
    // A missing or unreadable golden file reads as empty, so the test stops here instead of
    // reporting a confusing byte difference.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(test::fileBytes(path), golden);
    EXPECT_EQ(test::xmllintProblems(path), "");
    // Nothing else is left in the folder: the temporary file became the file.
    EXPECT_EQ(test::filesIn(folder()), QStringList{"I_2008_Областная больница № 1.xml"});
}

// With no rows the file still closes every element: _TABLES_ is self-closed, DATA is empty, and
// the file ends with CR LF.
TEST_F(ExchangeWriter, NoRowsStillMakeAWellFormedFile) {
    const QString path = file("empty.xml");
    EXPECT_EQ(writeDataFile(path, "select * from tbl"), 0);
    EXPECT_TRUE(test::fileBytes(path).endsWith("<_TABLES_/></HEADER><DATA></DATA></EGRUL>\r\n"));
    EXPECT_EQ(test::xmllintProblems(path), "");
}

// A text the file cannot carry refuses the write; what was there stays.
TEST_F(ExchangeWriter, ControlCharactersRefuseTheFileAndKeepTheOldOne) {
    // Tab and LF are written as they are, CR as a character reference, and "]]>" with its '>'
    // escaped. Every other control character below 32 refuses the write, with an error naming the
    // field, the record number and the table.
    const struct {
        const char* sql;     // the value of C1
        const char* stored;  // what the file holds, nullptr: refused
    } cases[] = {
        {"'a' || ascii_char(9) || 'b' || ascii_char(10) || 'c'", "a\tb\nc"},
        {"'a' || ascii_char(13) || 'b'", "a&#13;b"},
        {"'x]]>y'", "x]]&gt;y"},
        {"'a' || ascii_char(7)", nullptr},
        {"ascii_char(1)", nullptr},
        {"'a' || ascii_char(31) || 'b'", nullptr},
        {"'a' || ascii_char(0) || 'b'", nullptr},
    };
    const QString path = file("x.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        // Each case restarts from the old file and a table holding the single row under test.
        writeOld(path);
        m.dm.execSql("delete from tbl");
        m.dm.execSql(QStringLiteral("insert into tbl (ntbl, lpu, period, god, \"ROW\", c1) values (1, '010101', 'I  ', "
                                    "2008, '001', %1)").arg(QString::fromUtf8(c.sql)));
        if (c.stored) {
            writeDataFile(path, "select c1 from tbl");
            EXPECT_TRUE(test::fileBytes(path).contains(QByteArray("<TBL><C1>") + c.stored + "</C1></TBL>"));
            EXPECT_EQ(test::xmllintProblems(path), "");
        } else {
            try {
                writeDataFile(path, "select ntbl, c1 from tbl");
                ADD_FAILURE() << "written";
            } catch (const AppError& e) {
                EXPECT_TRUE(e.text().contains("Поле C1 записи 1 таблицы TBL")) << e.text();
            }
            EXPECT_EQ(test::fileBytes(path), "old file");
        }
        // In every case the folder holds only the target file, so no temporary file is left
        // behind.
        EXPECT_EQ(test::filesIn(folder()), QStringList{"x.xml"});
    }
}

// A progress callback that throws at 2000 rows stops the write midway. The exception leaves
// AppendTableRows unchanged, and seen ends at exactly 2000, so no later report was made.
TEST_F(ExchangeWriter, AStopOnTheWayKeepsTheOldFile) {
    m.dm.execSql(QStringLiteral(
        "execute block as declare i integer = 1; begin while (i <= 2500) do begin "
        "insert into tbl (ntbl, lpu, period, god, \"ROW\", n1) values (1, '010101', 'I  ', 2008, "
        "lpad(:i, 5, '0'), :i); i = i + 1; end end"));
    const QString path = file("big.xml");
    writeOld(path);
    auto doc = CreateExchangeDocument(path);
    AppendTextElement(*doc, "SENDER", kDataSender);
    qint64 seen = 0;
    doc->progress = [&](qint64 rows) {
        seen = rows;
        if (rows >= 2000) throw std::runtime_error("stop");
    };
    EXPECT_THROW(AppendTableRows(*doc, m.dm, "tbl", "select * from tbl"), std::runtime_error);
    EXPECT_EQ(seen, 2000);
    // The unsaved document is destroyed before the checks; its partial output must then be gone
    // and the old file intact.
    doc.reset();
    EXPECT_EQ(test::fileBytes(path), "old file");
    EXPECT_EQ(test::filesIn(folder()), QStringList{"big.xml"});

    // The same rows written to the end replace it.
    doc = CreateExchangeDocument(path);
    // The unstopped run writes all 2500 rows, and only after the save does the file contain 2500
    // TBL elements.
    EXPECT_EQ(AppendTableRows(*doc, m.dm, "tbl", "select * from tbl"), 2500);
    SaveExchangeDocument(*doc);
    EXPECT_EQ(test::xmllintProblems(path), "");
    EXPECT_EQ(test::fileBytes(path).count("<TBL>"), 2500);
}

// Each document lives in its own block, so it is destroyed before the folder is listed. Neither a
// failing query nor a header value Windows-1251 cannot encode may leave a file behind.
TEST_F(ExchangeWriter, AFailureLeavesNoNewFile) {
    const QString path = file("new.xml");
    {
        auto doc = CreateExchangeDocument(path);
        AppendTextElement(*doc, "SENDER", kDataSender);
        EXPECT_ANY_THROW(AppendTableRows(*doc, m.dm, "tbl", "select * from no_such_table"));
    }
    EXPECT_EQ(test::filesIn(folder()), QStringList{});
    // A header value Windows-1251 has not, or a folder that is not there.
    {
        auto doc = CreateExchangeDocument(path);
        EXPECT_THROW(AppendTextElement(*doc, "_LPU_", "Больница ✓"), AppError);
    }
    EXPECT_EQ(test::filesIn(folder()), QStringList{});
    // A missing folder is refused by CreateExchangeDocument itself, before anything is written.
    EXPECT_THROW(CreateExchangeDocument(file("missing/new.xml")), AppError);
}

}  // namespace
}  // namespace vexo::exchange

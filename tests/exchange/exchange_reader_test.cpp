// The streaming reader: sections found anywhere, rows handed on as read,
// every encoding the parser decodes, and the faults that refuse a file.
#include "exchange/exchange_reader.h"
#include "exchange/import_texts.h"
#include "exchange/source_excerpt.h"
#include "exchange_files.h"
#include "qstring_print.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::exchange;
using vexo::test::row;

namespace {

// Collects one read: the returned header, the rows in the order the handler received them, and the
// fault text if the file was refused.
struct Read {
    ExchangeHeader header;
    std::vector<ExchangeRow> rows;
    QString fault;  // the text of ExchangeFileError, when the file was refused
};

struct ReaderTest : ::testing::Test {
    test::TempDir dir{"vexo-reader"};
    std::filesystem::path file = dir.path() / "data.xml";

    // Rows are moved into r.rows as they are handed on, so rows read before a fault stay there.
    // Only ExchangeFileError is caught; anything else thrown by the reader or the handler leaves
    // this method.
    Read read(bool references = false) {
        Read r;
        try {
            r.header = ExchangeReader(QString::fromStdString(file.string())).read(references, [&](ExchangeRow&& row) {
                r.rows.push_back(std::move(row));
            });
        } catch (const ExchangeFileError& e) {
            r.fault = e.text();
        }
        return r;
    }
    // Overwrites the same file each time, so a later read() sees the latest text.
    Read readText(const std::string& utf8, const std::string& encoding = "windows-1251", bool references = false) {
        test::writeFile(file, utf8, encoding);
        return read(references);
    }
};

std::string field(const ExchangeRow& r, const std::string& name) {
    for (const auto& f : r.fields)
        if (f.name == name) return f.text;
    return "<none>";
}

}  // namespace

// position counts rows from 1 across all tables in document order: SVOD is 1 and TBL is 2.
// childCount is the number of DATA's children. A data file has no version at all, not an empty
// one.
TEST_F(ReaderTest, RowsComeInDocumentOrderWithTheirColumnsAndTheHeaderIsEchoed) {
    const Read r = readText(test::dataDocument(row("SVOD", {{"NTBL", "1"}, {"LPU", "010100"}}) +
                                               row("TBL", {{"NTBL", "1"}, {"C1", "О'Брайен <и> & Ко\r\nвторая"},
                                                           {"N1", ""}})));
    ASSERT_TRUE(r.fault.isEmpty()) << r.fault;
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].table, "SVOD");
    EXPECT_EQ(r.rows[0].position, 1);
    EXPECT_EQ(r.rows[1].table, "TBL");
    EXPECT_EQ(r.rows[1].position, 2);
    ASSERT_EQ(r.rows[1].fields.size(), 3u);
    EXPECT_EQ(r.rows[1].fields[0].name, "NTBL");
    // The escapes are undone, the CR written as a character reference kept,
    // the LF of the line end kept.
    EXPECT_EQ(field(r.rows[1], "C1"), "О'Брайен <и> & Ко\r\nвторая");
    EXPECT_EQ(field(r.rows[1], "N1"), "");
    EXPECT_EQ(r.header.childCount, 2);
    // As the parser writes it back: an empty element closed at once.
    QString header = QString::fromStdString(test::dataHeader());
    // The header is compared as the parser writes it back, so the expected text is the one from
    // dataHeader with the empty element in the parser's form.
    EXPECT_EQ(r.header.headerXml, header.replace("<_TABLES_></_TABLES_>", "<_TABLES_/>"));
    EXPECT_FALSE(r.header.version.has_value());
}

// DATA holds one filled row and two empty ones between CR LF and blanks. In the first body HEADER
// follows DATA; in the second both sit at different depths inside other elements.
TEST_F(ReaderTest, SectionsAreFoundAnywhereInAnyOrderAndBlanksBetweenElementsAreIgnored) {
    const std::string data = "<DATA>\r\n  " + row("TBL", {{"NTBL", "7"}}) + "\r\n  <TBL/>\r\n  <TBL>\r\n  </TBL>\r\n</DATA>";
    for (const std::string& body : {data + test::dataHeader(),  // HEADER after DATA
                                    "<A><B>" + test::dataHeader() + "</B><C>" + data + "</C></A>"}) {
        SCOPED_TRACE(body);
        const Read r = readText(test::document(body));
        ASSERT_TRUE(r.fault.isEmpty()) << r.fault;
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_TRUE(r.rows[0].hasContent);
        EXPECT_EQ(field(r.rows[0], "NTBL"), "7");
        // Rows without child nodes are handed on empty: skipped, not an error.
        EXPECT_FALSE(r.rows[1].hasContent);
        EXPECT_FALSE(r.rows[2].hasContent);
        // The empty rows count as children too, while the blank text between elements does not.
        EXPECT_EQ(r.header.childCount, 3);
    }
}

TEST_F(ReaderTest, AnEmptyColumnIsReadWithOrWithoutItsClosingTag) {
    // C3 holds blanks, which are kept as text; only C1 and C2 are empty.
    const Read r = readText(test::dataDocument("<TBL><C1/><C2></C2><C3>  </C3></TBL>"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(field(r.rows[0], "C1"), "");
    EXPECT_EQ(field(r.rows[0], "C2"), "");
    EXPECT_EQ(field(r.rows[0], "C3"), "  ");
}

TEST_F(ReaderTest, EveryEncodingTheParserDecodesGivesTheSameText) {
    const std::string text = "Областная больница 1 \"Зелмск\" Ёё";
    for (const char* encoding : {"windows-1251", "utf-8", "KOI8-R", "UTF-16"}) {
        SCOPED_TRACE(encoding);
        // The encoding is both named in the declaration and used to write the bytes, so each file
        // is well formed in its own encoding.
        const Read r = readText(test::dataDocument(row("KODIF", {{"B", text}}), encoding), encoding);
        ASSERT_TRUE(r.fault.isEmpty()) << r.fault;
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(field(r.rows[0], "B"), text);
    }
}

// Reading with references set requires VERSION_SPR and returns its text as the version.
TEST_F(ReaderTest, TheVersionOfAReferenceFileIsTheTextOfVersionSpr) {
    const std::string rows = row("PERIOD", {{"A", "01"}, {"B", "Январь"}});
    Read r = readText(test::document(test::referenceHeader("05.03.2008") + "<DATA>" + rows + "</DATA>"), "windows-1251",
                      true);
    ASSERT_TRUE(r.fault.isEmpty()) << r.fault;
    EXPECT_EQ(r.header.version, QString("05.03.2008"));
    // Loaded as a data file it is accepted, its rows go to their tables.
    r = read(false);
    EXPECT_TRUE(r.fault.isEmpty());
    EXPECT_EQ(r.rows.size(), 1u);
    // An empty VERSION_SPR is there, with an empty version.
    r = readText(test::document(test::referenceHeader("") + "<DATA>" + rows + "</DATA>"), "windows-1251", true);
    EXPECT_TRUE(r.fault.isEmpty()) << r.fault;
    EXPECT_EQ(r.header.version, QString(""));
}

// Whole-file faults the reader finds, each with the text the user reads.
TEST_F(ReaderTest, FilesThatCannotBeLoadedAreRefusedWithTheirMessage) {
    const std::string good = row("TBL", {{"NTBL", "1"}});
    struct Case {
        const char* name;
        std::string bytes;  // UTF-8, converted to windows-1251, "\xNN" kept as a byte
        bool references;
        QString message;    // exact, or the beginning when it ends with "..."
    } cases[] = {
        {"empty file", "", false, texts::kNoRoot},
        {"declaration only", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n", false, texts::kNoRoot},
        {"comments only", "<?xml version=\"1.0\"?>\r\n<!-- nothing -->\r\n", false, texts::kNoRoot},
        {"no HEADER", test::document("<DATA>" + good + "</DATA>"), false, texts::kNoHeader},
        {"no VERSION_SPR", test::dataDocument(good), true, texts::kNoVersion},
        {"no DATA", test::document(test::dataHeader()), false, texts::kNoData},
        {"empty DATA", test::document(test::dataHeader() + "<DATA/>"), false, texts::kNoRows},
        {"blank DATA", test::document(test::dataHeader() + "<DATA>\r\n  </DATA>"), false, texts::kNoRows},
        {"two roots", test::dataDocument(good) + "<EGRUL/>", false, "Ошибка в строке 2, позиция ..."},
        {"truncated", test::dataDocument(good).substr(0, 150), false, "Ошибка в строке 2, позиция ..."},
        {"byte outside windows-1251", test::dataDocument(row("TBL", {{"C1", "аб\\x98в"}})), false,
         "Ошибка в строке 2, позиция ..."},
        {"unknown encoding", test::document(test::dataHeader(), "x-nowhere"), false, "Ошибка в строке 1, позиция ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // iconv has no converter for "x-nowhere", so that case is written as UTF-8 under the
        // foreign declaration; all other cases are converted to windows-1251.
        test::writeFile(file, c.bytes, c.bytes.find("x-nowhere") != std::string::npos ? "utf-8" : "windows-1251");
        const Read r = read(c.references);
        if (c.message.endsWith("...")) EXPECT_TRUE(r.fault.startsWith(c.message.chopped(3))) << r.fault;
        else EXPECT_EQ(r.fault, c.message);
    }
}

TEST_F(ReaderTest, BytesTheEncodingLacksArePlacedAndNamed) {
    // The decoder fails ahead of the parser: line and column come from the file.
    const std::string body = test::dataDocument(row("TBL", {{"C1", "аб\\x98в"}}));
    test::writeFile(file, body);
    const Read r = read();
    const QString expected = texts::kBadBytes.arg("windows-1251", "0x98");
    EXPECT_TRUE(r.fault.endsWith(":\r\n" + expected)) << r.fault;
    const std::string before = body.substr(body.find("\r\n") + 2, body.find("\\x98") - body.find("\r\n") - 2);
    const int column = QString::fromStdString(before).size() + 1;
    EXPECT_TRUE(r.fault.startsWith(QString("Ошибка в строке 2, позиция %1 (").arg(column))) << r.fault;
    // Bad UTF-8 the parser places itself.
    test::writeFile(file, test::dataDocument(row("TBL", {{"C1", "ab\\xD0\\x41"}}), "utf-8"), "utf-8");
    EXPECT_TRUE(read().fault.startsWith("Ошибка в строке 2, позиция ")) << read().fault;
}

TEST_F(ReaderTest, TheMessageQuotesSixtyCharactersEitherSideOfTheFault) {
    // One long line, as the writer makes it; the fault far into it.
    std::string rows;
    for (int i = 0; i < 40; ++i) rows += row("TBL", {{"NTBL", std::to_string(i)}, {"C1", "Строка"}});
    const std::string text = test::dataDocument(rows + "<TBL><C1>x</C2></TBL>");
    test::writeFile(file, text);
    const Read r = read();
    const QString line = QString::fromStdString(text.substr(text.find("\r\n") + 2));
    const qsizetype at = line.indexOf("</C2>") + 5;  // the parser stands after the bad tag
    EXPECT_TRUE(r.fault.startsWith(QString("Ошибка в строке 2, позиция %1 (%2):\r\n").arg(at + 1).arg(line.mid(at - 60, 120))))
        << r.fault;
    EXPECT_EQ(SourceFile(QString::fromStdString(file.string()), "windows-1251").excerpt(2, 3, 60), line.left(62));
}

// The DOCTYPE declares a SYSTEM entity pointing at a real file. The refusal names the file's path,
// and its content must not appear in the fault or in any field.
TEST_F(ReaderTest, NoExternalEntityIsRead) {
    const std::filesystem::path secret = dir.path() / "secret.txt";
    test::writeBytes(secret, "SECRET");
    const std::string doctype = "<!DOCTYPE EGRUL [<!ENTITY x SYSTEM \"" + secret.string() + "\">]>";
    test::writeFile(file, "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n" + doctype + "<EGRUL>" +
                              test::dataHeader() + "<DATA><TBL><C1>&x;</C1></TBL></DATA></EGRUL>");
    const Read r = read();
    EXPECT_TRUE(r.fault.contains(texts::kExternalEntity.arg(QString::fromStdString(secret.string())))) << r.fault;
    EXPECT_FALSE(r.fault.contains("SECRET"));
    for (const ExchangeRow& row : r.rows)
        for (const ExchangeField& f : row.fields) EXPECT_EQ(f.text.find("SECRET"), std::string::npos);
}

// a0 is "ha" and each following entity holds ten references to the one before it, so &a9; would
// expand to 10^9 copies, 2·10^9 characters. That read must be refused with a located message
// ending in kEntityLimit.
TEST_F(ReaderTest, EntitiesExpandWithinBoundsAndABombIsRefused) {
    std::string entities = "<!ENTITY a0 \"ha\">";
    for (int i = 1; i < 10; ++i) {
        std::string refs;
        for (int k = 0; k < 10; ++k) refs += "&a" + std::to_string(i - 1) + ";";
        entities += "<!ENTITY a" + std::to_string(i) + " \"" + refs + "\">";
    }
    const std::string prolog = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<!DOCTYPE EGRUL [";
    test::writeFile(file, prolog + entities + "]><EGRUL>" + test::dataHeader() +
                              "<DATA><TBL><C1>&a9;</C1></TBL></DATA></EGRUL>");
    const Read bomb = read();
    EXPECT_TRUE(bomb.fault.startsWith("Ошибка в строке ")) << bomb.fault.left(300);
    EXPECT_TRUE(bomb.fault.endsWith(texts::kEntityLimit)) << bomb.fault.left(300);
    // A small internal entity is only text.
    test::writeFile(file, prolog + "<!ENTITY org \"ГБУЗ\">]><EGRUL>" + test::dataHeader() +
                              "<DATA><TBL><C1>&org; №1</C1></TBL></DATA></EGRUL>");
    const Read small = read();
    ASSERT_TRUE(small.fault.isEmpty()) << small.fault;
    EXPECT_EQ(field(small.rows[0], "C1"), "ГБУЗ №1");
}

// The handler throws on the first row. Enough is not an ExchangeFileError, so it passes out of
// read() as it is, and the second row is never handed on.
TEST_F(ReaderTest, AThrowFromTheRowHandlerStopsTheRead) {
    test::writeFile(file, test::dataDocument(row("TBL", {{"NTBL", "1"}}) + row("TBL", {{"NTBL", "2"}})));
    int seen = 0;
    struct Enough {};
    EXPECT_THROW(ExchangeReader(QString::fromStdString(file.string())).read(false, [&](ExchangeRow&&) {
        ++seen;
        throw Enough{};
    }),
                 Enough);
    EXPECT_EQ(seen, 1);
}

TEST(ExchangeRowXml, TheRowIsWrittenBackAsXmlText) {
    // The fields in order are table, fields, hasContent and position. Values are escaped as row()
    // escapes them, and an empty value or a row without fields is written as a self-closed
    // element.
    ExchangeRow r{"TBL", {{"NTBL", "1"}, {"C1", "a<b&c\rd"}, {"N1", ""}}, true, 1};
    EXPECT_EQ(rowXml(r), "<TBL><NTBL>1</NTBL><C1>a&lt;b&amp;c&#13;d</C1><N1/></TBL>");
    EXPECT_EQ(rowXml(ExchangeRow{"TBL", {}, false, 2}), "<TBL/>");
}

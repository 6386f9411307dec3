// The template-free dumps: rich text, a web page and a workbook, read back as
// bytes and by LibreOffice.
#include "data/text_codec.h"
#include "office/office_error.h"
#include "office/plain_writers.h"
#include "office/zip_package.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "sheet_readback.h"
#include "test_database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::office;

namespace {

// The title holds the HTML and XML specials <, >, & and quotes, and the first cell holds the RTF
// specials {, } and \, so one table tests every writer's escaping. numberOf cells carry a value
// beside the text they show, and the last row is the bold total.
DocumentTable sample() {
    DocumentTable t;
    t.title = "Ф.12 т.1000 <Коечный фонд> & \"прочее\"";
    t.headings = {"РИВЕНТА", "Ф.12 т.1000 <Коечный фонд> & \"прочее\"", "Территория: ЦРБ «Южная»"};
    t.captions = {"Профиль коек", "Число коек|всего", "Работа койки"};
    t.rows = {{DocumentCell::text("терапевтические {a\\b}"), DocumentCell::numberOf(12, 0, "12"),
               DocumentCell::numberOf(12.5, 1, "12.5")},
              {DocumentCell::text("Всего"), DocumentCell::numberOf(40, 0, "40"), DocumentCell::empty()}};
    t.lastRowBold = true;
    return t;
}

// Joins name under the temp folder; the name may include a subfolder that does not exist, as the
// last test relies on.
QString file(const test::TempDir& dir, const char* name) { return QString::fromStdString((dir.path() / name).string()); }

// An unopenable file gives empty bytes, so a missing output fails the content checks instead of
// throwing.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(PlainWriters, RichTextAndWebPageOpenAsWritten) {
    test::TempDir dir("vexo-plain");
    const DocumentTable t = sample();
    writeRtf(t, file(dir, "table.rtf"));
    writeHtml(t, file(dir, "page.htm"), "РИВЕНТА.   Ф.12;   Территория: ЦРБ <&'> (010101)");

    const QByteArray rtf = bytesOf(file(dir, "table.rtf"));
    // The RTF is checked as raw bytes; ansicpg1251 declares the code page its Cyrillic is written
    // in.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    // A4 in twips: 210 mm × 56.7 ≈ 11906 and 297 mm × 56.7 ≈ 16838.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    EXPECT_TRUE(rtf.contains("\\{a\\\\b\\}"));  // braces and backslash escaped

    const QByteArray html = bytesOf(file(dir, "page.htm"));
    EXPECT_TRUE(html.contains("charset=windows-1251"));
    const QString page = data::fromCp1251(html.toStdString());
    // The extra line passed to writeHtml is escaped too: <&'> must come out as &lt;&amp;&#39;&gt;.
    EXPECT_TRUE(page.contains("ЦРБ &lt;&amp;&#39;&gt; (010101)"));
    EXPECT_TRUE(page.contains("&lt;Коечный фонд&gt; &amp; &quot;прочее&quot;"));
    // No raw "<Коечный" anywhere proves the title is escaped in every place it appears, not just
    // once.
    EXPECT_FALSE(page.contains("<Коечный"));
    // Guillemets are no HTML specials and exist in Windows-1251, so they stay literal characters.
    EXPECT_TRUE(page.contains("«Южная»"));

    // LibreOffice reads both: every text in place, in order.
    const auto texts = test::convertToText({file(dir, "table.rtf"), file(dir, "page.htm")}, file(dir, "out"));
    ASSERT_EQ(texts.size(), 2u);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains("Территория: ЦРБ «Южная»"));
        EXPECT_TRUE(text.contains("терапевтические {a\\b}"));
        // convertToText leaves the office in the machine's locale, so either decimal separator is
        // accepted.
        EXPECT_TRUE(text.contains("12.5") || text.contains("12,5"));
        // Row order survives: the data row precedes the total row "Всего".
        EXPECT_LT(text.indexOf("терапевтические"), text.indexOf("Всего"));
    }
    // A page shows runs of blanks as one.
    EXPECT_TRUE(texts[1].simplified().contains("РИВЕНТА. Ф.12; Территория: ЦРБ <&'> (010101)"));
}

// showSheets reads the same file in English and in ru-RU. A cell that shows "12.50" in one and
// "12,50" in the other must be stored as a number with two decimals. "0012" must stay text, or it
// would show as 12.
TEST(PlainWriters, WorkbookKeepsNumbersAsNumbersWithTheirDecimals) {
    test::TempDir dir("vexo-plain");
    DocumentTable t;
    t.title = "Ф.12 т.1000 <Коечный фонд> & \"прочее\"";
    t.headings = {"РИВЕНТА", "Территория: ЦРБ «Южная»"};
    t.captions = {"Профиль коек", "Число коек|всего", "Работа койки", "Код"};
    t.rows = {{DocumentCell::text("терапевтические"), DocumentCell::numberOf(12, 0, "12"),
               DocumentCell::numberOf(12.5, 2, "12.50"), DocumentCell::text("0012")},
              {DocumentCell::text("Всего"), DocumentCell::numberOf(40, 0, "40"), DocumentCell::numberOf(-0.5, 2, "-0.50"),
               DocumentCell::empty()}};
    t.lastRowBold = true;
    const QString path = file(dir, "table.xlsx");
    writeXlsx(t, path);
    // writeXlsx must leave no ".part" file next to the finished workbook.
    EXPECT_FALSE(QFile::exists(path + ".part"));

    const auto en = test::showSheets({path}, file(dir, "en"));
    const auto ru = test::showSheets({path}, file(dir, "ru"), "ru-RU");
    ASSERT_EQ(en.size(), 1u);
    ASSERT_EQ(ru.size(), 1u);
    struct Case {
        int row, column;
        const char* en;
        const char* ru;
        bool number;
    };
    // Rows count from 1: headings in rows 1–2, blank row 3, captions in row 4, data in rows 5–6.
    // The '|' in a caption becomes a line break inside the cell.
    const Case cases[] = {
        {1, 1, "РИВЕНТА", "РИВЕНТА", false},
        {2, 1, "Территория: ЦРБ «Южная»", "Территория: ЦРБ «Южная»", false},
        {3, 1, "", "", false},
        {4, 2, "Число коек\nвсего", "Число коек\nвсего", false},
        {5, 1, "терапевтические", "терапевтические", false},
        {5, 2, "12", "12", true},
        {5, 3, "12.50", "12,50", true},
        {5, 4, "0012", "0012", false},
        {6, 3, "-0.50", "-0,50", true},
        {6, 4, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
        EXPECT_EQ(en[0].at(c.row, c.column).text, QString::fromUtf8(c.en));
        EXPECT_EQ(ru[0].at(c.row, c.column).text, QString::fromUtf8(c.ru));
        // Whether a cell is a number is checked only in the English read.
        EXPECT_EQ(en[0].at(c.row, c.column).number, c.number);
    }
    // Captions bold, the total bold, lines round every cell of the table.
    for (int r = 4; r <= 6; ++r)
        for (int c = 1; c <= 4; ++c) EXPECT_TRUE(en[0].at(r, c).bordered) << r << "," << c;
    // Heading cells lie outside the table, so they get no lines.
    EXPECT_FALSE(en[0].at(2, 1).bordered);
    EXPECT_TRUE(en[0].at(4, 1).bold);
    EXPECT_FALSE(en[0].at(5, 1).bold);
    EXPECT_TRUE(en[0].at(6, 1).bold);
    EXPECT_TRUE(en[0].at(6, 3).bold);
    // A column is as wide as its longest text.
    ASSERT_GE(en[0].columnWidths.size(), 4u);
    // Column 1 holds "терапевтические" (15 letters), while column 4's longest text is "0012", so
    // column 1 must be wider.
    EXPECT_GT(en[0].columnWidths[0], en[0].columnWidths[3]);
    // The title is the workbook's.
    EXPECT_TRUE(ZipPackage::read(path).part("docProps/core.xml").contains(
        QString("<dc:title>Ф.12 т.1000 &lt;Коечный фонд&gt; &amp; \"прочее\"</dc:title>").toUtf8()));
}

// Each writer must throw OfficeError when the target folder does not exist. The two try blocks
// also check that the error names the exact path given.
TEST(PlainWriters, AFileThatCannotBeWrittenIsNamed) {
    test::TempDir dir("vexo-plain");
    const QString missing = file(dir, "missing/table.rtf");
    try {
        writeRtf(sample(), missing);
        FAIL() << "written";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.file(), missing);
    }
    EXPECT_THROW(writeHtml(sample(), file(dir, "missing/page.htm"), "x"), OfficeError);
    const QString book = file(dir, "missing/table.xlsx");
    try {
        // Even an empty table must reach the file write, so the error still names the path.
        writeXlsx(DocumentTable{}, book);
        FAIL() << "written";
    } catch (const OfficeError& e) {
        EXPECT_EQ(e.file(), book);
    }
}

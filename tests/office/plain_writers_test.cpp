// The template-free dumps: rich text and a web page, read back as bytes and
// by LibreOffice.
#include "data/text_codec.h"
#include "office/office_error.h"
#include "office/plain_writers.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "test_database.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::office;

namespace {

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

QString file(const test::TempDir& dir, const char* name) { return QString::fromStdString((dir.path() / name).string()); }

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
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838"));
    EXPECT_TRUE(rtf.contains("\\{a\\\\b\\}"));  // braces and backslash escaped

    const QByteArray html = bytesOf(file(dir, "page.htm"));
    EXPECT_TRUE(html.contains("charset=windows-1251"));
    const QString page = data::fromCp1251(html.toStdString());
    EXPECT_TRUE(page.contains("ЦРБ &lt;&amp;&#39;&gt; (010101)"));
    EXPECT_TRUE(page.contains("&lt;Коечный фонд&gt; &amp; &quot;прочее&quot;"));
    EXPECT_FALSE(page.contains("<Коечный"));
    EXPECT_TRUE(page.contains("«Южная»"));

    // LibreOffice reads both: every text in place, in order.
    const auto texts = test::convertToText({file(dir, "table.rtf"), file(dir, "page.htm")}, file(dir, "out"));
    ASSERT_EQ(texts.size(), 2u);
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains("Территория: ЦРБ «Южная»"));
        EXPECT_TRUE(text.contains("терапевтические {a\\b}"));
        EXPECT_TRUE(text.contains("12.5") || text.contains("12,5"));
        EXPECT_LT(text.indexOf("терапевтические"), text.indexOf("Всего"));
    }
    // A page shows runs of blanks as one.
    EXPECT_TRUE(texts[1].simplified().contains("РИВЕНТА. Ф.12; Территория: ЦРБ <&'> (010101)"));
}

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
}

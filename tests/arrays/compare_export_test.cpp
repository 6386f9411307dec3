// The analytical table's documents without a window, read back by LibreOffice.
#include "arrays/compare_export.h"
#include "data/text_codec.h"
#include "fb/value.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "sheet_readback.h"
#include "test_database.h"
#include "word_fixtures.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;

namespace {

using office::ColumnType;

// A zone's lines, its total and the regional line; a hidden code column the
// documents must leave out.
office::GridSnapshot grid() {
    // Builds the snapshot every export test writes: a zone's two lines, the zone total and the
    // regional line, in that order. Each column's third field matches the decimals the cells below
    // are formatted with (1, 2, 2). The code column, false in the last field, is the hidden one
    // whose values must not reach any document.
    office::GridSnapshot g;
    g.columns = {{"lpu_", "Учреждение", -1, ColumnType::Text, true},
                 {"LPU", "Код", -1, ColumnType::Text, false},
                 {"N5", "Работа койки, дней", 1, ColumnType::ExactNumber, true},
                 {"N30", "Отклонение от показателя по области", 2, ColumnType::ExactNumber, true},
                 {"N28", "% от показателя по области", 2, ColumnType::ExactNumber, true}};
    // The grid holds TEMP's exact two-decimal values.
    const auto line = [](const QString& name, const QString& code, std::optional<double> value,
                         std::optional<double> deviation, std::optional<double> percent) {
        // A missing value gives an empty variant and empty text. Otherwise the value is stored as
        // hundredths with scale 2, and its text uses the column's decimals: 320.5 becomes
        // Numeric{32050, 2} shown as "320.5".
        const auto cell = [](std::optional<double> v, int decimals) {
            if (!v) return office::SnapshotCell{QVariant(), QString()};
            // Rounding rather than truncating keeps a product that lands a hair below a whole
            // number, as 100.66 * 100 may, from losing one hundredth.
            return office::SnapshotCell{QVariant::fromValue(fb::Numeric{std::llround(*v * 100), 2}),
                                        QString::number(*v, 'f', decimals)};
        };
        // The five cells follow the column order above; name and code carry the same string as
        // both value and text.
        return std::vector<office::SnapshotCell>{{name, name}, {code, code}, cell(value, 1), cell(deviation, 2), cell(percent, 2)};
    };
    g.rows.push_back(line("ЦРБ Северная", "010101", 320.5, 2.1, 100.66));
    // The quotes, ampersand and angle brackets in this name test escaping in the page. Its zero
    // value shows blank in Word but stays "0,0" in the sheet.
    g.rows.push_back(line("ЦРБ «Южная» & <Ко>", "010102", 0.0, std::nullopt, std::nullopt));
    // The zone total's deviation of exactly 0.0 is blank in Word but "0,00" in the sheet.
    g.rows.push_back(line("Северная зона", "019900", 318.4, 0.0, 100.0));
    // The regional line comes last, so the checks for the last table row and its bold text land on
    // it.
    g.rows.push_back(line("Зелмская область", "019999", 318.4, std::nullopt, std::nullopt));
    return g;
}

// One set of headings to export, with the row line a document is expected to show.
struct Variant {
    const char* name;
    CompareHeadings headings;
    QString rowLine;  // as a document shows it; empty: none
};

// The first variant expects a "Строка:" paragraph. The second, though it has the row field "001",
// expects none: its paragraphs and web line skip the row.
const Variant kVariants[] = {
    {"several rows", {"Ф.30 т.3600. Использование коечного фонда за год", "Весь год", 2023, "хирургические (003)", "Работа койки, дней"},
     "Строка: хирургические (003)"},
    {"single row", {"Ф.17 т.1100. Штаты", "I квартал", 2024, "001", "Занято должностей"}, ""},
};

// Joins with "/", which the tests use on every platform.
QString file(const TempDir& dir, const QString& name) { return QString::fromStdString(dir.path().string()) + "/" + name; }

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, so later contains() checks fail instead of
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The paragraphs of a page outside its tables, in order, blanks collapsed.
QStringList paragraphsOf(QString html) {
    // Tables are removed first so their cell paragraphs don't mix with the headings;
    // DotMatchesEverything lets a match span line breaks.
    static const QRegularExpression tables(QStringLiteral("<table\\b.*?</table>"),
                                           QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression paragraph(QStringLiteral("<p\\b[^>]*>(.*?)</p>"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.remove(tables);
    QStringList out;
    for (auto m = paragraph.globalMatch(html); m.hasNext();) {
        QString text = m.next().captured(1).remove(tags);
        // "&amp;" is decoded last so that "&amp;lt;" becomes "&lt;" and not "<".
        text.replace("&nbsp;", " ").replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        // simplified() trims and collapses whitespace, so blanks split across runs compare equal.
        out << text.simplified();
    }
    return out;
}

// Whether every text of the page's last table row is set bold by its style class.
bool lastRowBold(const QString& html) {
    // The last "<tr" opens the last row; the row runs up to the following "</tr>".
    const qsizetype at = html.lastIndexOf(QStringLiteral("<tr"), -1, Qt::CaseInsensitive);
    if (at < 0) return false;
    const QString row = html.mid(at, html.indexOf(QStringLiteral("</tr>"), at, Qt::CaseInsensitive) - at);
    // A span counts only when its text has a non-space character before the next tag, so empty
    // spans neither pass nor fail the row.
    static const QRegularExpression span(QStringLiteral("<span class=\"(\\w+)\">[^<]*\\S"));
    int texts = 0;
    for (auto m = span.globalMatch(row); m.hasNext(); ++texts) {
        // A class name is \w+, so it needs no escaping in the pattern. Only the compact
        // "font-weight:bold" inside that class's braces is accepted.
        const QRegularExpression rule("\\." + m.next().captured(1) + "\\s*\\{[^}]*font-weight:bold");
        if (!rule.match(html).hasMatch()) return false;
    }
    // A row with no text spans is not bold by default.
    return texts > 0;
}

const std::vector<QStringList> kWordLines = {
    {"ЦРБ Северная", "320,5", "2,10", "100,66"},
    {"ЦРБ «Южная» & <Ко>", "", "", ""},  // a zero and the emptied fields are blank
    {"Северная зона", "318,4", "", "100,00"},
    {"Зелмская область", "318,4", "", ""},
};
// The captions of the visible columns in order; the code column has none here.
const QStringList kCaptions = {"Учреждение", "Работа койки, дней", "Отклонение от показателя по области",
                               "% от показателя по области"};

// Checks the heading paragraphs and the data table of a filled Word form. headingRows is the
// number of the form's own rows that sit in that table above the captions.
void expectWordForm(const QString& page, const Variant& v, size_t headingRows) {
    const QStringList paragraphs = paragraphsOf(page);
    EXPECT_TRUE(paragraphs.contains(v.headings.formName())) << paragraphs.join(" | ");
    // The form shows formName(), not the full table name, as a paragraph.
    EXPECT_FALSE(paragraphs.contains(v.headings.tableName));
    EXPECT_TRUE(paragraphs.join('\n').contains("Отчетный период: " + v.headings.period()));
    if (v.rowLine.isEmpty())
        EXPECT_FALSE(paragraphs.join('\n').contains("Строка")) << paragraphs.join(" | ");
    else
        EXPECT_TRUE(paragraphs.contains(v.rowLine)) << paragraphs.join(" | ");
    EXPECT_TRUE(paragraphs.contains("Графа: " + v.headings.columnName));
    // A "[" left on the page means a marker was not replaced.
    EXPECT_FALSE(page.contains("[")) << "a marker left";
    const auto tables = tablesOfPage(page);
    ASSERT_FALSE(tables.empty());
    // The data table is the page's last table.
    const PageTable& rows = tables.back();
    // The captions in the start row, then exactly the lines: no empty row after them.
    ASSERT_EQ(rows.size(), headingRows + 1 + kWordLines.size());
    EXPECT_EQ(rows[headingRows], kCaptions);
    for (size_t i = 0; i < kWordLines.size(); ++i) {
        QStringList cells;
        // Cells are trimmed because the converted page pads them with blanks.
        for (const QString& c : rows[headingRows + i + 1]) cells << c.trimmed();
        EXPECT_EQ(cells, kWordLines[i]) << "line " << i;
    }
}

}  // namespace

TEST(CompareExport, HeadingsOfEachDocument) {
    const CompareHeadings& many = kVariants[0].headings;
    // formName() drops the "Ф.30 " prefix of the table name.
    EXPECT_EQ(many.formName(), "т.3600. Использование коечного фонда за год");
    // The empty third paragraph is removed before comparing against a document.
    EXPECT_EQ(many.paragraphs(), (QStringList{"РИВЕНТА", "Расчетно-аналитическая таблица", "", "Ф.30 т.3600. Использование коечного фонда за год",
                                             "Отчетный период: Весь год, 2023 год", "Строка: хирургические (003)",
                                             "Графа: Работа койки, дней"}));
    // The spacing of the web line is exact. The single-row variant has no row part and joins
    // "графа" after two spaces.
    EXPECT_EQ(many.webLine(), "РИВЕНТА.   Ф.30 т.3600. Использование коечного фонда за год;   Отчетный период: Весь год, 2023 год;    "
                              "строка: хирургические (003), графа: Работа койки, дней");
    const CompareHeadings& one = kVariants[1].headings;
    EXPECT_EQ(one.paragraphs(), (QStringList{"РИВЕНТА", "Расчетно-аналитическая таблица", "", "Ф.17 т.1100. Штаты",
                                            "Отчетный период: I квартал, 2024 год", "Графа: Занято должностей"}));
    EXPECT_EQ(one.webLine(), "РИВЕНТА.   Ф.17 т.1100. Штаты;   Отчетный период: I квартал, 2024 год;  графа: Занято должностей");
}

// Markers split across runs by the editor, and the start table of a hand-made form.
TEST(CompareExport, WordFormWithSplitMarkers) {
    TempDir dir("vexo-compare-word");
    WordPieces pieces;
    // Each marker is cut into two runs, the second bold, so the writer must find a marker across
    // run boundaries and formatting changes.
    const auto split = [](const QString& before, const QString& after) {
        return "<w:p><w:r><w:t xml:space=\"preserve\">" + before + "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>" + after +
               "</w:t></w:r></w:p>";
    };
    // The start table is why expectWordForm is told of one heading row for this form.
    pieces.body = split("[фор", "ма]") + split("Отчетный период: [отчетный ", "период]") + split("[Стр", "ока]") +
                  split("[Гр", "афа]") + ooxmlStartTable(4);
    const QString form = file(dir, "compare.dotx");
    writeOoxmlPackage(form, pieces);
    QStringList files;
    for (const Variant& v : kVariants) {
        // Names are numbered by the list's size before appending: split-0.docx, split-1.docx.
        files << file(dir, QString("split-%1.docx").arg(files.size()));
        writeCompareWord(grid(), v.headings, form, files.back());
    }
    // Pages come back in the order of the files, which is the order of kVariants.
    const auto pages = convertWithOffice(files, file(dir, "html"), "html:XHTML Writer File:UTF8");
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(kVariants[i].name);
        expectWordForm(pages[i], kVariants[i], 1);
    }
}

#ifdef VEXO_DEMO_FORMS
// The delivered forms, filled as a user's export fills them.
TEST(CompareExport, DemoFormsFilled) {
    TempDir dir("vexo-compare-demo");
    QStringList words, sheets;
    for (const Variant& v : kVariants) {
        words << file(dir, QString("word-%1.docx").arg(words.size()));
        // VEXO_DEMO_FORMS is a string literal, so the path is joined at compile time.
        writeCompareWord(grid(), v.headings, VEXO_DEMO_FORMS "/Dots/compare.dotx", words.back());
        sheets << file(dir, QString("sheet-%1.xlsx").arg(sheets.size()));
        writeCompareSheet(grid(), v.headings, VEXO_DEMO_FORMS "/Xlts/compare.xltx", sheets.back());
    }
    const auto pages = convertWithOffice(words, file(dir, "html"), "html:XHTML Writer File:UTF8");
    // The ru-RU locale makes the shown numbers use comma decimals, as in "320,5".
    const auto shown = showSheets(sheets, file(dir, "shown"), "ru-RU");
    ASSERT_EQ(shown.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const Variant& v = kVariants[i];
        SCOPED_TRACE(v.name);
        expectWordForm(pages[i], v, 0);
        const ShownSheet& s = shown[i];
        // Rows and columns are 1-based. A1 is expected empty because the form is cleared before it
        // is filled.
        EXPECT_EQ(s.at(1, 1).text, "");  // the whole form cleared first
        EXPECT_EQ(s.at(4, 1).text, v.headings.formName());
        EXPECT_EQ(s.at(5, 1).text, v.headings.period());
        EXPECT_EQ(s.at(6, 1).text, v.rowLine);
        // The caption row leaves column 1 blank and holds the three number captions in columns 2
        // to 4.
        EXPECT_EQ(s.at(8, 1).text, "");
        for (int c = 2; c <= 4; ++c) EXPECT_EQ(s.at(8, c).text, kCaptions[c - 1]);
        struct Cell {
            int row, column;
            const char* text;
            bool number;
        } cells[] = {
            {10, 1, "ЦРБ Северная", false}, {10, 2, "320,5", true}, {10, 4, "100,66", true},
            {11, 2, "0,0", true},  // the zero is kept
            {11, 3, "", false},     {12, 3, "0,00", true},  {13, 1, "Зелмская область", false},
        };
        for (const Cell& c : cells) {
            SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
            EXPECT_EQ(s.at(c.row, c.column).text, QString::fromUtf8(c.text));
            EXPECT_EQ(s.at(c.row, c.column).number, c.number);
        }
        // Every cell of the four lines has a border, and the row after them has none.
        for (int r = 10; r <= 13; ++r)
            for (int c = 1; c <= 4; ++c) EXPECT_TRUE(s.at(r, c).bordered) << r << "," << c;
        EXPECT_FALSE(s.at(14, 1).bordered);
        EXPECT_EQ(s.at(10, 5).text, "");  // the hidden column is left out
    }
}
#endif

// An empty template path makes each writer lay out its document on its own.
TEST(CompareExport, DocumentsWithoutTemplates) {
    TempDir dir("vexo-compare-plain");
    QStringList rtfs, pages, books;
    for (const Variant& v : kVariants) {
        const QString n = QString::number(rtfs.size());
        rtfs << file(dir, "temp" + n + ".rtf");
        writeCompareWord(grid(), v.headings, QString(), rtfs.back());
        books << file(dir, "temp" + n + ".xlsx");
        writeCompareSheet(grid(), v.headings, QString(), books.back());
        pages << file(dir, "temp" + n + ".htm");
        writeCompareHtml(grid(), v.headings, pages.back());
    }
    const auto rtfPages = convertWithOffice(rtfs, file(dir, "html"), "html:XHTML Writer File:UTF8");
    const auto shown = showSheets(books, file(dir, "shown"), "ru-RU");
    // The web pages are read back as plain text to check their leading line.
    const auto webTexts = convertToText(pages, file(dir, "text"));
    for (size_t i = 0; i < 2; ++i) {
        const Variant& v = kVariants[i];
        SCOPED_TRACE(v.name);
        // The headings in their order above the table, the total line bold.
        QStringList expected = v.headings.paragraphs();
        // Empty paragraphs are dropped on both sides, so the blank heading entry and spacing
        // paragraphs don't shift the comparison.
        expected.removeAll(QString());
        QStringList paragraphs = paragraphsOf(rtfPages[i]);
        paragraphs.removeAll(QString());
        EXPECT_EQ(paragraphs.mid(0, expected.size()), expected);
        const auto tables = tablesOfPage(rtfPages[i]);
        ASSERT_EQ(tables.size(), 1u);
        // Five rows: the captions, then the four lines with no heading rows above them.
        ASSERT_EQ(tables[0].size(), 5u);
        EXPECT_EQ(tables[0][0], kCaptions);
        EXPECT_EQ(tables[0][4].value(0), "Зелмская область");
        EXPECT_TRUE(lastRowBold(rtfPages[i]));

        // Without a template the sheet starts at A1 with the captions, the lines follow from row
        // 2, and the regional line lands on row 5.
        EXPECT_EQ(shown[i].at(1, 1).text, kCaptions[0]);
        EXPECT_EQ(shown[i].at(1, 4).text, kCaptions[3]);
        EXPECT_EQ(shown[i].at(2, 2).text, "320,5");
        EXPECT_EQ(shown[i].at(5, 1).text, "Зелмская область");

        // The page is Windows-1251 and starts with its line.
        const QByteArray bytes = bytesOf(pages[i]);
        EXPECT_TRUE(bytes.contains("charset=windows-1251"));
        // The page is decoded from Windows-1251, not UTF-8, before searching for Cyrillic text.
        const QString page = data::fromCp1251(bytes.toStdString());
        EXPECT_TRUE(page.contains("ЦРБ «Южная» &amp; &lt;Ко&gt;"));
        // Simplifying both sides makes the web line's runs of blanks irrelevant to the match.
        EXPECT_TRUE(webTexts[i].simplified().startsWith(v.headings.webLine().simplified())) << webTexts[i];
        // "010101" is the first line's value in the hidden code column.
        EXPECT_FALSE(page.contains("010101")) << "the hidden column is left out";
    }
}

// Spreadsheet forms filled by cell address, saved, and read back by
// LibreOffice: values as shown in two locales, looks, moved columns, split
// runs, the package a template becomes.
#include "office/office_error.h"
#include "office/spreadsheet_template.h"
#include "office/zip_package.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "sheet_fixtures.h"
#include "sheet_readback.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace vexo;
using namespace vexo::office;

namespace {

// Joins a file name onto the temporary directory's path.
QString file(const test::TempDir& dir, const QString& name) { return QString::fromStdString((dir.path() / name.toStdString()).string()); }

// Empty when the build defines no demo forms folder, which makes haveDemoForms false and skips the
// tests that need them.
QString demoForm(const char* name) {
#ifdef VEXO_DEMO_FORMS
    return QStringLiteral(VEXO_DEMO_FORMS "/") + QString::fromUtf8(name);
#else
    Q_UNUSED(name);
    return {};
#endif
}

// A form to fill: a demo form made by the office suite, or a fixture.
struct Form {
    const char* name;  // the saved file's base name, unique
    // Gives the path to open; the fixtures write their file into the given directory on each call.
    std::function<QString(const test::TempDir&)> source;
    const char* savedSuffix;
    bool titled = true;  // A1 holds the form's title (a base workbook has none)
    // Marks forms written by sheet_fixtures, whose cells the tests check in detail.
    bool fixture = false;
};

std::vector<Form> forms() {
    const auto demo = [](const char* name) { return [name](const test::TempDir&) { return demoForm(name); }; };
    // Order matters: the tests index their results by position, and the print-area checks read
    // saved[3] and saved[4] as the two fixtures.
    return {
        {"demo-xltx", demo("Xlts/1.xltx"), "xlsx"},
        {"demo-ots", demo("Xlts/1.ots"), "ods"},
        {"demo-base", demo("temp.ots"), "ods", false},
        {"fixture-xltx",
         [](const test::TempDir& d) {
             test::writeOoxmlForm(file(d, "form.xltx"), true);
             return file(d, "form.xltx");
         },
         "xlsx", true, true},
        {"fixture-ots",
         [](const test::TempDir& d) {
             test::writeOdfForm(file(d, "form.ots"), true);
             return file(d, "form.ots");
         },
         "ods", true, true},
    };
}

bool haveDemoForms() { return QFileInfo::exists(demoForm("Xlts/1.xltx")) && QFileInfo::exists(demoForm("Xlts/1.ots")); }

// Skips the calling test with a message when either demo form file is missing.
#define NEED_DEMO_FORMS() \
    if (!haveDemoForms()) GTEST_SKIP() << "the demo forms are not built (LibreOffice missing?)"

// What an export writes: the headings, two rows of a table, its borders,
// a bold total.
void fill(SpreadsheetTemplate& book, bool titleInA1) {
    // Writes A1 only into a form without a title; the tests pass !f.titled, so only the base
    // workbook gets one.
    if (titleInA1) book.setText(1, 1, QStringLiteral("Ф.12 т.1000. Коечный фонд"));
    book.setText(3, 1, QStringLiteral("Территория: ЦРБ «Южная»"));
    book.setText(4, 1, QStringLiteral("Отчетный период: I квартал, 2024 год"));
    book.setText(10, 1, QStringLiteral("терапевтические"));
    // Number-like text such as "0012" here and "1.1" below is written as text and must read back
    // unchanged, not as a number.
    book.setText(10, 2, QStringLiteral("0012"));
    // The last argument sets the decimals shown: 12.5 with 2 reads back as 12.50, and 1234.5 with
    // 1 as 1234.5.
    book.setNumber(10, 3, 12.5, 2);
    book.setNumber(10, 4, -0.5, 2);
    book.setNumber(10, 5, 3, 0);
    book.setText(10, 6, QStringLiteral("1.1"));
    book.setText(11, 1, QStringLiteral("Всего"));
    book.setNumber(11, 3, 1234.5, 1);
    book.setNumber(11, 5, 7, 0);
    // Clearing after writing leaves E11 empty in the read-back.
    book.clear(11, 5);
    book.setNumber(11, 6, 0.125, 3);
    // Inner and outer blanks must survive, and the line break below must stay inside its cell.
    book.setText(11, 4, QStringLiteral("  два  пробела "));
    book.setText(12, 2, QStringLiteral("первая\nвторая"));
    // Borders the block A10:F11; the tests expect no lines outside it.
    book.setBorders(10, 1, 11, 6);
    book.setBold(11, 1);
    book.setActiveCell(10, 1);
}

QByteArray partOf(const QString& path, const QString& part) {
    // Yields an empty array when the package has no such part.
    const ZipPackage p = ZipPackage::read(path);
    return p.has(part) ? p.part(part) : QByteArray();
}

}  // namespace

TEST(SpreadsheetTemplate, ValuesReadBackAsWrittenInBothLocales) {
    NEED_DEMO_FORMS();
    test::TempDir dir("vexo-sheet");
    QStringList saved;
    for (const Form& f : forms()) {
        // Each form is filled and saved under its own name, so saved[i] matches forms()[i] and the
        // read-back results below.
        auto book = SpreadsheetTemplate::open(f.source(dir));
        fill(*book, !f.titled);
        saved << file(dir, QString::fromUtf8(f.name) + "." + f.savedSuffix);
        book->save(saved.back());
    }
    // Default locale in one pass and Russian in the other, so the decimals show with a point and a
    // comma.
    const auto en = test::showSheets(saved, file(dir, "en"));
    const auto ru = test::showSheets(saved, file(dir, "ru"), QStringLiteral("ru-RU"));

    // Numbers show their decimals in the reader's locale; text that looks
    // like a number stays text.
    struct Case {
        int row, column;
        const char* en;
        const char* ru;
        bool number;
    };
    // B11 and E11 both end empty: B11 is never written, and E11 is cleared after its number.
    const Case cases[] = {
        {3, 1, "Территория: ЦРБ «Южная»", "Территория: ЦРБ «Южная»", false},
        {4, 1, "Отчетный период: I квартал, 2024 год", "Отчетный период: I квартал, 2024 год", false},
        {10, 1, "терапевтические", "терапевтические", false},
        {10, 2, "0012", "0012", false},
        {10, 3, "12.50", "12,50", true},
        {10, 4, "-0.50", "-0,50", true},
        {10, 5, "3", "3", true},
        {10, 6, "1.1", "1.1", false},
        {11, 1, "Всего", "Всего", false},
        {11, 2, "", "", false},
        {11, 3, "1234.5", "1234,5", true},
        {11, 5, "", "", false},
        {11, 6, "0.125", "0,125", true},
        {11, 4, "  два  пробела ", "  два  пробела ", false},
        {12, 2, "первая\nвторая", "первая\nвторая", false},
    };
    const auto all = forms();
    for (size_t i = 0; i < all.size(); ++i) {
        // Traced per form here and per cell below, so a failure names both.
        SCOPED_TRACE(all[i].name);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.column);
            EXPECT_EQ(en[i].at(c.row, c.column).text, QString::fromUtf8(c.en));
            EXPECT_EQ(ru[i].at(c.row, c.column).text, QString::fromUtf8(c.ru));
            EXPECT_EQ(en[i].at(c.row, c.column).number, c.number);
        }
        // A1 is not empty in any form: titled forms keep their own title, and the base workbook
        // gets the one fill writes.
        EXPECT_FALSE(en[i].at(1, 1).text.isEmpty());  // the title stays
    }
}

TEST(SpreadsheetTemplate, LooksAreKeptAndAdded) {
    NEED_DEMO_FORMS();
    test::TempDir dir("vexo-sheet");
    QStringList saved;
    for (const Form& f : forms()) {
        auto book = SpreadsheetTemplate::open(f.source(dir));
        fill(*book, !f.titled);
        book->setBold(1, 1);  // already bold in a titled form: stays so
        saved << file(dir, QString::fromUtf8(f.name) + "." + f.savedSuffix);
        book->save(saved.back());
    }
    const auto shown = test::showSheets(saved, file(dir, "out"));
    const auto all = forms();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        const test::ShownSheet& s = shown[i];
        // Thin lines round every cell of the block, none outside it.
        for (int r = 10; r <= 11; ++r)
            for (int c = 1; c <= 6; ++c) EXPECT_TRUE(s.at(r, c).bordered) << r << "," << c;
        // A12 lies below the block and G10 right of it.
        EXPECT_FALSE(s.at(12, 1).bordered);
        EXPECT_FALSE(s.at(10, 7).bordered);

        EXPECT_TRUE(s.at(1, 1).bold);
        EXPECT_TRUE(s.at(11, 1).bold);
        EXPECT_FALSE(s.at(10, 1).bold);
        EXPECT_FALSE(s.at(11, 3).bold);

        // Our reading of the saved file agrees with the office's.
        const auto reopened = SpreadsheetTemplate::open(saved[static_cast<qsizetype>(i)]);
        for (const auto& [r, c] : {std::pair{1, 1}, {10, 1}, {11, 1}, {11, 3}})
            EXPECT_EQ(reopened->isBold(r, c), s.at(r, c).bold) << r << "," << c;

        if (all[i].fixture) {
            // A shaded template cell written with a number keeps its shade
            // and italics and gains the number's format and the border.
            EXPECT_TRUE(s.at(10, 3).italic);
            EXPECT_EQ(s.at(10, 3).background, QStringLiteral("#FFFF00"));
            EXPECT_TRUE(s.at(10, 3).number);
            // Shown in the default locale, hence the point.
            EXPECT_EQ(s.at(10, 3).text, QStringLiteral("12.50"));
            EXPECT_TRUE(s.at(10, 3).bordered);
            // D10 carries no template italics, so its written number shows upright.
            EXPECT_FALSE(s.at(10, 4).italic);
        }
    }
}

TEST(SpreadsheetTemplate, TemplateTextsReadAsTheFormHoldsThem) {
    NEED_DEMO_FORMS();
    test::TempDir dir("vexo-sheet");
    struct Case {
        const char* form;
        int row, column;
        const char* text;
        bool bold;
    };
    // Row 30 in the Office Open XML fixture and row 500000 in the OpenDocument one lie past the
    // forms' contents and read as empty and not bold. So do D6 under the C6:D6 merge and F4 inside
    // the OpenDocument form's repeated run.
    const Case cases[] = {
        {"fixture-xltx", 1, 1, "Ф.12 т.1000", true},        // rich shared string
        {"fixture-xltx", 6, 1, "Профиль", false},           // shared string
        {"fixture-xltx", 6, 5, "Выписано", false},          // inline string
        {"fixture-xltx", 10, 1, "  в т.ч. детские", false},  // leading blanks kept
        {"fixture-xltx", 12, 3, "21", false},
        {"fixture-xltx", 3, 3, "", false},
        {"fixture-xltx", 30, 30, "", false},
        {"fixture-ots", 1, 1, "Ф.12 т.1000", true},
        {"fixture-ots", 6, 3, "Число коек", false},
        {"fixture-ots", 6, 4, "", false},  // under the merge
        {"fixture-ots", 10, 1, "  в т.ч. детские", false},
        {"fixture-ots", 12, 3, "21", false},
        {"fixture-ots", 4, 6, "", false},  // inside a repeated run
        {"fixture-ots", 500000, 900, "", false},
        {"demo-xltx", 8, 1, "Профиль коек", true},
        {"demo-xltx", 9, 3, "3", false},
        {"demo-ots", 8, 1, "Профиль коек", true},
        {"demo-ots", 9, 3, "3", false},
    };
    std::map<std::string, std::unique_ptr<SpreadsheetTemplate>> open;
    // Opens every form once, keyed by its name, so the cases can look each one up.
    for (const Form& f : forms()) open[f.name] = SpreadsheetTemplate::open(f.source(dir));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.form << " row " << c.row << " column " << c.column);
        EXPECT_EQ(open[c.form]->text(c.row, c.column), QString::fromUtf8(c.text));
        EXPECT_EQ(open[c.form]->isBold(c.row, c.column), c.bold);
    }
    EXPECT_EQ(open["fixture-xltx"]->family(), SpreadsheetTemplate::Family::OfficeOpenXml);
    EXPECT_EQ(open["demo-ots"]->family(), SpreadsheetTemplate::Family::OpenDocument);
}

TEST(SpreadsheetTemplate, DeletedColumnMovesEverythingRightOfItLeft) {
    NEED_DEMO_FORMS();
    test::TempDir dir("vexo-sheet");
    QStringList saved, untouched;
    const QStringList row14 = {"a", "b", "c", "d", "e", "f"};
    for (const Form& f : forms()) {
        const QString source = f.source(dir);
        // Each form is also saved unchanged, so the before and after sheets both go through the
        // same save and read-back.
        untouched << file(dir, QString::fromUtf8(f.name) + "-as-is." + f.savedSuffix);
        SpreadsheetTemplate::open(source)->save(untouched.back());
        auto book = SpreadsheetTemplate::open(source);
        // Writes a to f into A14:F14, borders them, then deletes column B.
        for (int c = 0; c < row14.size(); ++c) book->setText(14, c + 1, row14[c]);
        book->setBorders(14, 1, 14, 6);
        book->deleteColumn(2);
        saved << file(dir, QString::fromUtf8(f.name) + "." + f.savedSuffix);
        book->save(saved.back());
    }
    const auto before = test::showSheets(untouched, file(dir, "before"));
    const auto after = test::showSheets(saved, file(dir, "after"));
    const auto all = forms();
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].name);
        const test::ShownSheet& was = before[i];
        const test::ShownSheet& is = after[i];
        // b goes with column B, the rest move one left, and F14 ends empty.
        const QStringList expected = {"a", "c", "d", "e", "f", ""};
        for (int c = 0; c < expected.size(); ++c) EXPECT_EQ(is.at(14, c + 1).text, expected[c]) << "column " << c + 1;
        // The border block shrinks from A:F to A:E.
        EXPECT_TRUE(is.at(14, 5).bordered);
        EXPECT_FALSE(is.at(14, 6).bordered);
        // The template's own cells and column widths move with them.
        for (int r = 1; r <= 13; ++r) {
            EXPECT_EQ(is.at(r, 1).text, was.at(r, 1).text) << "row " << r;
            for (int c = 2; c <= 6; ++c) EXPECT_EQ(is.at(r, c).text, was.at(r, c + 1).text) << "row " << r << " column " << c;
        }
        // Only the titled forms are checked for widths: A keeps its width, while B and C take the
        // old C's and D's.
        if (all[i].titled) {
            ASSERT_GE(was.columnWidths.size(), 4u);
            ASSERT_GE(is.columnWidths.size(), 3u);
            EXPECT_EQ(is.columnWidths[0], was.columnWidths[0]);
            EXPECT_EQ(is.columnWidths[1], was.columnWidths[2]);
            EXPECT_EQ(is.columnWidths[2], was.columnWidths[3]);
        }
        if (all[i].fixture) {
            // The merge right of the column moves with it; the formula
            // follows the cell it reads.
            EXPECT_EQ(is.at(6, 2).text, QStringLiteral("Число коек"));
            EXPECT_EQ(is.at(6, 2).columnSpan, 2);
            EXPECT_EQ(is.at(6, 4).text, QStringLiteral("Выписано"));
            // C12 holding 21 moves to B12, and the formula once in F12, now in E12, reads it and
            // shows 42; the row 13 copy reads C13's 1 and shows 2.
            EXPECT_EQ(is.at(12, 2).text, QStringLiteral("21"));
            EXPECT_EQ(is.at(12, 5).text, QStringLiteral("42"));
            EXPECT_EQ(is.at(13, 5).text, QStringLiteral("2"));
        }
    }
    // The print areas shrink by the column.
    EXPECT_TRUE(partOf(saved[3], "xl/workbook.xml").contains("'Форма 1'!$A$1:$E$20"));
    EXPECT_TRUE(partOf(saved[4], "content.xml").contains("table:print-ranges=\"$'Форма 1'.$A$1:.$E$20\""));
}

TEST(SpreadsheetTemplate, RunsOfRowsAndCellsSplitWhereWritten) {
    // Needs no demo forms, since only the two fixtures are used.
    test::TempDir dir("vexo-sheet");
    struct Case {
        const char* name;
        bool ooxml;
        bool rowStyleShades;  // row 12 shades the cells it does not list
    };
    // Only the Office Open XML fixture shades row 12 through its row style; the OpenDocument
    // fixture leaves the unlisted cells of that row plain.
    const Case cases[] = {{"split-xltx", true, true}, {"split-ots", false, false}};
    QStringList saved;
    for (const Case& c : cases) {
        const QString source = file(dir, QString::fromUtf8(c.name) + (c.ooxml ? ".xltx" : ".ots"));
        c.ooxml ? test::writeOoxmlForm(source, true) : test::writeOdfForm(source, true);
        auto book = SpreadsheetTemplate::open(source);
        // D3 sits inside rows 2-5 of shaded empty cells, which the OpenDocument fixture holds as
        // one repeated row of repeated cells. The write must split those runs and leave the rest
        // shaded.
        book->setText(3, 4, QStringLiteral("x"));       // inside the shaded block
        // C12 feeds F12's formula, so F12 must show 100 once the reader recalculates.
        book->setNumber(12, 3, 50, 0);                   // read by a formula
        // D12 falls between C12 and F12, which the row lists, and takes row 12's look where there
        // is one.
        book->setNumber(12, 4, 5, 0);                    // between written cells of a row
        // Row 19 stays empty, and the read-back sheet ends at row 20, even for the OpenDocument
        // form whose empty rows run on to the sheet's end.
        book->setText(20, 2, QStringLiteral("далеко"));  // below the form
        // Column 40, far right of the form, must be reached too.
        book->setText(20, 40, QStringLiteral("справа"));
        saved << file(dir, QString::fromUtf8(c.name) + (c.ooxml ? ".xlsx" : ".ods"));
        book->save(saved.back());
    }
    const auto shown = test::showSheets(saved, file(dir, "out"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const test::ShownSheet& s = shown[i];
        for (int r = 2; r <= 5; ++r)
            for (int c = 1; c <= 6; ++c) {
                EXPECT_EQ(s.at(r, c).background, QStringLiteral("#FFFF00")) << r << "," << c;
                EXPECT_EQ(s.at(r, c).text, r == 3 && c == 4 ? QStringLiteral("x") : QString()) << r << "," << c;
            }
        EXPECT_TRUE(s.at(3, 4).italic);
        EXPECT_TRUE(s.at(7, 1).background.isEmpty());
        // Nothing moved: the form's rows stay where they were.
        EXPECT_EQ(s.at(6, 1).text, QStringLiteral("Профиль"));
        EXPECT_EQ(s.at(12, 3).text, QStringLiteral("50"));
        EXPECT_EQ(s.at(12, 4).text, QStringLiteral("5"));
        EXPECT_EQ(s.at(12, 6).text, QStringLiteral("100"));  // calculated anew
        EXPECT_EQ(s.at(13, 6).text, QStringLiteral("2"));
        EXPECT_EQ(s.at(12, 4).background, cases[i].rowStyleShades ? QStringLiteral("#FFFF00") : QString());
        EXPECT_EQ(s.at(20, 2).text, QStringLiteral("далеко"));
        EXPECT_EQ(s.at(19, 2).text, QString());
        EXPECT_EQ(s.at(20, 40).text, QStringLiteral("справа"));
        EXPECT_EQ(s.rowCount(), 20);
    }
}

TEST(SpreadsheetTemplate, SavedPackagesAreWorkbooksOrTemplatesBySuffix) {
    NEED_DEMO_FORMS();
    test::TempDir dir("vexo-sheet");
    struct Case {
        const char* name;
        std::function<QString()> source;
        const char* saved;
        const char* mediaType;  // OpenDocument: the mimetype; Office Open XML: the workbook's content type
    };
    // Writes the Office Open XML fixture as a template or a workbook and returns its path, so each
    // case starts from the other kind.
    const auto ooxml = [&](bool asTemplate) {
        return [&, asTemplate] {
            const QString p = file(dir, asTemplate ? "o-form.xltx" : "o-form.xlsx");
            test::writeOoxmlForm(p, asTemplate);
            return p;
        };
    };
    const auto odf = [&](bool asTemplate) {
        return [&, asTemplate] {
            const QString p = file(dir, asTemplate ? "d-form.ots" : "d-form.ods");
            test::writeOdfForm(p, asTemplate);
            return p;
        };
    };
    // The saved file's suffix picks the kind: a template saved as .xlsx or .ods becomes a
    // workbook, and a workbook saved as .xltx or .ots becomes a template.
    const Case cases[] = {
        {"xltx-to-xlsx", ooxml(true), "book1.xlsx", "spreadsheetml.sheet.main+xml"},
        {"xlsx-to-xltx", ooxml(false), "form1.xltx", "spreadsheetml.template.main+xml"},
        {"demo-xltx-to-xlsx", [] { return demoForm("Xlts/1.xltx"); }, "book2.xlsx", "spreadsheetml.sheet.main+xml"},
        {"ots-to-ods", odf(true), "book3.ods", "application/vnd.oasis.opendocument.spreadsheet"},
        {"ods-to-ots", odf(false), "form2.ots", "application/vnd.oasis.opendocument.spreadsheet-template"},
        {"demo-ots-to-ods", [] { return demoForm("Xlts/1.ots"); }, "book4.ods", "application/vnd.oasis.opendocument.spreadsheet"},
    };
    QStringList saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto book = SpreadsheetTemplate::open(c.source());
        book->setText(10, 1, QStringLiteral("записано"));
        book->setNumber(10, 2, 1.5, 1);
        book->setBorders(10, 1, 10, 2);
        book->setBold(10, 1);
        // Column C goes after the writes, which leave A10 and B10 where they are.
        book->deleteColumn(3);
        saved << file(dir, c.saved);
        book->save(saved.back());

        const ZipPackage p = ZipPackage::read(saved.back());
        const QByteArray media(c.mediaType);
        // An OpenDocument package is told by its mimetype part; the Office Open XML ones are
        // checked through [Content_Types].xml.
        if (p.has("mimetype")) {
            // Stored first and uncompressed, so that a reader can sniff it.
            QFile raw(saved.back());
            ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
            // A ZIP local file header is 30 bytes, followed here by the 8-byte name and, with no
            // extra field, the mimetype's content.
            const QByteArray head = raw.read(30 + 8 + media.size());
            EXPECT_TRUE(head.startsWith("PK\x03\x04"));
            // Byte 8 is the low byte of the compression method, where 0 means stored.
            EXPECT_EQ(head[8], 0);  // stored
            EXPECT_EQ(head.mid(30, 8), QByteArray("mimetype"));
            EXPECT_EQ(head.mid(38), media);
            EXPECT_EQ(p.part("mimetype"), media);
            EXPECT_TRUE(p.part("META-INF/manifest.xml").contains("manifest:media-type=\"" + media + "\""));
        } else {
            const QByteArray types = p.part("[Content_Types].xml");
            // The workbook part's content type tells a workbook from a template.
            EXPECT_TRUE(types.contains("/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument." + media));
            // Cells changed: the calculation chain is left for the reader to rebuild.
            EXPECT_FALSE(p.has("xl/calcChain.xml"));
            EXPECT_FALSE(types.contains("calcChain"));
            EXPECT_FALSE(p.part("xl/_rels/workbook.xml.rels").contains("calcChain"));
        }
        EXPECT_EQ(test::malformedParts(saved.back()), QStringList());
    }
    // The office opens every one of them.
    const auto shown = test::showSheets(saved, file(dir, "out"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(shown[i].at(10, 1).text, QStringLiteral("записано"));
        // Read in the default locale, hence "1.5" with a point.
        EXPECT_EQ(shown[i].at(10, 2).text, QStringLiteral("1.5"));
        EXPECT_TRUE(shown[i].at(10, 1).bold);
        EXPECT_TRUE(shown[i].at(10, 2).bordered);
    }
}

TEST(SpreadsheetTemplate, TheSavedFileOpensAtTheActiveCell) {
    test::TempDir dir("vexo-sheet");
    test::writeOoxmlForm(file(dir, "a.xltx"), true);
    test::writeOdfForm(file(dir, "a.ots"), true);
    // Both fixtures are written fresh, so this test needs no demo forms.
    for (const char* name : {"a.xltx", "a.ots"}) {
        auto book = SpreadsheetTemplate::open(file(dir, name));
        book->setActiveCell(10, 1);
        book->save(file(dir, QString(name) + ".saved"));
    }
    const QByteArray sheet = partOf(file(dir, "a.xltx.saved"), "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(sheet.contains("<selection activeCell=\"A10\" sqref=\"A10\" activeCellId=\"0\"/>")) << sheet.toStdString();
    const QByteArray settings = partOf(file(dir, "a.ots.saved"), "settings.xml");
    // The cursor position is zero-based: column A gives X 0 and row 10 gives Y 9.
    EXPECT_TRUE(settings.contains("config:name=\"CursorPositionX\" config:type=\"int\">0<")) << settings.toStdString();
    EXPECT_TRUE(settings.contains("config:name=\"CursorPositionY\" config:type=\"int\">9<"));
}

TEST(SpreadsheetTemplate, WhatIsNoWorkbookIsRefusedNamingTheFile) {
    test::TempDir dir("vexo-sheet");
    // Writes a ZIP package holding just the given parts and returns its path.
    const auto package = [&](const char* name, std::map<QString, QByteArray> parts) {
        ZipPackage p;
        for (auto& [n, bytes] : parts) p.setPart(n, bytes);
        p.write(file(dir, name));
        return file(dir, name);
    };
    QFile text(file(dir, "plain.xlsx"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a zip");
    text.close();
    // A missing file, a file that is no ZIP, a word-processing package, an OpenDocument text, a
    // workbook with no sheets and a truncated content.xml. Each must throw an OfficeError naming
    // the path.
    const QStringList bad = {
        file(dir, "missing.xltx"),
        file(dir, "plain.xlsx"),
        package("word.xltx", {{"[Content_Types].xml", "<Types><Override PartName=\"/word/document.xml\" ContentType=\"application/"
                                                     "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>"}}),
        package("text.ots", {{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", "<x/>"}}),
        package("nosheet.xlsx", {{"[Content_Types].xml", "<Types><Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
                                                        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/></Types>"},
                                 {"xl/workbook.xml", "<workbook><sheets/></workbook>"}}),
        package("broken.ods", {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", "<office:document-content"}}),
    };
    for (const QString& path : bad) {
        SCOPED_TRACE(path.toStdString());
        try {
            SpreadsheetTemplate::open(path);
            // Reaching this line means the file opened, which counts as a failure.
            ADD_FAILURE() << "opened";
        } catch (const OfficeError& e) {
            EXPECT_EQ(e.file(), path);
        }
    }
    // A cell off the sheet is refused, not written somewhere.
    test::writeOdfForm(file(dir, "ok.ots"), true);
    auto book = SpreadsheetTemplate::open(file(dir, "ok.ots"));
    // Row 0 lies above the sheet, and column 16385 is one past its last column, XFD.
    EXPECT_THROW(book->setText(0, 1, "x"), OfficeError);
    EXPECT_THROW(book->setNumber(1, 16385, 1, 0), OfficeError);
}

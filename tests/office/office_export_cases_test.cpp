// The exports' edge cases and refusals, and the ways the user starts them.
#include "data/text_codec.h"
#include "export_expectations.h"
#include "export_fixture.h"
#include "office/export/grid_snapshot_reader.h"
#include "office/spreadsheet_template.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::office;
using namespace vexo::test;
using M = workspace::MenuItem;

namespace {

// Used inside setup SQL to pick the latest year that table 1 has.
const char* kLastYear = "(select max(GOD) from TBL where NTBL = 1)";
// The territory expected in the headings for LPU 010101 in the tests below.
const QString kHospital = "Областная клиническая больница";

std::string sql(const QString& text) { return text.toStdString(); }

// Finds the tool button bound to ToolWord; gives an empty string when there is none.
QString wordButtonText(ExportDemo& demo) {
    auto* button = qobject_cast<QToolButton*>(demo.main().ToolBar1->widgetForAction(demo.main().mainMenu().action(M::ToolWord)));
    return button ? button->text() : QString();
}

// The export-* files in the temp folder, sorted by name; they show how many documents the exports
// left behind.
QStringList exportFiles(ExportDemo& demo) {
    return QDir(demo.tempFolder()).entryList({"export-*"}, QDir::Files, QDir::Name);
}

}  // namespace

// Without forms the grid itself goes: rich text and a workbook for Microsoft
// Office; OpenDocument has no word-processor dump, its workbook starts from
// the delivered base file.
TEST(OfficeExport, WithoutFormsTheGridItselfIsHandedOn) {
    // With the forms removed before any export, each target falls back to handing on the grid
    // itself.
    ExportDemo demo;
    demo.removeForms();
    demo.openTable(1, "010101", "I", demo.year);
    Expected e = expectedOf(demo);
    e.territory = kHospital;

    const QString rtf = demo.exportBy(M::ExportWord);
    const QString xlsx = demo.exportBy(M::ExportExcel);
    EXPECT_TRUE(rtf.endsWith(".rtf")) << rtf;
    EXPECT_TRUE(xlsx.endsWith(".xlsx")) << xlsx;

    // With OpenDocument on, the word export refuses with exactly one error message and opens
    // nothing. The spreadsheet export still yields an .ods and the page export an .htm.
    demo.useOpenDocument(true);
    EXPECT_TRUE(demo.exportBy(M::ExportWord).isEmpty());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, "К данной таблице отсутствует файл-шаблон. Воспользуйтесь экспортом в Calc либо в IE!");
    EXPECT_EQ(demo.dialogs.messages[0].caption, "Сообщение");
    EXPECT_EQ(demo.dialogs.messages[0].icon, ui::Icon::Error);
    const QString ods = demo.exportBy(M::ExportExcel);
    EXPECT_TRUE(ods.endsWith(".ods")) << ods;
    EXPECT_TRUE(demo.exportBy(M::ExportIE).endsWith(".htm"));

    // The grid dump's last table holds one caption row plus the selection rows, hence the -1.
    const auto text = readWordDocuments({rtf}, demo.readBackFolder() + "rtf");
    const QString page = pageText(text[0].page);
    for (const QString& line : {QString("РИВЕНТА"), e.title, "Территория: " + kHospital, "Отчетный период: " + e.period})
        EXPECT_TRUE(page.contains(line)) << line;
    ASSERT_FALSE(text[0].tables.empty());
    EXPECT_EQ(int(text[0].tables.back().size()) - 1, e.selectionRows);

    // books[0] is the .xlsx dump, checked only through its last row; books[1] is the .ods built on
    // the base file and is checked as a full sheet.
    const auto books = readWorkbooks({xlsx, ods}, demo.readBackFolder() + "sheet");
    // The grid only: its captions, then its rows.
    ASSERT_GT(books[0].size(), size_t(e.selectionRows));
    EXPECT_EQ(books[0].back().value(0).trimmed(), e.lastSelectionCell);
    expectSheet(books[1], e, "base workbook");

    // Without the base file there is nothing to start from.
    QFile::remove(demo.folder() + "temp.ots");
    demo.dialogs.messages.clear();
    EXPECT_TRUE(demo.exportBy(M::ExportExcel).isEmpty());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, "Нет доступа к файлу " + demo.folder() + "temp.ots");
}

// The cases the forms must survive, each on a copy changed for it.
TEST(OfficeExport, EdgeCasesOfTheForms) {
    // Each case brings its own setup SQL, table, period and years back, plus an extra check run
    // after the common expectForm.
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        int table;
        const char* period;
        int yearsBack;
        std::function<void(ExportDemo&, const Expected&, const ReadBack& form, const std::vector<QStringList>& book,
                           const QString& sheetPath)>
            check;
    };
    const std::vector<Case> cases = {
        {"no data rows", {}, 1, "I", 5,
         [](ExportDemo&, const Expected&, const ReadBack& form, const std::vector<QStringList>& book, const QString&) {
             // The form's table as it was: one empty row where "[начало]" stood.
             const PageTable rows = dataRowsOfForm(form.tables.back());
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_TRUE(rows[0].join("").trimmed().isEmpty()) << rows[0].join("|");
             // The workbook must also be blank from the data start (index 9) to its end.
             for (size_t r = 9; r < book.size(); ++r) EXPECT_TRUE(book[r].join("").trimmed().isEmpty()) << r;
         }},
        {"a row of keys only is left out under ExpEmpty",
         {"update NASTR set B = 'Y' where A = 'ExpEmpty'",
          sql(QString("update TBL set N3 = null, N4 = null, N5 = null, N6 = null, N7 = null, N8 = null, N9 = null, N10 = null, "
                      "N11 = null, N12 = null, N13 = null, N14 = null, N15 = null where NTBL = 1 and LPU = '010101' and "
                      "PERIOD = 'I' and GOD = %1 and \"ROW\" = (select min(\"ROW\") from TBL where NTBL = 1 and "
                      "LPU = '010101' and PERIOD = 'I' and GOD = %1)").arg(kLastYear))},
         1, "I", 0,
         [](ExportDemo& demo, const Expected& e, const ReadBack& form, const std::vector<QStringList>&, const QString&) {
             // Fewer form rows than grid rows shows a row was dropped. The row's name comes from
             // the row_B column, whose field name is matched case-insensitively.
             EXPECT_LT(int(e.wordRows.size()), demo.main().DBGridEh1->gridModel()->rowCount());
             // The emptied row is the grid's first; its name is in no row of the form.
             const GridSnapshot grid = snapshotOf(*demo.main().DBGridEh1);
             QString name;
             for (int c = 0; c < grid.columnCount(); ++c)
                 if (grid.columns[size_t(c)].field.compare("row_B", Qt::CaseInsensitive) == 0) name = grid.cell(0, c).shown.trimmed();
             ASSERT_FALSE(name.isEmpty());
             for (const QStringList& row : dataRowsOfForm(form.tables.back())) EXPECT_NE(row.value(0), name);
         }},
        {"decimals padded, zero and null blank, number-like text kept",
         {sql(QString("update TBL set N1 = null, N2 = 12.5, N3 = -0.5, N4 = 0, C1 = '001' where NTBL = 3 and "
                      "LPU = '010101' and PERIOD = 'I' and GOD = %1").arg(kLastYear))},
         3, "I", 0,
         [](ExportDemo&, const Expected&, const ReadBack& form, const std::vector<QStringList>& book, const QString&) {
             // The form shows 12.5 and -0.5 at two places with commas, and NULL and 0 as blanks.
             // The workbook shows the same figures with points. '001' stays text on both sides
             // instead of becoming 1.
             const PageTable rows = dataRowsOfForm(form.tables.back());
             ASSERT_EQ(rows.size(), 1u);
             EXPECT_EQ(rows[0], (QStringList{"", "12,50", "-0,50", "", "001"}));
             ASSERT_GE(book.size(), 10u);
             EXPECT_EQ(book[9].mid(0, 5), (QStringList{"", "12.50", "-0.50", "", "001"}));
         }},
        {"a formula's places rounded as the grid shows them",
         {sql(QString("update TBL set N14 = 12.34 where NTBL = 1 and LPU = '010101' and PERIOD = 'I' and GOD = %1").arg(kLastYear))},
         1, "I", 0,
         [](ExportDemo&, const Expected&, const ReadBack& form, const std::vector<QStringList>&, const QString&) {
             // 12.34 shown to one place is "12,3", and the test expects that value in column 13 of
             // every form row.
             for (const QStringList& row : dataRowsOfForm(form.tables.back())) EXPECT_EQ(row.value(13), "12,3") << row.join("|");
         }},
        {"row numbers left out take their column with them",
         {"update NASTR set B = 'N' where A = 'ShowNstr'"}, 1, "I", 0,
         [](ExportDemo& demo, const Expected& e, const ReadBack& form, const std::vector<QStringList>& book, const QString&) {
             const PageTable& table = form.tables.back();
             // With ShowNstr set to 'N' every form row has 14 cells. In the workbook, column index
             // 1 must no longer hold what the expected sheet row puts second.
             for (const QStringList& row : dataRowsOfForm(table)) EXPECT_EQ(row.size(), 14) << row.join("|");
             // Column B of the workbook went: the first figure stands in it.
             ASSERT_GE(book.size(), 10u);
             EXPECT_EQ(book[9].value(0), e.wordRows[0].value(0));
             EXPECT_NE(book[9].value(1), e.sheetRows[0][1].shown);
             (void)demo;
         }},
        {"the bold rule marks the total, a blank start stays plain", {}, 1, "I", 0,
         [](ExportDemo&, const Expected&, const ReadBack&, const std::vector<QStringList>&, const QString& sheetPath) {
             // The written workbook is opened directly, because the CSV read-back keeps no
             // formatting: cell (10,1) must be bold and (11,1) plain.
             const auto book = SpreadsheetTemplate::open(sheetPath);
             EXPECT_TRUE(book->isBold(10, 1)) << book->text(10, 1);
             EXPECT_FALSE(book->isBold(11, 1));
         }},
        {"a name with markup characters",
         {"update KODIF set B = 'ЦРБ <&''> №1' where A = '010101'"}, 1, "I", 0,
         [](ExportDemo&, const Expected& e, const ReadBack& form, const std::vector<QStringList>& book, const QString&) {
             // The doubled quote in the SQL stores one apostrophe; the markup characters must
             // arrive as plain text in both the form and the workbook.
             EXPECT_TRUE(pageText(form.page).contains("Территория: ЦРБ <&'> №1")) << e.title;
             ASSERT_GE(book.size(), 3u);
             EXPECT_EQ(book[2].value(0), "Территория: ЦРБ <&'> №1");
         }},
    };
    // Every case exports first; LibreOffice then reads them all in one go.
    std::vector<std::unique_ptr<ExportDemo>> demos;
    std::vector<Expected> expected;
    QStringList words, sheets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& demo = *demos.emplace_back(std::make_unique<ExportDemo>(c.setup));
        demo.openTable(c.table, "010101", c.period, demo.year - c.yearsBack);
        expected.push_back(expectedOf(demo));
        words << demo.exportBy(M::ExportWord);
        sheets << demo.exportBy(M::ExportExcel);
        ASSERT_FALSE(words.back().isEmpty() || sheets.back().isEmpty()) << demo.dialogs.texts().join("; ");
    }
    // Converting all files in one call shares a single LibreOffice run; the output goes under the
    // first demo's folder.
    const auto forms = readWordDocuments(words, demos[0]->readBackFolder() + "word");
    const auto books = readWorkbooks(sheets, demos[0]->readBackFolder() + "sheet");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_FALSE(forms[i].tables.empty());
        expectForm(forms[i], expected[i], cases[i].name);
        cases[i].check(*demos[i], expected[i], forms[i], books[i], sheets[i]);
    }
}

// A name that is markup in a page is text there.
TEST(OfficeExport, ThePageEscapesNamesAndCells) {
    // Both the territory name and C1 carry markup. The page is written in CP1251, so it is decoded
    // with fromCp1251 before searching. The expected page has < as &lt;, & as &amp; and ' as
    // &#39;, and no raw "<b>&".
    ExportDemo demo({"update KODIF set B = 'ЦРБ <b>&''' where A = '010101'",
                     sql(QString("update TBL set C1 = '<i>x</i> & y' where NTBL = 3 and LPU = '010101' and PERIOD = 'I' and GOD = %1")
                             .arg(kLastYear))});
    demo.openTable(3, "010101", "I", demo.year);
    const QString page = demo.exportBy(M::ExportIE);
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = data::fromCp1251(f.readAll().toStdString());
    EXPECT_TRUE(html.contains("Территория: ЦРБ &lt;b&gt;&amp;&#39; (010101)")) << html;
    EXPECT_FALSE(html.contains("<b>&"));
    const auto back = readWordDocuments({page}, demo.readBackFolder());
    EXPECT_TRUE(pageText(back[0].page).contains("<i>x</i> & y"));
}

// The consolidation window hands over its grid: a consolidated sum takes the
// _svod forms and every column; its composition goes into the forms.
TEST(OfficeExport, AConsolidationTakesItsOwnFormsAndComposition) {
    // The export is driven through a ConsolidationSource with its own territory, composition and
    // consolidatedSum set. The loop exports a form and then a workbook for each family, so
    // opened[0] and opened[2] are forms and opened[1] and opened[3] are workbooks.
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    OfficeExportLauncher::ConsolidationSource source;
    source.grid = demo.main().DBGridEh1;
    source.table = demo.main().currentTableInfo();
    source.consolidatedSum = true;
    source.territoryName = "Северная зона";
    source.territoryCode = "019901";
    source.periodName = demo.main().periodName();
    source.year = demo.year;
    source.composition = "0101 Областная клиническая больница\n0102 Городская больница № 1";
    Expected e = expectedOf(demo, true);
    e.territory = source.territoryName;
    for (bool openDocument : {false, true}) {
        demo.useOpenDocument(openDocument);
        demo.launcher().exportConsolidation(DocumentKind::WordProcessor, source);
        demo.launcher().exportConsolidation(DocumentKind::Spreadsheet, source);
    }
    ASSERT_EQ(demo.opened.size(), 4) << demo.dialogs.texts().join("; ");
    const auto forms = readWordDocuments({demo.opened[0], demo.opened[2]}, demo.readBackFolder() + "word");
    const auto books = readWorkbooks({demo.opened[1], demo.opened[3]}, demo.readBackFolder() + "sheet");
    for (int i = 0; i < 2; ++i) {
        expectForm(forms[size_t(i)], e, i ? "OpenDocument form" : "Microsoft form");
        const QString text = pageText(forms[size_t(i)].page);
        EXPECT_TRUE(text.contains("Состав свода: 0101 Областная клиническая больница")) << text;
        EXPECT_TRUE(text.contains("0102 Городская больница № 1"));
        expectSheet(books[size_t(i)], e, i ? "OpenDocument workbook" : "Microsoft workbook");
        // With 3 data rows the block fills indices 9 to 11 and index 12 stays blank. "Состав
        // свода:" is at 13, followed by one line per line of the composition text.
        const size_t at = e.sheetRows.size() + 10;  // row rows + 11, counted from 0
        ASSERT_GT(books[size_t(i)].size(), at + 2);
        EXPECT_EQ(books[size_t(i)][at].value(0), "Состав свода:");
        EXPECT_EQ(books[size_t(i)][at + 1].value(0), "0101 Областная клиническая больница");
        EXPECT_EQ(books[size_t(i)][at + 2].value(0), "0102 Городская больница № 1");
    }
}

// Refusals: no program, no right to the table. Nothing is written.
TEST(OfficeExport, RefusalsWriteNothing) {
    // With installed false the install check fails; each family and target gives its own message
    // and opens nothing. Afterwards, seeAll off with visibleList "2;" refuses table 1, and an
    // empty export-* list shows that no refusal left a file.
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.installed = false;
    struct Refusal {
        bool openDocument;
        M item;
        const char* text;
    };
    const Refusal refusals[] = {
        {false, M::ExportWord, "На Вашем компьютере не установлена программа Microsoft Word"},
        {false, M::ExportExcel, "На Вашем компьютере не установлена программа Microsoft Excel"},
        {true, M::ExportWord, "На Вашем компьютере не установлена программа OpenOffice"},
        {true, M::ExportExcel, "На Вашем компьютере не установлена программа OpenOffice"},
    };
    for (const Refusal& r : refusals) {
        demo.useOpenDocument(r.openDocument);
        demo.dialogs.messages.clear();
        EXPECT_TRUE(demo.exportBy(r.item).isEmpty());
        ASSERT_EQ(demo.dialogs.messages.size(), 1) << r.text;
        EXPECT_EQ(demo.dialogs.messages[0].text, r.text);
    }
    demo.installed = true;
    demo.main().rights().userName = "oper";
    demo.main().rights().seeAll = false;
    demo.main().rights().visibleList = "2;";
    demo.dialogs.messages.clear();
    EXPECT_TRUE(demo.exportBy(M::ExportExcel).isEmpty());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_EQ(demo.dialogs.messages[0].text, "У Вас нет прав на работу с выбранной таблицей.");
    EXPECT_TRUE(exportFiles(demo).isEmpty()) << exportFiles(demo).join(", ");

    // A document that cannot be written is named in the message.
    demo.main().rights().setPasswordsOff();
    demo.useOpenDocument(false);
    QDir(demo.tempFolder()).removeRecursively();
    QFile blocker(demo.folder() + "temp");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    demo.dialogs.messages.clear();
    EXPECT_TRUE(demo.exportBy(M::ExportExcel).isEmpty());
    ASSERT_EQ(demo.dialogs.messages.size(), 1);
    EXPECT_TRUE(demo.dialogs.messages[0].text.startsWith("Проблема при создании файла export-sheet-1-")) << demo.dialogs.messages[0].text;
    EXPECT_TRUE(demo.dialogs.messages[0].text.endsWith(
        ".xlsx. Скорее всего этот файл открыт в MS Excel. Закройте его и повторите процедуру экспорта!"));
}

// Shortcuts, tool buttons and menu items all export; each export is a new
// file, the earlier one stays.
TEST(OfficeExport, ShortcutsButtonsAndItemsEachWriteANewDocument) {
    // Ctrl+W, Ctrl+E and Ctrl+I, then the three tool buttons, then the menu item make seven
    // exports in that order, matching the suffixes. Seven distinct paths and seven files in the
    // temp folder show nothing was overwritten.
    ExportDemo demo;
    demo.openTable(3, "010101", "I", demo.year);
    workspace::TfMain& w = demo.main();
    w.activateWindow();
    for (Qt::Key key : {Qt::Key_W, Qt::Key_E, Qt::Key_I}) {
        QTest::keyClick(&w, key, Qt::ControlModifier);
        QApplication::processEvents();
    }
    for (M tool : {M::ToolWord, M::ToolExcel, M::ToolIE}) {
        auto* button = qobject_cast<QToolButton*>(w.ToolBar1->widgetForAction(w.mainMenu().action(tool)));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    demo.exportBy(M::ExportWord);
    ASSERT_EQ(demo.opened.size(), 7) << demo.dialogs.texts().join("; ");
    const QStringList suffixes{".docx", ".xlsx", ".htm", ".docx", ".xlsx", ".htm", ".docx"};
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(demo.opened[i].endsWith(suffixes[i])) << demo.opened[i];
    EXPECT_EQ(exportFiles(demo).size(), 7);  // every one kept, none replaced
    EXPECT_EQ(QSet<QString>(demo.opened.begin(), demo.opened.end()).size(), 7);
}

// While a form is filled the word button reads "Прервать" and everything else
// waits; pressed, it stops after the current row, the rows so far kept.
TEST(OfficeExport, TheWordButtonStopsAFormAfterTheCurrentRow) {
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    workspace::TfMain& w = demo.main();
    const QString caption = wordButtonText(demo);
    QString during;
    bool menuDuring = true, gridDuring = true;
    // onRow gets the number of rows written so far. At the first row it records the button caption
    // and the enabled state, then clicks the button, which now stops the fill. Afterwards the
    // caption and the widgets are restored, the launcher is idle, and the form holds one data row.
    demo.launcher().onRow = [&](int rows) {
        if (rows != 1) return;
        during = wordButtonText(demo);
        menuDuring = w.menuBar()->isEnabled();
        gridDuring = w.centralWidget()->isEnabled();
        auto* button = qobject_cast<QToolButton*>(w.ToolBar1->widgetForAction(w.mainMenu().action(M::ToolWord)));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    const QString word = demo.exportBy(M::ExportWord);
    EXPECT_EQ(during, "Прервать");
    EXPECT_FALSE(menuDuring);
    EXPECT_FALSE(gridDuring);
    EXPECT_EQ(wordButtonText(demo), caption);
    EXPECT_TRUE(w.menuBar()->isEnabled());
    EXPECT_TRUE(w.centralWidget()->isEnabled());
    EXPECT_FALSE(demo.launcher().running());
    const auto forms = readWordDocuments({word}, demo.readBackFolder());
    EXPECT_EQ(dataRowsOfForm(forms[0].tables.back()).size(), 1u);
}

// For looking at a form being filled with one's own eyes:
// VEXO_EXPORT_SCREENSHOT=file.png saves the main window as drawn mid-fill.
TEST(OfficeExport, Screenshot) {
    // Skipped unless the variable names a file; the window is grabbed when onRow reports two rows.
    const QString file = qEnvironmentVariable("VEXO_EXPORT_SCREENSHOT");
    if (file.isEmpty()) GTEST_SKIP() << "set VEXO_EXPORT_SCREENSHOT to a file name";
    ExportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.main().resize(1100, 720);
    demo.launcher().onRow = [&](int rows) {
        if (rows == 2) {
            EXPECT_TRUE(demo.main().grab().save(file));
        }
    };
    demo.exportBy(M::ExportWord);
}

// The main window's exports on the demo database: every path written, then
// read back by LibreOffice.
#include "data/text_codec.h"
#include "export_expectations.h"
#include "export_fixture.h"
#include "office/export/grid_snapshot_reader.h"
#include "office/grid_export_rules.h"
#include "workspace/catalogue_lists.h"
#include "workspace/tf_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>

using namespace vexo;
using namespace vexo::office;
using namespace vexo::test;
using M = workspace::MenuItem;

namespace {

struct DemoTable {
    int table;
    const char* lpu;
    const char* period;
    const char* territory;  // what the forms show of the institution
};
const DemoTable kTables[] = {
    {1, "010101", "I", "Областная клиническая больница"},
    {3, "010101", "I", "Областная клиническая больница"},
    {5, "010107", "Iп", ""},  // a list names no institution
};

}  // namespace

// Forms of both families and the page for tables 1 (fixed rows), 3 (one row)
// and 5 (list): headings, no marker left, every value in its cell.
TEST(OfficeExport, FormsOfBothFamiliesAndThePageHoldTheGrid) {
    ExportDemo demo;
    struct Made {
        Expected expected;
        QString word, sheet, page;
        bool openDocument;
    };
    std::vector<Made> made;
    for (bool openDocument : {false, true}) {
        demo.useOpenDocument(openDocument);
        for (const DemoTable& t : kTables) {
            demo.openTable(t.table, t.lpu, t.period, demo.year);
            Made m{expectedOf(demo), {}, {}, {}, openDocument};
            m.expected.territory = t.territory;
            m.word = demo.exportBy(M::ExportWord);
            m.sheet = demo.exportBy(M::ExportExcel);
            m.page = demo.exportBy(M::ExportIE);
            ASSERT_FALSE(m.word.isEmpty() || m.sheet.isEmpty() || m.page.isEmpty()) << t.table;
            EXPECT_TRUE(m.word.endsWith(openDocument ? ".odt" : ".docx")) << m.word.toStdString();
            EXPECT_TRUE(m.sheet.endsWith(openDocument ? ".ods" : ".xlsx")) << m.sheet.toStdString();
            EXPECT_GT(m.expected.wordRows.size(), 0u) << t.table;
            made.push_back(m);
        }
    }
    EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join("; ").toStdString();

    QStringList words, sheets, pages;
    for (const Made& m : made) words << m.word, sheets << m.sheet, pages << m.page;
    const auto wordBack = readWordDocuments(words + pages, demo.readBackFolder() + "word");
    const auto sheetBack = readWorkbooks(sheets, demo.readBackFolder() + "sheet");
    for (size_t i = 0; i < made.size(); ++i) {
        const Made& m = made[i];
        const std::string what = "table " + std::to_string(m.expected.table) + (m.openDocument ? " OpenDocument" : " Microsoft");
        expectForm(wordBack[i], m.expected, what + " form");
        EXPECT_EQ(malformedParts(m.word), QStringList()) << what;
        EXPECT_EQ(malformedParts(m.sheet), QStringList()) << what;
        expectSheet(sheetBack[i], m.expected, what + " workbook");

        // The page: declared and written in Windows-1251, the selection in full.
        QFile page(m.page);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        EXPECT_TRUE(bytes.contains("charset=windows-1251")) << what;
        const QString decoded = data::fromCp1251(bytes.toStdString());
        EXPECT_TRUE(decoded.contains("РИВЕНТА.   " + m.expected.title)) << what;
        const ReadBack& back = wordBack[made.size() + i];
        ASSERT_FALSE(back.tables.empty()) << what;
        const PageTable& rows = back.tables.back();
        ASSERT_EQ(int(rows.size()), m.expected.selectionRows + 1) << what;  // the captions, then the rows
        EXPECT_EQ(rows[1].value(0), m.expected.firstSelectionCell) << what;
    }
}

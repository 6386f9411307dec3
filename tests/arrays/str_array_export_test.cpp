// The row array's documents without a window, read back by LibreOffice.
#include "arrays/str_array_export.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "test_database.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;

namespace {

// A grid of `lines` lines: the row code, the institution and two numbers.
office::GridSnapshot grid(int lines) {
    office::GridSnapshot g;
    // Captions carry the form column number after a '|'. The sheet's caption row expects that
    // number after a space, so "Число коек|3" reads back as "Число коек 3".
    g.columns = {{"row_A", "стр", -1, office::ColumnType::Text, true},
                 {"lpu_", "Учреждение", -1, office::ColumnType::Text, true},
                 {"N3", "Число коек|3", 0, office::ColumnType::ExactNumber, true},
                 {"N6", "Среднее|6", 1, office::ColumnType::ExactNumber, true}};
    for (int i = 0; i < lines; ++i) {
        const double beds = i % 3 == 0 ? 0 : i;
        // The row code is "003" on every line and the last column is always empty. Any text that
        // turns up in the average column after export must therefore come from the exporter.
        g.rows.push_back({{QVariant("003"), "003"},
                          {QVariant(QString("Больница %1").arg(i + 1)), QString("Больница %1").arg(i + 1)},
                          {QVariant(beds), beds == 0 ? QString() : QString::number(beds)},
                          {QVariant(), QString()}});
    }
    return g;
}

StrArrayHeadings headings() {
    return {"Коечный фонд", "Северная зона", "019901", "I квартал", 2026, "хирургические (003)"};
}

}  // namespace

TEST(StrArrayExport, HeadingsOfEachDocument) {
    const StrArrayHeadings h = headings();
    // paragraphs() puts the fixed "РИВЕНТА" first. Then come the title, the territory with its
    // code in parentheses, the period with the year followed by "год", and the row. webLine()
    // joins the same pieces on one line, with semicolons and the exact runs of spaces shown.
    EXPECT_EQ(h.paragraphs(), (QStringList{"РИВЕНТА", "Коечный фонд", "Территория: Северная зона (019901)",
                                          "Отчетный период: I квартал, 2026 год", "Строка: хирургические (003)"}));
    EXPECT_EQ(h.webLine(), "РИВЕНТА.   Коечный фонд;   Территория: Северная зона (019901);    "
                           "Отчетный период: I квартал, 2026 год;    Строка: хирургические (003)");
}

TEST(StrArrayExport, SheetWithoutRowNumbersDropsTheWholeColumn) {
    // The row-code column goes for every line, not for the first thousand only.
    TempDir dir("vexo-str-sheet");
    // The office conversion below takes the temporary folder as a QString.
    const QString folder = QString::fromStdString(dir.path().string());
    struct Case {
        const char* name;
        bool rowCode;
        QStringList captions;
    } cases[] = {
        {"row numbers shown", true, {"стр", "Учреждение", "Число коек 3", "Среднее 6"}},
        {"row numbers hidden", false, {"Учреждение", "Число коек 3", "Среднее 6"}},
    };
    QStringList files;
    for (const Case& c : cases) {
        const QString path = folder + "/" + (c.rowCode ? "with" : "without") + ".xlsx";
        writeStrArraySheet(strArrayTable(grid(1200), c.rowCode), headings(), path);
        files << path;
    }
    // Both workbooks go through one conversion. The loop below reads csv[i] as the text of
    // files[i], so the order of the cases is also the order of the outputs.
    const auto csv = convertWithOffice(files, folder + "/csv", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true");
    for (size_t i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const auto rows = csvRows(csv[i]);
        // 1206 rows are four heading rows, row 4 (not checked), the caption row at 5, and the 1200
        // grid lines from row 6 on.
        ASSERT_EQ(rows.size(), 1206u);
        // The sheet opens on the title, not on the leading paragraph that paragraphs() returns.
        EXPECT_EQ(rows[0].value(0), "Коечный фонд");
        EXPECT_EQ(rows[1].value(0), "Территория: Северная зона (019901)");
        EXPECT_EQ(rows[2].value(0), "Отчетный период: I квартал, 2026 год");
        EXPECT_EQ(rows[3].value(0), "Строка: хирургические (003)");
        EXPECT_EQ(rows[5].mid(0, c.captions.size()), c.captions);
        // Dropping the row-code column shifts every later column one place left. The institution
        // therefore sits at index 1 with row numbers shown and at index 0 without them.
        const int lpu = c.rowCode ? 1 : 0;
        for (int line : {0, 1, 999, 1000, 1199}) {
            const QStringList& r = rows[static_cast<size_t>(6 + line)];
            EXPECT_EQ(r.value(lpu), QString("Больница %1").arg(line + 1)) << line;
            // Zero and empty stay blank.
            EXPECT_EQ(r.value(lpu + 1), line % 3 == 0 ? QString() : QString::number(line)) << line;
            EXPECT_EQ(r.value(lpu + 2), QString()) << line;
        }
    }
}

// What an export of the consolidation window hands to the office layer.
#include "consolidation/consolidation_run.h"
#include "consolidation/svod_export.h"
#include "workspace/catalogue_lists.h"

#include <gtest/gtest.h>

using namespace vexo;
using office::DocumentKind;

// A spreadsheet takes the composition line by line, each shorter than 100
// characters; the other documents take it as one text.
TEST(SvodExport, TheCompositionIsCutIntoLinesOnlyForASpreadsheet) {
    QStringList names;
    for (int i = 1; i <= 12; ++i) names << QStringLiteral("Центральная районная больница № %1").arg(i);
    const QString text = names.join("; ") + ".";
    for (DocumentKind kind : {DocumentKind::WordProcessor, DocumentKind::WebPage})
        EXPECT_EQ(consolidation::exportComposition(kind, text), text);
    const QStringList lines = consolidation::exportComposition(DocumentKind::Spreadsheet, text).split('\n');
    ASSERT_GT(lines.size(), 1);
    for (const QString& line : lines) EXPECT_LT(line.size(), 100) << line.toStdString();
    EXPECT_EQ(lines.join(' ').simplified(), text);
}

// The heading names the consolidation by its name and code; a consolidated
// sum has forms of its own.
TEST(SvodExport, TheSourceNamesTheConsolidationAndItsKind) {
    consolidation::RunTerritory territory;
    territory.code = "019901";
    territory.name = "Северная зона";
    workspace::CatalogueTable table;
    table.ntbl = "1";
    for (const char* kind : {"свод:_сумма", "свод:список"}) {
        table.vidSvoda = kind;
        consolidation::SvodExport from;
        from.table = &table;
        from.territory = &territory;
        from.periodName = "I квартал";
        from.year = 2020;
        from.compositionNames = "Город.";
        const auto source = consolidation::exportSource(DocumentKind::WordProcessor, from);
        EXPECT_EQ(source.territoryName, "Северная зона");
        EXPECT_EQ(source.territoryCode, "019901");
        EXPECT_EQ(source.periodName, "I квартал");
        EXPECT_EQ(source.year, 2020);
        EXPECT_EQ(source.composition, "Город.");
        EXPECT_EQ(source.consolidatedSum, QString(kind) == "свод:_сумма") << kind;
    }
}

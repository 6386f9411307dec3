/*
 * Turns what the consolidation window gathered into the office layer's consolidation source. Grid,
 * table, territory, period and year are copied across, and the composition text is shaped by
 * document kind.
 */
#include "svod_export.h"

#include "composition_names.h"
#include "consolidation_run.h"
#include "workspace/catalogue_lists.h"

namespace vexo::consolidation {

QString exportComposition(office::DocumentKind kind, const QString& names) {
    // Only a spreadsheet gets the names cut into heading lines, joined by newlines so each line
    // lands in a cell of its own. Other kinds keep the one text.
    if (kind != office::DocumentKind::Spreadsheet) return names;
    return headingLines(names).join(QLatin1Char('\n'));
}

office::OfficeExportLauncher::ConsolidationSource exportSource(office::DocumentKind kind, const SvodExport& from) {
    office::OfficeExportLauncher::ConsolidationSource s;
    s.grid = from.grid;
    s.table = from.table;
    // True only when a table is given and its trimmed kind of consolidation is exactly
    // "свод:_сумма". A null table gives false.
    s.consolidatedSum = from.table && from.table->vidSvoda.trimmed() == QStringLiteral("свод:_сумма");
    if (from.territory) {
        s.territoryName = from.territory->name;
        s.territoryCode = from.territory->code;
    }
    s.periodName = from.periodName;
    s.year = from.year;
    s.composition = exportComposition(kind, from.compositionNames);
    return s;
}

}  // namespace vexo::consolidation

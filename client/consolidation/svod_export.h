#pragma once

#include "office/export/office_export_launcher.h"

#include <QString>

namespace vexo::consolidation {

struct RunTerritory;

// The composition as a document's heading shows it: the members' names in one
// text ("name; name."), for a spreadsheet cut into lines shorter than 100
// characters, one line per cell.
QString exportComposition(office::DocumentKind kind, const QString& names);

// What the consolidation window hands to the office layer for one export.
struct SvodExport {
    const grid::TDBGridEh* grid = nullptr;
    const workspace::CatalogueTable* table = nullptr;
    const RunTerritory* territory = nullptr;
    QString periodName;
    int year = 0;
    QString compositionNames;
};
office::OfficeExportLauncher::ConsolidationSource exportSource(office::DocumentKind kind, const SvodExport& from);

}  // namespace vexo::consolidation

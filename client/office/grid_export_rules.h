#pragma once

#include "document_table.h"
#include "grid_snapshot.h"

#include <QString>

#include <optional>
#include <vector>

namespace vexo::office {

// Where a grid export was started: the main window (tag 1) or the
// consolidation window (tag 2).
enum class ExportOrigin { MainWindow = 1, Consolidation = 2 };
enum class ExportTarget { WordProcessor, Spreadsheet };

// The kind of a table as the exports tell it apart.
struct ExportTableKind {
    bool list = false;             // "свод:список"
    bool consolidatedSum = false;  // "свод:_сумма" in the consolidation window
};

// The key columns an export leaves out by their captions.
bool isPeriodOrYearColumn(const SnapshotColumn& column);
bool isInstitutionColumn(const SnapshotColumn& column);

// The columns a template export writes, by position, in grid order.
std::vector<int> exportedColumns(const GridSnapshot& grid, ExportTableKind kind, ExportTarget target,
                                 bool showRowNumbers);

// Whether a row holds anything beyond its keys: a value that is neither
// NULL nor "0" in a column other than "Период", "Год", "Учреждение",
// "Территория", the row columns and the table number.
bool rowHasData(const GridSnapshot& grid, int row);
// The rows an export writes, in grid order.
std::vector<int> exportedRows(const GridSnapshot& grid, bool onlyNonEmpty);

// What the word processor gets for a cell: the grid's text, numbers with a
// decimal comma; a blank for NULL and zero; nothing (nullopt) for a column
// of a type a form cannot hold.
std::optional<QString> wordProcessorText(const SnapshotColumn& column, const SnapshotCell& cell);
// What a spreadsheet gets: numbers as numbers with the column's decimals,
// everything else as the grid's text; empty for NULL and zero.
DocumentCell spreadsheetCell(const SnapshotColumn& column, const SnapshotCell& cell);

// The number a cell's stored value holds (exact decimals too); nullopt when it holds none.
std::optional<double> cellNumber(const QVariant& value);

// The heading lines of the documents.
QString territoryLine(const QString& institutionName);                           // "Территория: …"
QString periodLine(const QString& periodName, int year);                         // "Отчетный период: …, 2024 год"
QString periodMarkerText(const QString& periodName, int year);                   // "II квартал, 2024 год. "
QString compositionMarkerText(const QString& composition);                       // "Состав свода: …" or " "
QString webPageFirstLine(const QString& title, const QString& institutionName, const QString& institutionCode,
                         const QString& periodName, int year);

// The bold rule of a spreadsheet form, "column|first row|last row"; nullopt
// when empty or not three numbers.
struct BoldRule {
    int column = 0, firstRow = 0, lastRow = 0;
};
std::optional<BoldRule> parseBoldRule(const QString& isBold);

}  // namespace vexo::office

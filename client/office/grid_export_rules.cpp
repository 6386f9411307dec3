/*
 * Decides which columns and rows of a grid snapshot go into a document, turns each cell into
 * word-processor text or a spreadsheet cell, and builds the heading lines and the bold rule of a
 * sheet. Key columns are recognised by their trimmed captions and the row-number column by its
 * field name. The row and cell rules share isNothing, which treats NULL, a shown "0", a numeric
 * zero and blank text alike, and cellNumber, which reads any stored value as a double. Column and
 * row results are grid positions in grid order, so callers index the snapshot with them directly.
 */
#include "grid_export_rules.h"

#include "fb/value.h"

#include <QStringList>

namespace vexo::office {

namespace {

// An exact, case-sensitive match after trimming: a multi-level caption joined by "|" matches only
// when it is that one word alone.
bool titled(const SnapshotColumn& column, std::initializer_list<const char*> titles) {
    const QString t = column.title.trimmed();
    for (const char* candidate : titles)
        if (t == QString::fromUtf8(candidate)) return true;
    return false;
}

// Compared without case, so the "row_A" field of the grid matches.
bool isRowNumberColumn(const SnapshotColumn& column) {
    return column.field.trimmed().compare(QStringLiteral("ROW_A"), Qt::CaseInsensitive) == 0;
}


bool isNumberColumn(const SnapshotColumn& column) { return column.decimals >= 0; }

// Nothing to show: NULL, zero, "0", an empty text.
bool isNothing(const SnapshotColumn& column, const SnapshotCell& cell) {
    // An invalid QVariant and a NULL both count as nothing.
    if (!cell.value.isValid() || cell.value.isNull()) return true;
    // Checked before the type, so a shown "0" is nothing even in a text column.
    if (cell.shown.trimmed() == QStringLiteral("0")) return true;
    // For numeric columns the stored value decides: "0.00" reads as 0 and is nothing, while a
    // value cellNumber cannot read counts as data.
    if (isNumberColumn(column) || column.type == ColumnType::Integer || column.type == ColumnType::ExactNumber) {
        const auto n = cellNumber(cell.value);
        return n && *n == 0;
    }
    // A text column is nothing only when both the stored text and the shown text are blank.
    return cell.value.toString().trimmed().isEmpty() && cell.shown.trimmed().isEmpty();
}

}  // namespace

bool isPeriodOrYearColumn(const SnapshotColumn& column) { return titled(column, {"Период", "Год"}); }

bool isInstitutionColumn(const SnapshotColumn& column) { return titled(column, {"Учреждение", "Территория"}); }

std::vector<int> exportedColumns(const GridSnapshot& grid, ExportTableKind kind, ExportTarget target,
                                 bool showRowNumbers) {
    std::vector<int> out;
    for (int c = 0; c < grid.columnCount(); ++c) {
        const SnapshotColumn& column = grid.columns[static_cast<size_t>(c)];
        // A consolidated sum keeps every column, its key columns included.
        if (kind.consolidatedSum) {
            out.push_back(c);
            continue;
        }
        if (isPeriodOrYearColumn(column)) continue;
        if (!kind.list) {
            if (isInstitutionColumn(column)) continue;
            // The row-number column is dropped only for the word processor when row numbers are
            // hidden; a spreadsheet keeps it.
            if (target == ExportTarget::WordProcessor && !showRowNumbers && isRowNumberColumn(column)) continue;
        }
        out.push_back(c);
    }
    return out;
}

bool rowHasData(const GridSnapshot& grid, int row) {
    for (int c = 0; c < grid.columnCount(); ++c) {
        const SnapshotColumn& column = grid.columns[static_cast<size_t>(c)];
        if (isPeriodOrYearColumn(column) || isInstitutionColumn(column)) continue;
        const QString field = column.field.trimmed();
        // Any field starting with "ROW", in any case, is a row key or row number and never counts
        // as data.
        if (field.startsWith(QStringLiteral("ROW"), Qt::CaseInsensitive)) continue;
        if (field.compare(QStringLiteral("Ntbl"), Qt::CaseInsensitive) == 0) continue;
        if (!isNothing(column, grid.cell(row, c))) return true;
    }
    return false;
}

std::vector<int> exportedRows(const GridSnapshot& grid, bool onlyNonEmpty) {
    std::vector<int> out;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (!onlyNonEmpty || rowHasData(grid, r)) out.push_back(r);
    return out;
}

std::optional<QString> wordProcessorText(const SnapshotColumn& column, const SnapshotCell& cell) {
    // nullopt tells the caller to skip the column rather than write a blank.
    if (column.type == ColumnType::Other) return std::nullopt;
    // A single space, not an empty string, e.g. for a stored 0 or for a value whose grid text is
    // empty.
    if (isNothing(column, cell) || cell.shown.isEmpty()) return QStringLiteral(" ");
    // The grid's own text, so a form shows what the grid shows, rounded alike.
    if (isNumberColumn(column)) return QString(cell.shown).replace('.', ',');
    return cell.shown;
}

DocumentCell spreadsheetCell(const SnapshotColumn& column, const SnapshotCell& cell) {
    if (isNothing(column, cell)) return DocumentCell::empty();
    // A number column whose stored value cannot be read falls through and is written as its shown
    // text.
    if (isNumberColumn(column))
        if (const auto n = cellNumber(cell.value)) return DocumentCell::numberOf(*n, column.decimals, cell.shown);
    return cell.shown.isEmpty() ? DocumentCell::empty() : DocumentCell::text(cell.shown);
}

std::optional<double> cellNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    // The exact-decimal type is a user type, so it is matched before the switch on built-in type
    // ids.
    if (value.userType() == qMetaTypeId<fb::Numeric>()) return value.value<fb::Numeric>().toDouble();
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Double: return value.toDouble();
        default: {
            bool ok = false;
            // Any other type is parsed from its text with a comma accepted: " 3,5 " gives 3.5,
            // while "abc" gives nullopt.
            const double d = value.toString().trimmed().replace(',', '.').toDouble(&ok);
            return ok ? std::optional<double>(d) : std::nullopt;
        }
    }
}

QString territoryLine(const QString& institutionName) { return QStringLiteral("Территория: ") + institutionName; }

QString periodLine(const QString& periodName, int year) {
    return QStringLiteral("Отчетный период: ") + periodName + ", " + QString::number(year) + QStringLiteral(" год");
}

QString periodMarkerText(const QString& periodName, int year) {
    return periodName + ", " + QString::number(year) + QStringLiteral(" год. ");
}

QString compositionMarkerText(const QString& composition) {
    return composition.isEmpty() ? QStringLiteral(" ") : QStringLiteral("Состав свода: ") + composition;
}

QString webPageFirstLine(const QString& title, const QString& institutionName, const QString& institutionCode,
                         const QString& periodName, int year) {
    return QStringLiteral("РИВЕНТА.   ") + title + QStringLiteral(";   Территория: ") + institutionName + " (" +
           institutionCode + ");    " + periodLine(periodName, year);
}

std::optional<BoldRule> parseBoldRule(const QString& isBold) {
    // "2|5|9" gives column 2, rows 5 to 9, and "3|7|7" a single row; "2|5", an empty string (one
    // part), a zero or a last row above the first give nullopt.
    const QStringList parts = isBold.trimmed().split('|');
    if (parts.size() != 3) return std::nullopt;
    BoldRule r;
    bool ok1 = false, ok2 = false, ok3 = false;
    r.column = parts[0].trimmed().toInt(&ok1);
    r.firstRow = parts[1].trimmed().toInt(&ok2);
    r.lastRow = parts[2].trimmed().toInt(&ok3);
    if (!ok1 || !ok2 || !ok3 || r.column < 1 || r.firstRow < 1 || r.lastRow < r.firstRow) return std::nullopt;
    return r;
}

}  // namespace vexo::office

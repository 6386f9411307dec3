/*
 * Reads a table's fixed rows sorted by ITEM and puts them in reading order by following each row's
 * NEXT, or A + 1 when NEXT is empty. readingOrder does the walk without touching the database.
 * readTableRows queries ROWS, limited to one metadata year when a year is given, and shows an
 * error when the walk reports a broken chain.
 */
#include "row_order.h"

#include "array_texts.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "ui/dialogs.h"
#include "workspace/grid/metadata_year.h"

#include <QHash>
#include <QSet>

namespace vexo::arrays {

namespace {

// "3" -> "003"; nullopt for anything that is not a number of one to three digits.
std::optional<QString> paddedRow(const QString& code) {
    const QString t = code.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    // A code longer than three characters is refused even when it is numeric, so "0012" fails
    // while "12" becomes "012"; a negative number fails too.
    if (!ok || n < 0 || t.size() > 3) return std::nullopt;
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace

QString rowLabel(const TableRow& row) { return row.b.trimmed() + QStringLiteral(" (") + row.a.trimmed() + ")"; }

RowOrder readingOrder(const std::vector<TableRow>& byItem) {
    RowOrder out;
    if (byItem.empty()) return out;
    // Several metadata versions may describe one number: the first by ITEM stands.
    QHash<QString, size_t> byNumber;
    for (size_t i = 0; i < byItem.size(); ++i)
        if (!byNumber.contains(byItem[i].a.trimmed())) byNumber.insert(byItem[i].a.trimmed(), i);
    // The walk stops once it has listed as many rows as there are distinct numbers, which bounds
    // its length.
    const size_t distinct = static_cast<size_t>(byNumber.size());

    QSet<QString> listed;
    const TableRow* row = &byItem.front();
    while (true) {
        out.rows.push_back(*row);
        listed.insert(row->a.trimmed());
        // Every row listed: a chain that goes on could only come back.
        if (out.rows.size() >= distinct) break;
        const bool explicitNext = !row->next.trimmed().isEmpty();
        std::optional<QString> next;
        if (explicitNext) {
            next = paddedRow(row->next);
        } else if (const std::optional<QString> self = paddedRow(row->a)) {
            // Row "009" with no NEXT goes on to "010"; a non-numeric A leaves next empty, which
            // breaks the chain.
            next = QStringLiteral("%1").arg(self->toInt() + 1, 3, 10, QLatin1Char('0'));
        }
        if (!next) {
            out.broken = true;
            break;
        }
        const auto found = byNumber.constFind(*next);
        if (found == byNumber.cend()) {
            // A + 1 past the last row is how an unlinked table ends.
            out.broken = explicitNext;
            break;
        }
        if (listed.contains(*next)) {
            out.broken = true;
            break;
        }
        // The pointer goes into byItem, which outlives the loop; each row is copied into the
        // result when it is listed.
        row = &byItem[*found];
    }
    return out;
}

std::vector<TableRow> readTableRows(data::TfDM& dm, int ntbl, std::optional<int> year) {
    QString sql = QStringLiteral("select a, b, next from \"ROWS\" where tbl=") + QString::number(ntbl);
    if (year) sql += grid::metadataYearCondition(ntbl, *year);
    sql += QStringLiteral(" order by item");
    std::vector<TableRow> byItem;
    for (const QStringList& r : consolidation::queryRows(dm, sql)) byItem.push_back({r.value(0), r.value(1), r.value(2)});
    RowOrder order = readingOrder(byItem);
    // The error is shown, but the rows read up to the break are still returned.
    if (order.broken) ui::showError(texts::kBrokenRowChain);
    return std::move(order.rows);
}

}  // namespace vexo::arrays

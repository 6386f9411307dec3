/*
 * Builds a column array: each member's value of one data column goes into that member's
 * N<position> column of GRARRAY, one line per ticked row. run() checks the field, lists the
 * members, takes a block of AUTOINC values from the generator, inserts empty lines, then fills
 * them member by member. It reports progress and checks hooks.stop() between cells. first_ and
 * last_ keep that block, so ownLines() selects and dropOwnLines() deletes just this window's
 * lines, and finish() removes them at close.
 */
#include "gr_array_run.h"

#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "gr_array_members.h"

#include <QHash>

namespace vexo::arrays {

namespace {

// Members beyond this count are left out of result.members, so each position stays between 1 and
// 99.
constexpr int kMaxMembers = 99;  // N1..N99

using consolidation::queryRows;
using data::sqlQuote;

// The chosen cell of every row of one member: its stored consolidation for
// the period code when there is one, else the sum of its entered rows over
// the component periods.
QHash<QString, QString> memberValues(data::TfDM& dm, const GrArrayRequest& r, const QString& field,
                                     const QString& member) {
    const QString n = QString::number(r.ntbl);
    const QString y = QString::number(r.year);
    // The field is spliced in as an identifier, so only a name already passed by numericDataField
    // may reach here. The cast fixes two decimals.
    const QString sum = QStringLiteral("sum(cast(") + field + QStringLiteral(" as numeric(18,2)))");
    // The union tags stored consolidations (SVOD) with 1 and entered rows (TBL) with 2 and orders
    // by the tag, so SVOD sums are fetched before TBL sums.
    const QString sql =
        QStringLiteral("select 1, cast(svod.\"ROW\" as varchar(3)), ") + sum +
        QStringLiteral(" from svod,kodif where svod.ntbl=") + n + QStringLiteral(" and svod.god=") + y +
        consolidation::svodPeriodCondition(r.period.code) +
        QStringLiteral(" and svod.lpu=kodif.a and kodif.c=") + sqlQuote(member) +
        QStringLiteral(" group by svod.lpu, svod.\"ROW\" union all select 2, cast(tbl.\"ROW\" as varchar(3)), ") +
        sum + QStringLiteral(" from tbl,kodif where tbl.ntbl=") + n + QStringLiteral(" and tbl.god=") + y +
        consolidation::tblPeriodCondition(r.period.components) +
        QStringLiteral(" and tbl.lpu=kodif.a and kodif.c=") + sqlQuote(member) +
        QStringLiteral(" group by tbl.lpu, tbl.\"ROW\" order by 1");
    QHash<QString, QString> values;
    for (const QStringList& line : queryRows(dm, sql)) {
        const QString row = line[1].trimmed();
        // Only the first value fetched for a row is kept. A SVOD sum therefore shadows the TBL
        // sum, and when grouping by lpu yields several sums for a row, the later ones are dropped.
        if (!values.contains(row)) values.insert(row, line[2]);
    }
    return values;
}

}  // namespace

QString GrArrayRun::ownLines() const {
    // Before any run, first_ is empty. "autoinc is null" then matches none of the lines a run
    // inserts, since each of them is given an AUTOINC.
    if (!first_) return QStringLiteral("autoinc is null");
    return QStringLiteral("autoinc between ") + QString::number(*first_) + QStringLiteral(" and ") +
           QString::number(*last_);
}

void GrArrayRun::dropOwnLines() {
    // With a single attachment no other user can own lines, so the whole table is cleared,
    // leftovers included. Otherwise only this window's block is deleted.
    if (dm_.userAttachments() == 1)
        dm_.execSql(QStringLiteral("delete from grarray"), true);
    else if (first_)
        dm_.execSql(QStringLiteral("delete from grarray where ") + ownLines(), true);
    // Reset even when nothing was deleted, so ownLines() falls back to matching none.
    first_.reset();
    last_.reset();
}

void GrArrayRun::finish() { dropOwnLines(); }

GrArrayResult GrArrayRun::run(const GrArrayRequest& r) {
    GrArrayResult result;
    // The field is checked before anything else because it will be spliced into SQL. A bad field
    // leaves the outcome Refused with the message, and no lines are touched.
    const std::optional<QString> field = numericDataField(dm_, r.field);
    if (!field) {
        result.message = badFieldMessage(r.field);
        return result;
    }

    const auto entry = queryRows(dm_, QStringLiteral("select a, c, a3, b, b1 from kodif where a=") + sqlQuote(r.entry));
    // An unknown entry leaves members empty and entryName blank, yet the row lines are still laid
    // out.
    if (!entry.empty()) {
        const QStringList& e = entry.front();
        result.entryName = (r.fullNames && !e[4].trimmed().isEmpty() ? e[4] : e[3]).trimmed();
        const QStringList codes = arrayMembers(e[0], e[1], e[2]);
        QHash<QString, QString> names;
        // One pass over the whole codifier builds a code-to-name map. The first record of a
        // repeated C wins, and B1 is used only when fullNames is set and B1 is not blank.
        for (const QStringList& k : queryRows(dm_, QStringLiteral("select c, b, b1 from kodif")))
            if (!names.contains(k[0].trimmed()))
                names.insert(k[0].trimmed(), (r.fullNames && !k[2].trimmed().isEmpty() ? k[2] : k[1]).trimmed());
        for (int i = 0; i < codes.size() && i < kMaxMembers; ++i)
            result.members.push_back({i + 1, codes[i], names.value(codes[i]), names.contains(codes[i])});
    }

    // The window's previous block is deleted before a new one is taken, so a window never holds
    // two blocks.
    dropOwnLines();
    const qint64 count = r.rows.size();
    if (count > 0) {
        last_ = dm_.nextId(static_cast<int>(count));
        first_ = *last_ - count + 1;
        for (qint64 i = 0; i < count; ++i)
            dm_.execSql(QStringLiteral("insert into grarray (autoinc,\"ROW\") values (") +
                        QString::number(*first_ + i) + QStringLiteral(",") + sqlQuote(r.rows[static_cast<int>(i)]) +
                        QStringLiteral(")"));
    }
    // The empty lines are committed before filling starts, so they remain even if the run is
    // interrupted.
    dm_.commitRetaining();
    result.gridSelect = QStringLiteral("select * from grarray where ") + ownLines() + QStringLiteral(" order by autoinc");
    result.lines = static_cast<int>(count);
    result.outcome = GrArrayResult::Outcome::Built;

    // Steps are members times rows, each factor at least 1, so the division below never sees zero.
    // For example, 3 members and 10 rows give 30 steps of about 3% each.
    const int steps = std::max<int>(1, static_cast<int>(result.members.size()) * std::max<int>(1, r.rows.size()));
    int done = 0;
    for (const GrArrayMember& m : result.members) {
        if (hooks.stop()) {
            result.outcome = GrArrayResult::Outcome::Interrupted;
            break;
        }
        const QHash<QString, QString> values = memberValues(dm_, r, *field, m.code);
        bool stopped = false;
        for (qsizetype i = 0; i < r.rows.size(); ++i) {
            if (hooks.stop()) {
                stopped = true;
                break;
            }
            const auto it = values.constFind(r.rows[i].trimmed());
            // Rows with no value, or an empty one, are skipped and keep what the insert left.
            if (it != values.constEnd() && !it->isEmpty())
                dm_.execSql(QStringLiteral("update grarray set n") + QString::number(m.position) +
                            QStringLiteral("=") + sqlQuote(*it) + QStringLiteral(" where autoinc=") +
                            QString::number(*first_ + i));
            // done counts every visited cell, filled or not, so the last cell reports 100.
            hooks.report(++done * 100 / steps);
        }
        // Each member's updates are committed before the next member starts, so an interruption
        // keeps the members already finished.
        dm_.commitRetaining();
        if (stopped) {
            result.outcome = GrArrayResult::Outcome::Interrupted;
            break;
        }
    }
    dm_.commitRetaining();
    return result;
}

}  // namespace vexo::arrays

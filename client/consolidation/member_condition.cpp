/*
 * Tests whether data LPU codes belong to a run's expanded members. The test can run in memory
 * through the QSet, or on the server. For the server, store writes the members into TEMP under a
 * scratch number, and storedJoin or storedMatch build SQL that compares against those rows.
 * inListPieces splits long value lists into IN conditions under the server's item limit.
 */
#include "member_condition.h"

#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "sql_rows.h"

#include <algorithm>

namespace vexo::consolidation {

MemberSet::MemberSet(const QStringList& members) : members_(members) {
    // set_ gives fast lookups. members_ keeps the given order, and any duplicates, for store.
    for (const QString& m : members) set_.insert(m);
}

bool MemberSet::matches(const QString& lpu) const {
    // Two characters of anything, then exactly the member: the code is data,
    // so it is compared as it is and never read as a pattern.
    return lpu.size() > 2 && set_.contains(lpu.mid(2));
}

QStringList MemberSet::matching(const QStringList& lpus) const {
    QStringList out;
    for (const QString& lpu : lpus)
        if (matches(lpu)) out << lpu;
    // After the sort, removeDuplicates leaves each code once and in order.
    out.sort();
    out.removeDuplicates();
    return out;
}

QStringList MemberSet::matchingCodes(data::TfDM& dm, const QString& from, const QString& where) const {
    // An empty set sends no query.
    if (isEmpty()) return {};
    // `from` and `where` go into the statement as raw SQL text.
    return matching(queryColumn(dm, QStringLiteral("select distinct lpu from ") + from + QStringLiteral(" where ") + where));
}

void MemberSet::store(data::TfDM& dm, qint64 scratch) const {
    // NTBL 0, GOD 0 and an empty PERIOD mark member rows. storedMatch checks exactly these values,
    // which sets them apart from presence rows that hold a period.
    fb::Statement insert(dm.transaction(),
                         "insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", tipsvoda) values (?, 0, ?, '', 0, '', 0)");
    // One execution per member of the same prepared statement. The code is sent as Windows-1251
    // bytes.
    for (const QString& m : members_) insert.execute({static_cast<std::int64_t>(scratch), data::toCp1251(m)});
    dm.touch();
}

QString MemberSet::storedJoin(qint64 scratch, const QString& lpuColumn) {
    // Equality, not a pattern: two characters of anything, then exactly the
    // member (the length keeps trailing blanks from counting as a match).
    return QStringLiteral(" join (select lpu mcode from temp where autoinc=") + QString::number(scratch) +
           QStringLiteral(" and ntbl=0) mbr on mbr.mcode||''=substring(") + lpuColumn + QStringLiteral(" from 3) and char_length(") +
           lpuColumn + QStringLiteral(")=char_length(mbr.mcode)+2");
}

QString MemberSet::storedMatch(qint64 scratch, const QString& lpu) {
    return QStringLiteral("exists (select 1 from temp mbr where mbr.autoinc=") + QString::number(scratch) +
           QStringLiteral(" and mbr.ntbl=0 and mbr.god=0 and mbr.period='' and mbr.lpu=substring(") + lpu +
           QStringLiteral(" from 3) and char_length(") + lpu + QStringLiteral(")=char_length(mbr.lpu)+2)");
}

// Example: 3001 values with maxItems 1500 give pieces of 1500, 1500 and 1 values. The step is at
// least 1, so a maxItems of zero or less still ends the loop.
std::vector<QString> inListPieces(const QString& column, const QStringList& values, int maxItems) {
    std::vector<QString> out;
    const int step = std::max(1, maxItems);
    for (qsizetype i = 0; i < values.size(); i += step) {
        QStringList quoted;
        for (qsizetype k = i; k < std::min<qsizetype>(values.size(), i + step); ++k) quoted << data::sqlQuote(values[k]);
        out.push_back(column + QStringLiteral(" in (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")"));
    }
    return out;
}

}  // namespace vexo::consolidation

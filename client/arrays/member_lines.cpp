/*
 * Reads array lines, one per LPU with its numeric values, from the TBL or SVOD rows of one table
 * row, and looks up a codifier territory with its members expanded. readLines runs any select
 * whose first column is the LPU and whose remaining columns are the numbers. readMemberLines
 * builds that select as a plain grouped sum, or, over several periods with a combining column
 * rule, through two scratch runs in TEMP. Those runs are deleted afterwards, and also when reading
 * fails.
 */
#include "member_lines.h"

#include "consolidation/composition.h"
#include "consolidation/member_condition.h"
#include "consolidation/scratch_runs.h"
#include "consolidation/sql_rows.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"

namespace vexo::arrays {

using consolidation::kNumericColumns;
using data::sqlQuote;

namespace {

// "sum(x.n1) n1,...,sum(x.n30) n30".
QString sums(const QString& prefix) {
    QStringList out;
    // Each column keeps its plain name as the alias; with prefix "m." and k = 2 this adds
    // "sum(m.n2) n2".
    for (int k = 1; k <= kNumericColumns; ++k) out << QStringLiteral("sum(%1n%2) n%2").arg(prefix).arg(k);
    return out.join(QLatin1Char(','));
}

void dropHelpers(data::TfDM& dm, const std::vector<qint64>& runs) {
    for (qint64 h : runs) dm.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(h));
}

}  // namespace

std::vector<MemberLine> readLines(data::TfDM& dm, const QString& sql) {
    std::vector<MemberLine> out;
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    while (st.fetch()) {
        MemberLine line;
        // Column 0 must be the LPU, in CP1251; every later column of the row becomes one value of
        // the line, in select order.
        line.lpu = data::fromCp1251(st.value(0).toText()).trimmed();
        line.n.assign(st.row().begin() + 1, st.row().end());
        out.push_back(std::move(line));
    }
    st.close();
    dm.touch();
    return out;
}

std::vector<MemberLine> readMemberLines(data::TfDM& dm, const MemberLinesScope& s,
                                        const consolidation::MemberSet& members) {
    // Table-group mode reads the consolidated SVOD rows and always sums them; column rules are
    // read only for TBL over several periods.
    const bool summary = s.mode == consolidation::RunMode::TableGroup;
    const QString rowCondition = QStringLiteral(" and \"ROW\"=") + sqlQuote(s.row);
    const consolidation::ColumnRules rules = summary || !s.period.multiPeriod()
                                                 ? consolidation::ColumnRules{}
                                                 : consolidation::readColumnRules(dm, s.ntbl, s.year);
    // Any one of three cases keeps the plain sum: SVOD, a single period, or no column with a
    // combining rule.
    if (summary || !s.period.multiPeriod() || !consolidation::anyCombined(rules))
        return readLines(dm, QStringLiteral("select lpu, ") + sums(QString()) + QStringLiteral(" from ") +
                                 (summary ? QStringLiteral("svod") : QStringLiteral("tbl")) +
                                 QStringLiteral(" where Ntbl=") + QString::number(s.ntbl) + QStringLiteral(" and god=") +
                                 QString::number(s.year) + consolidation::tblPeriodCondition(s.period.components, false) +
                                 rowCondition + QStringLiteral(" group by lpu order by lpu"));

    // The run numbers live outside the try so the handler can delete the scratch rows made before
    // a failure.
    std::vector<qint64> helpers;
    try {
        const qint64 stored = consolidation::newRunNumber(dm), presence = consolidation::newRunNumber(dm);
        helpers = {stored, presence};
        members.store(dm, stored);
        consolidation::TblScope scope;
        // The presence of a period counts any row of the table; the lines read only the chosen row.
        scope.tableCondition = QStringLiteral("tbl.Ntbl=") + QString::number(s.ntbl) +
                               QStringLiteral(" and tbl.\"ROW\"=") + sqlQuote(s.row);
        scope.tables = {s.ntbl};
        scope.year = s.year;
        scope.periods = s.period.components;
        // Fills the presence run from the stored members and the scope; the inner select then
        // yields combined rows, which the outer select sums once more per LPU.
        dm.execSql(consolidation::presenceInsert(scope, stored, presence));
        std::vector<MemberLine> lines =
            readLines(dm, QStringLiteral("select m.lpu, ") + sums(QStringLiteral("m.")) + QStringLiteral(" from (") +
                              consolidation::memberLinesSelect(scope, presence, rules, false) +
                              QStringLiteral(") m group by m.lpu order by m.lpu"));
        dropHelpers(dm, helpers);
        return lines;
    } catch (...) {
        // An error while cleaning up is swallowed so that the original exception is the one
        // rethrown.
        try {
            dropHelpers(dm, helpers);
        } catch (...) {
        }
        throw;
    }
}

consolidation::RunTerritory readRunTerritory(data::TfDM& dm, const QString& lpu, bool fullNames) {
    consolidation::RunTerritory t;
    const std::vector<QStringList> rows = consolidation::queryRows(
        dm, QStringLiteral("select a, b, b1, c, a3 from kodif where a=") + sqlQuote(lpu.trimmed()));
    if (rows.empty()) return t;
    const QStringList& r = rows.front();
    t.code = r.value(0).trimmed();
    // With full names, B1 is used only when it is not blank; otherwise B.
    t.name = (fullNames && !r.value(2).trimmed().isEmpty() ? r.value(2) : r.value(1)).trimmed();
    const QString a3 = r.value(4), c = r.value(3).trimmed();
    // The composition shows A3 when it has text, else C; recordMembers gets A3 untrimmed.
    t.composition = a3.trimmed().isEmpty() ? c : a3.trimmed();
    t.members = consolidation::recordMembers(a3, c);
    t.expanded = consolidation::expandMembers(t.members, consolidation::readCodifierEntries(dm));
    return t;
}

}  // namespace vexo::arrays

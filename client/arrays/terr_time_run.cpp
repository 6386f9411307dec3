/*
 * Builds the territorial time array: for one cell (table, row, data field, year) it writes one
 * TEMP line per member of a codifier entry, with one column per period of the group's periodicity
 * and a last column holding the sum or the mean. Members come from arrayMembers and are matched by
 * codifier code C. Their values are read from TBL or SVOD, depending on whether their codifier
 * entry is a consolidation. run() first removes the previous run's rows, and finish() clears them
 * when the window closes; progress and stopping go through hooks.
 */
#include "terr_time_run.h"

#include "consolidation/composition.h"
#include "consolidation/period_table.h"
#include "consolidation/scratch_runs.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "gr_array_members.h"

#include <QHash>
#include <QSet>

namespace vexo::arrays {

namespace {

using data::sqlQuote;

// A member's codifier A code and whether its values are read from SVOD rather than TBL.
struct Member {
    QString a;
    bool fromSvod = false;
};

// The cell of every period for the codes of one source table, first row of
// each (LPU, period).
using Cells = QHash<QString, QHash<QString, fb::Value>>;

// Reads one source's cells into the shared map. Only rows whose LPU is in `codes` and whose value
// is not null are kept; when several rows share an LPU and period, the first one fetched wins.
void readCells(data::TfDM& dm, const QString& source, const TerrTimeRequest& r, const QString& field,
               const std::vector<TerrPeriod>& periods, const QSet<QString>& codes, Cells& cells) {
    // No member uses this source, so no query is run.
    if (codes.isEmpty()) return;
    QStringList periodCodes;
    for (const TerrPeriod& p : periods) periodCodes << sqlQuote(p.code);
    const QString sql = QStringLiteral("select lpu, period, ") + field + QStringLiteral(" from ") + source +
                        QStringLiteral(" where Ntbl=") + QString::number(r.ntbl) + QStringLiteral(" and \"ROW\"=") +
                        sqlQuote(r.row) + QStringLiteral(" and god=") + QString::number(r.year) +
                        QStringLiteral(" and period in (") + periodCodes.join(QLatin1Char(',')) +
                        QStringLiteral(")");
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    while (st.fetch()) {
        const QString lpu = data::fromCp1251(st.value(0).toText()).trimmed();
        if (!codes.contains(lpu) || st.value(2).isNull()) continue;
        auto& byPeriod = cells[lpu];
        const QString period = data::fromCp1251(st.value(1).toText());
        if (!byPeriod.contains(period)) byPeriod.insert(period, st.value(2));
    }
    st.close();
    dm.touch();
}

}  // namespace

// Each periodicity maps to fixed titles and padded codes; months are numbered with two digits, 3
// giving "03", before padding.
std::vector<TerrPeriod> terrTimePeriods(const QString& periodicity) {
    const QString p = periodicity.trimmed();
    auto padded = [](const QString& code) { return consolidation::paddedPeriod(code); };
    if (p == QStringLiteral("кв"))
        return {{QStringLiteral("1-й квартал"), padded("I")},
                {QStringLiteral("2-й квартал"), padded("II")},
                {QStringLiteral("3-й квартал"), padded("III")},
                {QStringLiteral("4-й квартал"), padded("IV")}};
    if (p == QStringLiteral("пг"))
        return {{QStringLiteral("1-е полугодие"), padded(QStringLiteral("Iп"))},
                {QStringLiteral("2-е полугодие"), padded(QStringLiteral("IIп"))}};
    if (p == QStringLiteral("гд")) return {{QStringLiteral("Весь год"), padded(QStringLiteral("год"))}};
    if (p == QStringLiteral("мс")) {
        static const char* const kMonths[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                              "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
        std::vector<TerrPeriod> out;
        for (int m = 1; m <= 12; ++m)
            out.push_back({QString::fromUtf8(kMonths[m - 1]), padded(QString::number(m).rightJustified(2, '0'))});
        return out;
    }
    // An unknown periodicity gives no periods, so run() writes lines holding only the total
    // column, which is then 0.
    return {};
}

// After this, runNumber() reports no run until the next run() makes one.
void TerrTimeRun::finish() {
    consolidation::cleanTemp(dm_, run_);
    run_.reset();
}

TerrTimeResult TerrTimeRun::run(const TerrTimeRequest& r) {
    TerrTimeResult result;
    result.periods = terrTimePeriods(r.periodicity);
    // An unresolvable field refuses the run with a message; the previous run's rows stay, since
    // finish() is only called after this check.
    const std::optional<QString> field = numericDataField(dm_, r.field);
    if (!field) {
        result.message = badFieldMessage(r.field);
        return result;
    }
    finish();
    run_ = consolidation::newRunNumber(dm_);
    result.outcome = TerrTimeResult::Outcome::Built;
    result.gridSelect = QStringLiteral("select * from temp where autoinc=") + QString::number(*run_) +
                        QStringLiteral(" order by lpu descending");
    const int p = static_cast<int>(result.periods.size());

    // The members once each, in list order, with the code and source of each.
    QHash<QString, Member> byC;
    QString a, c, a3;
    // byC keeps the first codifier entry for each C; the chosen entry is the one whose A equals
    // the trimmed request entry, the last such match winning.
    for (const consolidation::CodifierEntry& e : consolidation::readCodifierEntries(dm_)) {
        if (!byC.contains(e.c)) byC.insert(e.c, {e.a, e.isConsolidation()});
        if (e.a == r.entry.trimmed()) {
            a = e.a;
            c = e.c;
            a3 = e.a3;
        }
    }
    std::vector<Member> members;
    QSet<QString> tblCodes, svodCodes, listed;
    if (!a.isEmpty())
        for (const QString& code : arrayMembers(a, c, a3)) {
            const auto it = byC.constFind(code);
            if (it == byC.constEnd() || listed.contains(it->a)) continue;
            listed.insert(it->a);
            members.push_back(*it);
            (it->fromSvod ? svodCodes : tblCodes).insert(it->a);
        }

    Cells cells;
    readCells(dm_, QStringLiteral("tbl"), r, *field, result.periods, tblCodes, cells);
    readCells(dm_, QStringLiteral("svod"), r, *field, result.periods, svodCodes, cells);

    // With p periods the insert lists n1..n(p+1): p=4 gives n1..n5 and six parameters, the member
    // code first. Year, period and row are written as fixed constants, so the lines differ by
    // autoinc and lpu.
    QString sql = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc");
    QString marks;
    for (int k = 1; k <= p + 1; ++k) {
        sql += QStringLiteral(",n") + QString::number(k);
        marks += QStringLiteral(",?");
    }
    sql += QStringLiteral(") values (0,?,") + QString::number(r.ntbl) + QStringLiteral(",2006,'I  ','001',") +
           QString::number(*run_) + marks + QStringLiteral(")");
    fb::Statement insert(dm_.transaction(), data::toCp1251(sql));

    hooks.report(0);
    int done = 0;
    for (const Member& m : members) {
        if (hooks.stop()) {
            result.outcome = TerrTimeResult::Outcome::Interrupted;
            break;
        }
        std::vector<fb::Value> values{fb::Value(data::toCp1251(m.a))};
        const auto& byPeriod = cells[m.a];
        // The sum is kept in hundredths (scale 2); a value that fails to parse at two decimals
        // adds 0 but still counts as present.
        fb::Numeric sum{0, 2};
        int present = 0;
        bool stopped = false;
        for (const TerrPeriod& period : result.periods) {
            if (hooks.stop()) {
                stopped = true;
                break;
            }
            const auto it = byPeriod.constFind(period.code);
            if (it == byPeriod.constEnd()) {
                // A missing period stays a null value in its column, which the chart shows as a
                // gap.
                values.emplace_back();
                continue;
            }
            values.push_back(*it);
            fb::Numeric n;
            if (!fb::Numeric::parse(it->toText(), 2, n)) n = fb::Numeric{0, 2};
            sum.units += n.units;
            ++present;
        }
        if (stopped) {
            result.outcome = TerrTimeResult::Outcome::Interrupted;
            break;
        }
        // The mean divides by the present periods only: 10.50 and 12.00 with two periods missing
        // give 11.25; with no period present it is 0.
        if (r.total == TerrTotal::Sum)
            values.emplace_back(sum);
        else
            values.emplace_back(present ? sum.toDouble() / present : 0.0);
        insert.execute(values);
        ++result.lines;
        // members.size() is at least 1 inside the loop; the third of eight members reports 37.
        hooks.report(++done * 100 / static_cast<int>(members.size()));
    }
    // Commits even after an interruption, so the lines written so far remain and are counted in
    // result.lines.
    dm_.commitRetaining();
    return result;
}

}  // namespace vexo::arrays

#include "str_array_run.h"

#include "array_texts.h"
#include "consolidation/composition.h"
#include "consolidation/district_count.h"
#include "consolidation/member_condition.h"
#include "consolidation/scratch_runs.h"
#include "consolidation/sql_rows.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "ui/dialogs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vexo::arrays {

using consolidation::kNumericColumns;
using data::sqlQuote;

namespace {


using Values = std::vector<fb::Value>;  // N1..N30 of a line

struct SourceLine {
    QString lpu;
    Values n;
};

// "sum(x.n1) n1,...,sum(x.n30) n30".
QString sums(const QString& prefix) {
    QStringList out;
    for (int k = 1; k <= kNumericColumns; ++k) out << QStringLiteral("sum(%1n%2) n%2").arg(prefix).arg(k);
    return out.join(QLatin1Char(','));
}

// Every row of a select "lpu, n1..n30", in its order.
std::vector<SourceLine> readLines(data::TfDM& dm, const QString& sql) {
    std::vector<SourceLine> out;
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    while (st.fetch()) {
        SourceLine line;
        line.lpu = data::fromCp1251(st.value(0).toText()).trimmed();
        line.n.assign(st.row().begin() + 1, st.row().end());
        out.push_back(std::move(line));
    }
    st.close();
    dm.touch();
    return out;
}

}  // namespace

// The lines of one run as they go into TEMP, numbered in TIPSVODA so the
// grid shows them in the order they were made.
struct StrArrayRun::Lines {
    Lines(data::TfDM& dm, qint64 run, const StrArrayRequest& r) : st(dm.transaction()) {
        QStringList fields{QStringLiteral("autoinc"), QStringLiteral("ntbl"), QStringLiteral("lpu"),
                           QStringLiteral("period"), QStringLiteral("god"), QStringLiteral("\"ROW\""),
                           QStringLiteral("tipsvoda")};
        for (int k = 1; k <= kNumericColumns; ++k) fields << QStringLiteral("n%1").arg(k);
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
        st.prepare(data::toCp1251(QStringLiteral("insert into temp (") + fields.join(',') + QStringLiteral(") values (") +
                                  marks.join(',') + ')'));
        key = {fb::Value(static_cast<std::int64_t>(run)), fb::Value(r.ntbl), fb::Value(),
               fb::Value(data::toCp1251(consolidation::paddedPeriod(r.period.code))), fb::Value(r.year),
               fb::Value(data::toCp1251(r.row))};
    }
    // A line of `lpu`; without values an empty one (no consolidated row).
    void append(const QString& lpu, const Values* values) {
        Values params = key;
        params[2] = fb::Value(data::toCp1251(lpu));
        params.push_back(fb::Value(++count));
        if (values)
            params.insert(params.end(), values->begin(), values->end());
        else
            params.resize(params.size() + kNumericColumns);
        st.execute(params);
    }
    fb::Statement st;
    Values key;
    int count = 0;
};

StrArrayRun::StrArrayRun(data::TfDM& dm) : dm_(dm) {}

StrArrayRun::~StrArrayRun() = default;

QString StrArrayRun::linesSelect() const {
    return QStringLiteral("select * from temp where autoinc=") + QString::number(runNumber_) +
           QStringLiteral(" order by tipsvoda");
}

void StrArrayRun::finish() { dropLines(true); }

void StrArrayRun::dropLines(bool commit) {
    if (runNumber_ == 0) return;
    dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(runNumber_), commit);
}

void StrArrayRun::readTerritory(const QString& lpu, bool fullNames) {
    territory_ = {};
    const std::vector<QStringList> rows = consolidation::queryRows(
        dm_, QStringLiteral("select a, b, b1, c, a3 from kodif where a=") + sqlQuote(lpu.trimmed()));
    if (rows.empty()) return;
    const QStringList& r = rows.front();
    territory_.code = r.value(0).trimmed();
    territory_.name = (fullNames && !r.value(2).trimmed().isEmpty() ? r.value(2) : r.value(1)).trimmed();
    const QString a3 = r.value(4), c = r.value(3).trimmed();
    territory_.composition = a3.trimmed().isEmpty() ? c : a3.trimmed();
    territory_.members = consolidation::recordMembers(a3, c);
    territory_.expanded =
        consolidation::expandMembers(territory_.members, consolidation::readCodifierEntries(dm_));
}

void StrArrayRun::report(double share) {
    hooks.report(std::clamp(static_cast<int>(share * 100.0), 0, 100));
}

StrArrayRun::Outcome StrArrayRun::run(const StrArrayRequest& r) {
    // The lines are the window's own: they are read in the same transaction
    // and need no commit of their own (a commit waits for the disk).
    dropLines(false);
    runNumber_ = consolidation::newRunNumber(dm_);
    lines_ = 0;
    report(0);
    readTerritory(r.lpu, r.fullNames);

    // The districts of a region: asked before anything is read.
    const int districts = r.medVersion ? consolidation::districtCount(territory_.code, r.regionCode) : 0;
    const bool byDistrict = districts > 0;
    const bool sourceRows =
        byDistrict && ui::askYesNo(texts::kDistrictQuestion, ui::kCaptionQuestion);

    const consolidation::MemberSet expanded(territory_.expanded), unexpanded(territory_.members);
    const bool summary = r.mode == consolidation::RunMode::TableGroup;
    const QString source = summary ? QStringLiteral("svod") : QStringLiteral("tbl");
    const QString rowCondition = QStringLiteral(" and \"ROW\"=") + sqlQuote(r.row);

    std::vector<SourceLine> lines;
    QHash<QString, Values> stored;
    std::vector<qint64> helperRuns;
    try {
        // A member's several periods are combined by the columns' rules, as
        // consolidating that member alone would store them.
        const consolidation::ColumnRules rules =
            summary || !r.period.multiPeriod() ? consolidation::ColumnRules{} : consolidation::readColumnRules(dm_, r.ntbl, r.year);
        if (!summary && r.period.multiPeriod() && consolidation::anyCombined(rules)) {
            const qint64 members = consolidation::newRunNumber(dm_), presence = consolidation::newRunNumber(dm_);
            helperRuns = {members, presence};
            expanded.store(dm_, members);
            consolidation::TblScope scope;
            // The presence of a period counts any row of the table; the lines read only the chosen row.
            scope.tableCondition = QStringLiteral("tbl.Ntbl=") + QString::number(r.ntbl) +
                                   QStringLiteral(" and tbl.\"ROW\"=") + sqlQuote(r.row);
            scope.tables = {r.ntbl};
            scope.year = r.year;
            scope.periods = r.period.components;
            dm_.execSql(consolidation::presenceInsert(scope, members, presence));
            lines = readLines(dm_, QStringLiteral("select m.lpu, ") + sums(QStringLiteral("m.")) + QStringLiteral(" from (") +
                                       consolidation::memberLinesSelect(scope, presence, rules, false) +
                                       QStringLiteral(") m group by m.lpu order by m.lpu"));
        } else {
            lines = readLines(dm_, QStringLiteral("select lpu, ") + sums(QString()) + QStringLiteral(" from ") + source +
                                       QStringLiteral(" where Ntbl=") + QString::number(r.ntbl) + QStringLiteral(" and god=") +
                                       QString::number(r.year) +
                                       consolidation::tblPeriodCondition(r.period.components, false) + rowCondition +
                                       QStringLiteral(" group by lpu order by lpu"));
        }
        for (SourceLine& s : readLines(dm_, QStringLiteral("select lpu, ") + sums(QString()) +
                                                QStringLiteral(" from svod where Ntbl=") + QString::number(r.ntbl) +
                                                QStringLiteral(" and god=") + QString::number(r.year) +
                                                QStringLiteral(" and period=") +
                                                sqlQuote(consolidation::paddedPeriod(r.period.code)) + rowCondition +
                                                QStringLiteral(" group by lpu")))
            stored.insert(s.lpu, std::move(s.n));
    } catch (const std::exception&) {
        for (qint64 h : helperRuns) dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(h));
        ui::showError(texts::kSourceFailed);
        return Outcome::Failed;
    }
    for (qint64 h : helperRuns) dm_.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(h));

    Lines out(dm_, runNumber_, r);
    const auto line = [&](const QString& lpu, const Values* sumsOfLpu) {
        const auto s = stored.constFind(lpu);
        out.append(lpu, s != stored.cend() ? &*s : sumsOfLpu);
        ++lines_;
    };
    const auto stopped = [] { return Outcome::Interrupted; };

    const double total = static_cast<double>(std::max<size_t>(lines.size(), 1));
    if (!byDistrict) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (hooks.stop()) return stopped();
            if (expanded.matches(lines[i].lpu)) line(lines[i].lpu, &lines[i].n);
            report((i + 1) / total);
        }
    } else {
        const consolidation::MemberSet& listed = sourceRows ? expanded : unexpanded;
        for (int k = 1; k <= districts; ++k) {
            const QString district = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            QSet<QString> records;
            QString districtCode;
            for (const QStringList& rec : consolidation::queryRows(
                     dm_, QStringLiteral("select a, c from kodif where raion=") + sqlQuote(district))) {
                records.insert(rec.value(0).trimmed());
                if (rec.value(1).trimmed() == district + QStringLiteral("00")) districtCode = rec.value(0).trimmed();
            }
            for (size_t i = 0; i < lines.size(); ++i) {
                if (hooks.stop()) return stopped();
                const QString& lpu = lines[i].lpu;
                if (lpu.mid(4, 2) == QStringLiteral("00") || !records.contains(lpu) || !listed.matches(lpu)) continue;
                line(lpu, expanded.matches(lpu) ? &lines[i].n : nullptr);
            }
            if (!districtCode.isEmpty()) line(districtCode, nullptr);
            // One district's share of the whole, whatever the number of districts.
            report(static_cast<double>(k) / districts);
        }
    }
    // The record's own total, never summed here: what the consolidation stored, or nothing.
    if (territory_.expanded.value(0) != territory_.code.mid(2)) line(territory_.code, nullptr);
    report(1);
    return Outcome::Built;
}

}  // namespace vexo::arrays

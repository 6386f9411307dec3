/*
 * Builds a row array. For one record, table, year, period and row, it writes one scratch line per
 * member into TEMP under a fresh run number. For each member it prefers the consolidated sums
 * stored in SVOD over the sums read from the member's own lines. When the record's region has
 * districts, members are grouped district by district, and each group is followed by the
 * district's own code line. The caller sets the hooks and calls run(), then reads the lines
 * through linesSelect(); finish() removes them, and runNumber_ and lines_ carry the state between
 * these calls.
 */
#include "str_array_run.h"

#include "member_lines.h"
#include "scratch_lines.h"

#include "array_texts.h"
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

// "sum(n1) n1,...,sum(n30) n30".
QString sums() {
    // Yields kNumericColumns aggregates, each aliased to its own column name, so the SVOD query's
    // rows come back with the same N columns as a member line and fill MemberLine::n the same way.
    QStringList out;
    for (int k = 1; k <= kNumericColumns; ++k) out << QStringLiteral("sum(n%1) n%1").arg(k);
    return out.join(QLatin1Char(','));
}

}  // namespace

StrArrayRun::StrArrayRun(data::TfDM& dm) : dm_(dm) {}

StrArrayRun::~StrArrayRun() = default;

QString StrArrayRun::linesSelect() const { return ScratchLines::select(runNumber_); }

void StrArrayRun::finish() { dropLines(true); }

void StrArrayRun::dropLines(bool commit) { ScratchLines::drop(dm_, runNumber_, commit); }

void StrArrayRun::readTerritory(const QString& lpu, bool fullNames) {
    territory_ = readRunTerritory(dm_, lpu, fullNames);
}

void StrArrayRun::report(double share) {
    // A share of 0.335 reports 33; shares below 0 or above 1 are held at 0 and 100.
    hooks.report(std::clamp(static_cast<int>(share * 100.0), 0, 100));
}

StrArrayRun::Outcome StrArrayRun::run(const StrArrayRequest& r) {
    // The lines are the window's own: they are read in the same transaction
    // and need no commit of their own (a commit waits for the disk).
    dropLines(false);
    // Each run gets a number of its own, so rows of earlier runs, already dropped above, never mix
    // with this run's lines.
    runNumber_ = consolidation::newRunNumber(dm_);
    lines_ = 0;
    report(0);
    readTerritory(r.lpu, r.fullNames);

    // The districts of a region: asked before anything is read.
    const int districts = r.medVersion ? consolidation::districtCount(territory_.code, r.regionCode) : 0;
    const bool byDistrict = districts > 0;
    // The question is only asked when the region has districts; without districts sourceRows stays
    // false and no dialog appears.
    const bool sourceRows =
        byDistrict && ui::askYesNo(texts::kDistrictQuestion, ui::kCaptionQuestion);

    // expanded decides whose own sums may be used; in district mode, when the question is
    // declined, unexpanded decides which members are listed at all.
    const consolidation::MemberSet expanded(territory_.expanded), unexpanded(territory_.members);
    const QString rowCondition = QStringLiteral(" and \"ROW\"=") + sqlQuote(r.row);

    std::vector<MemberLine> lines;
    QHash<QString, Values> stored;
    try {
        lines = readMemberLines(dm_, {r.mode, r.ntbl, r.year, r.period, r.row}, expanded);
        // Stored SVOD sums per LPU; in line() these win over a member's own sums, so a
        // consolidated member shows what the consolidation stored.
        for (MemberLine& s : readLines(dm_, QStringLiteral("select lpu, ") + sums() +
                                                QStringLiteral(" from svod where Ntbl=") + QString::number(r.ntbl) +
                                                QStringLiteral(" and god=") + QString::number(r.year) +
                                                QStringLiteral(" and period=") +
                                                sqlQuote(consolidation::paddedPeriod(r.period.code)) + rowCondition +
                                                QStringLiteral(" group by lpu")))
            stored.insert(s.lpu, std::move(s.n));
    } catch (const std::exception&) {
        // A failure of either read ends the run before anything is written to TEMP, and lines_
        // stays 0.
        ui::showError(texts::kSourceFailed);
        return Outcome::Failed;
    }

    ScratchLines out(dm_, {runNumber_, r.ntbl, r.period.code, r.year, r.row});
    // A null sumsOfLpu means the line gets the stored SVOD sums if there are any, otherwise no
    // values.
    const auto line = [&](const QString& lpu, const Values* sumsOfLpu) {
        const auto s = stored.constFind(lpu);
        out.append(lpu, s != stored.cend() ? &*s : sumsOfLpu);
        ++lines_;
    };
    const auto stopped = [] { return Outcome::Interrupted; };

    // The divisor is kept at least 1 so the progress share stays defined when no member lines were
    // read.
    const double total = static_cast<double>(std::max<size_t>(lines.size(), 1));
    if (!byDistrict) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (hooks.stop()) return stopped();
            // Only members of the expanded composition become lines; progress still counts every
            // line read.
            if (expanded.matches(lines[i].lpu)) line(lines[i].lpu, &lines[i].n);
            report((i + 1) / total);
        }
    } else {
        const consolidation::MemberSet& listed = sourceRows ? expanded : unexpanded;
        for (int k = 1; k <= districts; ++k) {
            // Two-digit district number: k=3 gives "03".
            const QString district = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            QSet<QString> records;
            QString districtCode;
            for (const QStringList& rec : consolidation::queryRows(
                     dm_, QStringLiteral("select a, c from kodif where raion=") + sqlQuote(district))) {
                // records gathers every codifier code of the district; districtCode is the one
                // whose C is the district number followed by "00", e.g. "0300" for district 03.
                records.insert(rec.value(0).trimmed());
                if (rec.value(1).trimmed() == district + QStringLiteral("00")) districtCode = rec.value(0).trimmed();
            }
            for (size_t i = 0; i < lines.size(); ++i) {
                if (hooks.stop()) return stopped();
                const QString& lpu = lines[i].lpu;
                // Skipped are codes whose fifth and sixth characters are "00", codes outside this
                // district and codes not in the chosen member set; a listed member outside the
                // expanded composition gets stored sums only.
                if (lpu.mid(4, 2) == QStringLiteral("00") || !records.contains(lpu) || !listed.matches(lpu)) continue;
                line(lpu, expanded.matches(lpu) ? &lines[i].n : nullptr);
            }
            // The district's own line follows its members, and only when the codifier has such a
            // code for it.
            if (!districtCode.isEmpty()) line(districtCode, nullptr);
            // One district's share of the whole, whatever the number of districts.
            report(static_cast<double>(k) / districts);
        }
    }
    // The record's own total, never summed here: what the consolidation stored, or nothing.
    if (territory_.expanded.value(0) != territory_.code.mid(2)) line(territory_.code, nullptr);
    report(1);
    // Built is returned even when no line was written.
    return Outcome::Built;
}

}  // namespace vexo::arrays

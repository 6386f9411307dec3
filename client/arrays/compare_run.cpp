/*
 * Builds an analytical table's lines in TEMP under a fresh run number. run() settles the entry
 * through chooseEntry's questions and reads the member lines of the entry's territory. For the
 * region in the med version it groups them into district lines valued from SVOD; otherwise each
 * matching member gets a line. Each line gets a deviation and a percentage against the indicator's
 * comparison value, then the entry's stored total and an indicator line follow, and all of them
 * are appended to TEMP. A regional run rewrites state.comparison and reports a mismatch with the
 * stored value.
 */
#include "compare_run.h"

#include "array_texts.h"
#include "compare_texts.h"
#include "member_lines.h"
#include "scratch_lines.h"

#include "consolidation/member_condition.h"
#include "consolidation/scratch_runs.h"
#include "consolidation/sql_rows.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "ui/dialogs.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace vexo::arrays {

using consolidation::kNumericColumns;
using data::sqlQuote;

namespace {

using Values = std::vector<fb::Value>;  // N1..N30 of a line

// The regions of the district breakdown: always 28, whatever the region.
constexpr int kDistricts = 28;

// 1..30 for the fields N1..N30 in any case, 0 for every other field.
int numericIndex(const QString& field) {
    // Example: " n7 " trims to "n7" and gives 7; "N0" and "NX" give 0.
    static const QRegularExpression kField(QStringLiteral("^N([0-9]{1,2})$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = kField.match(field.trimmed());
    if (!m.hasMatch()) return 0;
    const int n = m.captured(1).toInt();
    return n >= 1 && n <= kNumericColumns ? n : 0;
}

// A value a deviation can be taken from; a text is none.
std::optional<double> numberOf(const fb::Value& v) {
    // Numeric, integer and double values count; a null or a text gives none, so such a line gets
    // no deviation.
    if (v.is<fb::Numeric>()) return v.get<fb::Numeric>().toDouble();
    if (v.is<std::int64_t>()) return static_cast<double>(v.get<std::int64_t>());
    if (v.is<double>()) return v.get<double>();
    return std::nullopt;
}

}  // namespace

struct CompareRun::Line {
    enum class Kind { Member, District, Total, Indicator };
    QString lpu;
    Kind kind = Kind::Member;
    Values n = Values(kNumericColumns);
};

CompareRun::CompareRun(data::TfDM& dm) : dm_(dm) {}

CompareRun::~CompareRun() = default;

QString CompareRun::linesSelect() const { return ScratchLines::select(runNumber_); }

void CompareRun::finish() { dropLines(true); }

void CompareRun::dropLines(bool commit) { ScratchLines::drop(dm_, runNumber_, commit); }

std::optional<CompareEntry> CompareRun::chooseEntry(data::TfDM& dm, const CompareRequest& r,
                                                    const IndicatorState& state) {
    const QString region = r.regionCode.trimmed();
    // With an indicator, the entry and reference stand as requested and no question is asked.
    if (state.present) return CompareEntry{r.lpu.trimmed(), r.reference};
    if (r.reference == CompareReference::Country) {
        if (!ui::askYesNo(texts::kAskCountry, ui::kCaptionQuestion)) return std::nullopt;
    } else if (r.lpu.trimmed() != region) {
        if (!ui::askYesNo(texts::kAskRegion, ui::kCaptionQuestion)) return std::nullopt;
    } else {
        return CompareEntry{region, CompareReference::Region};
    }
    // The region must exist as a KODIF.A code; this is checked only after the user agreed to move
    // there.
    if (consolidation::queryColumn(dm, QStringLiteral("select a from kodif where a=") + sqlQuote(region)).isEmpty()) {
        ui::showWarning(texts::territoryNotFound(region), ui::kCaptionError);
        return std::nullopt;
    }
    return CompareEntry{region, CompareReference::Region};
}

CompareRun::Outcome CompareRun::run(const CompareRequest& request, IndicatorState& state) {
    // Cleared first, so a declined or failed run does not report the previous run's mismatch.
    mismatch_ = false;
    const std::optional<CompareEntry> entry = chooseEntry(dm_, request, state);
    if (!entry) return Outcome::Declined;
    CompareRequest r = request;
    r.lpu = entry->lpu;
    r.reference = entry->reference;
    // The row is padded to three digits, "3" becoming "003", so that it matches the stored ROW.
    r.row = r.row.trimmed().rightJustified(3, QLatin1Char('0'));
    done_ = r;
    // Without explicit fields, only the chosen field is avoided: chosen N30 puts the deviation in
    // N29 and the percentage in N28.
    fields_ = r.fields.value_or(compareFields({r.field}));
    const int chosen = numericIndex(r.field);
    const int deviation = numericIndex(fields_.deviation), percentage = numericIndex(fields_.percentage);

    // The lines are the window's own: read in the same transaction, no commit of their own.
    dropLines(false);
    runNumber_ = consolidation::newRunNumber(dm_);
    lines_ = 0;
    memberLines_ = 0;
    comparedWith_.reset();
    hooks.report(0);

    const QString region = r.regionCode.trimmed();
    const bool regional = r.lpu == region;
    const bool country = r.reference == CompareReference::Country;
    // The district question is asked only for the region's own entry; Yes adds the member lines of
    // each district ahead of its district line.
    const bool institutions = regional && ui::askYesNo(texts::kDistrictQuestion, ui::kCaptionQuestion);
    territory_ = readRunTerritory(dm_, r.lpu, r.fullNames);
    const consolidation::MemberSet members(territory_.expanded);

    std::vector<MemberLine> source;
    try {
        source = readMemberLines(dm_, {r.mode, r.ntbl, r.year, r.period, r.row}, members);
    } catch (const std::exception&) {
        ui::showError(texts::kSourceFailed);
        return Outcome::Failed;
    }

    // The stored consolidation of a code: the chosen cell (null for a field
    // that is no number), none when there is no row.
    const QString cell = chosen ? QStringLiteral("n%1").arg(chosen) : QStringLiteral("null");
    const auto stored = [&](const QString& code) -> std::optional<fb::Value> {
        fb::Statement st(dm_.transaction(),
                         data::toCp1251(QStringLiteral("select ") + cell + QStringLiteral(" from svod where ntbl=") +
                                        QString::number(r.ntbl) + QStringLiteral(" and god=") + QString::number(r.year) +
                                        QStringLiteral(" and lpu=") + sqlQuote(code) + QStringLiteral(" and \"ROW\"=") +
                                        sqlQuote(r.row) + QStringLiteral(" and period=") +
                                        sqlQuote(consolidation::paddedPeriod(r.period.code))));
        st.execute();
        // No row gives none; a row with a null cell gives a null value, which callers keep as an
        // empty line value.
        if (!st.fetch()) return std::nullopt;
        return st.value(0);
    };
    const auto valueOf = [&](const Line& l) -> std::optional<double> {
        return chosen ? numberOf(l.n[static_cast<size_t>(chosen - 1)]) : std::nullopt;
    };
    // Deviation and percentage against `against`; both emptied when it is
    // not above zero (0: nothing to compare with) or the line has no value.
    const auto compare = [&](Line& l, double against) {
        const std::optional<double> v = valueOf(l);
        // Example: value 330 against 318.4 gives deviation 11.6 and percentage about 103.64, both
        // passed through kopecks; a zero value or a zero comparison leaves both empty.
        const bool shown = against > 0 && v && *v != 0;
        if (deviation) l.n[static_cast<size_t>(deviation - 1)] =
            shown ? fb::Value(IndicatorStore::kopecks(*v - against)) : fb::Value();
        if (percentage) l.n[static_cast<size_t>(percentage - 1)] =
            shown ? fb::Value(IndicatorStore::kopecks(*v / against * 100.0)) : fb::Value();
    };
    constexpr double kNothing = 0.0;

    std::vector<Line> lines;
    const auto cellLine = [&](const QString& code, Line::Kind kind, const fb::Value& value) -> Line& {
        // Only the chosen field is set; the other fields stay null until compare fills the
        // deviation and percentage.
        Line l{code, kind};
        if (chosen) l.n[static_cast<size_t>(chosen - 1)] = value;
        lines.push_back(std::move(l));
        return lines.back();
    };
    const auto memberLine = [&](const MemberLine& m) {
        Line l{m.lpu, Line::Kind::Member, m.n};
        // Resized to the full count of numeric columns, so the deviation and percentage indices
        // fit even when the source line has fewer fields.
        l.n.resize(kNumericColumns);
        lines.push_back(std::move(l));
    };
    const QString periodCode = r.period.code.trimmed();

    bool interrupted = false;
    // At least 1, so the progress shares never divide by zero when no source rows were read.
    const double rows = static_cast<double>(std::max<size_t>(source.size(), 1));
    const auto report = [&](double share) { hooks.report(std::clamp(static_cast<int>(share * 100.0), 0, 100)); };
    if (r.medVersion && regional) {
        for (int k = 1; k <= kDistricts && !interrupted; ++k) {
            // District numbers have two digits: 1 becomes "01", and the district's own KODIF row
            // is the one whose C is "0100".
            const QString district = QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0'));
            QSet<QString> records;
            QString districtCode;
            for (const QStringList& rec : consolidation::queryRows(
                     dm_, QStringLiteral("select a, c from kodif where raion=") + sqlQuote(district))) {
                records.insert(rec.value(0).trimmed());
                if (rec.value(1).trimmed() == district + QStringLiteral("00")) districtCode = rec.value(0).trimmed();
            }
            bool counted = false;
            for (size_t i = 0; i < source.size(); ++i) {
                if (hooks.stop()) {
                    interrupted = true;
                    break;
                }
                const QString& lpu = source[i].lpu;
                // A source row counts only when its fifth and sixth characters are not "00" and it
                // belongs to this district.
                if (lpu.mid(4, 2) != QStringLiteral("00") && records.contains(lpu)) {
                    counted = true;
                    if (institutions) memberLine(source[i]);
                }
                // District k's progress share runs from (k-1)/28 to k/28 as its source rows pass.
                report((k - 1 + (i + 1) / rows) / kDistricts);
            }
            // A district gets a line only when a member was found and it has a code of its own; a
            // missing SVOD row is reported and the line is added empty.
            if (interrupted || !counted || districtCode.isEmpty()) continue;
            const std::optional<fb::Value> value = stored(districtCode);
            if (!value) ui::showError(texts::svodNotFound(districtCode, periodCode, r.year));
            cellLine(districtCode, Line::Kind::District, value.value_or(fb::Value()));
        }
    } else {
        for (size_t i = 0; i < source.size(); ++i) {
            if (hooks.stop()) {
                interrupted = true;
                break;
            }
            if (members.matches(source[i].lpu)) memberLine(source[i]);
            report((i + 1) / rows);
        }
    }

    // Members and districts against the value the indicator had when the run began.
    const double before = state.present ? state.comparison : kNothing;
    for (Line& l : lines) compare(l, before);
    // Counted before the total and indicator lines, which always come after the member and
    // district lines.
    memberLines_ = static_cast<int>(lines.size());
    if (state.present && before > 0) comparedWith_ = before;

    // The entry's own stored total, also after an interruption.
    if (!lines.empty() && (r.lpu.mid(4, 2) == QStringLiteral("00") || regional)) {
        const std::optional<fb::Value> value = stored(r.lpu);
        if (!value) ui::showError(texts::svodNotFound(r.lpu, periodCode, r.year), ui::kCaptionAttention);
        Line& total = cellLine(r.lpu, Line::Kind::Total, value.value_or(fb::Value()));
        // Under a region reference the region's total gets no deviation, since it becomes the
        // comparison value itself; for the country and for other entries it is set against the
        // starting value.
        if (!regional || country)
            compare(total, before);
        else
            compare(total, kNothing);
        // A regional run replaces the comparison with its total, or 0 under the country reference;
        // differs() and the comparison below use this value.
        if (regional) state.comparison = country ? 0.0 : valueOf(total).value_or(0.0);
    }
    // A non-regional entry under a region reference gets the region's line with the comparison
    // value; under the country reference the line carries the stored value and the country code.
    // Indicator lines get no deviation.
    if (state.present && !country && !regional)
        compare(cellLine(region, Line::Kind::Indicator, IndicatorStore::kopecks(state.comparison)), kNothing);
    if (state.present && country)
        compare(cellLine(r.countryCode.trimmed(), Line::Kind::Indicator, IndicatorStore::kopecks(state.stored)),
                kNothing);

    if (!interrupted) {
        // Without an indicator the region's lines are set against the total the run has just read.
        if (!state.present) {
            // Only a regional run compares here, its non-total lines against the total just read;
            // for other entries every line is emptied.
            for (Line& l : lines)
                compare(l, regional && l.kind != Line::Kind::Total ? state.comparison : kNothing);
            if (regional && state.comparison > 0) comparedWith_ = state.comparison;
        }
        // A mismatch is looked for only in a completed run under a region reference that has an
        // indicator.
        mismatch_ = state.present && !country && state.differs();
    }

    ScratchLines out(dm_, {runNumber_, r.ntbl, r.period.code, r.year, r.row});
    // Every line is written, including those of an interrupted run, and lines_ counts them all.
    for (const Line& l : lines) out.append(l.lpu, &l.n);
    lines_ = static_cast<int>(lines.size());
    if (!interrupted) report(1);
    if (mismatch_) ui::showError(texts::kMismatch);
    return interrupted ? Outcome::Interrupted : Outcome::Built;
}

}  // namespace vexo::arrays

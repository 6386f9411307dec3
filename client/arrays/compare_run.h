#pragma once

#include "array_run_hooks.h"
#include "compare_indicator.h"
#include "compare_rules.h"

#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"

#include <QString>

#include <optional>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// What an analytical table compares: one cell over the members of an entry.
struct CompareRequest {
    consolidation::RunMode mode = consolidation::RunMode::CurrentTable;
    int ntbl = 0;
    int year = 0;
    consolidation::PeriodItem period;
    QString lpu;                          // KODIF.A of the entry chosen
    QString row = QStringLiteral("001");  // "001" for a single-row table
    QString field;                        // the chosen column's field, "N5" (any case)
    CompareReference reference = CompareReference::Region;
    // Where the deviation and the percentage go; by default placed beside the chosen field alone.
    std::optional<CompareFields> fields;
    bool medVersion = true;                      // setting MedVersion
    QString regionCode = QStringLiteral("011166");   // setting KodZelmObl
    QString countryCode = QStringLiteral("019988");  // setting KodRF
    bool fullNames = false;                      // setting NewLpuB
};

// The entry and reference a run goes on with after its questions.
struct CompareEntry {
    QString lpu;
    CompareReference reference = CompareReference::Region;
};

// An analytical table without a window: the member lines (or, for the
// region, the district breakdown), the entry's total and the indicator's
// line into TEMP under a run number of its own, each line beside its
// deviation from the comparison value and its percentage of it. The run
// changes the window's indicator state as a run of the region recomputes it.
class CompareRun {
public:
    enum class Outcome {
        Built,
        Interrupted,  // the lines made so far stay, with the total and indicator lines
        Declined,     // a question answered No, or the region missing: nothing changed
        Failed,       // the source rows could not be read: its message was shown
    };

    explicit CompareRun(data::TfDM& dm);
    ~CompareRun();
    CompareRun(const CompareRun&) = delete;
    CompareRun& operator=(const CompareRun&) = delete;

    ArrayRunHooks hooks;

    // Without an indicator the table is made for the region first: asks
    // whether to go there, and checks that the codifier has it. None when
    // the run ends here.
    static std::optional<CompareEntry> chooseEntry(data::TfDM& dm, const CompareRequest& request,
                                                   const IndicatorState& state);

    Outcome run(const CompareRequest& request, IndicatorState& state);

    // The request as the last run carried it out (entry and reference after the questions).
    const CompareRequest& request() const { return done_; }
    const CompareFields& fields() const { return fields_; }
    const consolidation::RunTerritory& territory() const { return territory_; }
    // The list's regional value differs from the one the run recomputed.
    bool mismatch() const { return mismatch_; }
    qint64 runNumber() const { return runNumber_; }
    int lineCount() const { return lines_; }
    // The member and district lines, which come first; the total and indicator lines follow.
    int memberLineCount() const { return memberLines_; }
    // What the member lines were set against; none when they got no deviation.
    std::optional<double> comparedWith() const { return comparedWith_; }
    // "select * from temp where autoinc=N order by tipsvoda": the lines in order.
    QString linesSelect() const;
    // Removes this run's lines (and nothing else) from TEMP; committed.
    void finish();

private:
    struct Line;
    void dropLines(bool commit);

    data::TfDM& dm_;
    CompareRequest done_;
    CompareFields fields_;
    consolidation::RunTerritory territory_;
    qint64 runNumber_ = 0;
    int lines_ = 0;
    int memberLines_ = 0;
    std::optional<double> comparedWith_;
    bool mismatch_ = false;
};

}  // namespace vexo::arrays

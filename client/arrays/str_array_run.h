#pragma once

#include "array_run_hooks.h"

#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"

#include <QString>

#include <functional>
#include <optional>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// What a row array lays out.
struct StrArrayRequest {
    consolidation::RunMode mode = consolidation::RunMode::CurrentTable;
    int ntbl = 0;            // the table (mode 2: the summary table) whose rows are read
    int year = 0;
    consolidation::PeriodItem period;
    QString lpu;             // KODIF.A of the chosen record
    QString row = QStringLiteral("001");  // the chosen row; "001" for a single-row table
    bool medVersion = true;  // settings MedVersion and KodZelmObl
    QString regionCode;
    bool fullNames = false;  // setting NewLpuB
};

// A row array without a window: one line per member of the record's
// composition into TEMP under a run number of its own, then the district
// lines and the record's stored total. The window (or a test, or a bench)
// sets the hooks and calls run().
class StrArrayRun {
public:
    enum class Outcome { Built, Interrupted, Failed };

    explicit StrArrayRun(data::TfDM& dm);
    ~StrArrayRun();
    StrArrayRun(const StrArrayRun&) = delete;
    StrArrayRun& operator=(const StrArrayRun&) = delete;

    ArrayRunHooks hooks;

    Outcome run(const StrArrayRequest& request);

    // The scratch run number of the lines shown, 0 before the first run.
    qint64 runNumber() const { return runNumber_; }
    int lineCount() const { return lines_; }
    const consolidation::RunTerritory& territory() const { return territory_; }
    // "select * from temp where autoinc=N order by tipsvoda": the lines in order.
    QString linesSelect() const;
    // Removes this run's lines (and nothing else) from TEMP; committed.
    void finish();

private:
    void readTerritory(const QString& lpu, bool fullNames);
    void dropLines(bool commit);
    void report(double share);

    data::TfDM& dm_;
    qint64 runNumber_ = 0;
    int lines_ = 0;
    consolidation::RunTerritory territory_;
};

}  // namespace vexo::arrays

#pragma once

#include "array_run_hooks.h"

#include <QString>

#include <optional>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// One row of a table for one codifier entry, period by period over a year.
struct TimeArrayRequest {
    int ntbl = 0;
    int year = 0;
    QString entry;  // KODIF.A
    QString row;    // the chosen row code; a single-row table gives "001"
};

// The row code a time array reads: the chosen one, or "001" when the table
// has no fixed rows.
QString timeArrayRow(bool multiRow, const QString& chosen);

struct TimeArrayResult {
    enum class Outcome { Built, Interrupted };
    Outcome outcome = Outcome::Built;
    QString gridSelect;  // both run numbers, by year and period
    int lines = 0;
};

// Copies the entry's own TBL and SVOD rows into TEMP. An entered row and a
// stored consolidation of one period share TEMP's key, so the SVOD copies go
// under a second run number of the window, shown and deleted with the first.
class TimeArrayRun {
public:
    explicit TimeArrayRun(data::TfDM& dm) : dm_(dm) {}
    TimeArrayRun(const TimeArrayRun&) = delete;
    TimeArrayRun& operator=(const TimeArrayRun&) = delete;

    ArrayRunHooks hooks;

    TimeArrayResult run(const TimeArrayRequest& request);
    // "autoinc in (entered, stored)"; none before a run.
    QString ownRows() const;
    std::optional<qint64> enteredRun() const { return entered_; }
    std::optional<qint64> storedRun() const { return stored_; }
    // Closing: this window's scratch rows go (TEMP emptied when alone).
    void finish();

private:
    void dropOwnRows();

    data::TfDM& dm_;
    std::optional<qint64> entered_, stored_;
};

}  // namespace vexo::arrays

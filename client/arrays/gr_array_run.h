#pragma once

#include "array_run_hooks.h"
#include "consolidation/period_table.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// What a column array lays out: one column of the ticked rows over the
// members of a codifier entry, for one period item and year.
struct GrArrayRequest {
    int ntbl = 0;
    int year = 0;
    consolidation::PeriodItem period;
    QString entry;      // KODIF.A of the chosen record
    QString field;      // data field of the chosen column ("N5")
    QStringList rows;   // ticked row codes, in list order
    bool fullNames = false;  // member names from B1 (setting NewLpuB)
};

// A member of the list: its line value goes into N<position>.
struct GrArrayMember {
    int position = 0;   // 1-based
    QString code;       // KODIF.C
    QString name;       // B or B1; empty when the codifier has no such member
    bool inCodifier = false;
};

struct GrArrayResult {
    enum class Outcome { Built, Interrupted, Refused };
    Outcome outcome = Outcome::Refused;
    QString message;                     // why it was refused
    QString entryName;
    std::vector<GrArrayMember> members;  // in list order, absent ones included
    QString gridSelect;                  // this window's lines of GRARRAY
    int lines = 0;
};

// GRARRAY is shared by every user and carries no run number of its own: a
// run owns the block of AUTOINC values it takes from the generator for its
// lines, reads and deletes only those, and empties the table only when
// nobody else is attached. TEMP is not touched.
class GrArrayRun {
public:
    explicit GrArrayRun(data::TfDM& dm) : dm_(dm) {}
    ~GrArrayRun() = default;
    GrArrayRun(const GrArrayRun&) = delete;
    GrArrayRun& operator=(const GrArrayRun&) = delete;

    ArrayRunHooks hooks;

    GrArrayResult run(const GrArrayRequest& request);
    // "autoinc between first and last" of this window's lines (none before a run).
    QString ownLines() const;
    // Closing: this window's lines go.
    void finish();

private:
    void dropOwnLines();

    data::TfDM& dm_;
    std::optional<qint64> first_, last_;
};

}  // namespace vexo::arrays

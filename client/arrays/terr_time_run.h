#pragma once

#include "array_run_hooks.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// A period column of the territorial array: its title and the code the
// rows are stored under ("I  ", "01 ", "год").
struct TerrPeriod {
    QString name;
    QString code;
};

// The periods of a group periodicity ("кв", "пг", "мс", "гд"), in order;
// nothing for another periodicity.
std::vector<TerrPeriod> terrTimePeriods(const QString& periodicity);

enum class TerrTotal { Sum, Mean };

// One cell of a table for every member of a codifier entry, period by
// period over a year.
struct TerrTimeRequest {
    int ntbl = 0;
    int year = 0;
    QString periodicity;  // GRPNAME.PERIOD of the group
    QString entry;        // KODIF.A
    QString row;          // "001" for a single-row table
    QString field;        // data field of the chosen column
    TerrTotal total = TerrTotal::Sum;
};

struct TerrTimeResult {
    enum class Outcome { Built, Interrupted, Refused };
    Outcome outcome = Outcome::Refused;
    QString message;
    std::vector<TerrPeriod> periods;  // N1..Np; the total is N(p+1)
    QString gridSelect;
    int lines = 0;
};

// One TEMP line per member (a member listed twice in A3 gives one line); a
// member missing from the codifier gives none. A member without a
// composition is read from TBL, one with a composition from SVOD.
class TerrTimeRun {
public:
    explicit TerrTimeRun(data::TfDM& dm) : dm_(dm) {}
    TerrTimeRun(const TerrTimeRun&) = delete;
    TerrTimeRun& operator=(const TerrTimeRun&) = delete;

    ArrayRunHooks hooks;

    TerrTimeResult run(const TerrTimeRequest& request);
    std::optional<qint64> runNumber() const { return run_; }
    // Closing: this window's scratch rows go (TEMP emptied when alone).
    void finish();

private:
    data::TfDM& dm_;
    std::optional<qint64> run_;
};

}  // namespace vexo::arrays

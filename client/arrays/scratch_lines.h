#pragma once

#include "fb/statement.h"
#include "fb/value.h"

#include <QString>
#include <QtGlobal>

#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// The lines of one array run in TEMP, under the run's own number and
// numbered in TIPSVODA so the grid shows them in the order they were made.
// One prepared statement for all of them.
class ScratchLines {
public:
    struct Key {
        qint64 run = 0;
        int ntbl = 0;
        QString period;  // unpadded; stored padded as TBL keeps it
        int year = 0;
        QString row;
    };
    ScratchLines(data::TfDM& dm, const Key& key);

    // A line of `lpu` with N1..N30 (fewer are filled up empty); none: an empty line.
    void append(const QString& lpu, const std::vector<fb::Value>* values);
    int count() const { return count_; }

    // "select * from temp where autoinc=N order by tipsvoda".
    static QString select(qint64 run);
    // Removes the run's lines (and nothing else); no run yet: nothing.
    static void drop(data::TfDM& dm, qint64 run, bool commit);

private:
    fb::Statement st_;
    std::vector<fb::Value> key_;
    int count_ = 0;
};

}  // namespace vexo::arrays

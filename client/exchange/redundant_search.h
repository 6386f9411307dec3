#pragma once

#include "fb/value.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vexo::data {
class Dataset;
class TfDM;
}
namespace vexo::fb {
class Statement;
}

namespace vexo::exchange {

// The search for data rows whose institution the codifier no longer holds,
// without a window. Found rows go to TEMP under a run number of their own
// (AUTOINC), with NTBL, LPU, PERIOD, GOD, "ROW" and TIPSVODA: the full key of
// the data row, so that two list rows with one row number stay two rows and a
// deletion hits the right one. Other runs' rows in TEMP are never touched.
// Nothing here commits: deletions wait for the next commit of the shared
// transaction, like the scratch rows, which the run removes when it ends.
class RedundantSearch {
public:
    explicit RedundantSearch(data::TfDM& dm);
    ~RedundantSearch();
    RedundantSearch(const RedundantSearch&) = delete;
    RedundantSearch& operator=(const RedundantSearch&) = delete;

    qint64 runNumber() const { return run_; }

    // The key of a codifier code: trailing blanks do not count.
    static std::string codeKey(std::string code);

    struct Outcome {
        int found = 0;
        bool interrupted = false;
    };
    // Walks the rows of `data` from the first. `step` is called with the rows
    // walked every `kStepEvery` rows and at the end; false from it stops the walk.
    static constexpr int kStepEvery = 256;
    Outcome search(const data::Dataset& data, const std::function<bool(int walked, int total)>& step = {});

    // This run's scratch rows of one table, with the period's name and the
    // row's name of the metadata year; ordered by institution, year, period, row.
    QString gridSelect(int ntbl);
    // Deletes the data row of a scratch row (the full key, as the grid's
    // current row holds it) and the scratch row; a data row already gone is passed over.
    void deleteFound(const data::Dataset& scratch);
    // Deletes the data rows of every scratch row of the table, then the scratch
    // rows; returns how many there were.
    int deleteAllFound(int ntbl);
    // Removes this run's scratch rows.
    void clear();

private:
    void readCodifier();
    std::vector<fb::Value> keyOf(const data::Dataset& scratch, int row) const;

    data::TfDM& dm_;
    qint64 run_ = 0;
    std::unordered_set<std::string> codes_;
    std::unique_ptr<fb::Statement> deleteRow_;
};

}  // namespace vexo::exchange

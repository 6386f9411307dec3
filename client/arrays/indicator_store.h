#pragma once

#include "fb/value.h"

#include <QString>

#include <optional>

namespace vexo::fb {
class Transaction;
}

namespace vexo::arrays {

// The cell an indicator belongs to. `period` unpadded ("I"), `row` as the row
// list gives it (padded to three digits here).
struct IndicatorKey {
    QString period;
    int year = 0;
    int ntbl = 0;
    QString row;
    QString col;  // field name of the column; any case
};

struct Indicator {
    qint64 autoinc = 0;
    QString naim;
    std::optional<fb::Numeric> obl;  // exact, as stored: no double on the way
    std::optional<fb::Numeric> rf;
};

// What a new indicator is made of besides its key.
struct NewIndicator {
    IndicatorKey key;
    QString naim;
    QString tbl;
    QString lpu;
    QString rowName;
    QString colName;
    std::optional<double> obl;  // stored rounded to kopecks; none for empty
};

// The indicator list (ANALYTIC) as the analytical table reads and changes it.
// One key may match several rows; the lowest AUTOINC is the one used. COL is
// compared without case (older rows keep "N5" for the field "n5"), PERIOD by
// the server's rule, so "I  " and "I" are one period. Every change is
// committed at once.
class IndicatorStore {
public:
    explicit IndicatorStore(fb::Transaction& transaction) : tr_(transaction) {}

    std::optional<Indicator> find(const IndicatorKey& key);
    // Adds the row and gives its AUTOINC. Texts longer than their columns are cut.
    qint64 add(const NewIndicator& indicator);
    // OBL := value of the first matching indicator; false when there is none.
    bool correctObl(const IndicatorKey& key, double value);
    bool remove(const IndicatorKey& key);

    // A double as the exact two-decimal value OBL keeps.
    static fb::Numeric kopecks(double value);

private:
    fb::Transaction& tr_;
};

}  // namespace vexo::arrays

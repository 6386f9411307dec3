#pragma once

#include <QString>

namespace vexo::grid {

// What a number cell lets the operator type: no more decimals than the
// column shows (what is shown is what is stored), and no more digits before
// the separator than the field holds (a number is never stored cut).
struct NumberEntry {
    int decimals = 0;       // after the separator
    int integerDigits = 0;  // before it

    // Pattern of the editor's validator: a sign, any digits, the separator and
    // up to `decimals` digits. Extra digits before the separator are let
    // through, to be refused with a word rather than dropped.
    QString pattern() const;
    // Why the typed text cannot be stored; empty when it can.
    QString refusal(const QString& text) const;
};

// The rule for a field of SQL type `sqlType` (integer kinds only) holding
// `fieldScale` decimals, shown with `shownDecimals` (negative: as the field).
NumberEntry numberEntry(short sqlType, int fieldScale, int shownDecimals);

}  // namespace vexo::grid

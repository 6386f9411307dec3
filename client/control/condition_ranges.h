#pragma once

#include "fb/value.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace vexo::fb {
class Statement;
class Transaction;
}  // namespace vexo::fb

namespace vexo::control {

// Control conditions live in POKAZ with their ranges in USLK; calculation
// conditions in POKAZC with USLC. Both are read by the same rules.
enum class ConditionKind { Control, Calculation };

QString rangeTable(ConditionKind kind);      // "USLK", "USLC"
QString conditionTable(ConditionKind kind);  // "POKAZ", "POKAZC"

// A condition number is written with leading zeros to eight digits.
QString conditionNumberText(long long number);
// A1 as a number when it is a condition number: eight digits and nothing
// else ("0000001a", "5", "00000-01" are not).
std::optional<long long> conditionNumber(const QString& a1);
// An end of a range (USL1, USL2): one to eight digits.
std::optional<long long> rangeEnd(const QString& text);
// The table number FORMA names: one to three digits ("5" and "005" alike).
std::optional<int> formaNumber(const QString& forma);

// USL1..USL2: every condition number from the first to the last; a range
// whose last is below its first stands for none.
struct ConditionRange {
    long long first = 0;
    long long last = 0;
    bool isEmpty() const { return last < first; }
    bool contains(long long number) const { return number >= first && number <= last; }
};
// Nullopt when an end is not a number.
std::optional<ConditionRange> readRange(const QString& usl1, const QString& usl2);
// A1 names a condition of the range.
bool inRange(const QString& a1, const ConditionRange& range);

// The conditions of a range are the rows whose A1 lies between the two
// bounds below (eight digits each, as Windows-1251 bytes) and reads as a
// condition number: eight-digit texts sort as their numbers, anything else
// between them is dropped by `inRange`.
std::vector<fb::Value> rangeBounds(const ConditionRange& range);

// The ranges of a table in the order of AUTOINC: the rows whose FORMA reads
// as the table's number and whose ends are numbers. Prepared once for many
// tables.
class RangeReader {
public:
    RangeReader(fb::Transaction& transaction, ConditionKind kind);
    ~RangeReader();

    std::vector<ConditionRange> ranges(int table);

private:
    fb::Transaction& transaction_;
    ConditionKind kind_;
    std::unique_ptr<fb::Statement> select_;
};

}  // namespace vexo::control

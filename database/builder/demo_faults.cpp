/*
 * Keeps a fixed list of deliberate errors in the demo data, each paired with an action that
 * changes the generated rows so the listed control conditions report it. Fault years are stored
 * relative to the last demo year; demoFaults turns them into absolute years. applyDemoFaults pairs
 * each absolute fault with its action by position, so the two stay in step only because both walk
 * actions() in the same order. The actions look rows up with DemoData::at, which throws when a row
 * is missing, so the data must already hold every institution, period and row named here.
 */
#include "demo_faults.h"

#include <cmath>
#include <functional>

namespace vexo::demo {

namespace {

// Years of a fault as written below: the last demo year and the one before;
// the actions read the year from the fault they are given.
constexpr int kLast = 0;
// Added to the last year in demoFaults, so with kDemoYears at 2 such a fault lands in the first
// demo year.
constexpr int kLastMinus1 = -1;

struct FaultAction {
    DemoFault fault;  // its year relative to the last demo year
    // Receives the fault with its year already made absolute.
    std::function<void(DemoData&, const DemoFault&)> apply;
};

// Replaces a cell and carries the change into the table's total row, as the
// operator's automatic calculation would: the total stays consistent and only
// the cell itself is wrong.
void changeWithTotal(DemoData& data, const DemoFault& f, const std::string& row, const std::string& column,
                     std::int64_t value) {
    // Both lookups throw when the row is absent.
    DataRow& cell = data.at(f.table, f.lpu, f.period, f.year, row);
    DataRow& total = data.at(f.table, f.lpu, f.period, f.year, "001");
    // The total moves by the difference before the cell is overwritten, since the difference needs
    // the old value. For example, total 12000, cell 2000, new value 2700 gives a total of 12700.
    total.setNumber(column, total.number(column) + value - cell.number(column));
    cell.setNumber(column, value);
}

std::int64_t percent(std::int64_t part, std::int64_t whole) {
    return whole == 0 ? 0 : std::llround(static_cast<double>(part) * 100.0 / static_cast<double>(whole) * 100.0);
}

// Built once, on the first call; its order is the pairing order used by applyDemoFaults.
const std::vector<FaultAction>& actions() {
    static const std::vector<FaultAction> list = {
        {{1, "010102", "II", kLast, {"00001001", "00003002"},
          "Total beds at the end of the quarter (row 01, column 4) typed 5 too high: no longer the sum of the "
          "profiles, and no longer the beds of table 3000"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& total = d.at(f.table, f.lpu, f.period, f.year, "001");
             // Only row 001 changes, so it stops matching the sum of rows 002-007.
             total.setNumber("n4", total.number("n4") + units(5));
         }},
        {{1, "010201", "III", kLastMinus1, {"00001003"},
          "Children's surgical beds (row 03, column 5) exceed all surgical beds (column 4)"},
         [](DemoData& d, const DemoFault& f) {
             const std::int64_t beds = d.at(f.table, f.lpu, f.period, f.year, "003").number("n4");
             // Row 001's column 5 is kept in step by changeWithTotal.
             changeWithTotal(d, f, "003", "n5", beds + units(7));
         }},
        {{1, "010301", "I", kLast, {"00001004"},
          "Paediatric beds: more children died (row 04, column 12) than patients died in all (column 11)"},
         [](DemoData& d, const DemoFault& f) {
             const std::int64_t died = d.at(f.table, f.lpu, f.period, f.year, "004").number("n11");
             changeWithTotal(d, f, "004", "n12", died + units(1));
         }},
        {{1, "010401", "IV", kLastMinus1, {"00001006"},
          "Days of bed use of therapeutic beds (row 02, column 14) typed 3.5 days too high: the relative "
          "indicator disagrees with bed-days / average beds"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& row = d.at(f.table, f.lpu, f.period, f.year, "002");
             // 350 hundredths is the 3.5 days, added straight into a computed column.
             row.setNumber("n14", row.number("n14") + 350);
         }},
        {{2, "010101", "II", kLastMinus1, {"00002002"},
          "Operations on children in the chest (row 03, column 4) exceed all operations of that row (column 3)"},
         [](DemoData& d, const DemoFault& f) {
             const std::int64_t operations = d.at(f.table, f.lpu, f.period, f.year, "003").number("n3");
             changeWithTotal(d, f, "003", "n4", operations + units(4));
         }},
        {{2, "010402", "IV", kLast, {"00002004", "00002005"},
          "Deaths after abdominal operations (row 02, column 6) typed 13 too high: post-operative lethality "
          "passes 5 % and the deaths exceed those on surgical beds of table 1000"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& row = d.at(f.table, f.lpu, f.period, f.year, "002");
             // Reads the old n6 before changeWithTotal writes it; row and the reference inside
             // changeWithTotal are the same stable element.
             changeWithTotal(d, f, "002", "n6", row.number("n6") + units(13));
             // Lethality recomputed, as the automatic calculation leaves it.
             DataRow& total = d.at(f.table, f.lpu, f.period, f.year, "001");
             // Column 7 is derived from n6 and n3, so it is recomputed after the change, for the
             // row and for the total alike.
             row.setNumber("n7", percent(row.number("n6"), row.number("n3")));
             total.setNumber("n7", percent(total.number("n6"), total.number("n3")));
         }},
        {{3, "010501", "I", kLastMinus1, {"00003001"},
          "Income from voluntary insurance (column 3) exceeds the whole income (column 2)"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& row = d.at(f.table, f.lpu, f.period, f.year, "001");
             // Insured income becomes 150.50 above the whole income, in hundredths.
             row.setNumber("n3", row.number("n2") + 15050);
         }},
        {{4, "010107", "Iп", kLast, {"00004001"},
          "All visits (row 01, column 3) typed 100 too high: not the sum of rows 02 and 03"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& total = d.at(f.table, f.lpu, f.period, f.year, "001");
             total.setNumber("n3", total.number("n3") + units(100));
         }},
        {{200, "010303", "год", kLast, {"00200001", "00200004", "00200006"},
          "Doctors at the end of the year (row 02, column 6) typed with a digit missing: ten times fewer than a "
          "year before and than at its start, and no longer part of the total of row 01"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& row = d.at(f.table, f.lpu, f.period, f.year, "002");
             // Divides the hundredths by 1000 and rounds to whole units. For example, 4700 (47
             // doctors) becomes 4.7, rounds to 5, and is stored as 500.
             row.setNumber("n6", units(std::llround(static_cast<double>(row.number("n6")) / 1000.0)));
         }},
        {{9, "010403", "03", kLast, {"00009002"},
          "Respiratory infections: more hospitalised (row 02, column 5) than registered (column 3)"},
         [](DemoData& d, const DemoFault& f) {
             DataRow& row = d.at(f.table, f.lpu, f.period, f.year, "002");
             // Only row 002 is changed here.
             row.setNumber("n5", row.number("n3") + units(3));
         }},
    };
    return list;
}

}  // namespace

std::vector<DemoFault> demoFaults(int lastYear) {
    std::vector<DemoFault> out;
    for (const FaultAction& a : actions()) {
        out.push_back(a.fault);
        // Turns the relative year into an absolute one.
        out.back().year += lastYear;
    }
    return out;
}

void applyDemoFaults(DemoData& data) {
    const std::vector<DemoFault> faults = demoFaults(data.lastYear());
    // Uses index i for both vectors; demoFaults returns one entry per action, in the same order.
    for (size_t i = 0; i < faults.size(); ++i) actions()[i].apply(data, faults[i]);
}

}  // namespace vexo::demo

/*
 * Holds generated demo rows keyed by table, institution, period, year and row code, with cell
 * values kept as integer hundredths. generateDemoData adds four table groups for each institution
 * of the roster and then applies the demo faults to the finished set. Lookups scan every row in
 * order and skip list rows.
 */
#include "demo_data.h"

#include "demo_faults.h"
#include "demo_roster.h"
#include "demo_tables.h"

#include "data/reporting_year.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vexo::demo {

std::int64_t DataRow::number(const std::string& column) const {
    const auto it = cells.find(column);
    // A missing column, or a cell holding something other than an integer, reads as 0.
    if (it == cells.end()) return 0;
    const auto* n = std::get_if<std::int64_t>(&it->second);
    return n ? *n : 0;
}

void DataRow::setNumber(const std::string& column, std::int64_t hundredths) {
    // Zero erases the cell, so an absent cell and a zero both read back as 0.
    if (hundredths == 0)
        cells.erase(column);
    else
        cells[column] = hundredths;
}

DataRow& DemoData::add(int table, const std::string& lpu, const std::string& period, int year, const std::string& row) {
    // No check for an existing row; find and at return the first match.
    DataRow& r = rows_.emplace_back();
    r.table = table;
    r.lpu = lpu;
    r.period = period;
    r.year = year;
    r.row = row;
    return r;
}

const DataRow* DemoData::find(int table, const std::string& lpu, const std::string& period, int year,
                              const std::string& row) const {
    // Linear scan; list rows never match.
    for (const DataRow& r : rows_)
        if (!r.listRow && r.table == table && r.lpu == lpu && r.period == period && r.year == year && r.row == row)
            return &r;
    return nullptr;
}

DataRow& DemoData::at(int table, const std::string& lpu, const std::string& period, int year, const std::string& row) {
    for (DataRow& r : rows_)
        if (!r.listRow && r.table == table && r.lpu == lpu && r.period == period && r.year == year && r.row == row)
            return r;
    // Unlike find, a missing row is an error, and the message carries the full key.
    throw std::out_of_range("no demo row " + std::to_string(table) + " " + lpu + " " + period + " " +
                            std::to_string(year) + " " + row);
}

// Rounds half away from zero: 0.125 gives 12.5, so 13.
std::int64_t ratioHundredths(double value) { return std::llround(value * 100.0); }

namespace detail {

void put(DataRow& row, const char* column, std::int64_t hundredths) { row.setNumber(column, hundredths); }

std::string rowCode(int n) {
    char buf[8];
    // Pads to three digits, so 7 gives "007"; wider numbers keep all their digits, so 1234 gives
    // "1234".
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

}  // namespace detail

int demoLastYearOn(int year, int month) { return data::reportingYearOn(year, month); }

DemoData generateDemoData(int lastYear) {
    DemoData data(lastYear);
    for (const Institution& in : demoRoster()) {
        detail::addInpatientTables(data, in);
        detail::addOutpatientTables(data, in);
        detail::addMonthlyTables(data, in);
        detail::addStaffTables(data, in);
    }
    // Faults come last, so they can alter any row added above.
    applyDemoFaults(data);
    return data;
}

}  // namespace vexo::demo

#include "large_region.h"

#include "demo_prng.h"

#include <cmath>
#include <cstdio>

namespace vexo::demo::region {

namespace {

std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

std::string institutionCode(int institution) {
    return "01" + twoDigits(kFirstDistrict + districtOf(institution)) + twoDigits(institution % kPerDistrict + 1);
}

std::string districtCode(int district) { return "01" + twoDigits(kFirstDistrict + district) + "00"; }

std::string zoneCode(int zone) { return "0198" + twoDigits(zone + 1); }

const char* countAs(int column) {
    switch (column) {
    case 1:
    case 2:
    case 26:
        return "beg";
    case 3:
    case 4:
    case 27:
        return "end";
    case 5:
    case 6:
    case 28:
        return "avg";
    default:
        return "";
    }
}

bool reportsQuarter(int table, int institution, int quarter) {
    if (table != kCombinedTable) return true;
    switch (institution % 40) {
    case 3:
    case 23:
        return quarter != 0;
    case 11:
    case 31:
        return quarter != 3;
    case 17:
        return quarter == 0 || quarter == 3;
    case 29:
        return quarter == 2;
    default:
        return true;
    }
}

Report report(const std::string& code, int quarter, int table) {
    // The size of the institution is its own; the figures of a quarter come
    // from a generator of their own, so one quarter can change alone.
    DemoPrng sizeOf = DemoPrng::forKey("large region " + code);
    const double size = sizeOf.real(20.0, 400.0);
    std::string key = "large region " + code + " " + kQuarters[static_cast<size_t>(quarter)];
    if (table != kTable) key += " table " + std::to_string(table);
    DemoPrng g = DemoPrng::forKey(key);

    Report r{};
    for (int row = 1; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (g.chance(0.1)) continue;  // a zero cell left blank
            // The last five columns are amounts with kopecks, the others counts.
            const double value = size * g.real(0.2, 1.8) * (1.0 + col % 5);
            r[row][col] = col >= kColumns - 5 ? std::llround(value * 100.0) : std::llround(value) * 100;
        }
    }
    for (int row = 1; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) r[0][col] += r[row][col];
    return r;
}

}  // namespace vexo::demo::region

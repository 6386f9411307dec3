#pragma once

// A large generated region beside the demo one, for timing consolidation and
// for tests that need volume (vexo_mkdb --large-region; never in the
// delivered database). Institutions are spread evenly over districts, the
// districts over zones, and one region consolidation holds the zones, so the
// region's composition expands to every institution through two levels of
// nesting, as the demo region's does. One multi-row quarterly table holds a
// report of every institution for every quarter of one year. A second table
// of the same shape has columns taken at the start or the end of the periods
// or averaged over them (COUNTAS), and some institutions miss some quarters in
// it, so that a consolidation over several quarters has something to combine.
//
// Codes follow the demo's scheme, in districts of their own (40-59), so that
// no member code meets one of the demo's or of the benches' large codifier:
// institution A = "01" + C, C = district + member (01-50); district
// consolidation "01" + district + "00"; zones "019801" ... "019804"; the
// region "019850".

#include <array>
#include <cstdint>
#include <string>

namespace vexo::demo::region {

inline constexpr int kInstitutions = 1000;
inline constexpr int kDistricts = 20;
inline constexpr int kFirstDistrict = 40;
inline constexpr int kPerDistrict = kInstitutions / kDistricts;
inline constexpr int kZones = 4;
inline constexpr int kDistrictsPerZone = kDistricts / kZones;
inline constexpr const char* kRegionCode = "019850";

// The table: number (below 350, so one description serves every year), its
// theme and its size.
inline constexpr int kTable = 100;
inline constexpr const char* kTheme = "050";
inline constexpr int kRows = 60;
inline constexpr int kColumns = 30;  // n1 ... n30
// Period codes of the quarters, as stored: padded to three characters.
inline constexpr std::array<const char*, 4> kQuarters = {"I  ", "II ", "III", "IV "};

// The second table, in the same theme and of the same size.
inline constexpr int kCombinedTable = 101;
// COUNTAS of its column n1 ... n30 (1-based): "beg", "end", "avg" or ""
// (summed). Three of each rule, among the counts and the amounts alike.
const char* countAs(int column);
// Whether an institution (0-based) reported a quarter (0-3) of a table:
// always in the first table; in the second about one in seven misses the
// first quarter, the last, the two middle ones, or all but the third.
bool reportsQuarter(int table, int institution, int quarter);

static_assert(kPerDistrict * kDistricts == kInstitutions && kPerDistrict <= 55,
              "a district's composition (4 characters a member) must fit KODIF.A3");
static_assert(kDistrictsPerZone * kZones == kDistricts);

// KODIF.A of the institution, district consolidation and zone with these
// 0-based numbers.
std::string institutionCode(int institution);
std::string districtCode(int district);
std::string zoneCode(int zone);
// The district (0-based) an institution belongs to, and the zone of a district.
inline int districtOf(int institution) { return institution / kPerDistrict; }
inline int zoneOf(int district) { return district / kDistrictsPerZone; }

// The report of one institution for one quarter (0-3) of a table: cells in
// hundredths, 0 for an empty cell; row 001 is the total of rows 002-060. The
// same figures on every call; the size of the institution is the same in
// both tables.
using Report = std::array<std::array<std::int64_t, kColumns>, kRows>;
Report report(const std::string& institutionCode, int quarter, int table = kTable);

}  // namespace vexo::demo::region

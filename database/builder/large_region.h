#pragma once

// A large generated region beside the demo one, for timing consolidation and
// for tests that need volume (vexo_mkdb --large-region; never in the
// delivered database). Institutions are spread evenly over districts, the
// districts over zones, and one region consolidation holds the zones, so the
// region's composition expands to every institution through two levels of
// nesting, as the demo region's does. One multi-row quarterly table holds a
// report of every institution for every quarter of one year.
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

// The report of one institution for one quarter (0-3): cells in hundredths,
// 0 for an empty cell; row 001 is the total of rows 002-060. The same figures
// on every call.
using Report = std::array<std::array<std::int64_t, kColumns>, kRows>;
Report report(const std::string& institutionCode, int quarter);

}  // namespace vexo::demo::region

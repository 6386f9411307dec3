#pragma once

namespace vexo::data {

// The reporting year a session starts with on a day of `month` (1-12) of
// `year`: in January the year just ended, whose reports are being made.
constexpr int reportingYearOn(int year, int month) { return month == 1 ? year - 1 : year; }

}  // namespace vexo::data

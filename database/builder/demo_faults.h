#pragma once

#include "demo_data.h"

#include <string>
#include <vector>

namespace vexo::demo {

// A deliberate error in the demo data, there for the control conditions to
// find. `caughtBy` lists every control condition that reports it, for the
// table, institution, period and year given. Errors keep their place among
// the demo's years whatever year the demo is built for.
struct DemoFault {
    int table;
    std::string lpu;
    std::string period;
    int year;
    std::vector<std::string> caughtBy;
    std::string what;
};

// The errors of a demo whose last year of data is `lastYear`.
std::vector<DemoFault> demoFaults(int lastYear);

// Puts the errors into otherwise consistent data.
void applyDemoFaults(DemoData& data);

}  // namespace vexo::demo

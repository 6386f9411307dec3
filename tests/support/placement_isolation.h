#pragma once

namespace vexo::test {

// The form-placement store of this test process lives in a temp folder:
// windows remember their places and boxes there, not in the user's.
void isolatePlacementStore();

}  // namespace vexo::test

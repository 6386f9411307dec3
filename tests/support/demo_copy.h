#pragma once

#include "fb/attachment.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexo::test {

// A private copy of the demo database in `folder` ("vexo.gdb"), changed by
// `setupSql` (UTF-8, each statement committed) before anyone opens it;
// `params` are set to it. Returns the demo's reporting year.
int copyDemo(const std::filesystem::path& folder, const std::vector<std::string>& setupSql, fb::ConnectParams& params);

}  // namespace vexo::test

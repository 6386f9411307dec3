#pragma once

#include "demo_data_writer.h"

#include <cstddef>

namespace vexo::fb {
class Attachment;
}

namespace vexo::demo::region {

// Adds the large region (large_region.h) to a database that holds the demo:
// its codifier records, its theme, the catalogue rows, columns and rows of its
// two tables, and the reports of the institutions for the four quarters of
// `year`, all in one transaction. Returns the number of TBL rows written.
std::size_t writeLargeRegion(fb::Attachment& attachment, int year, const WriteProgress& progress = {});

}  // namespace vexo::demo::region

#pragma once

#include <QtGlobal>

#include <optional>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// TEMP is shared by every user; each run tags its rows with a number of its
// own taken from GEN_COLUMNS_ID.
qint64 newRunNumber(data::TfDM& dm);

// Empties TEMP whole when this is the only attachment, else removes only the
// rows of `previousRun` (nothing when there was none). Committed.
void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun);
// The same, keeping the rows of `keptRun` (a list run the next table sums by positions).
void cleanTemp(data::TfDM& dm, std::optional<qint64> previousRun, std::optional<qint64> keptRun);

}  // namespace vexo::consolidation

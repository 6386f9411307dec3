#pragma once

#include <QString>

namespace vexo::consolidation {

// How many districts a territory breaks down into when its single-row sums
// or its arrays show them: the region (`regionCode`, setting KodZelmObl) has
// 28, some territories have their own number; 0 for every other code.
int districtCount(const QString& code, const QString& regionCode);

}  // namespace vexo::consolidation

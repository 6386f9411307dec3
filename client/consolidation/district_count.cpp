/*
 * Maps a territory code to the number of districts it is split into. The region code is checked
 * first and always gives 28, even if that code were also in the table. Codes in neither place give
 * 0.
 */
#include "district_count.h"

#include <QHash>

namespace vexo::consolidation {

int districtCount(const QString& code, const QString& regionCode) {
    // The table is built once, on the first call.
    static const QHash<QString, int> kCounts = {
        {QStringLiteral("019999"), 27}, {QStringLiteral("018000"), 25}, {QStringLiteral("015009"), 50},
        {QStringLiteral("015555"), 28}, {QStringLiteral("016666"), 29}, {QStringLiteral("016665"), 29},
        {QStringLiteral("018270"), 27}, {QStringLiteral("015011"), 50}, {QStringLiteral("015050"), 27},
        {QStringLiteral("017778"), 28},
    };
    if (code == regionCode) return 28;
    // QHash::value returns the default 0 for a code that is not in the table.
    return kCounts.value(code, 0);
}

}  // namespace vexo::consolidation

/*
 * Checks on tables and columns that work only on the strings and lists passed in.
 */
#include "transfer_rules.h"

#include "startup/user_rights.h"
#include "workspace/table_data_sql.h"

#include <QRegularExpression>

namespace vexo::exchange {

bool moveAllowed(const std::vector<MoveRule>& rules, int source, int target) {
    if (source == target) return true;
    for (const MoveRule& rule : rules) {
        bool ok = false;
        // Rules whose source does not parse or names another table are skipped; the first match
        // decides, so a later rule for the same source is never read.
        if (rule.source.trimmed().toInt(&ok) != source || !ok) continue;
        return startup::rightsListHas(rule.targets, QString::number(target));
    }
    return false;
}

bool isDataColumn(const QString& field) {
    static const QRegularExpression re(QStringLiteral("^[NCSD][0-9]+$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(field.trimmed()).hasMatch();
}

bool isChoosableColumn(const QString& eng) {
    const QString e = eng.trimmed().toUpper();
    if (e.isEmpty() || e == QStringLiteral("NTBL")) return false;
    // Only the first letter counts after trimming and upper-casing: "n5" and "Date" pass, "NTBL"
    // does not.
    return QStringLiteral("NCSD").contains(e.at(0));
}

QString columnCaption(const QString& rus) {
    const qsizetype eq = rus.indexOf(QLatin1Char('='));
    // Keeps the text up to the first "=": "Beds=b1" gives "Beds", and text without "=" comes back
    // whole.
    return eq < 0 ? rus : rus.left(eq);
}

QString periodCodeOfName(const std::vector<std::pair<QString, QString>>& periods, const QString& name) {
    return workspace::filterPeriodCode(periods, name).trimmed();
}

}  // namespace vexo::exchange

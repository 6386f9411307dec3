/*
 * Builds the input rule for a numeric grid cell from the field's integer storage type and scale.
 * The rule then yields a validator pattern, plus a refusal text for input with too many whole
 * digits.
 */
#include "number_entry.h"

#include <ibase.h>

#include <QRegularExpression>

#include <algorithm>

namespace vexo::grid {

QString NumberEntry::pattern() const {
    return decimals > 0 ? QStringLiteral("[-+]?\\d*([.,]\\d{0,%1})?").arg(decimals) : QStringLiteral("[-+]?\\d*[.,]?");
}

QString NumberEntry::refusal(const QString& text) const {
    QString whole = text.trimmed();
    if (whole.startsWith('-') || whole.startsWith('+')) whole.remove(0, 1);
    whole = whole.section(QRegularExpression(QStringLiteral("[.,]")), 0, 0);
    while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
    if (whole.size() <= integerDigits) return {};
    return QStringLiteral("Число %1 не помещается в ячейку: в ней не более %2 цифр до запятой.")
        .arg(text.trimmed())
        .arg(integerDigits);
}

NumberEntry numberEntry(short sqlType, int fieldScale, int shownDecimals) {
    // NUMERIC(18,s), (9,s) and (4,s) are kept as 64-, 32- and 16-bit integers.
    const int precision = sqlType == SQL_SHORT ? 4 : sqlType == SQL_LONG ? 9 : 18;
    NumberEntry entry;
    entry.decimals = shownDecimals < 0 ? fieldScale : std::min(fieldScale, shownDecimals);
    // SQL_LONG with scale 2 gives 9 - 2 = 7 whole digits; SQL_SHORT with scale 1 gives 3.
    entry.integerDigits = precision - fieldScale;
    return entry;
}

}  // namespace vexo::grid

#include "codifier_order.h"

#include "data/dataset.h"

namespace vexo::settings {

QString codifierSelect(bool alphabetical, bool fullNames) {
    if (!alphabetical) return QStringLiteral("select * from kodif order by c");
    // The bytes of Windows-1251 would put "Ё" before "А" and small letters
    // after capitals; PXW_CYRL is the Russian dictionary order of that
    // character set. Equal names keep the order of their codes.
    return fullNames ? QStringLiteral("select * from kodif order by b1 collate PXW_CYRL, c")
                     : QStringLiteral("select * from kodif order by b collate PXW_CYRL, c");
}

void applyCodifierOrder(data::Dataset& codifier, bool alphabetical, bool fullNames) {
    codifier.post();
    const QString code = codifier.isOpen() && codifier.recNo() >= 0 ? codifier.text("C") : QString();
    codifier.setSelectSql(codifierSelect(alphabetical, fullNames));
    codifier.open();
    if (!code.isNull()) codifier.locate("C", code);
}

}  // namespace vexo::settings

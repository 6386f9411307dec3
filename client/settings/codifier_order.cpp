#include "codifier_order.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace vexo::settings {

QString codifierSelect(bool alphabetical, bool fullNames, CodifierRows rows) {
    // The server sends only the rows the tab lists; the client filter of the
    // codifier agrees with it.
    const QString where = rows == CodifierRows::Consolidations
                              ? QStringLiteral("where (A3 is not null) and (trim(A3) <> '') ")
                              : QStringLiteral("where (A3 is null) or (trim(A3) = '') ");
    if (!alphabetical) return QStringLiteral("select * from kodif ") + where + QStringLiteral("order by c");
    // The bytes of Windows-1251 would put "Ё" before "А" and small letters
    // after capitals; PXW_CYRL is the Russian dictionary order of that
    // character set. Equal names keep the order of their codes.
    return QStringLiteral("select * from kodif ") + where +
           (fullNames ? QStringLiteral("order by b1 collate PXW_CYRL, c") : QStringLiteral("order by b collate PXW_CYRL, c"));
}

void applyCodifierOrder(data::TfDM& dm, CodifierRows rows, bool alphabetical, bool fullNames) {
    data::Dataset& codifier = *dm.lpu;
    codifier.post();
    const QString code = codifier.isOpen() && codifier.recNo() >= 0 ? codifier.text("C") : QString();
    // Closed first, so the filter and the new select are applied by one reading.
    codifier.close();
    dm.setLpuFilterMode(rows == CodifierRows::Consolidations ? 1 : 0);
    dm.setLpuFiltered(true);
    codifier.setSelectSql(codifierSelect(alphabetical, fullNames, rows));
    codifier.open();
    if (!code.isNull()) codifier.locate("C", code);
}

}  // namespace vexo::settings

/*
 * Builds and opens the codifier list of the consolidation window on the shared dataset dm.lpu. It
 * also points the name lookups of result datasets at the whole codifier dm.qLpu. openCodifierList
 * closes the dataset, sets both filter settings to match the chosen select, reopens it and puts
 * the cursor back on a record.
 */
#include "codifier_list.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/settings_store.h"

namespace vexo::consolidation {

QString codifierListSelect(bool showLpu, bool alphabetical, bool fullNames) {
    const QString head = showLpu ? QStringLiteral("select * from kodif")
                                 : QStringLiteral("select * from kodif where (a3 is not null)and(a3<>'')");
    if (!alphabetical) return head + QStringLiteral(" order by c");
    // Windows-1251 bytes would put "Ё" first and small letters after
    // capitals; PXW_CYRL is the Russian dictionary order. Equal names keep
    // the order of their codes.
    return head + (fullNames ? QStringLiteral(" order by b1 collate PXW_CYRL, c")
                             : QStringLiteral(" order by b collate PXW_CYRL, c"));
}

void openCodifierList(data::TfDM& dm, bool showLpu, bool alphabetical, bool fullNames, const QString& positionOn) {
    data::Dataset& codifier = *dm.lpu;
    // Saves the current code A before closing, so the same record can be found again after the
    // reopen; an unpositioned dataset saves nothing.
    const QString current = codifier.isOpen() && codifier.recNo() >= 0 ? codifier.text("A") : QString();
    codifier.close();
    // The server already sends only the rows listed; the client filter agrees.
    dm.setLpuFilterMode(showLpu ? 2 : 1);
    dm.setLpuFiltered(!showLpu);
    codifier.setSelectSql(codifierListSelect(showLpu, alphabetical, fullNames));
    codifier.open();
    // A requested code wins over the previous record; if neither is found, the first record is
    // used.
    if (!positionOn.isEmpty() && codifier.locate("A", positionOn.trimmed())) return;
    if (!current.isEmpty() && codifier.locate("A", current)) return;
    codifier.first();
}

QString defaultCodifierRecord(data::TfDM& dm) {
    data::SettingsStore store(dm);
    // Returns the stored code trimmed, or an empty string when the setting is missing.
    return store.read(QStringLiteral("LPUDefa"), QString()).trimmed();
}

QString codifierListTitle(bool showLpu) {
    return showLpu ? QStringLiteral("Своды/Территории") : QStringLiteral("Своды");
}

void nameFromWholeCodifier(data::TfDM& dm, data::Dataset& result) {
    std::vector<data::LookupField> lookups = result.lookupFields();
    bool renamed = false;
    for (data::LookupField& l : lookups)
        if (l.source == dm.lpu && l.name.compare(QStringLiteral("lpu_"), Qt::CaseInsensitive) == 0) {
            l.source = dm.qLpu;
            renamed = true;
        }
    // When nothing matched, the lookups stay as they are and qLpu is not opened.
    if (!renamed) return;
    if (!dm.qLpu->isOpen()) dm.qLpu->open();
    // All lookups are cleared and added back in their old order, with the changed sources
    // included.
    result.clearLookupFields();
    for (data::LookupField& l : lookups) result.addLookupField(std::move(l));
}

}  // namespace vexo::consolidation

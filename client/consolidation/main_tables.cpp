/*
 * Moves the main window's current table for the consolidation window. Each move runs the main
 * window's own table opening or button handlers. Success is judged by the current table the main
 * window reports afterwards, or by whether the dataset lookup worked.
 */
#include "main_tables.h"

#include "data/data_module.h"
#include "workspace/table_navigation.h"
#include "workspace/tf_main.h"

namespace vexo::consolidation {

// Only the first catalogue entry whose trimmed NTBL equals `ntbl` decides the result. A different
// theme, a closed catalogue dataset or a failed lookup by title all give false without opening
// anything.
bool MainTables::switchTo(int ntbl) {
    const workspace::CatalogueLists& catalogue = main_.catalogue();
    for (int i = 0; i < catalogue.tableCount(); ++i) {
        const workspace::CatalogueTable& t = catalogue.table(i);
        if (t.ntbl.trimmed().toInt() != ntbl) continue;
        if (t.theme != main_.themeCode()) return false;
        data::Dataset& tables = *main_.dataModule().tblName;
        if (!tables.isOpen() || !tables.locate("B", t.title)) return false;
        main_.openCurrentTable();
        // True only if the main window really ends up on catalogue index i.
        return main_.currentTable() == i;
    }
    return false;
}

bool MainTables::goTo(const QString& typedForm, const QString& typedTable) {
    const workspace::GoToCodes codes = workspace::goToCodes(typedForm, typedTable);
    // An unknown form and table pair is refused before the catalogue dataset is moved.
    if (main_.catalogue().indexOfFormTbl(codes.formTbl) < 0) return false;
    data::Dataset& tables = *main_.dataModule().tblName;
    if (!tables.isOpen() || !tables.locate(QStringList{"FORMKOD", "TBLKOD"}, QVariantList{codes.formKod, codes.tblKod}))
        return false;
    main_.openCurrentTable();
    return true;
}

bool MainTables::step(bool forward) {
    // At the first or last table no click is sent.
    if (forward ? atLast() : atFirst()) return false;
    const int before = main_.currentTable();
    if (forward)
        main_.btnNextClick();
    else
        main_.btnPrevClick();
    // A click that leaves the table unchanged reports false.
    return main_.currentTable() != before;
}

bool MainTables::atFirst() const { return main_.menuInputs().atFirstTable; }

bool MainTables::atLast() const { return main_.menuInputs().atLastTable; }

}  // namespace vexo::consolidation

/*
 * Points Qt's user-scope INI settings at one temp folder kept for the whole test process.
 */
#include "placement_isolation.h"

#include "test_database.h"

#include <QSettings>

namespace vexo::test {

void isolatePlacementStore() {
    static TempDir store("vexo-placement");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(store.path().string()));
}

}  // namespace vexo::test

/*
 * Keeps window placement in the store returned by placementStore. MainPlacement reads and writes
 * the main window's geometry, upper height and bar choices under the group TfMain. The two free
 * functions keep any window's geometry under a key the caller gives.
 */
#include "form_placement.h"

#include "startup/placement_store.h"

#include <QWidget>

#include <algorithm>

namespace vexo::workspace {

MainPlacement MainPlacement::load() {
    const auto s = startup::placementStore();
    MainPlacement p;
    s->beginGroup(QStringLiteral("TfMain"));
    p.geometry = s->value("geometry").toByteArray();
    // A missing key keeps the struct's default, and any stored value is forced into [kUpperMin,
    // kUpperMax]; example: 600 loads as 450, and 10 as 30.
    p.upperHeight = std::clamp(s->value("upperHeight", p.upperHeight).toInt(), kUpperMin, kUpperMax);
    p.periodOnly = s->value("periodOnly", p.periodOnly).toBool();
    p.showTerritory = s->value("showTerritory", p.showTerritory).toBool();
    p.showToolbar = s->value("showToolbar", p.showToolbar).toBool();
    p.toolbarVisible = s->value("toolbarVisible", p.toolbarVisible).toBool();
    p.showStatusBar = s->value("showStatusBar", p.showStatusBar).toBool();
    p.statusBarVisible = s->value("statusBarVisible", p.statusBarVisible).toBool();
    p.compactBarVisible = s->value("compactBarVisible", p.compactBarVisible).toBool();
    s->endGroup();
    return p;
}

void MainPlacement::save() const {
    const auto s = startup::placementStore();
    s->beginGroup(QStringLiteral("TfMain"));
    s->setValue("geometry", geometry);
    s->setValue("upperHeight", upperHeight);
    s->setValue("periodOnly", periodOnly);
    s->setValue("showTerritory", showTerritory);
    s->setValue("showToolbar", showToolbar);
    s->setValue("toolbarVisible", toolbarVisible);
    s->setValue("showStatusBar", showStatusBar);
    s->setValue("statusBarVisible", statusBarVisible);
    s->setValue("compactBarVisible", compactBarVisible);
    s->endGroup();
    // Written out at once rather than left for the store to flush later.
    s->sync();
}

void restoreWindowGeometry(QWidget& window, const char* key) {
    // A missing key yields an empty array, which restoreGeometry rejects, leaving the window's
    // size as it was.
    window.restoreGeometry(startup::placementStore()->value(key).toByteArray());
}

void saveWindowGeometry(const QWidget& window, const char* key) {
    startup::placementStore()->setValue(key, window.saveGeometry());
}

}  // namespace vexo::workspace

/*
 * Reads the workspace settings from the store, each key trimmed and falling back to a fixed
 * default when absent, into the fields of WorkspaceSettings.
 */
#include "workspace_settings.h"

#include "data/settings_store.h"

namespace vexo::workspace {

namespace {

// An absent key gives the fallback; a present one is true only for "Y", so "y" or "1" read as
// false.
bool yes(data::SettingsStore& s, const QString& key, bool fallback) {
    const auto v = s.read(key);
    return v ? v->trimmed() == "Y" : fallback;
}

}  // namespace

void WorkspaceSettings::load(data::SettingsStore& s) {
    s.shareReads();
    kodZelmObl = s.read("KodZelmObl", "011166").trimmed();
    kodRF = s.read("KodRF", "019988").trimmed();
    newLpuB = yes(s, "NewLpuB", false);
    passwordsOn = s.read("Ust3", "").trimmed() == "1";
    medVersion = yes(s, "MedVersion", true);
    zdravVer = s.read("ZdravVer").has_value();
    expEmpty = yes(s, "ExpEmpty", false);
    dotUsed = yes(s, "DotUsed", true);
    showNstr = yes(s, "ShowNstr", true);
    showPerLpu = yes(s, "ShowPerLpu", true);
    colorCells = yes(s, "ColorCells", false);
    bool ok = false;
    // A value that is not a number falls back to the same default as a missing key.
    const qint64 color = s.read("CellsColor", "12639424").trimmed().toLongLong(&ok);
    cellsColor = ok ? color : 12639424;
    // Any value other than "0" counts as on here, while LPUyn and rgMS_OO need exactly "1".
    nazvPer = s.read("NazvPer", "0").trimmed() != "0";
    lpuYn = s.read("LPUyn", "0").trimmed() == "1";
    rgMsOo = s.read("rgMS_OO", "0").trimmed() == "1" ? 1 : 0;
}

}  // namespace vexo::workspace

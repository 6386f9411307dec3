/*
 * Reads the grid's options from the settings store: Y/N flags with their defaults, one flag set by
 * the key's mere presence, and the cell colour as an integer.
 */
#include "grid_settings.h"

#include "data/settings_store.h"

namespace vexo::grid {

QColor GridSettings::fromColorValue(long long value) {
    // Low byte is red, then green, then blue; higher bits are ignored, so 255 gives pure red.
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

GridSettings GridSettings::read(data::SettingsStore& store) {
    GridSettings s;
    store.shareReads();
    s.showNstr = store.read("ShowNstr", "Y") == QLatin1String("Y");
    s.showPerLpu = store.read("ShowPerLpu", "Y") == QLatin1String("Y");
    s.colorCells = store.read("ColorCells", "N") == QLatin1String("Y");
    s.zdravVer = store.read("ZdravVer").has_value();
    s.newLpuB = store.read("NewLpuB", "N") == QLatin1String("Y");
    bool ok = false;
    const long long color = store.read("CellsColor", QString::number(kDefaultCellsColor)).trimmed().toLongLong(&ok);
    s.cellsColor = fromColorValue(ok ? color : kDefaultCellsColor);
    return s;
}

}  // namespace vexo::grid

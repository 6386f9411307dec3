#pragma once

#include <QString>

class QCheckBox;
class QGroupBox;
class QSpinBox;
class QWidget;

namespace vexo::grid {
class TDBGridEh;
}

namespace vexo::arrays {

// The year box of the time arrays: " Отчетный период " with "год" 2004-2050,
// 2005 at first, remembered under `key`.
QGroupBox* timeYearBox(QWidget* parent, const char* key, QSpinBox*& eGodPo);
// "Вписать таблицу в окно", remembered under `key`.
QCheckBox* alignBox(QWidget* parent, const char* key);
// Fits the grid's columns to the window, or lets them keep their widths.
void applyAlign(grid::TDBGridEh& grid, bool on);

}  // namespace vexo::arrays

/*
 * Builds the shared controls of the time-array windows: a year spin box and an option to fit the
 * table into the window. Both read their first value from the placement store under the caller's
 * key and write every change back to it at once. applyAlign applies the fit option to a grid.
 */
#include "time_window_parts.h"

#include "startup/placement_store.h"
#include "ui/named_controls.h"
#include "workspace/grid/data_grid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

namespace vexo::arrays {

QGroupBox* timeYearBox(QWidget* parent, const char* key, QSpinBox*& eGodPo) {
    auto* box = new QGroupBox(QStringLiteral(" Отчетный период "), parent);
    eGodPo = new QSpinBox(box);
    eGodPo->setObjectName("eGodPo");
    eGodPo->setRange(2004, 2050);
    // The spin box clamps a stored year that lies outside 2004–2050.
    eGodPo->setValue(startup::placementStore()->value(key, 2005).toInt());
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(eGodPo);
    layout->addWidget(new QLabel(QStringLiteral("год"), box));
    layout->addStretch(1);
    const QString k = QString::fromLatin1(key);
    // The box is the connection's context, so the saving stops when the box is destroyed.
    QObject::connect(eGodPo, &QSpinBox::valueChanged, box,
                     [k](int year) { startup::placementStore()->setValue(k, year); });
    return box;
}

QCheckBox* alignBox(QWidget* parent, const char* key) {
    QCheckBox* box = ui::namedCheckBox(QStringLiteral("Вписать таблицу в окно"), "cbAlign", parent);
    box->setChecked(startup::placementStore()->value(key, false).toBool());
    const QString k = QString::fromLatin1(key);
    QObject::connect(box, &QCheckBox::toggled, box, [k](bool on) { startup::placementStore()->setValue(k, on); });
    return box;
}

// With the option off, the columns keep their own widths.
void applyAlign(grid::TDBGridEh& grid, bool on) { grid.setAutoFitColWidths(on); }

}  // namespace vexo::arrays

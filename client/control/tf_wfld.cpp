/*
 * Shows one formula in a small tool window that stays above other windows. showFormula sets the
 * caption and text, scrolls to the start and, on the first show only, moves the window to its
 * saved position. The position is saved on hide and on destruction, but only once the window has
 * been placed.
 */
#include "tf_wfld.h"

#include <QLineEdit>
#include "startup/placement_store.h"
#include <QVBoxLayout>

namespace vexo::control {

namespace {
const char* const kPlace = "Tfwfld/position";
}

Tfwfld::Tfwfld(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName("Tfwfld");
    edFormula = new QLineEdit(this);
    edFormula->setObjectName("edFormula");
    edFormula->setReadOnly(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(edFormula);
    // The height is the line's own height plus the layout's 4-pixel top and bottom margins.
    resize(560, edFormula->sizeHint().height() + 8);
}

Tfwfld::~Tfwfld() { remember(); }

void Tfwfld::showFormula(const QString& caption, const QString& formula) {
    setWindowTitle(caption);
    edFormula->setText(formula);
    // Puts the cursor at 0 so that a long formula is shown from its beginning.
    edFormula->setCursorPosition(0);
    // The saved position is applied only once; later shows keep wherever the window was moved.
    if (!placed_) {
        const QVariant at = startup::placementStore()->value(kPlace);
        if (at.isValid()) move(at.toPoint());
        placed_ = true;
    }
    show();
    raise();
}

void Tfwfld::hideEvent(QHideEvent* event) {
    remember();
    QDialog::hideEvent(event);
}

void Tfwfld::remember() {
    // Before the first show placed_ is false, so the default position never overwrites a saved
    // one.
    if (placed_) startup::placementStore()->setValue(kPlace, pos());
}

}  // namespace vexo::control

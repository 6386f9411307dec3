#pragma once

#include <QDialog>

class QLineEdit;

namespace vexo::control {

// The formula window: one read-only line on top of the other windows, its
// place kept between sessions; Escape closes it.
class Tfwfld : public QDialog {
    Q_OBJECT
public:
    explicit Tfwfld(QWidget* parent = nullptr);
    ~Tfwfld() override;

    void showFormula(const QString& caption, const QString& formula);

    QLineEdit* edFormula;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void remember();
    bool placed_ = false;
};

}  // namespace vexo::control

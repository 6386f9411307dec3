#pragma once

#include "control_window.h"
#include "inter_selection.h"

class QCheckBox;
class QLineEdit;

namespace vexo::control {

// What inter-form and inter-year control share: a set of conditions
// regardless of table, run through KONT with THEME "999", one log.
class TfCheckInter : public ControlWindow {
    Q_OBJECT
public slots:
    void btnCheckClick() override;

protected:
    TfCheckInter(workspace::TfMain& main, LaunchFlags flags, QWidget* parent);

    // The conditions to run and the text of the second log line after the
    // institution; false (after the message) when the input is wrong.
    virtual bool selection(std::vector<long long>& numbers, QString& logTail) = 0;
    virtual QString title() const = 0;
    // Progress: the place of the i-th number and of how many.
    virtual std::pair<int, int> place(const std::vector<long long>& numbers, size_t i) const = 0;
};

// "Межформенный контроль": every condition of a range of numbers.
class TfCheckMF : public TfCheckInter {
    Q_OBJECT
public:
    explicit TfCheckMF(workspace::TfMain& main, LaunchFlags flags = {}, QWidget* parent = nullptr);
    ~TfCheckMF() override;

    QLineEdit* meRange;
    QCheckBox* CheckBox3;

protected:
    void prepareMode() override;
    bool relativeChecked() const override;
    bool selection(std::vector<long long>& numbers, QString& logTail) override;
    QString title() const override;
    std::pair<int, int> place(const std::vector<long long>& numbers, size_t i) const override;

private:
    ConditionRange range_;
};

// "Межгодовой контроль": the conditions marked in POKAZ.MG, of all forms,
// one form or one cross-section of a form.
class TfCheckMG : public TfCheckInter {
    Q_OBJECT
public:
    explicit TfCheckMG(workspace::TfMain& main, LaunchFlags flags = {}, QWidget* parent = nullptr);
    ~TfCheckMG() override;

    QLineEdit* edForm;
    QLineEdit* edSection;
    QLabel* lblSelection;

public slots:
    void selectionEdited();

protected:
    bool relativeChecked() const override { return true; }
    bool selection(std::vector<long long>& numbers, QString& logTail) override;
    QString title() const override;
    std::pair<int, int> place(const std::vector<long long>& numbers, size_t i) const override;
};

}  // namespace vexo::control

#pragma once

#include "control_window.h"

#include <set>

class QCheckBox;
class QLabel;
class QProgressBar;

namespace vexo::control {

// The control window "Контроль ввода", and in calculation mode
// "Автоподсчет": one table, or every table of a form, of one institution,
// period and year, through KONT or CALC (ControlRun). Violations go to
// error.txt in the program folder and are kept for the log viewer.
class TfCheck : public ControlWindow {
    Q_OBJECT
public:
    TfCheck(workspace::TfMain& main, RunMode mode, LaunchFlags flags = {}, QWidget* parent = nullptr);
    ~TfCheck() override;

    RunMode mode() const { return mode_; }

    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QLabel* lblProgress2;
    QProgressBar* ProgressBar2;

public slots:
    void btnCheckClick() override;

protected:
    void prepareMode() override;
    void afterPrepare() override;
    void showProgress(int k, int ranges, int i, int size) override;
    void showBusy(bool on) override;
    bool relativeChecked() const override;

private:
    void runBatch(ControlScope s);
    class Busy;
    // One table of a single run or of a batch, the data set chosen.
    TableOutcome runOne(const TableEntry& entry, const ControlScope& s, bool batch);
    void writeClosingLines(const TableOutcome& out, bool batch);

    std::set<long long> processedNumbers_;
    bool batchClean_ = true;
};

}  // namespace vexo::control

#pragma once

#include "control_run.h"
#include "control_window.h"
#include "tf_wfld.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::control {

// Starts the control and calculation windows from the main window's items
// and keeps what the last control run found, for the way back to its cells.
class ControlLauncher : public QObject {
    Q_OBJECT
public:
    // Plugs the items into the main window; the launcher lives as long as it.
    static ControlLauncher& install(workspace::TfMain& main);
    explicit ControlLauncher(workspace::TfMain& main);

    // How a launched window is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(ControlWindow& window)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }
    // How the results viewer is shown; it returns the entry chosen or -1.
    using ShowResults = std::function<int(const QString& logPath, const QStringList& entries)>;
    void setShowResults(ShowResults show) { showResults_ = std::move(show); }

    // "Контроль" (check) and "Автоподсчет ячеек таблицы" (count).
    void launchCheck(RunMode mode, LaunchFlags flags = {});
    // Tag 1: inter-form, tag 2: inter-year.
    void launchInter(int tag, LaunchFlags flags = {});
    // F11 and Ctrl+F11 on the main window's current cell.
    void calculateCell(bool showFormula);
    // The violations of the last run in the log viewer; a double click goes to the cell.
    void showResults();
    // The main window at the first cell a violation reads.
    void goTo(const Violation& v);

    const std::vector<Violation>& violations() const { return violations_; }
    Tfwfld* formulaWindow() const { return formula_; }

private:
    // What a launch keeps of the main window and gives back after.
    struct Kept {
        QString lpuAt, lpuSql, columnsSql;
        bool periodFiltered = false;
    };
    bool begin(Kept& kept);
    void restore(const Kept& kept);
    void run(ControlWindow& window);

    workspace::TfMain& main_;
    ShowModal showModal_;
    ShowResults showResults_;
    std::vector<Violation> violations_;
    QPointer<Tfwfld> formula_;
};

}  // namespace vexo::control

#pragma once

#include "ui/run_guard.h"

#include "control_run.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>
#include <vector>

class QBoxLayout;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;

namespace vexo::data {
class DatasetModel;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::control {

class ControlLog;

// How a control window was started: by the main window's items, or by the
// consolidation window (which also asks for its several-territories view).
struct LaunchFlags {
    bool oneCell = false;
    bool showFormula = false;
    bool fromConsolidation = false;
    bool batchConsolidation = false;
    bool several = false;
    // Launched from the consolidation window: its territory (KODIF.A), period
    // code and year, which the window opens with instead of the main window's.
    QString territory;
    QString periodCode;
    int year = 0;
};

// What the control windows share: the institution grid, period and year,
// the table lists with the "исходные"/"сводные" switch, a progress bar with
// its label, the result images and label, "Подробнее" and the exit button
// that reads "Прервать" during a run. Violations of every run of the window
// are kept for the log viewer.
class ControlWindow : public QDialog {
    Q_OBJECT
public:
    ~ControlWindow() override;

    bool running() const { return runGuard_.running(); }
    const std::vector<Violation>& violations() const { return violations_; }
    // The violation the log viewer went to (the window then closed); -1 for none.
    int chosenViolation() const { return chosen_; }
    QString logPath() const;
    // How often a run lets events run and shows its progress; 0: before
    // every number (tests that press "Прервать" at a given number).
    static void setEventsInterval(int ms) { eventsEveryMs_ = ms; }

    // Components.
    QTableView* dbgLpu;
    QComboBox* cbPeriod;
    QSpinBox* seYear;
    QLabel* lblTable;
    QStackedWidget* lists;
    QListWidget* ListBox1;
    QListWidget* ListBox2;
    QWidget* RG1;
    QRadioButton* rbSource;
    QRadioButton* rbConsolidated;
    QPushButton* btnCheck;
    QPushButton* btnExit;
    QPushButton* btnLog;
    QLabel* lblProgress1;
    QProgressBar* ProgressBar1;
    QLabel* iOk;
    QLabel* iError;
    QLabel* lblInfo;

public slots:
    void FormShow();
    virtual void btnCheckClick() = 0;
    void btnExitClick();
    void btnLogClick();
    void RG1Click();

protected:
    ControlWindow(workspace::TfMain& main, RunMode mode, LaunchFlags flags, QWidget* parent);

    struct TableEntry {
        ControlTable table;
        QString theme;
    };

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Every way out (Escape too, which does not pass closeEvent) ends here.
    void done(int result) override;

    // Where a window puts what is its own: above the progress bars, and
    // among them.
    QBoxLayout* optionsArea() const { return options_; }
    QBoxLayout* progressArea() const { return progress_; }
    // The mode's captions and boxes (the first step of the preparation).
    virtual void prepareMode() {}
    // The last step of the preparation.
    virtual void afterPrepare() {}
    // Called when the table, period or year changes.
    virtual void selectionChanged();

    const std::vector<TableEntry>& visibleTables() const;
    QListWidget* visibleList() const;
    bool consolidatedChosen() const;
    // The scope of the institution, period and year chosen; false when no institution is.
    bool scope(ControlScope& s) const;
    // "tbl" or "svod" for the scope; false (after the message) when svod would not open.
    bool chooseDataSet(ControlScope& s);
    void setRunning(bool on);
    // The look of a run: the controls frozen, "Прервать", the progress shown.
    virtual void showBusy(bool on);
    void showInfo(const QString& text);
    void showResult(bool clean);
    void hideResult();
    // The run's hooks: events, "Прервать" and the progress of the window.
    void hookRun(ControlRun& run);
    virtual void showProgress(int k, int ranges, int i, int size);
    // Pending events run, a few dozen times a second at most.
    void letEventsRun();
    // The violations of the run go to the window's list.
    void keepViolations(ControlRun& run);
    // The relative-indicator box of group "999" is visible and unchecked.
    virtual bool relativeChecked() const { return false; }

    workspace::TfMain& main_;
    RunMode mode_;
    LaunchFlags flags_;
    std::unique_ptr<ControlLog> log_;
    std::unique_ptr<ControlRun> run_;
    std::vector<TableEntry> sourceTables_;
    std::vector<TableEntry> consolidatedTables_;
    QStringList periodCodes_;
    std::vector<Violation> violations_;
    bool prepared_ = false;
    ui::RunGuard runGuard_;
    bool busyShown_ = false;

private:
    void buildWindow();
    void prepare();
    void fillTableLists();
    void reloadColumnMetadata();

    static int eventsEveryMs_;
    QElapsedTimer eventsClock_;
    QElapsedTimer progressClock_;
    QBoxLayout* options_ = nullptr;
    QBoxLayout* progress_ = nullptr;
    data::DatasetModel* lpuModel_ = nullptr;
    bool lpuWasFiltered_ = false;
    bool openedSvod_ = false;
    int chosen_ = -1;
};

// A widget that is shown and hidden keeps its place in the layout.
void keepPlace(QWidget* w);

// Text of a violation in the log viewer's list.
QString violationEntry(const Violation& v);

}  // namespace vexo::control

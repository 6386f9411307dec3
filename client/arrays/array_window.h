#pragma once

#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"
#include "consolidation/svod_list_options.h"
#include "array_run_hooks.h"
#include "ui/run_guard.h"

#include <QDialog>
#include <QSet>
#include <QVector>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vexo::data {
class Dataset;
}
namespace vexo::grid {
class TDBGridEh;
struct GridColumn;
}
namespace vexo::office {
class OfficeExportLauncher;
}
namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
struct CatalogueTable;
}

namespace vexo::arrays {

// What the array windows start besides themselves.
struct ArrayServices {
    office::OfficeExportLauncher* office = nullptr;
};

// What sets one array window apart from the others.
struct ArrayWindowTraits {
    QString caption;                 // "Формирование строчного массива"
    const char* placementKey = "";   // where the window's place and size are kept
    bool ownPeriodBox = false;       // the window asks for its period itself
    bool spreadsheetInOpenOffice = true;  // the Excel button stays in OpenOffice mode
};

// The window every array is shown in: the codifier list, the summary table
// (mode 2), period and year, the window's own selectors, the run buttons,
// the progress and the export buttons above; the result grid below. The
// window fills its selectors and does its run; the frame around a run (the
// close button stopping it, the codifier given back, the message when it
// was stopped) is here.
class ArrayWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 800;
    static constexpr int kMinHeight = 400;

    ArrayWindow(workspace::TfMain& main, consolidation::RunMode mode, ArrayServices services,
                ArrayWindowTraits traits, QWidget* parent = nullptr);
    ~ArrayWindow() override;

    consolidation::RunMode mode() const { return mode_; }
    bool running() const { return runGuard_.running(); }
    // The table laid out: the main window's, or the chosen summary table.
    const consolidation::TableInfo& table() const { return table_; }
    const std::vector<consolidation::PeriodItem>& periods() const { return periods_; }
    // The period item chosen, if any.
    const consolidation::PeriodItem* period() const;
    int year() const;
    // KODIF.A of the codifier record the list stands on.
    QString currentCode() const;

    // Components.
    QWidget* pnlTop;
    settings::CodifierGrid* DBGrid2;
    QCheckBox* cbShowLpu;
    QCheckBox* cbSort;
    QLabel* lblF;
    QLabel* lblT;
    QLabel* lblSomeTbl;
    QComboBox* cbSomeTbl;
    QLabel* lblPeriod;
    QComboBox* ComboBox1;
    QLabel* lblYear;
    QSpinBox* RxSEdit1;
    QWidget* pnlSelectors;   // the window's own selectors
    QPushButton* btnMarkAll;
    QPushButton* btnUnmarkAll;
    QPushButton* btnSvod;
    QPushButton* btnClose;
    QProgressBar* Gauge;
    QLabel* lWait;
    QPushButton* btnToWord;
    QPushButton* btnToExcel;
    QPushButton* btnToHtml;
    grid::TDBGridEh* DBGrid1;

public slots:
    // Opening: the table, the period list, the year, the selectors, the codifier list.
    void FormShow();
    void btnSvodClick();
    void btnCloseClick();
    // Alt+Enter.
    void togglePanel();

protected:
    // The window's selectors, built once into pnlSelectors (a grid layout).
    virtual void buildSelectors(QGridLayout* area) = 0;
    // The selectors for the table and year shown; called on opening and
    // whenever either changes.
    virtual void fillSelectors() = 0;
    // The check list the mark buttons tick and untick; none by default.
    virtual QListWidget* markList() const { return nullptr; }
    // The run itself, inside the frame; returns the dataset to show (null: nothing).
    virtual data::Dataset* runArray() = 0;
    // The window's TEMP rows go (a new run, closing).
    virtual void dropLines() = 0;
    virtual void exportWord() {}
    virtual void exportSpreadsheet() {}
    virtual void exportHtml() {}
    // Alt+Enter has just shown or hidden the upper panel.
    virtual void panelToggled(bool shown) { (void)shown; }
    // Before a run's frame is set up: false ends the click there (a question answered No).
    virtual bool prepareRun() { return true; }
    // The result grid's columns as showLines made them, `frozen` of them frozen.
    virtual void adjustColumns(QVector<grid::GridColumn>& columns, int& frozen) {
        (void)columns;
        (void)frozen;
    }

    workspace::TfMain& main() { return main_; }
    const workspace::TfMain& main() const { return main_; }
    ArrayServices& services() { return services_; }
    ui::RunGuard& runGuard() { return runGuard_; }
    // For the run's loops: the window's events handled; true once "Прервать" was pressed.
    bool stopRequested() const { return runGuard_.stopRequested(); }
    void setProgress(int percent);
    // A window-less run's progress, "Прервать" and event pumping, tied to this window.
    ArrayRunHooks runHooks();
    // The result grid over `dataset`: the table's columns, read-only and
    // grey, without "period_" and "god", the numbered columns only when their
    // field is in `shownNumbered`.
    void showLines(data::Dataset* dataset, const QSet<QString>& shownNumbered);
    // The form and table the headings name.
    const workspace::CatalogueTable& exportTable() const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    class Busy;
    void buildWindow();
    void chooseSummaryTable();
    void fillPeriods();
    void openCodifier(const QString& positionOn);
    void listOptionsChanged();
    void yearChanged(int year);
    void refreshButtons();
    std::vector<QWidget*> locked() const;

    workspace::TfMain& main_;
    consolidation::RunMode mode_;
    ArrayServices services_;
    ArrayWindowTraits traits_;
    consolidation::SvodListOptions options_;
    consolidation::TableInfo table_;
    std::vector<consolidation::TableInfo> summaryTables_;
    std::vector<consolidation::PeriodItem> periods_;
    ui::RunGuard runGuard_;
    bool prepared_ = false;
    bool syncing_ = false;
};

}  // namespace vexo::arrays

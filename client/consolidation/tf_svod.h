#pragma once

#include "ui/run_guard.h"

#include "consolidation_run.h"
#include "main_tables.h"
#include "period_table.h"
#include "svod_list_options.h"

#include "workspace/catalogue_lists.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vexo::control {
class ControlLauncher;
}
namespace vexo::data {
class Dataset;
}
namespace vexo::grid {
class TDBGridEh;
}
namespace vexo::office {
class OfficeExportLauncher;
enum class DocumentKind;
}
namespace vexo::settings {
class CodifierGrid;
class SettingsLauncher;
}
namespace vexo::workspace {
class TfLog;
class TfMain;
}

namespace vexo::consolidation {

// The windows the consolidation window starts: the control windows on the
// consolidated data, the office exports and the settings dialog. A missing
// one leaves its buttons disabled.
struct SvodServices {
    control::ControlLauncher* control = nullptr;
    office::OfficeExportLauncher* office = nullptr;
    settings::SettingsLauncher* settings = nullptr;
};

// The consolidation window "Формирование свода": the record, period and
// year chosen here, the run done by ConsolidationRun, its result shown in a
// grid of the table's columns. Group "999" adds the way through the
// catalogue, the control of consolidated data and the missing-territories log.
class TfSvod : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 800;
    // Where the window stood and its size, kept between runs.
    static constexpr const char* kPlacementKey = "TfSvod/geometry";
    static constexpr int kMinHeight = 400;

    TfSvod(workspace::TfMain& main, RunMode mode, SvodServices services, QWidget* parent = nullptr);
    ~TfSvod() override;

    RunMode mode() const { return mode_; }
    bool running() const { return runGuard_.running(); }
    ConsolidationRun& run() { return run_; }
    const RunResult& lastResult() const { return result_; }
    // The table consolidated: the main window's, or the chosen summary table.
    const TableInfo& table() const { return table_; }
    const std::vector<PeriodItem>& periods() const { return periods_; }
    bool derivedTheme() const { return derived_; }

    // How the missing-territories log is shown: modally, unless a test looks at it.
    std::function<void(workspace::TfLog&)> showLog;

    // Components.
    QWidget* pnlTop;
    QComboBox* ComboBox1;
    QSpinBox* RxSEdit1;
    settings::CodifierGrid* DBGrid2;
    QCheckBox* cbShowLpu;
    QCheckBox* cbSort;
    QLabel* lblSomeTbl;
    QComboBox* cbSomeTbl;
    QCheckBox* CheckBox1;
    QPushButton* btnSvod;
    QPushButton* btnClose;
    QPushButton* btnLog;
    QProgressBar* Gauge;
    QLabel* lWait;
    QPushButton* btnToWord;
    QPushButton* btnToExcel;
    QPushButton* btnToHtml;
    QPushButton* BtnConfig;
    QCheckBox* cbAlign;
    QWidget* Panel8;
    QLineEdit* edForm;
    QLineEdit* edTable;
    QPushButton* btnGo;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QMenuBar* menuBar;
    QAction* miControl;
    QAction* miInterForm;
    QAction* miInterYear;
    QAction* miPrev;
    QAction* miNext;
    grid::TDBGridEh* DBGrid1;

public slots:
    // Opening: the table, the period list, the codifier list, the year.
    void FormShow();
    void btnSvodClick();
    void btnCloseClick();
    void btnLogClick();
    void btnGoClick();
    void btnPrevClick();
    void btnNextClick();
    void btnToWordClick();
    void btnToExcelClick();
    void btnToHtmlClick();
    void BtnConfigClick();
    void miControlClick();
    void miInterFormClick();
    void miInterYearClick();
    // Alt+Enter.
    void togglePanel();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Every way out (Escape too, which does not pass closeEvent) ends here.
    void done(int result) override;

private:
    class Busy;

    void buildWindow();
    void wire();
    // Steps 1-6 of the opening; `keep` holds the year, the period and the
    // codifier `record` (a group run, a move through the catalogue), which
    // the caller reads before the main window's table opens anew.
    void openSettings(bool keep, const QString& record = QString());
    void chooseSummaryTable();
    void fillPeriods(bool keep);
    void openCodifier(const QString& positionOn);
    QString currentCode() const;
    RunRequest request(bool navigation) const;
    void consolidate(bool navigation);
    bool beforeGroupTable(const TableInfo& t, RunRequest& r);
    void showResult(const RunResult& result);
    void attachResult(data::Dataset* dataset);
    void refreshButtons();
    void refreshNavigation();
    void moveAndConsolidate(const std::function<bool()>& move);
    void listOptionsChanged();
    void yearChanged(int year);
    void gridLeft();
    bool correctsByHand() const;
    void exportTo(office::DocumentKind kind);
    void launchControl(int which);
    void passToMain(bool showFormula);
    // What waits while a run works.
    std::vector<QWidget*> locked() const;

    workspace::TfMain& main_;
    RunMode mode_;
    SvodServices services_;
    ConsolidationRun run_;
    MainTables tables_;
    SvodListOptions options_;
    TableInfo table_;
    workspace::CatalogueTable exportTable_;
    std::vector<TableInfo> summaryTables_;
    std::vector<PeriodItem> periods_;
    RunResult result_;
    QPointer<data::Dataset> shown_;
    bool prepared_ = false;
    bool derived_ = false;
    ui::RunGuard runGuard_;
    bool syncing_ = false;
};

// "Формирование свода (ф.0120000 т.001000)".
QString svodCaption(const QString& formKod, const QString& tblKod);

}  // namespace vexo::consolidation

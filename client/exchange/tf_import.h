#pragma once

#include "exchange_loader.h"
#include "ui/run_guard.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vexo::data {
class TfDM;
}
namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TFChoiceTbl;

// The load window: a data file ("base") or a reference file ("sprav") loaded
// by ExchangeLoader, manually from the main window, or automatically at
// start-up from the update folder (no main window then). "Загрузить" reads
// "Остановить" while a load runs; "Закрыть" waits for it.
class TfImport : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 402;
    static constexpr int kMinHeight = 500;
    static constexpr int kFilterHeight = 760;
    static const QString kDataMode;       // "base"
    static const QString kReferenceMode;  // "sprav"

    TfImport(data::TfDM& dm, QString programFolder, workspace::TfMain* main, QString mode, bool automatic,
             QWidget* parent = nullptr);
    ~TfImport() override;

    bool references() const { return mode_ == kReferenceMode; }
    bool automatic() const { return automatic_; }
    bool running() const { return runGuard_.running(); }
    // Set when a load ran to its end; the opener returns it.
    bool finishedLoad() const { return finished_; }
    // The filters of the next load, as the controls give them (manual data
    // load with "Загрузить все" off; nullopt otherwise).
    std::optional<ImportFilters> filters() const;
    const ImportOutcome& lastOutcome() const { return outcome_; }
    ExchangeLoader& loader() { return loader_; }

    // How the table chooser is shown: modally, unless a test drives it.
    std::function<void(TFChoiceTbl&)> showChooser;

    // Components, top to bottom.
    QWidget* pnlFilter;
    QComboBox* cbPeriod;
    QSpinBox* seYear;
    settings::CodifierGrid* DBGrid1;
    QCheckBox* cbSort;
    QCheckBox* cbShowLpu;
    QGroupBox* gbTables;
    QCheckBox* cbAllTables;
    QPushButton* btnChoice;
    QLineEdit* edFile;
    QToolButton* btnFile;
    QPushButton* btnLoad;
    QPushButton* btnLog;
    QLabel* lblResults;
    QLabel* lblAdded;
    QLabel* lblUpdated;
    QLabel* lblErrors;
    QProgressBar* ProgressBar1;
    QPlainTextEdit* Memo1;
    QCheckBox* cbAll;
    QPushButton* btnClose;

public slots:
    // The automatic update: the file of the update folder loaded, then the
    // outcome told. The manual uses have nothing to prepare.
    void FormShow();
    void btnLoadClick();
    void btnLogClick();
    void btnFileClick();
    void btnChoiceClick();
    void btnCloseClick();
    void cbAllClick();
    void cbAllTablesClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Every way out (Escape too) ends here; refused while a load runs.
    void done(int result) override;

private:
    class Busy;

    void buildWindow();
    void wire();
    // What waits while a load runs.
    std::vector<QWidget*> locked() const;
    void fillFilterPanel();
    void openCodifier(const QString& positionOn);
    QString currentCode() const;
    void showCounters(bool now);
    void letEventsRun();
    void tellAutomaticOutcome();
    void showFailure(std::exception_ptr failure);

    data::TfDM& dm_;
    QString folder_;
    workspace::TfMain* main_;
    QString mode_;
    bool automatic_;
    ExchangeLoader loader_;
    ImportOutcome outcome_;
    std::vector<int> chosenTables_;
    bool filterFilled_ = false;
    ui::RunGuard runGuard_;
    bool finished_ = false;
    bool shown_ = false;
    QElapsedTimer sinceRepaint_;
    QElapsedTimer sinceEvents_;
};

}  // namespace vexo::exchange

#pragma once

#include "data_export.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TFChoiceTbl;

// The export window "Выгрузка данных": the record, period, year, tables and
// file chosen here, the file written by DataExport. It stays open after an
// export; "Отмена" closes it (and stops an export on the way).
class TfExport : public QDialog {
    Q_OBJECT
public:
    TfExport(workspace::TfMain& main, QWidget* parent = nullptr);
    ~TfExport() override;

    // Set after a file was written; the opener returns it.
    bool exported() const { return exported_; }
    bool running() const { return running_; }
    // The tables handed over by the chooser: its condition and its list.
    const QString& chosenCondition() const { return chosenCondition_; }
    const QString& chosenList() const { return chosenList_; }
    // The request the window would export now.
    ExportRequest request() const;

    // How the table chooser is shown: modally, unless a test drives it.
    std::function<void(TFChoiceTbl&)> showChooser;

    // Components.
    QComboBox* cbPeriod;
    QSpinBox* seYear;
    settings::CodifierGrid* DBGrid1;
    QCheckBox* cbSort;
    QCheckBox* cbShowLpu;
    QGroupBox* gbTables;
    QCheckBox* cbAllTables;
    QPushButton* btnChoice;
    QGroupBox* gbFolder;
    QLineEdit* edFolder;
    QToolButton* btnFolder;
    QLineEdit* edFile;
    QCheckBox* cbSvod;
    QLabel* lWait;
    QPushButton* btnExport;
    QPushButton* btnCancel;
    QPushButton* btnLog;

public slots:
    // Opening: the period list, the year, the codifier list, the path.
    void FormShow();
    void btnExportClick();
    void btnCancelClick();
    void btnLogClick();
    void btnChoiceClick();
    void btnFolderClick();
    void cbAllTablesClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Every way out (Escape too) ends here; during an export it stops it.
    void done(int result) override;

private:
    class Busy;

    void buildWindow();
    void wire();
    void fillPeriods();
    void openCodifier(const QString& positionOn);
    // The path, the territory flag and the visibility of "Выгрузить сводные
    // данные" after a change of period, year, folder or record.
    void recompose();
    void refreshSvodBox(const QString& periodName);
    QString currentCode() const;
    void guarded(const std::function<void()>& action);
    std::vector<QWidget*> locked() const;

    workspace::TfMain& main_;
    DataExport export_;
    QString chosenCondition_;
    QString chosenList_;
    std::vector<int> chosenTables_;
    bool territory_ = false;
    bool prepared_ = false;
    bool running_ = false;
    bool interrupted_ = false;
    bool exported_ = false;
    QMetaObject::Connection scroll_;
};

}  // namespace vexo::exchange

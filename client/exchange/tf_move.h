#pragma once

#include "data_transfer.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TFChoiceGrf;


// "Перенос данных" / "Копирование данных": the rows of the main window's
// current table for the institution, period and year of its current data row
// go to a table of the group, an institution, a period and a year chosen
// here. The window stays open for further transfers.
class TfMove : public QDialog {
    Q_OBJECT
public:
    TfMove(workspace::TfMain& main, TransferMode mode, QWidget* parent = nullptr);
    ~TfMove() override;

    TransferMode mode() const { return mode_; }
    // The column choice of a copy: none while "Все графы таблицы" is ticked.
    std::optional<QStringList> columns() const;
    // What "&Перенести" would do now.
    TransferRequest request() const;

    // How the column chooser is shown: modally, unless a test drives it.
    std::function<void(TFChoiceGrf&)> showChooser;

    // Components.
    QGroupBox* gbSource;
    QLabel* lblSource;
    QLabel* lblTables;
    QComboBox* cbTable;
    QLabel* lblLpu;
    settings::CodifierGrid* DBGrid1;
    QGroupBox* gbPeriod;
    QComboBox* cbPeriod;
    QSpinBox* seYear;
    QGroupBox* gbColumns;
    QCheckBox* cbAllColumns;
    QPushButton* btnColumns;
    QProgressBar* Gauge1;
    QPushButton* btnMove;
    QPushButton* btnClose;

public slots:
    void btnMoveClick();
    void btnColumnsClick();
    void cbAllColumnsClick();

private:
    struct Source {
        int table = 0;
        QString title;
        QString lpu;
        QString lpuName;
        QString periodCode;
        QString periodName;
        int year = 0;
    };
    void buildWindow();
    void readSource();
    void fillLists();

    workspace::TfMain& main_;
    TransferMode mode_;
    Source source_;
    std::vector<int> tables_;  // table numbers of cbTable's entries
    QString columnChoice_;     // ENG names joined by ";"
};

}  // namespace vexo::exchange

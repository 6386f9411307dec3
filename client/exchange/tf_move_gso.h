#pragma once

#include "group_transfer.h"

#include <QDialog>

#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vexo::data {
class Dataset;
}
namespace vexo::settings {
class CodifierGrid;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TFChoiceTbl;


// The transfer window of the derived tables ("999"): the annual rows of the
// current table, or of the tables chosen, go from one territory to another.
class TfMoveGSO : public QDialog {
    Q_OBJECT
public:
    TfMoveGSO(workspace::TfMain& main, TransferMode mode, QWidget* parent = nullptr);
    ~TfMoveGSO() override;

    TransferMode mode() const { return mode_; }
    GroupTransferRequest request() const;

    // How the table chooser is shown: modally, unless a test drives it.
    std::function<void(TFChoiceTbl&)> showChooser;

    // Components.
    QGroupBox* rgTables;
    QRadioButton* rbCurrent;
    QRadioButton* rbChoice;
    QPushButton* btnChoice;
    QLabel* lblTarget;
    settings::CodifierGrid* DBGrid1;  // the main window's codifier: the target
    QLabel* lblSource;
    settings::CodifierGrid* DBGrid2;  // every codifier entry: the source
    QPushButton* btnMove;
    QPushButton* btnClose;

public slots:
    void btnMoveClick();
    void btnChoiceClick();
    void rgTablesClick();

private:
    void buildWindow();
    void positionOnDefault();

    workspace::TfMain& main_;
    TransferMode mode_;
    data::Dataset* source_;        // "select * from KODIF order by c", owned by the window
    std::vector<int> chosenTables_;
};

}  // namespace vexo::exchange

#pragma once

#include "svod_wizard.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

class CodifierGrid;

// The creation wizard "Создание нового свода": members chosen in the grid,
// a free code, a name, "Создать" as often as wanted. As "Новая территория"
// it keeps only the code, the name and the buttons.
class TfWizardSvod : public QDialog {
    Q_OBJECT
public:
    TfWizardSvod(data::TfDM& dm, WizardMode mode, bool fullNames, QWidget* parent = nullptr);
    ~TfWizardSvod() override;

    SvodWizard& wizard() { return wizard_; }

    // Components.
    CodifierGrid* DBGrid1 = nullptr;
    QTextEdit* RxRichEdit1 = nullptr;
    QWidget* Panel1 = nullptr;  // the bottom panel
    QComboBox* cbKod = nullptr;
    QLabel* lblNaim = nullptr;
    QLineEdit* eNaim = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnClose = nullptr;

public slots:
    void btnCreateClick();

private:
    void buildWindow();
    void fillCodes();
    void selectionChanged();

    data::TfDM& dm_;
    SvodWizard wizard_;
    bool fullNames_;
    // Codes (A) of the chosen rows in the order they were chosen.
    QStringList chosenRows_;
    // What the codifier was before the wizard listed every record.
    QString savedSelect_;
    bool savedFiltered_ = false;
    int savedMode_ = 2;
    QString savedCode_;
};

}  // namespace vexo::settings

#pragma once

#include "reference_export.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

class TfChoiceTblImpExp;

// What the reference window and the structure window share: the folder, the
// file path that follows it, "Выгрузить", "Отмена" and "Журнал". The version
// date is the day the window opened; the window stays open after a file was
// written.
class ReferenceExportWindow : public QDialog {
    Q_OBJECT
public:
    // Set after a file was written; the opener returns it.
    bool exported() const { return exported_; }
    const QString& versionDate() const { return version_; }
    QString filePath() const;

    // Components.
    QGroupBox* gbFolder;
    QLineEdit* edFolder;
    QToolButton* btnFolder;
    QLabel* lFile;
    QPushButton* btnExport;
    QPushButton* btnCancel;
    QPushButton* btnLog;

public slots:
    void btnExportClick();
    void btnCancelClick();
    void btnLogClick();
    void btnFolderClick();
    void edFolderChange();

protected:
    ReferenceExportWindow(workspace::TfMain& main, ReferenceKind kind, QWidget* parent);
    // The statements of the file; AppError refuses the export before the file is touched.
    virtual std::vector<ReferenceStatement> statements() const = 0;
    // A button at the left end of the button row (the structure window's chooser).
    void addLeadingButton(QPushButton* button);

    workspace::TfMain& main_;

private:
    ReferenceKind kind_;
    QString version_;
    bool exported_ = false;
    QHBoxLayout* buttons_ = nullptr;
};

// "Выгрузка справочной информации": the reference file "sprav.xml".
class TfExportSpr : public ReferenceExportWindow {
    Q_OBJECT
public:
    explicit TfExportSpr(workspace::TfMain& main, QWidget* parent = nullptr);

protected:
    std::vector<ReferenceStatement> statements() const override;
};

// "Выгрузка структуры таблиц": the structure file "StrucTbl.xml" of the tables
// chosen in "Выбрать таблицы..."; `choice` outlives the window (it is kept
// for the run).
class TfExportTbl : public ReferenceExportWindow {
    Q_OBJECT
public:
    TfExportTbl(workspace::TfMain& main, QStringList& choice, QWidget* parent = nullptr);

    // How the chooser is shown: modally, unless a test drives it.
    std::function<void(TfChoiceTblImpExp&)> showChooser;

    QPushButton* btnChoice;

public slots:
    void btnChoiceClick();

protected:
    std::vector<ReferenceStatement> statements() const override;

private:
    QStringList& choice_;
};

}  // namespace vexo::exchange

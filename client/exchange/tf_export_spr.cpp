/*
 * Provides the window shared by reference export and table-structure export, plus the two windows
 * built on it. The folder field drives the file label through edFolderChange, and the label is the
 * path that is written. "Выгрузить" asks the subclass for its statements and hands them to
 * ReferenceExport with the kind and the version date fixed when the window opened. The structure
 * window adds a chooser button working on the caller's choice list, which statements() reads at
 * export time.
 */
#include "tf_export_spr.h"

#include "exchange_journal.h"
#include "export_texts.h"
#include "tf_choice_tbl_imp_exp.h"
#include "ui/named_controls.h"
#include "workspace/tf_main.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexo::exchange {

using ui::namedButton;

// version_ is taken once from today's date, so every export from this window carries the same
// date.
ReferenceExportWindow::ReferenceExportWindow(workspace::TfMain& main, ReferenceKind kind, QWidget* parent)
    : QDialog(parent), main_(main), kind_(kind), version_(exchange::versionDate(main.today())) {
    gbFolder = new QGroupBox(QStringLiteral(" Выгрузить в папку "), this);
    gbFolder->setObjectName("gbFolder");
    edFolder = new QLineEdit(gbFolder);
    edFolder->setObjectName("edFolder");
    btnFolder = new QToolButton(gbFolder);
    btnFolder->setObjectName("btnFolder");
    btnFolder->setText(QStringLiteral("..."));
    btnFolder->setToolTip(QStringLiteral("Выбрать папку"));
    auto* folder = new QHBoxLayout(gbFolder);
    folder->addWidget(edFolder, 1);
    folder->addWidget(btnFolder);

    lFile = new QLabel(this);
    lFile->setObjectName("lFile");
    // Selectable so the path can be copied.
    lFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = lFile->font();
    bold.setBold(true);
    lFile->setFont(bold);

    btnExport = namedButton(QStringLiteral("Выгрузить"), "btnExport", this);
    btnExport->setDefault(true);
    btnCancel = namedButton(texts::kCancel, "btnCancel", this);
    btnLog = namedButton(QStringLiteral("Журнал"), "btnLog", this);
    btnLog->setToolTip(texts::kJournalHint);

    buttons_ = new QHBoxLayout;
    buttons_->addStretch(1);
    buttons_->addWidget(btnLog);
    buttons_->addWidget(btnExport);
    buttons_->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gbFolder);
    layout->addWidget(new QLabel(QStringLiteral("Выгружаемый файл:"), this));
    layout->addWidget(lFile);
    layout->addStretch(1);
    layout->addLayout(buttons_);
    resize(520, 190);

    // Connected before the folder text is set, so setting the text fills lFile.
    connect(edFolder, &QLineEdit::textChanged, this, &ReferenceExportWindow::edFolderChange);
    connect(btnFolder, &QToolButton::clicked, this, &ReferenceExportWindow::btnFolderClick);
    connect(btnExport, &QPushButton::clicked, this, &ReferenceExportWindow::btnExportClick);
    connect(btnCancel, &QPushButton::clicked, this, &ReferenceExportWindow::btnCancelClick);
    connect(btnLog, &QPushButton::clicked, this, &ReferenceExportWindow::btnLogClick);
    // The home folder stands for the drive root of the desktop original.
    edFolder->setText(QDir::homePath());
}

// Index 0 comes before the stretch, so the button lands at the far left.
void ReferenceExportWindow::addLeadingButton(QPushButton* button) { buttons_->insertWidget(0, button); }

// The export writes exactly the path the label shows.
QString ReferenceExportWindow::filePath() const { return lFile->text(); }

// edFolder is editable here, so each change to its text rebuilds the path.
void ReferenceExportWindow::edFolderChange() { lFile->setText(referenceFilePath(edFolder->text(), kind_)); }

void ReferenceExportWindow::btnFolderClick() {
    const QString folder = main_.chooseFolder(QStringLiteral("Выберите папку для выгрузки"), edFolder->text());
    // An empty result means the dialog was cancelled; the folder is kept.
    if (!folder.isEmpty()) edFolder->setText(folder);
}

void ReferenceExportWindow::btnExportClick() {
    // Errors go to the main window's guarded.
    main_.guarded([this] {
        // Refused (no table chosen) before the file is touched.
        const std::vector<ReferenceStatement> list = statements();
        ReferenceExport writer(main_.dataModule());
        writer.journal = journalPath(main_.programFolder(), kExportJournal);
        // exported_ is set only for Written. The window stays open in every case.
        const ReferenceResult result = writer.run(kind_, filePath(), version_, list);
        if (result.outcome == ReferenceResult::Outcome::Written) exported_ = true;
    });
}

void ReferenceExportWindow::btnCancelClick() { reject(); }

void ReferenceExportWindow::btnLogClick() {
    showJournal(journalPath(main_.programFolder(), kExportJournal),
                [this](const QString& path) { return main_.openDocument(path); });
}

TfExportSpr::TfExportSpr(workspace::TfMain& main, QWidget* parent)
    : ReferenceExportWindow(main, ReferenceKind::References, parent) {
    setObjectName("TfExportSpr");
    setWindowTitle(QStringLiteral("Выгрузка справочной информации"));
}

std::vector<ReferenceStatement> TfExportSpr::statements() const { return referenceStatements(); }

TfExportTbl::TfExportTbl(workspace::TfMain& main, QStringList& choice, QWidget* parent)
    : ReferenceExportWindow(main, ReferenceKind::Structure, parent), choice_(choice) {
    setObjectName("TfExportTbl");
    setWindowTitle(QStringLiteral("Выгрузка структуры таблиц"));
    btnChoice = namedButton(QStringLiteral("Выбрать таблицы..."), "btnChoice", this);
    addLeadingButton(btnChoice);
    connect(btnChoice, &QPushButton::clicked, this, &TfExportTbl::btnChoiceClick);
    showChooser = [](TfChoiceTblImpExp& chooser) { chooser.exec(); };
}

// The chooser gets choice_ itself. What it leaves there is what statements() reads at the next
// export.
void TfExportTbl::btnChoiceClick() {
    main_.guarded([this] {
        TfChoiceTblImpExp chooser(main_.dataModule(), choice_, this);
        showChooser(chooser);
    });
}

std::vector<ReferenceStatement> TfExportTbl::statements() const { return structureStatements(choice_); }

}  // namespace vexo::exchange

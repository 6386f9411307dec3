/*
 * Shows the creation window for consolidations or, in the other mode, plain territories, on top of
 * SvodWizard, which holds the free codes, the members and the creation itself. In consolidation
 * mode the constructor records the codifier dataset's select, filter flag, filter mode and current
 * code, then lists all of kodif ordered by c; the destructor puts them back. selectionChanged
 * turns the grid selection into an ordered member list for the wizard and shows its composition
 * text below the grid. Each successful "Создать" refills the codes and clears the name, so several
 * records can be made in one session.
 */
#include "tf_wizard_svod.h"

#include "codifier_grid.h"
#include "data/data_module.h"
#include "workspace/grid/grid_errors.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vexo::settings {

TfWizardSvod::TfWizardSvod(data::TfDM& dm, WizardMode mode, bool fullNames, QWidget* parent)
    : QDialog(parent), dm_(dm), wizard_(dm, mode), fullNames_(fullNames) {
    data::Dataset& lpu = *dm_.lpu;
    if (mode == WizardMode::Consolidation) {
        // The member grid lists every record: institutions, territories and
        // consolidations alike.
        savedSelect_ = lpu.selectSql();
        savedFiltered_ = lpu.isFiltered();
        savedMode_ = dm_.lpuFilterMode();
        // A code is saved only when there is a current record; an empty saved code means the
        // destructor does not relocate.
        savedCode_ = lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A") : QString();
        // Filtering is switched off before the new select so that the member grid sees every
        // record.
        dm_.setLpuFiltered(false);
        lpu.setSelectSql(QStringLiteral("select * from kodif order by c"));
        lpu.open();
    }
    // The free codes must be loaded before fillCodes, which fills the combo from them and selects
    // wizard_.chosen().
    wizard_.loadFreeCodes();
    buildWindow();
    fillCodes();
    RxRichEdit1->setPlainText(wizard_.compositionText());
}

TfWizardSvod::~TfWizardSvod() {
    // Only consolidation mode changed the dataset, so only that mode restores it.
    if (wizard_.mode() != WizardMode::Consolidation) return;
    try {
        data::Dataset& lpu = *dm_.lpu;
        // The filter mode is restored before the old select is reopened and filtering is switched
        // back on. The saved record is located last, in the restored dataset.
        dm_.setLpuFilterMode(savedMode_);
        lpu.setSelectSql(savedSelect_);
        lpu.open();
        dm_.setLpuFiltered(savedFiltered_);
        if (!savedCode_.isEmpty()) lpu.locate("A", savedCode_);
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

void TfWizardSvod::buildWindow() {
    const bool consolidation = wizard_.mode() == WizardMode::Consolidation;
    setWindowTitle(consolidation ? QStringLiteral("Создание нового свода") : QStringLiteral("Новая территория"));

    DBGrid1 = new CodifierGrid(dm_.lpu, this);
    DBGrid1->setObjectName("DBGrid1");
    // Nothing is chosen at first: the current row is only the cursor.
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The name column is B1 when full names are asked for, otherwise B; the code column is C.
    DBGrid1->setColumns({fullNames_ ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")},
                        {QStringLiteral("Территории, входящие в свод"), QStringLiteral("Код")}, {});
    DBGrid1->setMayEdit(false, QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->fitCodeColumn(1, 4);
    RxRichEdit1 = new QTextEdit(this);
    RxRichEdit1->setObjectName("RxRichEdit1");
    RxRichEdit1->setReadOnly(true);
    // Room for four text lines plus 10 pixels: a font height of 15 gives 15 * 4 + 10 = 70.
    RxRichEdit1->setFixedHeight(RxRichEdit1->fontMetrics().height() * 4 + 10);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    cbKod = new QComboBox(Panel1);
    cbKod->setObjectName("cbKod");
    cbKod->setMaxVisibleItems(20);
    cbKod->setMinimumContentsLength(6);
    lblNaim = new QLabel(consolidation ? QStringLiteral("Название свода:") : QStringLiteral("Название:"), Panel1);
    lblNaim->setObjectName("lblNaim");
    eNaim = new QLineEdit(Panel1);
    eNaim->setObjectName("eNaim");
    eNaim->setMaxLength(100);
    btnCreate = new QPushButton(QStringLiteral("Создать"), Panel1);
    btnCreate->setObjectName("btnCreate");
    // Create is the default button, so Enter in the name field creates the record.
    btnCreate->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), Panel1);
    btnClose->setObjectName("btnClose");
    btnClose->setAutoDefault(false);

    auto* fields = new QGridLayout;
    auto* kodLabel = new QLabel(QStringLiteral("Код:"), Panel1);
    kodLabel->setBuddy(cbKod);
    lblNaim->setBuddy(eNaim);
    fields->addWidget(kodLabel, 0, 0);
    fields->addWidget(cbKod, 0, 1, Qt::AlignLeft);
    fields->addWidget(lblNaim, 1, 0);
    fields->addWidget(eNaim, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnClose);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(8, 6, 8, 6);
    panel->addLayout(fields);
    panel->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* members = new QVBoxLayout;
    members->setContentsMargins(8, 8, 8, 0);
    members->addWidget(DBGrid1, 1);
    members->addWidget(RxRichEdit1);
    layout->addLayout(members, 1);
    layout->addWidget(Panel1);

    connect(btnCreate, &QPushButton::clicked, this, &TfWizardSvod::btnCreateClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfWizardSvod::selectionChanged);
    // A reset invalidates the row selection, so the chosen order is dropped and the members are
    // rebuilt from what is still selected.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] {
        chosenRows_.clear();
        selectionChanged();
    });

    if (consolidation) {
        resize(460, 430);
    } else {
        DBGrid1->hide();
        RxRichEdit1->hide();
        // The panel's size as it will be shown, fonts and style applied.
        ensurePolished();
        // In territory mode the window is only the panel: its polished height plus 24 pixels, 400
        // wide, and fixed.
        Panel1->setFixedHeight(Panel1->sizeHint().height());
        setFixedSize(400, Panel1->height() + 24);
    }
}

void TfWizardSvod::fillCodes() {
    cbKod->clear();
    cbKod->addItems(wizard_.codes());
    // The combo starts at the code the wizard has chosen among the free codes it has just listed.
    cbKod->setCurrentIndex(wizard_.chosen());
}

void TfWizardSvod::selectionChanged() {
    // The grid tells what was added and removed; the order of choosing is
    // kept here, by record code.
    data::Dataset& lpu = *dm_.lpu;
    const int fieldA = lpu.fieldIndex("A");
    QStringList selected;
    QList<int> rows;
    for (const QModelIndex& index : DBGrid1->selectionModel()->selectedRows()) rows << index.row();
    // Rows are sorted so that several rows chosen in one step, such as a shift range, are appended
    // in grid order.
    std::sort(rows.begin(), rows.end());
    for (int row : rows) selected << lpu.valueAt(row, fieldA).toString();
    // Codes no longer selected are removed and the rest keep their order; new ones go to the end.
    // With [X, Y] chosen, selecting Z and deselecting X gives [Y, Z].
    chosenRows_.removeIf([&](const QString& a) { return !selected.contains(a); });
    for (const QString& a : selected)
        if (!chosenRows_.contains(a)) chosenRows_ << a;

    std::vector<SvodWizard::Member> members;
    const QString nameField = fullNames_ ? QStringLiteral("B1") : QStringLiteral("B");
    for (const QString& a : chosenRows_)
        members.push_back({lpu.lookup("A", a, "C").toString(), lpu.lookup("A", a, nameField).toString()});
    wizard_.setMembers(std::move(members));
    RxRichEdit1->setPlainText(wizard_.compositionText());
}

void TfWizardSvod::btnCreateClick() {
    // The code shown in the combo is passed to the wizard before create uses it.
    wizard_.choose(cbKod->currentIndex());
    SvodWizard::Result result = SvodWizard::Result::Refused;
    try {
        result = wizard_.create(eNaim->text(), this);
    } catch (...) {
        grid::reportError(std::current_exception());
        // On an error the code and name stay as they are, so the user can correct them and try
        // again.
        return;
    }
    // Any result other than Created leaves the code list and the name untouched.
    if (result != SvodWizard::Result::Created) return;
    fillCodes();
    eNaim->clear();
}

}  // namespace vexo::settings

/*
 * Builds the export window's controls and layout and connects their signals to the handlers in
 * tf_export.cpp. The codifier grid, bound to the data module's lpu dataset, sits on the left with
 * its sort and show boxes. The period, year, table group, folder, file path and summary box sit on
 * the right, and the buttons sit beneath. The connections made here check prepared_ and running_,
 * so signals raised before FormShow or during an export change nothing.
 */
#include "tf_export.h"

#include "data/data_module.h"
#include "export_texts.h"
#include "settings/codifier_grid.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// The window's controls and their connections.
namespace vexo::exchange {

namespace {

// autoDefault is off so that only btnExport, made default below, answers Enter.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The object name lets the control be found by name.
QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

void TfExport::buildWindow() {
    setWindowTitle(texts::kExportCaption);

    // The grid shows the lpu dataset, so moving in it moves the current record that recompose
    // reads.
    DBGrid1 = new settings::CodifierGrid(main_.dataModule().lpu, this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setMayEdit(false, QAbstractItemView::NoEditTriggers);
    cbSort = checkBox(QStringLiteral("По алфавиту"), "cbSort", this);
    cbShowLpu = checkBox(QStringLiteral("Показывать учреждения в списке"), "cbShowLpu", this);
    // Ticked, so the first opening of the codifier list includes institutions.
    cbShowLpu->setChecked(true);

    cbPeriod = new QComboBox(this);
    cbPeriod->setObjectName("cbPeriod");
    cbPeriod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    seYear = new QSpinBox(this);
    seYear->setObjectName("seYear");
    // The spin box holds values between 2002 and 2099. Setting a year outside that range gives the
    // nearest bound.
    seYear->setRange(2002, 2099);
    // Chosen with the arrows only.
    if (auto* text = seYear->findChild<QLineEdit*>()) text->setReadOnly(true);

    gbTables = new QGroupBox(QStringLiteral(" Таблицы "), this);
    gbTables->setObjectName("gbTables");
    cbAllTables = checkBox(QStringLiteral("Выгрузить все таблицы"), "cbAllTables", gbTables);
    // The window starts with all tables, so btnChoice starts disabled. This keeps the rule that it
    // is enabled only when the box is not fully ticked.
    cbAllTables->setChecked(true);
    btnChoice = button(QStringLiteral("Выбрать..."), "btnChoice", gbTables);
    btnChoice->setEnabled(false);
    auto* tables = new QHBoxLayout(gbTables);
    tables->addWidget(cbAllTables);
    tables->addStretch(1);
    tables->addWidget(btnChoice);

    gbFolder = new QGroupBox(QStringLiteral(" Выгрузить в папку "), this);
    gbFolder->setObjectName("gbFolder");
    edFolder = new QLineEdit(gbFolder);
    edFolder->setObjectName("edFolder");
    edFolder->setReadOnly(true);  // chosen in the dialog, not typed
    btnFolder = new QToolButton(gbFolder);
    btnFolder->setObjectName("btnFolder");
    btnFolder->setText(QStringLiteral("..."));
    btnFolder->setToolTip(QStringLiteral("Выбрать папку"));
    auto* folder = new QHBoxLayout(gbFolder);
    folder->addWidget(edFolder, 1);
    folder->addWidget(btnFolder);

    edFile = new QLineEdit(this);
    edFile->setObjectName("edFile");
    cbSvod = checkBox(QStringLiteral("Выгрузить сводные данные"), "cbSvod", this);
    // Hidden until refreshSvodBox decides the summary is offered.
    cbSvod->hide();
    lWait = new QLabel(texts::kWait, this);
    lWait->setObjectName("lWait");
    QFont bold = lWait->font();
    bold.setBold(true);
    lWait->setFont(bold);
    QPalette navy = lWait->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    lWait->setPalette(navy);
    // Shown only through DataExport's showWaiting during a run.
    lWait->hide();

    btnExport = button(QStringLiteral("Выгрузить"), "btnExport", this);
    btnExport->setDefault(true);
    btnCancel = button(texts::kCancel, "btnCancel", this);
    // Wide enough for the stop text plus 24 pixels, so the row does not shift when Busy relabels
    // the button.
    btnCancel->setMinimumWidth(
        std::max(btnCancel->sizeHint().width(), btnCancel->fontMetrics().horizontalAdvance(texts::kStop) + 24));
    btnLog = button(QStringLiteral("Журнал"), "btnLog", this);
    btnLog->setToolTip(texts::kJournalHint);
    // These two keep their space while hidden, so showing or hiding them does not move the other
    // controls.
    for (QWidget* w : {static_cast<QWidget*>(lWait), static_cast<QWidget*>(cbSvod)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    auto* list = new QVBoxLayout;
    list->addWidget(DBGrid1, 1);
    list->addWidget(cbSort);
    list->addWidget(cbShowLpu);

    auto* period = new QGridLayout;
    // The caption spans the three columns above the combo, spin box and "год". Column 3 takes the
    // stretch and keeps them on the left.
    period->addWidget(new QLabel(QStringLiteral("Выгрузить период:"), this), 0, 0, 1, 3);
    period->addWidget(cbPeriod, 1, 0);
    period->addWidget(seYear, 1, 1);
    period->addWidget(new QLabel(QStringLiteral("год"), this), 1, 2);
    period->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lWait);
    buttons->addStretch(1);
    buttons->addWidget(btnLog);
    buttons->addWidget(btnExport);
    buttons->addWidget(btnCancel);

    auto* right = new QVBoxLayout;
    right->addLayout(period);
    right->addWidget(gbTables);
    right->addWidget(gbFolder);
    right->addWidget(new QLabel(QStringLiteral("Выгружаемый файл:"), this));
    right->addWidget(edFile);
    right->addWidget(cbSvod);
    right->addStretch(1);

    auto* top = new QHBoxLayout;
    // The list and the right-hand column share the width equally.
    top->addLayout(list, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    resize(760, 460);
}

// cbAllTables uses clicked rather than stateChanged. A state the chooser sets in code therefore
// does not run cbAllTablesClick.
void TfExport::wire() {
    connect(btnExport, &QPushButton::clicked, this, &TfExport::btnExportClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfExport::btnCancelClick);
    connect(btnLog, &QPushButton::clicked, this, &TfExport::btnLogClick);
    connect(btnChoice, &QPushButton::clicked, this, &TfExport::btnChoiceClick);
    connect(btnFolder, &QToolButton::clicked, this, &TfExport::btnFolderClick);
    connect(cbAllTables, &QCheckBox::clicked, this, &TfExport::cbAllTablesClick);
    // Skipped before FormShow, so that filling the controls does not build a path early, and
    // skipped during a run.
    const auto recomposed = [this] {
        if (prepared_ && !running_) guarded([this] { recompose(); });
    };
    connect(cbPeriod, &QComboBox::currentIndexChanged, this, recomposed);
    connect(seYear, &QSpinBox::valueChanged, this, recomposed);
    // Either box reads the list anew, on the record that was current.
    const auto reopen = [this] {
        // currentCode is read before the list is reopened, so the reopened list can return to that
        // record.
        if (prepared_ && !running_) guarded([this] {
            openCodifier(currentCode());
            recompose();
        });
    };
    // toggled also fires on changes made in code, so the prepared_ check matters here.
    connect(cbSort, &QCheckBox::toggled, this, reopen);
    connect(cbShowLpu, &QCheckBox::toggled, this, reopen);
}

}  // namespace vexo::exchange

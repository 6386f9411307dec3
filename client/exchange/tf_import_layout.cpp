/*
 * Builds the load window's controls and connects them to its slots. buildWindow creates each
 * component as a child of the dialog or of the filter panel and gives it an object name equal to
 * its member name. It stacks everything in one vertical layout and leaves the filter panel hidden.
 * wire then connects the buttons and check boxes to the click slots, so it has to run after
 * buildWindow has created them. The sort box and the institution box share one lambda that reopens
 * the institution list only after the filter panel has been filled and while no load runs.
 */
#include "tf_import.h"

#include "data/data_module.h"
#include "import_texts.h"
#include "settings/codifier_grid.h"
#include "ui/named_controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

// The window's controls and their connections.
namespace vexo::exchange {

namespace {

using ui::namedButton;
using ui::namedCheckBox;

// Makes a bold result counter that starts at "0" in the given text colour. Its minimum width is
// that of seven digits in the label's font, so the row of counters keeps its width while counts
// grow to seven digits.
QLabel* counter(const char* name, const QColor& colour, QWidget* parent) {
    auto* l = new QLabel(QStringLiteral("0"), parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    return l;
}

}  // namespace

// The window opens at 560 by 560 and cannot shrink below kMinWidth by kMinHeight. The reference
// mode (kReferenceMode) gets the reference caption, and every other mode gets the data caption.
void TfImport::buildWindow() {
    setWindowTitle(references() ? texts::kReferenceCaption : texts::kDataCaption);
    // The reference uses show no icon.
    if (references()) setWindowIcon(QIcon());
    setMinimumSize(kMinWidth, kMinHeight);
    setSizeGripEnabled(true);

    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName("pnlFilter");
    cbPeriod = new QComboBox(pnlFilter);
    cbPeriod->setObjectName("cbPeriod");
    cbPeriod->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    seYear = new QSpinBox(pnlFilter);
    seYear->setObjectName("seYear");
    seYear->setRange(2002, 2099);
    // Typing into the year's text field is blocked, so the year changes only through the spin
    // box's own stepping. If no line edit child is found, this step is skipped.
    if (auto* text = seYear->findChild<QLineEdit*>()) text->setReadOnly(true);
    DBGrid1 = new settings::CodifierGrid(dm_.lpu, pnlFilter);
    DBGrid1->setObjectName("DBGrid1");
    // The institution grid only browses; it has no edit triggers.
    DBGrid1->setMayEdit(false, QAbstractItemView::NoEditTriggers);
    cbSort = namedCheckBox(QStringLiteral("По алфавиту"), "cbSort", pnlFilter);
    cbShowLpu = namedCheckBox(QStringLiteral("Показывать учреждения в списке"), "cbShowLpu", pnlFilter);
    cbShowLpu->setChecked(true);
    gbTables = new QGroupBox(QStringLiteral(" Таблицы "), pnlFilter);
    gbTables->setObjectName("gbTables");
    cbAllTables = namedCheckBox(texts::kLoadAllTables, "cbAllTables", gbTables);
    // "Загрузить все таблицы" starts ticked, which is why btnChoice below starts disabled.
    cbAllTables->setChecked(true);
    btnChoice = namedButton(QStringLiteral("Выбрать..."), "btnChoice", gbTables);
    btnChoice->setEnabled(false);
    auto* tables = new QHBoxLayout(gbTables);
    tables->addWidget(cbAllTables);
    tables->addStretch(1);
    tables->addWidget(btnChoice);

    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel(texts::kLoadPeriod, pnlFilter));
    period->addWidget(cbPeriod);
    period->addWidget(seYear);
    period->addWidget(new QLabel(QStringLiteral("год"), pnlFilter));
    period->addStretch(1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbSort);
    boxes->addWidget(cbShowLpu);
    boxes->addStretch(1);
    auto* filter = new QVBoxLayout(pnlFilter);
    filter->setContentsMargins(0, 0, 0, 0);
    filter->addLayout(period);
    filter->addWidget(DBGrid1, 1);
    filter->addLayout(boxes);
    filter->addWidget(gbTables);
    // The filter panel starts hidden. Its stretch factor of 2, against Memo1's 1, counts only once
    // the panel is shown.
    pnlFilter->hide();

    edFile = new QLineEdit(this);
    edFile->setObjectName("edFile");
    btnFile = new QToolButton(this);
    btnFile->setObjectName("btnFile");
    btnFile->setText(QStringLiteral("..."));
    btnFile->setToolTip(texts::kChooseFileTitle);
    auto* file = new QHBoxLayout;
    file->addWidget(edFile, 1);
    file->addWidget(btnFile);

    btnLoad = namedButton(texts::kLoad, "btnLoad", this);
    btnLoad->setDefault(true);
    btnLoad->setToolTip(texts::kLoadHint);
    // The same button shows kStop while a load runs. Its width is therefore the larger of its own
    // size hint and the kStop text plus 24 pixels, so the button does not resize when its caption
    // switches.
    btnLoad->setMinimumWidth(
        std::max(btnLoad->sizeHint().width(), btnLoad->fontMetrics().horizontalAdvance(texts::kStop) + 24));
    btnLog = namedButton(QStringLiteral("Журнал"), "btnLog", this);
    btnLog->setToolTip(texts::kJournalHint);
    auto* actions = new QHBoxLayout;
    actions->addWidget(btnLoad);
    actions->addWidget(btnLog);
    actions->addStretch(1);

    lblResults = new QLabel(texts::kResults, this);
    lblResults->setObjectName("lblResults");
    const QColor navy(0, 0, 128);
    lblAdded = counter("lblAdded", navy, this);
    lblUpdated = counter("lblUpdated", navy, this);
    lblErrors = counter("lblErrors", Qt::red, this);
    auto* counters = new QHBoxLayout;
    counters->addWidget(new QLabel(QStringLiteral("Добавлено:"), this));
    counters->addWidget(lblAdded);
    counters->addWidget(new QLabel(QStringLiteral("Обновлено:"), this));
    counters->addWidget(lblUpdated);
    counters->addWidget(new QLabel(QStringLiteral("Ошибочных:"), this));
    counters->addWidget(lblErrors);
    counters->addStretch(1);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    // A range of 0..1 with value 0 shows an empty bar until a load sets a real range.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    cbAll = namedCheckBox(texts::kLoadAll, "cbAll", this);
    cbAll->setChecked(true);
    // The "load all" box exists and starts ticked in both modes, but it is visible only in data
    // mode.
    cbAll->setVisible(!references());
    btnClose = namedButton(texts::kClose, "btnClose", this);
    btnClose->setToolTip(texts::kCloseHint);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbAll);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlFilter, 2);
    layout->addWidget(new QLabel(texts::kFileLabel, this));
    layout->addLayout(file);
    layout->addLayout(actions);
    layout->addWidget(lblResults);
    layout->addLayout(counters);
    layout->addWidget(ProgressBar1);
    layout->addWidget(Memo1, 1);
    layout->addLayout(bottom);
    resize(560, 560);
}

void TfImport::wire() {
    connect(btnLoad, &QPushButton::clicked, this, &TfImport::btnLoadClick);
    connect(btnLog, &QPushButton::clicked, this, &TfImport::btnLogClick);
    connect(btnFile, &QToolButton::clicked, this, &TfImport::btnFileClick);
    connect(btnChoice, &QPushButton::clicked, this, &TfImport::btnChoiceClick);
    connect(btnClose, &QPushButton::clicked, this, &TfImport::btnCloseClick);
    connect(cbAll, &QCheckBox::clicked, this, &TfImport::cbAllClick);
    connect(cbAllTables, &QCheckBox::clicked, this, &TfImport::cbAllTablesClick);
    // Either box reads the list anew, on the record that was current.
    const auto reopen = [this] {
        // Nothing happens before filterFilled_ is set or while a load runs. currentCode is read
        // first, so the reopened list can return to the same record. These two boxes use toggled
        // rather than clicked, so a change made in code also reopens the list, whereas cbAll and
        // cbAllTables react only to clicks.
        if (filterFilled_ && !runGuard_.running()) openCodifier(currentCode());
    };
    connect(cbSort, &QCheckBox::toggled, this, reopen);
    connect(cbShowLpu, &QCheckBox::toggled, this, reopen);
}

}  // namespace vexo::exchange

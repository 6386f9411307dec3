/*
 * Shows the codifier's consolidations from dm.lpu in a grid, with the composition of the current
 * row in a read-only text box and a navigator whose Insert opens the consolidation wizard. Member
 * names are looked up in dm.qLpu, which enter opens over the whole kodif table. The active_ flag,
 * set by enter and cleared by leave, decides whether a change of the current row refreshes the
 * composition and whether a change of order is applied at once. After the wizard runs or every
 * consolidation is deleted, the composition and the delete-all button are refreshed.
 */
#include "consolidation_tab.h"

#include "codifier_delete.h"
#include "codifier_grid.h"
#include "codifier_order.h"
#include "composition_text.h"
#include "data/data_module.h"
#include "tf_wizard_svod.h"
#include "ui/dialogs.h"
#include "workspace/grid/grid_errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexo::settings {

namespace {

// The four move buttons, shown alone to readers and extended with insert and delete for the user
// who may edit.
const QList<grid::DatasetNavigator::Button> kMoves{grid::DatasetNavigator::First, grid::DatasetNavigator::Prior,
                                                   grid::DatasetNavigator::Next, grid::DatasetNavigator::Last};

}  // namespace

ConsolidationTab::ConsolidationTab(SettingsContext& context, QWidget* parent) : SettingsTab(context, parent) {
    setObjectName("tsSvod");
    data::Dataset* lpu = context_.dm.lpu;
    DBGridEh5 = new CodifierGrid(lpu, this);
    DBGridEh5->setObjectName("DBGridEh5");
    // The name column reads B1 when full names are on and B otherwise; C is the code and A3 the
    // composition.
    DBGridEh5->setColumns({context_.fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C"),
                           QStringLiteral("A3")},
                          {QStringLiteral("Название"), QStringLiteral("Код"), QStringLiteral("Состав")}, {1, 2});
    DBGridEh5->setMayEdit(context_.mayEdit, QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                QAbstractItemView::AnyKeyPressed);
    // The name is edited in place; without the right to edit whole rows are chosen.
    DBGridEh5->setSelectionBehavior(context_.mayEdit ? QAbstractItemView::SelectItems
                                                     : QAbstractItemView::SelectRows);
    DBGridEh5->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridEh5->setColumnWidth(0, 230);
    DBGridEh5->fitCodeColumn(1, 4);
    DBGridEh5->horizontalHeader()->setStretchLastSection(true);

    RxRichEdit1 = new QTextEdit(this);
    RxRichEdit1->setObjectName("RxRichEdit1");
    RxRichEdit1->setReadOnly(true);
    // The text box is four lines of the current font tall, plus 10 pixels.
    RxRichEdit1->setFixedHeight(RxRichEdit1->fontMetrics().height() * 4 + 10);

    dbnSvod = new grid::DatasetNavigator(this);
    dbnSvod->setObjectName("dbnSvod");
    dbnSvod->setDataset(lpu);
    dbnSvod->setVisibleButtons(context_.mayEdit ? kMoves + QList{grid::DatasetNavigator::Insert,
                                                                 grid::DatasetNavigator::Delete}
                                                : kMoves);
    // Insert is routed to dbnSvodClick, which opens the wizard for the new consolidation.
    dbnSvod->setIntercepted({grid::DatasetNavigator::Insert});
    btnDelAllSvod = new QToolButton(this);
    btnDelAllSvod->setObjectName("btnDelAllSvod");
    btnDelAllSvod->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    btnDelAllSvod->setToolTip(QStringLiteral("Удалить все записи"));

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dbnSvod);
    bottom->addWidget(btnDelAllSvod);
    bottom->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBGridEh5, 1);
    layout->addWidget(RxRichEdit1);
    layout->addLayout(bottom);

    connect(btnDelAllSvod, &QToolButton::clicked, this, &ConsolidationTab::btnDelAllSvodClick);
    connect(dbnSvod, &grid::DatasetNavigator::clicked, this, &ConsolidationTab::dbnSvodClick);
    // While the tab is inactive, row changes do not touch the text; enter brings it up to date.
    connect(lpu, &data::Dataset::currentChanged, this, [this] {
        if (active_) showComposition();
    });
    // The delete-all button is re-evaluated whenever rows are added, removed or the model is
    // reset.
    for (auto signal : {&data::Dataset::rowRemoved, &data::Dataset::rowInserted})
        connect(lpu, signal, this, &ConsolidationTab::refreshDeleteAll);
    connect(lpu, &data::Dataset::modelReset, this, &ConsolidationTab::refreshDeleteAll);
    refreshDeleteAll();
}

void ConsolidationTab::showComposition() {
    const data::Dataset& lpu = *context_.dm.lpu;
    data::Dataset& all = *context_.dm.qLpu;
    // With the codifier closed or no current record (recNo below 0), the composition is built from
    // an empty A3.
    const QString a3 = lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A3") : QString();
    RxRichEdit1->setPlainText(compositionText(a3, all, context_.fullNames));
}

void ConsolidationTab::applyOrder() {
    // The open editor is committed before the codifier is reordered.
    DBGridEh5->commitOpenEditor();
    try {
        applyCodifierOrder(context_.dm, CodifierRows::Consolidations, alphabetical_, context_.fullNames);
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

// Opening qLpu is tried only when it is closed; an open qLpu keeps its current query. A failure is
// reported, and the tab still becomes active and shows what it can.
void ConsolidationTab::enter() {
    data::TfDM& dm = context_.dm;
    try {
        // Members are looked up among every record, not only the consolidations
        // listed: in the dialog's own reading of the codifier when it has one.
        if (!dm.qLpu->isOpen()) {
            dm.qLpu->setSelectSql(QStringLiteral("select * from kodif"));
            dm.qLpu->open();
        }
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    active_ = true;
    applyOrder();
    showComposition();
    DBGridEh5->setFocus();
    refreshDeleteAll();
}

// Leaving neither commits nor posts; settleEdits does that.
void ConsolidationTab::leave() { active_ = false; }

bool ConsolidationTab::settleEdits() {
    return DBGridEh5->settleEdit();
}

// When the tab is inactive, the new order waits for the next enter.
void ConsolidationTab::setAlphabeticalOrder(bool on) {
    alphabetical_ = on;
    if (active_) applyOrder();
}

void ConsolidationTab::refreshDeleteAll() {
    const data::Dataset& lpu = *context_.dm.lpu;
    // isHidden is used rather than isVisible, so the answer depends on the navigator alone and not
    // on whether the tab is on screen.
    btnDelAllSvod->setVisible(!dbnSvod->isHidden() && dbnSvod->isButtonVisible(grid::DatasetNavigator::Delete));
    btnDelAllSvod->setEnabled(lpu.isOpen() && lpu.recordCount() > 0);
}

void ConsolidationTab::btnDelAllSvodClick() {
    // Cancel is the default answer, and anything other than Ok leaves the codifier as it is.
    const ui::Answer answer =
        ui::messageBox({QStringLiteral("Удалить все своды из справочника?"), ui::kCaptionDelete, ui::Icon::Question,
                        ui::Buttons::OkCancel, ui::Answer::Cancel},
                       this);
    if (answer != ui::Answer::Ok) return;
    DBGridEh5->commitOpenEditor();
    try {
        deleteAllConsolidations(context_.dm);
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    showComposition();
    refreshDeleteAll();
}

void ConsolidationTab::dbnSvodClick(grid::DatasetNavigator::Button button) {
    if (button == grid::DatasetNavigator::Insert) openWizard();
}

void ConsolidationTab::openWizard() {
    // Pending edits are settled before the wizard opens; a refused post keeps the wizard closed.
    if (!settleEdits()) return;
    try {
        TfWizardSvod wizard(context_.dm, WizardMode::Consolidation, context_.fullNames, this);
        // When runWizard is set, it replaces the modal exec.
        if (runWizard) runWizard(wizard);
        else wizard.exec();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    // New consolidations name members the lookup has not seen yet.
    try {
        // qLpu is reopened whatever the wizard's outcome and even when the wizard threw.
        context_.dm.qLpu->open();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    showComposition();
    refreshDeleteAll();
}

}  // namespace vexo::settings

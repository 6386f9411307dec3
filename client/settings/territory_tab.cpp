/*
 * Shows the codifier's territories in a grid with a navigator, a delete-all button and
 * "При&менить", and drives a TerritoryChoice from that grid. Row changes of lpu reach the choice
 * only while the tab is active and reacting_ is true. Each step that moves lpu itself (locating,
 * reordering, the wizard, deleting, a cancelled close) turns reacting_ off with
 * QScopedValueRollback, so those moves do not enable "При&менить". enter and leave bracket each
 * visit: enter reorders and returns to the remembered row, and leave remembers the current one.
 * The navigator's Insert opens the creation wizard in territory mode.
 */
#include "territory_tab.h"

#include "codifier_delete.h"
#include "codifier_grid.h"
#include "codifier_order.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "tf_wizard_svod.h"
#include "ui/dialogs.h"
#include "workspace/grid/grid_errors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexo::settings {

namespace {

// The four moving buttons every user sees; Insert and Delete are added only with mayEdit.
const QList<grid::DatasetNavigator::Button> kMoves{grid::DatasetNavigator::First, grid::DatasetNavigator::Prior,
                                                   grid::DatasetNavigator::Next, grid::DatasetNavigator::Last};

}  // namespace

TerritoryTab::TerritoryTab(SettingsContext& context, QWidget* parent)
    : SettingsTab(context, parent), choice_(context.dm) {
    setObjectName("tsTerritory");
    data::Dataset* lpu = context_.dm.lpu;
    DBGrid2 = new CodifierGrid(lpu, this);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setColumns({context_.fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")},
                        {QStringLiteral("Название"), QStringLiteral("Код")}, {1});
    // Typing searches; F2 edits a name (a double click chooses the territory).
    DBGrid2->setMayEdit(context_.mayEdit, QAbstractItemView::EditKeyPressed);
    DBGrid2->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid2->fitCodeColumn(1, 4);

    dbnLpu = new grid::DatasetNavigator(this);
    dbnLpu->setObjectName("dbnLpu");
    dbnLpu->setDataset(lpu);
    dbnLpu->setVisibleButtons(context_.mayEdit ? kMoves + QList{grid::DatasetNavigator::Insert,
                                                                grid::DatasetNavigator::Delete}
                                               : kMoves);
    // Insert is intercepted, and dbnLpuClick opens the wizard for it.
    dbnLpu->setIntercepted({grid::DatasetNavigator::Insert});
    btnDelAllLpu = new QToolButton(this);
    btnDelAllLpu->setObjectName("btnDelAllLpu");
    btnDelAllLpu->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    btnDelAllLpu->setToolTip(QStringLiteral("Удалить все записи"));
    btnApply = new QPushButton(QStringLiteral("При&менить"), this);
    btnApply->setObjectName("btnApply");
    // Stays disabled until the user moves to another row.
    btnApply->setEnabled(false);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dbnLpu);
    bottom->addWidget(btnDelAllLpu);
    bottom->addStretch(1);
    bottom->addWidget(btnApply);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBGrid2, 1);
    layout->addLayout(bottom);

    connect(btnApply, &QPushButton::clicked, this, &TerritoryTab::btnApplyClick);
    connect(btnDelAllLpu, &QToolButton::clicked, this, &TerritoryTab::btnDelAllLpuClick);
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) DBGrid2DblClick();
    });
    // Entering the grid makes the current row pending without changing the button.
    connect(DBGrid2, &CodifierGrid::entered, this, [this] {
        if (active_) choice_.enterGrid(currentCode());
    });
    connect(dbnLpu, &grid::DatasetNavigator::clicked, this, &TerritoryTab::dbnLpuClick);
    connect(lpu, &data::Dataset::currentChanged, this, &TerritoryTab::rowChanged);
    // The delete-all button is rechecked whenever the row count may have changed.
    for (auto signal : {&data::Dataset::rowRemoved, &data::Dataset::rowInserted})
        connect(lpu, signal, this, &TerritoryTab::refreshDeleteAll);
    connect(lpu, &data::Dataset::modelReset, this, &TerritoryTab::refreshDeleteAll);
    refreshDeleteAll();
}

QString TerritoryTab::currentCode() const {
    const data::Dataset& lpu = *context_.dm.lpu;
    return lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A") : QString();
}

void TerritoryTab::rowChanged() {
    // A row change is ignored while the tab moves lpu itself, while the tab is not active, and
    // when there is no current row.
    if (!reacting_ || !active_ || context_.dm.lpu->recNo() < 0) return;
    choice_.rowChanged(currentCode());
    syncApply();
}

void TerritoryTab::syncApply() { btnApply->setEnabled(choice_.applyEnabled()); }

void TerritoryTab::moveToDefault() {
    data::Dataset& lpu = *context_.dm.lpu;
    if (!lpu.isOpen()) lpu.open();
    // The stored default, or "000000" when the key is missing.
    const QString code = data::SettingsStore(context_.dm).read(QStringLiteral("LPUDefa"), QStringLiteral("000000"));
    // This locate must not count as a user choice; the remembered territory becomes the row it
    // lands on.
    QScopedValueRollback pause(reacting_, false);
    lpu.locate("A", code);
    rememberCurrent();
}

void TerritoryTab::rememberCurrent() { choice_.remember(currentCode()); }

void TerritoryTab::enter() {
    active_ = true;
    data::TfDM& dm = context_.dm;
    {
        QScopedValueRollback pause(reacting_, false);
        try {
            // Reordering may move lpu, so the remembered row is located again afterwards; a
            // failure is reported and the tab still opens.
            applyCodifierOrder(dm, CodifierRows::Territories, alphabetical_, context_.fullNames);
            if (!choice_.remembered().isEmpty()) dm.lpu->locate("A", choice_.remembered());
        } catch (...) {
            grid::reportError(std::current_exception());
        }
        // Runs even after a failure, so the pending territory matches whatever row is current.
        choice_.enterGrid(currentCode());
        DBGrid2->setFocus();
    }
    refreshDeleteAll();
}

void TerritoryTab::leave() {
    // Only an active tab remembers its row, so a leave without an enter keeps the earlier
    // territory.
    if (active_) rememberCurrent();
    active_ = false;
}

bool TerritoryTab::settleEdits() {
    return DBGrid2->settleEdit();
}

void TerritoryTab::setAlphabeticalOrder(bool on) {
    alphabetical_ = on;
    // While the tab is inactive only the flag is kept; enter applies it.
    if (!active_) return;
    // An open editor is committed before reordering moves the current row.
    DBGrid2->commitOpenEditor();
    QScopedValueRollback pause(reacting_, false);
    try {
        applyCodifierOrder(context_.dm, CodifierRows::Territories, alphabetical_, context_.fullNames);
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

bool TerritoryTab::confirmClose() {
    // The question is asked with this tab in front.
    if (btnApply->isEnabled())
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                tabs->setCurrentWidget(this);
                break;
            }
    // Cancel relocates lpu; with reacting_ off, that move does not enable the button again.
    QScopedValueRollback pause(reacting_, false);
    const bool close = choice_.confirmClose(this);
    syncApply();
    return close;
}

void TerritoryTab::returnToRemembered() {
    QScopedValueRollback pause(reacting_, false);
    choice_.returnToRemembered();
}

void TerritoryTab::setNavigatorShown(bool on) {
    dbnLpu->setVisible(on);
    refreshDeleteAll();
}

void TerritoryTab::refreshDeleteAll() {
    const data::Dataset& lpu = *context_.dm.lpu;
    // isHidden is used rather than isVisible because the tab itself may not be shown yet; the
    // button is visible only when the navigator is shown with its Delete button, so only with
    // mayEdit.
    btnDelAllLpu->setVisible(!dbnLpu->isHidden() && dbnLpu->isButtonVisible(grid::DatasetNavigator::Delete));
    btnDelAllLpu->setEnabled(lpu.isOpen() && lpu.recordCount() > 0);
}

void TerritoryTab::btnApplyClick() {
    try {
        choice_.apply();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    syncApply();
}

void TerritoryTab::DBGrid2DblClick() {
    btnApplyClick();
    // The window closes only when the apply succeeded; a failed write leaves the button enabled
    // and the dialog open.
    if (!choice_.applyEnabled()) emit closeRequested();
}

void TerritoryTab::btnDelAllLpuClick() {
    const ui::Answer answer = ui::messageBox(
        {QStringLiteral("Удалить все территории из справочника? Своды при этом останутся в справочнике."),
         ui::kCaptionDelete, ui::Icon::Question, ui::Buttons::OkCancel, ui::Answer::Cancel},
        this);
    // Only Ok goes on, and Cancel is the default answer.
    if (answer != ui::Answer::Ok) return;
    DBGrid2->commitOpenEditor();
    QScopedValueRollback pause(reacting_, false);
    try {
        deleteAllTerritories(context_.dm);
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    refreshDeleteAll();
}

void TerritoryTab::dbnLpuClick(grid::DatasetNavigator::Button button) {
    if (button == grid::DatasetNavigator::Insert) openWizard();
}

void TerritoryTab::openWizard() {
    // When an unposted edit fails to post, the wizard does not open.
    if (!settleEdits()) return;
    data::TfDM& dm = context_.dm;
    {
        QScopedValueRollback pause(reacting_, false);
        try {
            TfWizardSvod wizard(dm, WizardMode::Territory, context_.fullNames, this);
            // runWizard, when set, runs the wizard in place of exec.
            if (runWizard) runWizard(wizard);
            else wizard.exec();
        } catch (...) {
            grid::reportError(std::current_exception());
        }
        // The wizard moves lpu, so the grid returns to the remembered row, which becomes pending
        // again.
        if (!choice_.remembered().isEmpty()) dm.lpu->locate("A", choice_.remembered());
        choice_.enterGrid(currentCode());
    }
    refreshDeleteAll();
}

}  // namespace vexo::settings

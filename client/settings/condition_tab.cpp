/*
 * Builds the widgets of a condition tab and wires them to a ConditionBrowser, which holds the
 * selection, the shown ranges and conditions, and both datasets. The two table lists sit in a
 * stacked widget that the radio buttons switch. Changing a row only records the selection in the
 * browser; a double click or Enter asks the browser to open the table or range. Every action that
 * reloads first commits the cell editors of both grids and stops if either refuses. Exceptions
 * thrown by the browser are reported here and go no further, so the tab stays usable after a
 * failed load.
 */
#include "condition_tab.h"

#include "data/dataset.h"
#include "workspace/catalogue_lists.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/dataset_navigator.h"
#include "workspace/grid/grid_errors.h"
#include "workspace/grid/grid_pane.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vexo::settings {

using Nav = grid::DatasetNavigator;
using TableList = ConditionBrowser::TableList;

const QString ConditionTab::kHint = QStringLiteral("Просмотр условий - кл. [Enter] или двойным щелчком мыши");

namespace {

// Both the main Return key and the keypad Enter count; any event other than a key press is never
// Enter.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The width defaults to the grid's automatic width when no number is given.
grid::GridColumn column(const QString& field, const QString& title, int width = grid::GridColumn::kAutoWidth) {
    grid::GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    return c;
}

}  // namespace

// buildTab must run before fillLists, because fillLists fills the list widgets it creates. Setting
// their current rows fires the currentRowChanged connections made there, so the browser knows both
// selections before openSelectedTable runs.
ConditionTab::ConditionTab(SettingsContext& context, control::ConditionKind kind,
                           const workspace::CatalogueLists& catalogue, int currentTable, QWidget* parent)
    : SettingsTab(context, parent),
      texts_(ConditionTexts::of(kind)),
      browser_(std::make_unique<ConditionBrowser>(context.dm, kind, catalogue, context.mayEdit)) {
    buildTab();
    fillLists(currentTable);
    // A failed first load is reported, and the tab is still constructed; the browser's false
    // result for a refused post is not acted on.
    try {
        browser_->openSelectedTable();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

ConditionTab::~ConditionTab() {
    // The grids let go of the datasets before the browser frees them.
    gridRanges->setDataSource(nullptr);
    gridConditions->setDataSource(nullptr);
    navRanges->setDataset(nullptr);
    navConditions->setDataset(nullptr);
}

void ConditionTab::buildTab() {
    const bool isControl = browser_->kind() == control::ConditionKind::Control;
    // The object name follows the kind: "tsUslK" for control conditions, "tsUslC" for calculation
    // conditions.
    setObjectName(isControl ? "tsUslK" : "tsUslC");

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    // ListBox1 is page 0 and ListBox2 page 1; the stack starts on the first page added, which
    // matches the checked rbSource and the browser's default Source list.
    lists = new QStackedWidget(this);
    lists->addWidget(ListBox1);
    lists->addWidget(ListBox2);
    rgTables = new QGroupBox(QStringLiteral(" Таблицы "), this);
    rgTables->setObjectName("rgTables");
    rbSource = new QRadioButton(QStringLiteral("исходные"), rgTables);
    rbGroup = new QRadioButton(QStringLiteral("сводные"), rgTables);
    // setChecked does not emit clicked, so tableListClick does not run here; the browser already
    // starts on the Source list.
    rbSource->setChecked(true);
    auto* rg = new QVBoxLayout(rgTables);
    rg->addWidget(rbSource);
    rg->addWidget(rbGroup);
    rg->addStretch(1);

    gridRanges = new grid::TDBGridEh(this);
    gridRanges->setObjectName("gridRanges");
    // The grids and navigators keep pointers to the browser's datasets; these are the pointers the
    // destructor clears.
    gridRanges->setDataSource(&browser_->ranges());
    gridRanges->setColumns({column("USL1", QStringLiteral("Диапазон номеров условий|с"), 70),
                            column("USL2", QStringLiteral("Диапазон номеров условий|по"), 70)});
    gridConditions = new grid::TDBGridEh(this);
    gridConditions->setObjectName("gridConditions");
    gridConditions->setDataSource(&browser_->conditions());
    gridConditions->setColumns({column("A1", QStringLiteral("№ усл."), 64), column("A2", QStringLiteral("Условие"), 400)});
    // The grids take the same mayEdit flag that the browser was given, so read-only grids and a
    // browser that only looks go together.
    for (grid::TDBGridEh* g : {gridRanges, gridConditions}) g->setReadOnly(!context_.mayEdit);
    gridRanges->setAutoFitColWidths(true);
    gridRanges->setToolTip(kHint);
    // The filter is installed on the grid's main view, so eventFilter sees the key presses that
    // reach the view itself.
    gridRanges->mainView()->installEventFilter(this);

    navRanges = new Nav(this);
    navRanges->setObjectName("navRanges");
    navConditions = new Nav(this);
    navConditions->setObjectName("navConditions");
    // Without the right to edit, the navigators show only these four moves; with it, they also
    // show insert, delete, post and cancel.
    const QList<Nav::Button> moves{Nav::First, Nav::Prior, Nav::Next, Nav::Last};
    for (Nav* nav : {navRanges, navConditions})
        nav->setVisibleButtons(context_.mayEdit ? moves + QList<Nav::Button>{Nav::Insert, Nav::Delete, Nav::Post,
                                                                              Nav::Cancel}
                                                : moves);
    navRanges->setDataset(&browser_->ranges());
    navConditions->setDataset(&browser_->conditions());

    cbAllRanges = new QCheckBox(texts_.allRanges, this);
    cbAllRanges->setObjectName("cbAllRanges");
    cbAllConditions = new QCheckBox(texts_.allConditions, this);
    cbAllConditions->setObjectName("cbAllConditions");

    for (QListWidget* list : {ListBox1, ListBox2}) {
        list->setToolTip(kHint);
        list->installEventFilter(this);
        connect(list, &QListWidget::itemDoubleClicked, this, &ConditionTab::openTable);
        // The captured list pointer tells the browser which list the row belongs to; a row of -1
        // (no current item) matches the browser's "none".
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) {
            browser_->selectTable(list == ListBox1 ? TableList::Source : TableList::Group, row);
        });
    }
    // Both buttons go to one slot, which reads rbGroup's state to decide the list.
    connect(rbSource, &QRadioButton::clicked, this, &ConditionTab::tableListClick);
    connect(rbGroup, &QRadioButton::clicked, this, &ConditionTab::tableListClick);
    connect(gridRanges->mainView(), &QAbstractItemView::doubleClicked, this, &ConditionTab::openRange);
    connect(cbAllRanges, &QCheckBox::clicked, this, &ConditionTab::cbAllRangesClick);
    connect(cbAllConditions, &QCheckBox::clicked, this, &ConditionTab::cbAllConditionsClick);

    auto* top = new QHBoxLayout;
    top->addWidget(lists, 1);
    top->addWidget(rgTables);
    // The ranges take what two numbers and their navigator need, the texts
    // the rest; each box stands under its grid, the longer captions of the
    // calculation tab may run on under the other grid.
    auto* bottom = new QGridLayout;
    // The column minimum and the grid's fixed width are both kRangesWidth (200), so column 0 never
    // grows; column 1 takes all the extra width.
    bottom->setColumnMinimumWidth(0, kRangesWidth);
    gridRanges->setFixedWidth(kRangesWidth);
    bottom->addWidget(gridRanges, 0, 0);
    bottom->addWidget(gridConditions, 0, 1);
    bottom->addWidget(navRanges, 1, 0);
    bottom->addWidget(navConditions, 1, 1);
    // The ranges box spans both columns of row 2; the conditions box sits in column 1 of row 3.
    bottom->addWidget(cbAllRanges, 2, 0, 1, 2);
    bottom->addWidget(cbAllConditions, 3, 1);
    bottom->setRowStretch(0, 1);
    bottom->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    // The stretch factors 2 and 5 split extra height between the table lists and the grids.
    layout->addLayout(top, 2);
    layout->addLayout(bottom, 5);
}

// Titles are added in the browser's order, so a list row is the position the browser expects in
// selectTable.
void ConditionTab::fillLists(int currentTable) {
    for (const ConditionTable& t : browser_->tables(TableList::Source)) ListBox1->addItem(t.title);
    for (const ConditionTable& t : browser_->tables(TableList::Group)) ListBox2->addItem(t.title);
    if (browser_->hasGroups()) {
        ListBox2->setCurrentRow(0);
    } else {
        // No group tables: the list takes the room of the radio group.
        rgTables->hide();
        lists->setFixedWidth(kWideList);
    }
    // A currentTable outside the source list falls back to row 0: with 5 tables, 7 or -1 both
    // select the first table.
    ListBox1->setCurrentRow(currentTable >= 0 && currentTable < ListBox1->count() ? currentTable : 0);
}

// The list follows the browser's chosen table list, not the stack's current page.
QListWidget* ConditionTab::visibleList() const {
    return browser_->tableList() == TableList::Source ? ListBox1 : ListBox2;
}

void ConditionTab::enter() { visibleList()->setFocus(); }

// The result of each commit is ignored here; leaving the tab is never refused.
void ConditionTab::leave() {
    gridRanges->commitEditor();
    gridConditions->commitEditor();
}

// The && short-circuits: if the ranges editor refuses, the conditions editor is not committed and
// the browser posts nothing.
bool ConditionTab::settleEdits() {
    return gridRanges->commitEditor() && gridConditions->commitEditor() && browser_->settleEdits();
}

// Only the list that is shown, and the list the browser reads its selection from, change; nothing
// is loaded until a table is opened.
void ConditionTab::tableListClick() {
    browser_->setTableList(rbGroup->isChecked() ? TableList::Group : TableList::Source);
    lists->setCurrentWidget(visibleList());
}

void ConditionTab::openTable() {
    if (!gridRanges->commitEditor() || !gridConditions->commitEditor()) return;
    try {
        browser_->openSelectedTable();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

void ConditionTab::openRange() {
    if (!gridRanges->commitEditor() || !gridConditions->commitEditor()) return;
    try {
        browser_->openCurrentRange();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

// When a commit is refused, the browser is not asked at all and the box goes back to the browser's
// state below.
void ConditionTab::cbAllRangesClick(bool checked) {
    if (gridRanges->commitEditor() && gridConditions->commitEditor()) {
        try {
            browser_->setAllRanges(checked);
        } catch (...) {
            grid::reportError(std::current_exception());
        }
    }
    // Refused: the box says what the grid shows.
    const QSignalBlocker quiet(cbAllRanges);
    cbAllRanges->setChecked(browser_->allRanges());
}

void ConditionTab::cbAllConditionsClick(bool checked) {
    if (gridRanges->commitEditor() && gridConditions->commitEditor()) {
        try {
            browser_->setAllConditions(checked);
        } catch (...) {
            grid::reportError(std::current_exception());
        }
    }
    // As for the ranges box, the signals stay quiet while this box is set back to the browser's
    // state.
    const QSignalBlocker quiet(cbAllConditions);
    cbAllConditions->setChecked(browser_->allConditions());
}

// Enter on either list or on the ranges view is consumed after the open is attempted; every other
// event goes to SettingsTab.
bool ConditionTab::eventFilter(QObject* watched, QEvent* event) {
    if (isEnter(event)) {
        if (watched == ListBox1 || watched == ListBox2) {
            openTable();
            return true;
        }
        // Enter inside a cell editor reaches the editor, which finishes the cell.
        if (watched == gridRanges->mainView()) {
            openRange();
            return true;
        }
    }
    return SettingsTab::eventFilter(watched, event);
}

}  // namespace vexo::settings

/*
 * Builds the consolidation window's controls and connects them to its slots. buildWindow creates
 * the menu, the top panel (codifier list, period and year choice, summary-table choice, form/table
 * navigation, action buttons) and the read-only result grid, then restores the saved placement.
 * wire connects the signals of those widgets, so it needs buildWindow to have run first. The
 * summary-table choice and the grid's keys run their work through main_.guarded. Focus leaving the
 * grid calls gridLeft.
 */
#include "tf_svod.h"

#include "consolidation_texts.h"
#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "ui/named_controls.h"
#include "workspace/grid/data_grid.h"
#include "workspace/form_placement.h"
#include "workspace/main_menu.h"
#include "workspace/period_panel.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

// The window's controls and their connections.
namespace vexo::consolidation {

using ui::namedButton;
using ui::namedCheckBox;

void TfSvod::buildWindow() {
    setWindowTitle(texts::kWindowCaption);
    setMinimumSize(kMinWidth, kMinHeight);

    menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    QMenu* tablesMenu = menuBar->addMenu(QStringLiteral("Таблицы"));
    // Each entry gets its object name and a shortcut only when `keys` is not empty; the two
    // inter-control entries pass {} and get none.
    const auto item = [&](const QString& text, const char* name, const QKeySequence& keys) {
        QAction* a = tablesMenu->addAction(text);
        a->setObjectName(name);
        if (!keys.isEmpty()) a->setShortcut(keys);
        addAction(a);  // the keys work while the menu is closed
        return a;
    };
    miControl = item(QStringLiteral("Контроль"), "miControl", QKeySequence(Qt::Key_F2));
    miInterForm = item(QStringLiteral("Межформенный контроль"), "miInterForm", {});
    miInterYear = item(QStringLiteral("Межгодовой контроль"), "miInterYear", {});
    tablesMenu->addSeparator();
    miPrev = item(QStringLiteral("Предыдущая"), "miPrev", QKeySequence(Qt::Key_F7));
    miNext = item(QStringLiteral("Следующая"), "miNext", QKeySequence(Qt::Key_F8));

    pnlTop = new QWidget(this);
    pnlTop->setObjectName("pnlTop");

    data::TfDM& dm = main_.dataModule();
    // The list shows the data module's lpu dataset; with editing off and no edit triggers it only
    // picks a record.
    DBGrid2 = new settings::CodifierGrid(dm.lpu, pnlTop);
    DBGrid2->setObjectName("DBGrid2");
    DBGrid2->setMayEdit(false, QAbstractItemView::NoEditTriggers);
    cbShowLpu = namedCheckBox(QStringLiteral("Показывать учреждения в списке"), "cbShowLpu", pnlTop);
    cbSort = namedCheckBox(QStringLiteral("По алфавиту"), "cbSort", pnlTop);
    // The check boxes start from the list options held in options_.
    cbShowLpu->setChecked(options_.showLpu);
    cbSort->setChecked(options_.alphabetical);

    ComboBox1 = new QComboBox(pnlTop);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    RxSEdit1 = new QSpinBox(pnlTop);
    RxSEdit1->setObjectName("RxSEdit1");
    // Years outside 1990–2099 cannot be entered; a change of value reaches yearChanged through
    // wire.
    RxSEdit1->setRange(1990, 2099);
    lblSomeTbl = new QLabel(QStringLiteral("Выберите сводную таблицу:"), pnlTop);
    cbSomeTbl = new QComboBox(pnlTop);
    cbSomeTbl->setObjectName("cbSomeTbl");
    CheckBox1 = namedCheckBox(QStringLiteral("По всем таблицам формы"), "CheckBox1", pnlTop);

    Panel8 = new QWidget(pnlTop);
    Panel8->setObjectName("Panel8");
    edForm = new QLineEdit(Panel8);
    edForm->setObjectName("edForm");
    // At most 5 characters for the form code and 4 for the table code.
    edForm->setMaxLength(5);
    edTable = new QLineEdit(Panel8);
    edTable->setObjectName("edTable");
    edTable->setMaxLength(4);
    // Both fields get the width of six zeros plus 16 pixels, fixed so the layout does not stretch
    // them.
    for (QLineEdit* e : {edForm, edTable}) e->setFixedWidth(e->fontMetrics().horizontalAdvance("000000") + 16);
    btnGo = namedButton(QStringLiteral("Перейти"), "btnGo", Panel8);
    btnPrev = namedButton(QStringLiteral("Предыдущая таблица"), "btnPrev", Panel8);
    btnNext = namedButton(QStringLiteral("Следующая таблица"), "btnNext", Panel8);
    auto* nav = new QGridLayout(Panel8);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->addWidget(new QLabel(QStringLiteral("Форма"), Panel8), 0, 0);
    nav->addWidget(edForm, 0, 1);
    nav->addWidget(new QLabel(QStringLiteral("Таблица"), Panel8), 0, 2);
    nav->addWidget(edTable, 0, 3);
    nav->addWidget(btnGo, 0, 4);
    // Row 0 holds the labels, the two codes and btnGo across columns 0–4; row 1 gives btnPrev
    // columns 0–2 and btnNext columns 3–4.
    nav->addWidget(btnPrev, 1, 0, 1, 3);
    nav->addWidget(btnNext, 1, 3, 1, 2);

    btnSvod = namedButton(QStringLiteral("Сформировать"), "btnSvod", pnlTop);
    // As the default button, Enter in the dialog presses it.
    btnSvod->setDefault(true);
    btnClose = namedButton(texts::kClose, "btnClose", pnlTop);
    // Made wide enough for both its own caption and texts::kStop plus 24 pixels, so a caption of
    // kStop fits without the column changing width.
    btnClose->setMinimumWidth(std::max(btnClose->sizeHint().width(), btnClose->fontMetrics().horizontalAdvance(texts::kStop) + 24));
    btnLog = namedButton(QStringLiteral("Отсутствующие территории"), "btnLog", pnlTop);
    btnLog->hide();
    BtnConfig = namedButton(QStringLiteral("Настройки программы"), "BtnConfig", pnlTop);
    btnToWord = namedButton(QStringLiteral("MS Word"), "btnToWord", pnlTop);
    btnToWord->setToolTip(QStringLiteral("Экспорт таблицы в MS Word"));
    btnToExcel = namedButton(QStringLiteral("MS Excel"), "btnToExcel", pnlTop);
    btnToExcel->setToolTip(QStringLiteral("Экспорт таблицы в MS Excel"));
    btnToHtml = namedButton(QStringLiteral("Internet Explorer"), "btnToHtml", pnlTop);
    btnToHtml->setToolTip(QStringLiteral("Экспорт таблицы в Internet Explorer"));
    cbAlign = namedCheckBox(QStringLiteral("Вписать таблицу в окно"), "cbAlign", pnlTop);
    lWait = new QLabel(QStringLiteral("Ждите. Идет процесс..."), pnlTop);
    lWait->setObjectName("lWait");
    lWait->hide();
    Gauge = new QProgressBar(pnlTop);
    Gauge->setObjectName("Gauge");
    Gauge->setRange(0, 100);
    Gauge->hide();
    // These three keep their space while hidden, so showing them later does not shift the other
    // controls.
    for (QWidget* w : {static_cast<QWidget*>(lWait), static_cast<QWidget*>(Gauge), static_cast<QWidget*>(btnLog)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    auto* list = new QVBoxLayout;
    list->addWidget(DBGrid2, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(cbShowLpu);
    boxes->addWidget(cbSort);
    boxes->addStretch(1);
    list->addLayout(boxes);

    auto* choice = new QGridLayout;
    choice->addWidget(new QLabel(QStringLiteral("Отчетный период:"), pnlTop), 0, 0);
    choice->addWidget(ComboBox1, 0, 1);
    choice->addWidget(new QLabel(QStringLiteral("Год:"), pnlTop), 1, 0);
    choice->addWidget(RxSEdit1, 1, 1, Qt::AlignLeft);
    choice->addWidget(lblSomeTbl, 2, 0, 1, 2);
    choice->addWidget(cbSomeTbl, 3, 0, 1, 2);
    choice->addWidget(CheckBox1, 4, 0, 1, 2);
    choice->addWidget(Panel8, 5, 0, 1, 2);
    // The stretch row under the navigation panel keeps the choice controls at the top.
    choice->setRowStretch(6, 1);

    auto* actions = new QGridLayout;
    actions->addWidget(btnSvod, 0, 0);
    actions->addWidget(btnClose, 0, 1);
    actions->addWidget(BtnConfig, 1, 0, 1, 2);
    actions->addWidget(btnLog, 2, 0, 1, 2);
    actions->addWidget(btnToWord, 3, 0);
    actions->addWidget(btnToExcel, 3, 1);
    actions->addWidget(btnToHtml, 4, 0, 1, 2);
    actions->addWidget(cbAlign, 5, 0, 1, 2);
    // The stretch between cbAlign and the wait label pushes lWait and Gauge to the bottom of the
    // column.
    actions->setRowStretch(6, 1);
    actions->addWidget(lWait, 7, 0, 1, 2);
    actions->addWidget(Gauge, 8, 0, 1, 2);

    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(0, 0, 0, 0);
    // The list, the choice and the actions share the width as 3:2:1.
    top->addLayout(list, 3);
    top->addLayout(choice, 2);
    top->addLayout(actions, 1);

    DBGrid1 = new grid::TDBGridEh(this);
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setReadOnly(true);

    auto* layout = new QVBoxLayout(this);
    // As the layout's menu bar it spans the window above pnlTop instead of sitting inside a row.
    layout->setMenuBar(menuBar);
    layout->addWidget(pnlTop);
    // The result grid takes all the extra height.
    layout->addWidget(DBGrid1, 1);
    // The default of 900 by 640 comes first so that a placement saved under kPlacementKey,
    // restored next, replaces it.
    resize(kMinWidth + 100, 640);
    workspace::restoreWindowGeometry(*this, kPlacementKey);
}

void TfSvod::wire() {
    connect(btnSvod, &QPushButton::clicked, this, &TfSvod::btnSvodClick);
    connect(btnClose, &QPushButton::clicked, this, &TfSvod::btnCloseClick);
    connect(btnLog, &QPushButton::clicked, this, &TfSvod::btnLogClick);
    connect(btnGo, &QPushButton::clicked, this, &TfSvod::btnGoClick);
    connect(btnPrev, &QPushButton::clicked, this, &TfSvod::btnPrevClick);
    connect(btnNext, &QPushButton::clicked, this, &TfSvod::btnNextClick);
    // F7 and F8 on the menu reach the same slots as the two navigation buttons.
    connect(miPrev, &QAction::triggered, this, &TfSvod::btnPrevClick);
    connect(miNext, &QAction::triggered, this, &TfSvod::btnNextClick);
    connect(miControl, &QAction::triggered, this, &TfSvod::miControlClick);
    connect(miInterForm, &QAction::triggered, this, &TfSvod::miInterFormClick);
    connect(miInterYear, &QAction::triggered, this, &TfSvod::miInterYearClick);
    connect(btnToWord, &QPushButton::clicked, this, &TfSvod::btnToWordClick);
    connect(btnToExcel, &QPushButton::clicked, this, &TfSvod::btnToExcelClick);
    connect(btnToHtml, &QPushButton::clicked, this, &TfSvod::btnToHtmlClick);
    connect(BtnConfig, &QPushButton::clicked, this, &TfSvod::BtnConfigClick);
    connect(cbShowLpu, &QCheckBox::toggled, this, [this] { listOptionsChanged(); });
    connect(cbSort, &QCheckBox::toggled, this, [this] { listOptionsChanged(); });
    // The check box drives the grid's column fitting directly, with no slot of the window between.
    connect(cbAlign, &QCheckBox::toggled, DBGrid1, &grid::TDBGridEh::setAutoFitColWidths);
    // Index changes are ignored until prepared_ is set and while syncing_ is set, so refilling the
    // box from code does not choose a table again.
    connect(cbSomeTbl, &QComboBox::currentIndexChanged, this, [this] {
        if (prepared_ && !syncing_) main_.guarded([this] { chooseSummaryTable(); });
    });
    connect(RxSEdit1, &QSpinBox::valueChanged, this, &TfSvod::yearChanged);
    // Both Alt+Return and Alt+keypad Enter toggle the panel.
    for (const QKeySequence& keys : {QKeySequence(Qt::ALT | Qt::Key_Return), QKeySequence(Qt::ALT | Qt::Key_Enter)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &TfSvod::togglePanel);
    // The grid's keys: the calculation on the consolidated data and the main window's cell commands.
    const auto gridKey = [this](const QKeySequence& keys, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(keys, DBGrid1);
        // With this context each key fires only while the focus is in DBGrid1 or one of its
        // children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, action] { main_.guarded(action); });
    };
    // F10 starts the control with the value 3, F11 passes to the main window without the formula,
    // Ctrl+F11 with it.
    gridKey(QKeySequence(Qt::Key_F10), [this] { launchControl(3); });
    gridKey(QKeySequence(Qt::Key_F11), [this] { passToMain(false); });
    gridKey(QKeySequence(Qt::CTRL | Qt::Key_F11), [this] { passToMain(true); });
    // The application-wide signal catches every focus move; gridLeft runs only when focus goes
    // from the grid or a child to a widget outside it, or to none, since a null widget counts as
    // outside.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inGrid = [this](QWidget* w) { return w && (w == DBGrid1 || DBGrid1->isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now)) gridLeft();
    });
}

}  // namespace vexo::consolidation

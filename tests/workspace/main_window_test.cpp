// The main window over a small catalogue: showing it, themes, periods,
// moving between tables, the menu and its rules, the files it opens.
#include "data/settings_store.h"
#include "startup/database_connection.h"
#include "ui/app_error.h"
#include "workspace/about_window.h"
#include "workspace/catalogue_panel.h"
#include "workspace/compact_bar.h"
#include "workspace/greeting.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/hint_router.h"
#include "workspace/main_menu.h"
#include "workspace/period_panel.h"
#include "workspace/territory_panel.h"
#include "workspace/tf_main.h"
#include "workspace_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::workspace;
using test::Workspace;
using M = MenuItem;

namespace {

// Returns the heading label's text, which joins form number, table number and table name, so one
// string comparison tells which table is open.
QString title(TfMain& w) { return w.lblTitle->text(); }
// Every menu assertion goes through the window's main menu, so a test checks the very QAction that
// the menu, toolbar and shortcuts use.
QAction* item(TfMain& w, MenuItem i) { return w.mainMenu().action(i); }
// Cases name themes by their codes and turn them into the combo index that cbThemeChange expects,
// so they do not depend on the order of themes in the combo.
int themeOf(TfMain& w, const QString& code) { return w.catalogue().indexOfTheme(code); }

// Leaves the codes exactly as given, without padding, so the tests can check that the window
// itself pads them before it searches the catalogue.
void goTo(TfMain& w, const QString& form, const QString& table) {
    w.pnlTop->edForm->setText(form);
    w.pnlTop->edTable->setText(table);
    // Calls the handler directly rather than clicking btnGo, so the result does not rest on a
    // signal connection.
    w.btnGoClick();
}

}  // namespace

TEST(MainWindow, ShowLoadsTheCatalogueAndOpensTheFirstTable) {
    Workspace ws;
    // The spy is attached to the window from create() before show(), so it also records the
    // tableOpening that show() emits; a spy attached after show() would see none.
    QSignalSpy opening(&ws.create(), &TfMain::tableOpening);
    TfMain& w = ws.show(QDate(2024, 5, 15));
    EXPECT_EQ(w.windowTitle(), "Ривента");
    // Six themes, and the quarterly one is selected at start, which is why the periodicity label
    // reads "квартал".
    EXPECT_EQ(w.pnlTop->cbTheme->count(), 6);
    EXPECT_EQ(w.pnlTop->cbTheme->currentText(), "Квартальные формы");
    EXPECT_EQ(w.pnlTop->lblPeriodicity->text(), "квартал");
    // The catalogue lists hold every table in the order "formkod,tblkod".
    ASSERT_EQ(w.catalogue().tableCount(), 8);
    EXPECT_EQ(w.catalogue().table(0).ntbl, "20");
    EXPECT_EQ(w.catalogue().table(1).formSub, "12");
    EXPECT_EQ(w.catalogue().groups().size(), 1u);
    // The table list shows the first theme only.
    EXPECT_EQ(w.pnlTop->dbgTables->model()->rowCount(), 3);
    EXPECT_EQ(title(w), "Ф.12 т.1000 Коечный фонд");
    EXPECT_EQ(w.currentTableInfo()->ntbl, "1");
    // The edit boxes show the codes as five and four characters, while the tableOpening signal
    // below carries them as seven and six characters.
    EXPECT_EQ(w.pnlTop->edForm->text(), "00012");
    EXPECT_EQ(w.pnlTop->edTable->text(), "1000");
    // Exactly one opening happens during show(); its arguments are the heading, then the form
    // code, then the table code.
    ASSERT_EQ(opening.size(), 1);
    EXPECT_EQ(opening[0][0].toString(), "Ф.12 т.1000 Коечный фонд");
    EXPECT_EQ(opening[0][1].toString(), "0001200");
    EXPECT_EQ(opening[0][2].toString(), "001000");
    // Periods without the cumulative ones, in their stored order.
    EXPECT_EQ(w.pnlPeriod->cbPeriod->count(), 19);
    EXPECT_EQ(w.pnlPeriod->cbPeriod->itemText(4), "I полугодие");
    EXPECT_EQ(w.pnlPeriod->cbPeriod->itemText(7), "Январь");
    // The default period and year come from the date given to show();
    // DateRulesFollowTheInjectedClock traces that rule.
    EXPECT_EQ(w.periodName(), "II квартал");
    EXPECT_EQ(w.year(), 2024);
    // The year spin box is limited to the range 1990 to 2099.
    EXPECT_EQ(w.pnlPeriod->seYear->minimum(), 1990);
    EXPECT_EQ(w.pnlPeriod->seYear->maximum(), 2099);
    // Status bar and the default territory.
    EXPECT_EQ(w.statusText(0), "Количество записей: 0");
    EXPECT_TRUE(w.statusText(1).startsWith("База: "));
    EXPECT_EQ(w.pnlTerritory->lblLpuName->text(), "Область");
    // The compact bar exists but stays hidden until full screen is turned on.
    EXPECT_FALSE(w.pnlCompact->isVisibleTo(&w));
    // A normal start raises no message dialog.
    EXPECT_TRUE(ws.dialogs.messages.isEmpty());
}

// Each case pairs a clock date with the period, the year and the greeting visibility it must
// produce.
TEST(MainWindow, DateRulesFollowTheInjectedClock) {
    struct Case {
        QDate day;
        const char* period;
        int year;
        bool greeting;
    };
    // The cases show that a January date, even its first day, falls back to the fourth quarter of
    // the previous year, while February and May give the current year's quarter; the greeting
    // appears only for the last day of December.
    const Case cases[] = {
        {{2024, 1, 15}, "IV квартал", 2023, false},
        {{2024, 2, 1}, "I квартал", 2024, false},
        {{2024, 5, 15}, "II квартал", 2024, false},
        {{2023, 12, 31}, "IV квартал", 2023, true},
        {{2024, 1, 1}, "IV квартал", 2023, false},
    };
    for (const Case& c : cases) {
        // A fresh Workspace is built for each case, because the clock is applied at show() and one
        // window would carry state over from the previous case.
        Workspace ws;
        TfMain& w = ws.show(c.day);
        // The date is streamed into each failure message so a failing case can be identified.
        EXPECT_EQ(w.periodName(), c.period) << c.day.toString().toStdString();
        EXPECT_EQ(w.year(), c.year) << c.day.toString().toStdString();
        EXPECT_EQ(w.pnlTop->imgGreeting->isVisibleTo(&w), c.greeting) << c.day.toString().toStdString();
        // The tooltip is checked only where the greeting is visible.
        if (c.greeting) {
            EXPECT_EQ(w.pnlTop->imgGreeting->toolTip(), "С Новым Годом!");
        }
    }
}

// Themes change on one window in sequence, so each case starts from the period the previous case
// left behind.
TEST(MainWindow, ThemeChangeOpensItsFirstTableAndDefaultPeriod) {
    Workspace ws;
    TfMain& w = ws.show(QDate(2024, 5, 15));
    struct Case {
        const char* theme;
        const char* table;
        const char* period;
        const char* words;
    };
    // Each theme opens its own first table and a default period that matches its periodicity: a
    // half-year, a month, the whole year, and the quarter again for "010".
    const Case cases[] = {
        {"020", "Ф.30 т.1000 Посещения", "I полугодие", "полугодие"},
        {"030", "Ф.7 т.1000 Инфекции", "Апрель", "месяц"},
        {"040", "Ф.17 т.1000 Кадры", "Весь год", "год"},
        {"010", "Ф.12 т.1000 Коечный фонд", "II квартал", "квартал"},
    };
    for (const Case& c : cases) {
        // The index is passed to the handler directly, so the combo box itself is not touched.
        w.cbThemeChange(themeOf(w, c.theme));
        EXPECT_EQ(title(w), c.table) << c.theme;
        EXPECT_EQ(w.periodName(), c.period) << c.theme;
        EXPECT_EQ(w.pnlTop->lblPeriodicity->text(), c.words) << c.theme;
        EXPECT_EQ(w.themeCode(), c.theme);
    }
    // A quarter chosen by hand stays while the theme is quarterly.
    w.pnlPeriod->cbPeriod->setCurrentIndex(2);
    w.cbPeriodChange(2);
    // Selecting the quarterly theme again keeps the hand-picked quarter instead of resetting it to
    // the default.
    w.cbThemeChange(themeOf(w, "010"));
    EXPECT_EQ(w.periodName(), "III квартал");
    w.cbThemeChange(themeOf(w, "040"));
    w.cbThemeChange(themeOf(w, "010"));
    EXPECT_EQ(w.periodName(), "II квартал");  // the yearly theme had taken the year
    // Switches to the monthly theme, then index 9 picks "Март".
    w.cbThemeChange(themeOf(w, "030"));
    w.pnlPeriod->cbPeriod->setCurrentIndex(9);
    w.cbPeriodChange(9);
    // Selecting the same monthly theme again still runs the theme change, and the chosen month
    // survives it.
    w.cbThemeChange(themeOf(w, "030"));
    EXPECT_EQ(w.periodName(), "Март");  // a month stays in a monthly theme
}

TEST(MainWindow, PeriodOfAnotherKindIsPutBack) {
    Workspace ws;
    TfMain& w = ws.show(QDate(2024, 5, 15));
    // This spy is attached after show(), so it counts only the reopenings caused below.
    QSignalSpy opening(&w, &TfMain::tableOpening);
    QComboBox* periods = w.pnlPeriod->cbPeriod;
    periods->setCurrentIndex(8);  // "Февраль" in a quarterly theme
    w.cbPeriodChange(8);
    EXPECT_EQ(w.periodName(), "II квартал");
    // Index 3 is a quarter, so it is accepted in the quarterly theme.
    periods->setCurrentIndex(3);
    w.cbPeriodChange(3);
    EXPECT_EQ(w.periodName(), "IV квартал");
    // Index 6 is of another kind; the period falls back to the last accepted one, not to the
    // theme's default.
    periods->setCurrentIndex(6);
    w.cbPeriodChange(6);
    EXPECT_EQ(w.periodName(), "IV квартал");  // the last accepted one
    EXPECT_EQ(opening.size(), 3);  // the table is opened again each time
    // setValue alone reopens the table, so the spin box's change is wired to the reopening without
    // any direct handler call.
    w.pnlPeriod->seYear->setValue(2020);
    EXPECT_EQ(opening.size(), 4);
    EXPECT_EQ(w.year(), 2020);
}

TEST(MainWindow, GoToPadsTheCodes) {
    Workspace ws;
    TfMain& w = ws.show();
    // "12" is padded to "00012", and that padded code is written back into the form box.
    goTo(w, "12", "2000");
    EXPECT_EQ(title(w), "Ф.12 т.2000 Хирургическая работа");
    EXPECT_EQ(w.pnlTop->edForm->text(), "00012");
    // A longer code, "0014", is padded to the same width and also finds its table.
    goTo(w, "0014", "1000");
    EXPECT_EQ(title(w), "Ф.14 т.1000 Список выбывших");
    // A failed lookup, whether the table is missing or belongs to another theme, leaves the
    // current table open.
    goTo(w, "12", "1");  // no such table
    EXPECT_EQ(title(w), "Ф.14 т.1000 Список выбывших");
    goTo(w, "17", "1000");  // a table of another theme
    EXPECT_EQ(title(w), "Ф.14 т.1000 Список выбывших");
    // The compact bar's boxes do the same.
    w.pnlCompact->edForm->setText("12");
    w.pnlCompact->edTable->setText("1000");
    w.pnlCompact->btnGo->click();
    EXPECT_EQ(title(w), "Ф.12 т.1000 Коечный фонд");
    // None of the refused lookups shows a message.
    EXPECT_TRUE(ws.dialogs.messages.isEmpty());
}

TEST(MainWindow, PreviousAndNextAtBothEnds) {
    Workspace ws;
    TfMain& w = ws.show();
    // The pair holds the enabled states of the previous and next buttons on the top panel, in that
    // order.
    const auto state = [&] {
        return std::make_pair(w.pnlTop->btnPrev->isEnabled(), w.pnlTop->btnNext->isEnabled());
    };
    // On the first table Previous is off on the panel and in the menu.
    EXPECT_EQ(state(), std::make_pair(false, true));
    EXPECT_FALSE(item(w, M::Previous)->isEnabled());
    // The handler, the menu item and the compact button all move through the same list, so after
    // any of them every control reflects the new position.
    w.btnNextClick();
    EXPECT_EQ(title(w), "Ф.12 т.2000 Хирургическая работа");
    EXPECT_EQ(state(), std::make_pair(true, true));
    item(w, M::Next)->trigger();
    // The theme has three tables, so two steps reach the last one, where every Next control is
    // disabled.
    EXPECT_EQ(title(w), "Ф.14 т.1000 Список выбывших");
    EXPECT_EQ(state(), std::make_pair(true, false));
    EXPECT_FALSE(item(w, M::Next)->isEnabled());
    EXPECT_FALSE(w.pnlCompact->btnNext->isEnabled());
    w.btnPrevClick();
    EXPECT_EQ(state(), std::make_pair(true, true));
    w.pnlCompact->btnPrev->click();
    EXPECT_EQ(title(w), "Ф.12 т.1000 Коечный фонд");
    EXPECT_EQ(state(), std::make_pair(false, true));
}

TEST(MainWindow, ThemeWithoutTablesIsReported) {
    Workspace ws;
    TfMain& w = ws.show();
    // Theme "050" has no tables: the change throws AppError, and the window is left with no
    // current table (-1) and an empty heading instead of the previous table.
    EXPECT_THROW(w.cbThemeChange(themeOf(w, "050")), AppError);
    EXPECT_EQ(w.currentTable(), -1);
    EXPECT_TRUE(title(w).isEmpty());
}

TEST(MainWindow, MenuFollowsRightsAndTheme) {
    Workspace ws;
    // "Ust3" is set before create() and show(), so it is in place when the window reads it.
    ws.setSetting("Ust3", "1");
    TfMain& w = ws.create();
    // Rights are filled between create() and show(), so show() applies them to the menu.
    w.rights().userName = "oper";
    // The visible list names table numbers separated by semicolons; table 3 is not among them.
    w.rights().visibleList = "1;2;101;";
    ws.show();
    EXPECT_FALSE(item(w, M::Admin)->isEnabled());
    EXPECT_EQ(item(w, M::Admin)->statusTip(), "У Вас нет прав администратора");
    EXPECT_TRUE(item(w, M::ChangeUser)->isEnabled());
    EXPECT_TRUE(item(w, M::ChangePassword)->isEnabled());
    // A user who is not an administrator sees neither the service functions nor the inter-form
    // control.
    EXPECT_FALSE(item(w, M::Service)->isVisible());
    EXPECT_FALSE(item(w, M::InterFormControl)->isVisible());

    // A table not in the visible list: the grid gives way to the refusal.
    w.btnNextClick();
    w.btnNextClick();
    EXPECT_EQ(w.currentTableInfo()->ntbl, "3");
    // The grid stack switches to the refusal label, and the table-related menu and Word items are
    // hidden.
    EXPECT_EQ(w.pnlGrid->currentWidget(), w.lblNoRights);
    EXPECT_EQ(w.lblNoRights->text(), "У Вас нет прав на работу с выбранной таблицей.");
    EXPECT_FALSE(item(w, M::MenuTables)->isVisible());
    EXPECT_FALSE(item(w, M::ToolWord)->isVisible());
    w.btnPrevClick();  // F7 still works: table 2 may be seen
    // Table 2 is in the list, so the grid comes back and so do the table items.
    EXPECT_EQ(w.pnlGrid->currentWidget(), w.gridArea());
    EXPECT_TRUE(item(w, M::MenuTables)->isVisible());

    // Theme "999" shows the control and formula items, and "040" hides automatic cell calculation
    // again.
    w.cbThemeChange(themeOf(w, "999"));
    for (M i : {M::InterFormControl, M::InterYearControl, M::AutoCalcCell, M::ShowCellFormula})
        EXPECT_TRUE(item(w, i)->isVisible()) << static_cast<int>(i);
    w.cbThemeChange(themeOf(w, "040"));
    EXPECT_FALSE(item(w, M::AutoCalcCell)->isVisible());
}

TEST(MainWindow, ReservedUserSeesTheServiceFunctions) {
    Workspace ws;
    ws.setSetting("Ust3", "1");
    TfMain& w = ws.create();
    // The reserved name "sa", with every right set, gets the Admin item and the service functions;
    // password changes are sent to Admin instead.
    w.rights().userName = "sa";
    w.rights().administrator = w.rights().seeAll = w.rights().editAll = true;
    ws.show();
    EXPECT_TRUE(item(w, M::Admin)->isEnabled());
    EXPECT_FALSE(item(w, M::ChangePassword)->isEnabled());
    EXPECT_EQ(item(w, M::ChangePassword)->statusTip(), "Для изменения пароля воспользуйтесь пунктом \"Администратор\"");
    EXPECT_TRUE(item(w, M::Service)->isVisible());
    EXPECT_TRUE(item(w, M::ServiceSeparator)->isVisible());
    // Even this user does not see table generation, but the yellow-cells item is visible.
    EXPECT_FALSE(item(w, M::GenerateTables)->isVisible());
    EXPECT_TRUE(item(w, M::YellowCells)->isVisible());
}

TEST(MainWindow, PasswordSystemOffLocksUserItems) {
    Workspace ws;
    // Without "Ust3" the password system is off: Admin stays available, while changing the user or
    // the password is locked and the tip says why.
    TfMain& w = ws.show();
    EXPECT_TRUE(item(w, M::Admin)->isEnabled());
    EXPECT_FALSE(item(w, M::ChangeUser)->isEnabled());
    EXPECT_FALSE(item(w, M::ChangePassword)->isEnabled());
    EXPECT_EQ(item(w, M::ChangePassword)->statusTip(),
              "Для изменения пароля на вход в программу включите систему паролей");
}

TEST(MainWindow, GroupTablesGiveTheAnalysesSubItems) {
    for (bool withGroups : {true, false}) {
        // The constructor flag builds the catalogue with or without table groups.
        Workspace ws(withGroups);
        TfMain& w = ws.show();
        for (M analysis : {M::Svod, M::RowArray, M::ColArray, M::Analytic, M::RowTimeArray, M::TerrTimeArray}) {
            QAction* a = item(w, analysis);
            // With groups, each of the six analyses carries a submenu; without groups it carries
            // none, and its caption is unchanged either way.
            EXPECT_EQ(a->menu() != nullptr, withGroups) << static_cast<int>(analysis);
            EXPECT_TRUE(a->isVisible());
            EXPECT_EQ(a->text(), menuItemInfo(analysis).caption);
        }
        // With no sub-items the analysis menu holds no "По текущей &таблице" at all.
        int subItems = 0;
        // Counts the visible entries inside the visible submenus; each bool adds 0 or 1, so twelve
        // means two entries for each of the six analyses.
        for (QAction* a : w.mainMenu().menu(M::MenuAnalysis)->actions())
            if (a->menu() && a->isVisible())
                for (QAction* sub : a->menu()->actions()) subItems += sub->isVisible();
        EXPECT_EQ(subItems, withGroups ? 12 : 0);
        // Ctrl+S belongs to the "Svod" item only when it has no submenu.
        EXPECT_EQ(item(w, M::Svod)->shortcut(), withGroups ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_S));
    }
}

TEST(MainWindow, ItemsOfLaterWorkAreDisabledAndSaySo) {
    Workspace ws;
    TfMain& w = ws.show();
    // Even with everything the rules ask for.
    w.pnlTerritory->cbTerritoryOnly->click();
    w.pnlPeriod->cbPeriodOnly->setChecked(true);
    w.setRowMode(true);
    int later = 0;
    // Walks the whole item table, skipping separators and items this build provides, and counts
    // the rest.
    for (const MenuItemInfo& info : menuItems()) {
        if (builtInThisBuild(info.id) || info.kind == ItemKind::Separator) continue;
        ++later;
        QAction* a = item(w, info.id);
        EXPECT_FALSE(a->isEnabled()) << info.caption.toStdString();
        // The hint may be the whole status tip or the end of the tooltip; either form is accepted.
        EXPECT_TRUE(a->statusTip() == kUnavailableHint || a->toolTip().endsWith(kUnavailableHint))
            << info.caption.toStdString();
    }
    // More than fifty items wait for later windows.
    EXPECT_GT(later, 50);
    EXPECT_FALSE(w.pnlTerritory->btnDefaultTerritory->isEnabled());
    // Items of this build keep their own hints.
    EXPECT_EQ(item(w, M::Admin)->statusTip(), "Изменение уровней прав доступа, имен пользователей, паролей");
    EXPECT_TRUE(item(w, M::About)->isEnabled());
    // A later window plugs in and its item comes alive.
    int calls = 0;
    // Plugging a handler into an item enables it, and triggering the item runs that handler.
    w.setMenuHandler(M::Control, [&] { ++calls; });
    EXPECT_TRUE(item(w, M::Control)->isEnabled());
    item(w, M::Control)->trigger();
    EXPECT_EQ(calls, 1);
    // The handler for ExportWord also drives the toolbar's Word item; the step of ten makes the
    // total of 11 prove which handler ran.
    w.setMenuHandler(M::ExportWord, [&] { calls += 10; });
    EXPECT_TRUE(item(w, M::ToolWord)->isEnabled());
    item(w, M::ToolWord)->trigger();
    EXPECT_EQ(calls, 11);
}

TEST(MainWindow, CaptionsAndKeysOfTheMenu) {
    Workspace ws;
    TfMain& w = ws.show();
    struct Case {
        M id;
        const char* caption;
        QKeySequence keys;
    };
    // An empty QKeySequence means the item has no shortcut; the "&" in a caption marks its
    // mnemonic letter.
    const Case cases[] = {
        {M::FillTable, "Заполнить &таблицу", QKeySequence(Qt::Key_Insert)},
        {M::DeleteData, "&Удалить данные...", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
        {M::Control, "Контроль", QKeySequence(Qt::Key_F2)},
        {M::ShowCellFormula, "Показать формулу подсчета ячейки", QKeySequence(Qt::CTRL | Qt::Key_F11)},
        {M::ExportIE, "Экспорт таблицы в &Internet Explorer", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {M::Previous, "Предыдущая", QKeySequence(Qt::Key_F7)},
        {M::Next, "Следующая", QKeySequence(Qt::Key_F8)},
        {M::FilledTables, "Список заполненных таблиц", QKeySequence(Qt::CTRL | Qt::Key_F3)},
        {M::ExportData, "&Выгрузка данных...", QKeySequence(Qt::Key_F4)},
        {M::ImportData, "&Загрузка данных...", QKeySequence(Qt::Key_F5)},
        {M::Settings, "&Настройки", QKeySequence(Qt::Key_F9)},
        {M::FullScreen, "&На весь экран", QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {M::Manual, "&Руководство пользователя", QKeySequence(Qt::Key_F1)},
        {M::ChangeUser, "Смена поль&зователя", {}},
        {M::RedundantRecords, "Поиск \"&лишних\" записей", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(item(w, c.id)->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item(w, c.id)->shortcut(), c.keys) << c.caption;
    }
    // Database and ColTimeArray exist in the menu but are hidden.
    EXPECT_FALSE(item(w, M::Database)->isVisible());
    EXPECT_FALSE(item(w, M::ColTimeArray)->isVisible());
    EXPECT_TRUE(item(w, M::ShowToolbar)->isChecked());
    EXPECT_EQ(w.mainMenu().menu(M::MenuHelp)->title(), "&?");
}

TEST(MainWindow, CheckBoxesAndTheirSettings) {
    Workspace ws;
    // The settings are stored before show(), which reads the territory box, the default territory
    // code and the empty-export box from them.
    ws.setSetting("LPUyn", "1");
    ws.setSetting("LPUDefa", "010101");
    ws.setSetting("ExpEmpty", "Y");
    TfMain& w = ws.show();
    EXPECT_TRUE(w.territoryOnly());
    EXPECT_TRUE(item(w, M::TerritoryOnly)->isChecked());
    EXPECT_TRUE(w.cbExpEmpty->isChecked());
    EXPECT_EQ(w.pnlTerritory->lblLpuName->text(), "ЦРБ №1");

    QSignalSpy selection(&w, &TfMain::selectionChanged);
    // Each change of the box is written to the NASTR table at once, as "0" or "1".
    w.pnlTerritory->cbTerritoryOnly->click();
    EXPECT_FALSE(item(w, M::TerritoryOnly)->isChecked());
    EXPECT_EQ(ws.dm.scalarText("select B from NASTR where A = 'LPUyn'"), "0");
    // The menu item and the panel box share one state, and each route emits selectionChanged once,
    // hence two signals.
    item(w, M::TerritoryOnly)->trigger();
    EXPECT_TRUE(w.territoryOnly());
    EXPECT_EQ(ws.dm.scalarText("select B from NASTR where A = 'LPUyn'"), "1");
    EXPECT_EQ(selection.size(), 2);

    // The empty-export box stores "N" and "Y" rather than "0" and "1".
    w.cbExpEmpty->click();
    EXPECT_EQ(ws.dm.scalarText("select B from NASTR where A = 'ExpEmpty'"), "N");

    // Office output works on one period of one territory: with windows plugged
    // into the export items, they follow both boxes and say what is missing.
    const QString needsBoxes = "Для доступа к функции включите флажки на панелях территории и отчетного периода";
    const QString wordHint =
        "Выгрузка текущей таблицы в MS Word с последующей возможностью сохранения в файл, печати и т.д.";
    // Empty handlers are plugged in so that only the two boxes decide whether the export items are
    // enabled.
    for (M exporter : {M::ExportWord, M::ExportExcel, M::ExportIE}) w.setMenuHandler(exporter, [] {});
    struct Case {
        bool period, territory;
    };
    // The cases run in sequence and click only the boxes that differ, passing through every
    // combination and ending with both on again to show that the items recover.
    const Case cases[] = {{true, true}, {false, true}, {false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        const std::string what = std::string("period ") + (c.period ? "on" : "off") + ", territory " +
                                 (c.territory ? "on" : "off");
        if (w.periodOnly() != c.period) w.pnlPeriod->cbPeriodOnly->click();
        if (w.territoryOnly() != c.territory) w.pnlTerritory->cbTerritoryOnly->click();
        ASSERT_EQ(w.periodOnly(), c.period) << what;
        ASSERT_EQ(w.territoryOnly(), c.territory) << what;
        const bool both = c.period && c.territory;
        for (M i : {M::ExportWord, M::ExportExcel, M::ExportIE, M::ToolWord, M::ToolExcel, M::ToolIE})
            EXPECT_EQ(item(w, i)->isEnabled(), both) << what << " " << static_cast<int>(i);
        EXPECT_EQ(item(w, M::ExportWord)->statusTip(), both ? wordHint : needsBoxes) << what;
        // The Excel hint is the Word hint with the word replaced; the Internet Explorer item has
        // no status tip while enabled.
        EXPECT_EQ(item(w, M::ExportExcel)->statusTip(), both ? QString(wordHint).replace("Word", "Excel") : needsBoxes)
            << what;
        EXPECT_EQ(item(w, M::ExportIE)->statusTip(), both ? QString() : needsBoxes) << what;
    }

    // Row mode ticks and locks both boxes.
    w.lockCheckBoxes(true);
    EXPECT_TRUE(w.periodOnly());
    EXPECT_FALSE(w.pnlPeriod->cbPeriodOnly->isEnabled());
    EXPECT_FALSE(item(w, M::TerritoryOnly)->isEnabled());
    w.lockCheckBoxes(false);
    EXPECT_TRUE(w.pnlTerritory->cbTerritoryOnly->isEnabled());
}

TEST(MainWindow, FullNamesOfTheDefaultTerritory) {
    Workspace ws;
    // With "NewLpuB" set, a consolidated default territory gets its full name from outside the
    // institutions' list.
    ws.setSetting("NewLpuB", "Y");
    ws.setSetting("LPUDefa", "011166");  // a consolidation is not in the institutions' list
    TfMain& w = ws.show();
    EXPECT_EQ(w.pnlTerritory->lblLpuName->text(), "Сводные данные по области");
}

TEST(MainWindow, FullScreenHidesThePanels) {
    Workspace ws;
    TfMain& w = ws.show();
    // The window is activated and the test waits for it, because focus checks mean something only
    // in the active window.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QWidget* grid = w.DBGridEh1->mainView();
    // The operator was in the table list, which full screen hides: he goes on in the grid.
    w.pnlTop->dbgTables->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.pnlTop->dbgTables);
    item(w, M::FullScreen)->trigger();
    // Focus moves from the hidden table list to the grid's main view.
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(item(w, M::FullScreen)->isChecked());
    EXPECT_FALSE(w.pnlTop->isVisibleTo(&w));
    EXPECT_FALSE(w.pnlTerritory->isVisibleTo(&w));
    EXPECT_FALSE(w.pnlPeriod->isVisibleTo(&w));
    EXPECT_FALSE(w.statusBar()->isVisibleTo(&w));
    EXPECT_TRUE(w.pnlCompact->isVisibleTo(&w));
    // The compact bar takes over the current form code.
    EXPECT_EQ(w.pnlCompact->edForm->text(), "00012");
    // A panel unticked during full screen stays hidden on return, while the other panels come
    // back.
    item(w, M::ShowTerritory)->trigger();  // unticked while in full screen
    w.pnlCompact->edForm->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w.pnlCompact->edForm);
    // Leaving full screen also sends focus to the grid, here from the compact bar's edit box.
    item(w, M::FullScreen)->trigger();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    EXPECT_TRUE(w.pnlTop->isVisibleTo(&w));
    EXPECT_TRUE(w.pnlPeriod->isVisibleTo(&w));
    EXPECT_FALSE(w.pnlTerritory->isVisibleTo(&w));
    EXPECT_TRUE(w.statusBar()->isVisibleTo(&w));
    EXPECT_FALSE(w.pnlCompact->isVisibleTo(&w));
}

TEST(MainWindow, PlacementIsRememberedBetweenRuns) {
    {
        Workspace ws;
        TfMain& w = ws.show();
        w.resize(900, 640);
        w.Splitter1->setSizes({120, 400});
        item(w, M::ShowToolbar)->trigger();
        item(w, M::ShowStatusBar)->trigger();
        w.pnlPeriod->cbPeriodOnly->setChecked(false);
        w.close();
    }
    Workspace ws;
    TfMain& w = ws.show();
    EXPECT_FALSE(item(w, M::ShowToolbar)->isChecked());
    EXPECT_FALSE(w.ToolBar1->isVisibleTo(&w));
    EXPECT_FALSE(item(w, M::ShowStatusBar)->isChecked());
    EXPECT_FALSE(w.statusBar()->isVisibleTo(&w));
    EXPECT_FALSE(w.periodOnly());
    EXPECT_EQ(w.size(), QSize(900, 640));
    EXPECT_EQ(w.Splitter1->sizes().value(0), 120);
    // The window keeps a minimum size of at least 750 by 500, and the top panel cannot grow above
    // 450.
    EXPECT_GE(w.minimumWidth(), 750);
    EXPECT_GE(w.minimumHeight(), 500);
    EXPECT_LE(w.pnlTop->maximumHeight(), 450);
    // Back to the ordinary layout for the tests that follow.
    item(w, M::ShowToolbar)->trigger();
    item(w, M::ShowStatusBar)->trigger();
    w.pnlPeriod->cbPeriodOnly->setChecked(true);
}

TEST(MainWindow, CommentsHistoryAndManual) {
    Workspace ws;
    ws.writeFile("Txts/2.txt");  // the folders keep the case they were installed with
    TfMain& w = ws.show();
    // The comments button appears only when a comments file exists for the current table's number;
    // here that is only for table 2.
    EXPECT_FALSE(w.btnComments->isVisibleTo(&w));  // none for table 1
    w.btnNextClick();
    ASSERT_TRUE(w.btnComments->isVisibleTo(&w));
    w.btnComments->click();
    // ws.opened records every path the window hands over to be opened.
    EXPECT_EQ(ws.opened, QStringList{ws.folder() + "Txts/2.txt"});
    // After the file is removed the button is still shown, and a click reports the missing file
    // instead.
    QFile::remove(ws.folder() + "Txts/2.txt");
    w.btnComments->click();
    EXPECT_EQ(ws.dialogs.texts().last(), "Файл с комментариями к данной таблице не найден!");

    // History is looked up in the program folder; a missing file gives a plain message, and once
    // the file exists it is opened.
    item(w, M::History)->trigger();
    EXPECT_EQ(ws.dialogs.texts().last(), "Файл \"history.txt\" не найден!");
    EXPECT_EQ(ws.dialogs.messages.last().caption, "Сообщение");
    ws.writeFile("history.txt");
    item(w, M::History)->trigger();
    EXPECT_EQ(ws.opened.last(), ws.folder() + "history.txt");

    // If the user cancels, nothing is opened and ws.opened stays at two entries; if the user
    // confirms, the chosen path is opened.
    ws.dialogs.answer(ui::Answer::Cancel);
    item(w, M::Manual)->trigger();
    EXPECT_EQ(ws.dialogs.texts().last(),
              "Файл \"Ривента_Руководство.doc\" в главном каталоге программы отсутствует!\n"
              "Хотите попробовать найти его самостоятельно?");
    EXPECT_EQ(ws.opened.size(), 2);
    ws.dialogs.answer(ui::Answer::Ok);
    ws.chosen << "/elsewhere/Ривента_Руководство.doc";
    item(w, M::Manual)->trigger();
    EXPECT_EQ(ws.opened.last(), "/elsewhere/Ривента_Руководство.doc");
    EXPECT_TRUE(w.statusText(1).startsWith("База: "));
    // Once the manual lies in the program folder, that copy is used without asking.
    ws.writeFile("Ривента_Руководство.doc");
    item(w, M::Manual)->trigger();
    EXPECT_EQ(ws.opened.last(), ws.folder() + "Ривента_Руководство.doc");
}

TEST(MainWindow, AboutWindowLines) {
    Workspace ws;
    // Only the first line of a version file counts, with its CRLF stripped; an empty file or a
    // missing folder gives "не определена".
    ws.writeFile("Dots/version.txt", "1.05\r\nстарая\r\n");
    ws.writeFile("xlss/version.txt", "");
    const QStringList lines = aboutVersionLines(ws.folder(), "2024.1");
    EXPECT_EQ(lines, (QStringList{"версия справочников: 2024.1", "версия dot-шаблонов: 1.05",
                                  "версия xlt-шаблонов: не определена", "версия комментариев: не определена",
                                  "версия xls-файлов: не определена"}));
    // An empty reference version also gives "не определена".
    EXPECT_EQ(aboutVersionLines(ws.folder(), "").first(), "версия справочников: не определена");
    TfAbout about(lines);
    EXPECT_EQ(about.windowTitle(), "О программе");
    QStringList texts;
    // The About window's labels are collected so their texts can be checked.
    for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains("\"Ривента\""));
    EXPECT_TRUE(texts.contains("версия 3.78 от 20.01.2020"));
}

TEST(MainWindow, CloseDeletesTheTemporaryOfficeFiles) {
    Workspace ws;
    // Office temporaries such as .xls and .dot are removed on exit, and the text file is kept.
    ws.writeFile("temp/a.xls");
    ws.writeFile("temp/b.dot");
    ws.writeFile("temp/keep.txt");
    // An export of an earlier run goes; one of this run may still be open and stays.
    ws.writeFile("temp/export-word-1-20261201-101010-000.docx");
    // The earlier export gets a modification time one day back, so it counts as left over from an
    // earlier run.
    QFile earlier(ws.folder() + "temp/export-word-1-20261201-101010-000.docx");
    ASSERT_TRUE(earlier.open(QIODevice::ReadWrite));
    ASSERT_TRUE(earlier.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    earlier.close();
    TfMain& w = ws.show();
    // An export written after show() belongs to this run and survives exit.
    ws.writeFile("temp/export-sheet-1-20261212-101010-000.xlsx");
    item(w, M::Exit)->trigger();
    EXPECT_FALSE(w.isVisible());
    // The entry list comes back sorted by name.
    EXPECT_EQ(QDir(ws.folder() + "temp").entryList(QDir::Files),
              (QStringList{"export-sheet-1-20261212-101010-000.xlsx", "keep.txt"}));
    // Exit also hides the window and empties the catalogue.
    EXPECT_EQ(w.catalogue().tableCount(), 0);
}

TEST(MainWindow, NetworkDatabasePathIsRefused) {
    Workspace ws;
    // The connection is built on the workspace's data module, but it is not the one that opened
    // the window.
    startup::DatabaseConnection connection(ws.dm, ws.folder());
    TfMain& w = ws.create();
    w.setConnection(&connection);
    ws.show();  // the connection is not the one that opened the module: nothing is loaded
    // An empty choice cancels the dialog, after only its title has been recorded.
    ws.chosen << "";
    item(w, M::DatabasePath)->trigger();
    EXPECT_EQ(ws.fileDialogTitles, QStringList{"Выбор пути к базе данных"});
    // A path starting with "//" is refused with AppError, and the existing connection stays open.
    ws.chosen << "//server/base/vexo.gdb";
    EXPECT_THROW(w.miDatabasePathClick(), AppError);
    EXPECT_TRUE(ws.dm.isConnected());
}

TEST(MainWindow, HintsOfDisabledItemsReachTheStatusBar) {
    Workspace ws;
    TfMain& w = ws.show();
    QMenu* service = w.mainMenu().menu(M::MenuService);
    // The menu is shown and a synthetic mouse move is sent over a disabled item; its status tip
    // reaches the status bar.
    service->popup(w.mapToGlobal(QPoint(0, 0)));
    const QPoint at = service->actionGeometry(item(w, M::ChangeUser)).center();
    QMouseEvent move(QEvent::MouseMove, at, service->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(service, &move);
    EXPECT_EQ(w.statusBar()->currentMessage(), "Для входа в программу под другим именем включите систему паролей");
    service->hide();
    // Hiding the menu clears the message, and the status panels come back.
    EXPECT_TRUE(w.statusBar()->currentMessage().isEmpty());  // the two panels come back
    // Check boxes show their whole text as their hint.
    EXPECT_EQ(HintRouter::autoHint(w.pnlPeriod->cbPeriodOnly), "Отображать данные только за отчетный период");
    EXPECT_EQ(w.pnlTop->btnGo->toolTip(), "Переход к указанной таблице");
}

// The menu items of the main window that this build handles itself.
#include "about_window.h"
#include "catalogue_panel.h"
#include "compact_bar.h"
#include "data/data_module.h"
#include "data/settings_store.h"
#include "main_menu.h"
#include "period_panel.h"
#include "program_files.h"
#include "startup/admin_window.h"
#include "startup/database_connection.h"
#include "startup/login_dialog.h"
#include "startup/user_accounts.h"
#include "startup/user_dialog.h"
#include "territory_panel.h"
#include "tf_main.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_pane.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace vexo::workspace {

// Checkable items receive their checked state at the moment of dispatch. Any item not listed falls
// through to runHandler with its toolTwin, which is how FillTable and DeleteData reach the
// handlers set by setMenuHandler.
void TfMain::onMenuTriggered(MenuItem item) {
    using M = MenuItem;
    const auto checked = [this, item] { return menu_->action(item)->isChecked(); };
    switch (item) {
        case M::Previous: btnPrevClick(); break;
        case M::Next: btnNextClick(); break;
        case M::Exit: miExitClick(); break;
        case M::Admin: miAdminClick(); break;
        case M::ChangeUser: miChangeUserClick(); break;
        case M::ChangePassword: miChangePasswordClick(); break;
        case M::DatabasePath: miDatabasePathClick(); break;
        case M::ShowToolbar: miShowToolbarClick(checked()); break;
        case M::ShowTerritory: miShowTerritoryClick(checked()); break;
        case M::TerritoryOnly: cbTerritoryOnlyClick(checked()); break;
        case M::ShowStatusBar: miStatusBarClick(checked()); break;
        case M::FullScreen: miFullScreenClick(checked()); break;
        case M::Manual: miManualClick(); break;
        case M::History: miHistoryClick(); break;
        case M::About: miAboutClick(); break;
        default: runHandler(toolTwin(item)); break;
    }
}

void TfMain::miExitClick() { close(); }

// After the admin dialog closes, the password flag is read again from the database and the rights
// and menu are refreshed.
void TfMain::miAdminClick() {
    startup::TfAdmin admin(dm_, rights_, this);
    admin.exec();
    settings_.passwordsOn = startup::UserAccounts(dm_).passwordSystemOn();
    refreshTableRights();
    refreshMenu();
}

void TfMain::miChangeUserClick() {
    // A failed or cancelled login closes the window instead of keeping the previous user.
    if (!startup::Login(dm_, rights_, this)) {
        close();  // the program ends
        return;
    }
    refreshTableRights();
    refreshMenu();
}

void TfMain::miChangePasswordClick() {
    startup::TfUser dialog(dm_, startup::UserDialogMode::OwnPassword, rights_, this);
    dialog.exec();
}

void TfMain::miDatabasePathClick() {
    if (!connection_) return;
    const QString file = chooseFile_(QStringLiteral("Выбор пути к базе данных"), connection_->databaseFolder(),
                                     QStringLiteral("Главная таблица базы данных (") +
                                         startup::DatabaseConnection::kDatabaseFile + ")");
    if (file.isEmpty()) return;
    // Comparing this pointer with tblYear after a failure tells whether the datasets were
    // replaced. If they are the same, the exception is simply passed on.
    const QPointer<data::Dataset> before = dm_.tblYear;
    try {
        if (!connection_->chooseDatabasePath(file)) return;
    } catch (...) {
        // Refused, or the new database would not open: the window works on.
        if (before && before == dm_.tblYear) throw;
        // If the connection is not ready, the error is reported before the window closes, because
        // the exception is not rethrown on this path.
        if (!connection_->isReady()) {
            // Not even the previous database could be attached again: like a
            // failed start, the program ends once the error is told.
            ApplicationEvents1Exception(std::current_exception());
            close();
            return;
        }
        // The previous database, attached anew, has datasets of its own.
        hide();
        show();
        throw;
    }
    if (connection_->stopped()) {
        close();  // the update was refused, and the user was told the program ends
        return;
    }
    // The window is shown anew over the other database.
    hide();
    show();
}

// The action is set as well, so calls that do not come from the menu keep the check mark in step
// with the toolbar.
void TfMain::miShowToolbarClick(bool checked) {
    menu_->action(MenuItem::ShowToolbar)->setChecked(checked);
    ToolBar1->setVisible(checked);
}

void TfMain::miShowTerritoryClick(bool checked) {
    menu_->action(MenuItem::ShowTerritory)->setChecked(checked);
    // In full screen only the check mark changes; the panel's visibility is restored from it when
    // full screen is left.
    if (!fullScreen_) pnlTerritory->setVisible(checked);
}

void TfMain::miStatusBarClick(bool checked) {
    menu_->action(MenuItem::ShowStatusBar)->setChecked(checked);
    if (!fullScreen_) statusBar()->setVisible(checked);
}

// Entering full screen hides both panels, the status bar and the upper half. Leaving it always
// shows the period panel, and shows the territory panel and status bar according to their menu
// check marks.
void TfMain::miFullScreenClick(bool checked) {
    fullScreen_ = checked;
    menu_->action(MenuItem::FullScreen)->setChecked(checked);
    if (checked) {
        pnlTerritory->hide();
        pnlPeriod->hide();
        statusBar()->hide();
        showUpperHalf(false);
    } else {
        pnlTerritory->setVisible(menu_->action(MenuItem::ShowTerritory)->isChecked());
        pnlPeriod->show();
        statusBar()->setVisible(menu_->action(MenuItem::ShowStatusBar)->isChecked());
        showUpperHalf(true);
    }
    // Either way the operator goes on typing into the table, not into a panel.
    if (tableAccessible_) DBGridEh1->mainView()->setFocus(Qt::OtherFocusReason);
}

void TfMain::miManualClick() {
    const ProgramFiles files(programFolder_);
    QString path = files.manualPath();
    // There is no early return below, so the database text is always put back into panel 2 at the
    // end.
    stPanel2->setText(QStringLiteral("Ждите...Идет вызов руководства пользователя"));
    if (!QFileInfo(path).isFile()) {
        const ui::Answer answer = ui::messageBox(
            {QStringLiteral("Файл \"") + ProgramFiles::kManualName +
                 QStringLiteral("\" в главном каталоге программы отсутствует!\nХотите попробовать найти его "
                                "самостоятельно?"),
             ui::kCaptionQuestion, ui::Icon::Question, ui::Buttons::OkCancel, ui::Answer::Ok},
            this);
        // The path is cleared so that a refusal, or a file chooser that returns nothing, opens no
        // document.
        path.clear();
        if (answer == ui::Answer::Ok)
            path = chooseFile_(QString(), programFolder_,
                               QStringLiteral("Руководство пользователя (") + ProgramFiles::kManualName + ")");
    }
    if (!path.isEmpty()) {
        ui::HourglassCursor hourglass;
        openDocument(path);
    }
    stPanel2->setText(databaseText());
}

void TfMain::miHistoryClick() {
    const QString path = ProgramFiles(programFolder_).historyPath();
    if (!QFileInfo(path).isFile()) {
        ui::showWarning(QStringLiteral("Файл \"history.txt\" не найден!"));
        return;
    }
    openDocument(path);
}

void TfMain::btnCommentsClick() {
    const CatalogueTable* info = currentTableInfo();
    // Without a current table, the path is built from an empty table number, and the warning is
    // shown either way.
    const QString path = ProgramFiles(programFolder_).commentsPath(info ? info->ntbl : QString());
    if (!info || !QFileInfo(path).isFile()) {
        ui::showWarning(QStringLiteral("Файл с комментариями к данной таблице не найден!"));
        return;
    }
    openDocument(path);
}

void TfMain::miAboutClick() {
    // The VersionSpr setting is passed along with the program folder to build the lines of the
    // About window.
    const QString referenceVersion = data::SettingsStore(dm_).read("VersionSpr", QString());
    TfAbout about(aboutVersionLines(programFolder_, referenceVersion), this);
    about.exec();
}

}  // namespace vexo::workspace

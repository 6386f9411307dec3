// The login window, the administrator window and the user dialog over a
// database with the users "sa" (1234, administrator) and "oper" (1111).
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "startup/admin_window.h"
#include "startup/login_dialog.h"
#include "startup/password_scramble.h"
#include "startup/table_choice.h"
#include "startup/user_dialog.h"
#include "startup/user_rights.h"
#include "workspace_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::startup;

namespace {

// Fixture over the catalogue database with its two users. Setting Ust3 to "1" turns the password
// system on, which the tests expect unless they set "2". dialogs records every box and answers it.
struct Users : test::CatalogueDatabase {
    test::ScriptedDialogs dialogs;
    UserRights rights;
    Users() { setSetting("Ust3", "1"); }
    // Column B holds the scrambled password; the name is quoted for the SQL.
    QString stored(const QString& name) {
        return dm.scalarText("select B from UST3 where A = " + data::sqlQuote(name));
    }
};

// Fills both fields and clicks OK, so the same checks run as for a typed login.
void typeLogin(TfLogin& w, const QString& name, const QString& password) {
    w.edName->setText(name);
    w.edPassword->setText(password);
    w.btnOK->click();
}

// Answers the modal window that opens next, once it is up.
template <class Window> void whenShown(std::function<void(Window&)> act) {
    // singleShot(0) fires when the event loop runs again, which is inside the modal window's own
    // loop, started by the call that follows whenShown. activeModalWidget is then that window. A
    // failed ASSERT_NE returns from this lambda only.
    QTimer::singleShot(0, [act] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        act(*w);
    });
}

}  // namespace

// With Ust3 at "2", Login succeeds without a window, records the user as "ParolOff" and shows no
// box.
TEST(Login, PasswordSystemOffLetsEverybodyIn) {
    Users u;
    u.setSetting("Ust3", "2");
    EXPECT_TRUE(Login(u.dm, u.rights));
    EXPECT_EQ(u.rights.userName, "ParolOff");
    EXPECT_TRUE(u.dialogs.messages.isEmpty());
}

// The "oper" row gives the rights: not administrator, not seeing all tables, visible tables 1, 2
// and 101, editable table 1. Both outcome() and the QDialog result report acceptance.
TEST(Login, KnownUserGetsTheRightsOfHisRow) {
    Users u;
    TfLogin w(u.dm, u.rights);
    EXPECT_EQ(w.windowTitle(), "Ввод пароля");
    EXPECT_EQ(w.edPassword->echoMode(), QLineEdit::Password);
    typeLogin(w, "oper", "1111");
    EXPECT_EQ(w.outcome(), TfLogin::Result::Accepted);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(u.rights.userName, "oper");
    EXPECT_FALSE(u.rights.administrator);
    EXPECT_FALSE(u.rights.seeAll);
    EXPECT_EQ(u.rights.visibleList, "1;2;101;");
    EXPECT_EQ(u.rights.editableList, "1;");
    EXPECT_TRUE(u.dialogs.messages.isEmpty());
    // The name is offered next time.
    TfLogin again(u.dm, u.rights);
    EXPECT_EQ(again.edName->text(), "oper");
}

// Each failed try is counted and shown as a warning while the window stays open. The rights stay
// unset until a try succeeds, and the third try can still pass.
TEST(Login, UnknownNameAndWrongPasswordAreCountedAndTold) {
    Users u;
    TfLogin w(u.dm, u.rights);
    w.show();
    typeLogin(w, "Oper", "1111");  // names match exactly
    ASSERT_EQ(u.dialogs.messages.size(), 1);
    EXPECT_EQ(u.dialogs.messages[0].text, "Незарегистрированное имя пользователя!");
    EXPECT_EQ(u.dialogs.messages[0].caption, "Ошибка");
    EXPECT_EQ(u.dialogs.messages[0].icon, ui::Icon::Warning);
    EXPECT_EQ(w.failures(), 1);
    EXPECT_TRUE(w.isVisible());

    typeLogin(w, "oper", "1111 ");  // a trailing blank is another password
    EXPECT_EQ(u.dialogs.texts().last(), "Неверный пароль!");
    EXPECT_TRUE(w.edPassword->text().isEmpty());
    EXPECT_EQ(w.failures(), 2);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(u.rights.isSet());

    typeLogin(w, "sa", "1234");  // the third try may still succeed
    EXPECT_EQ(w.outcome(), TfLogin::Result::Accepted);
    EXPECT_TRUE(u.rights.administrator);
}

// After the third failure Login returns false, whatever mix of wrong names and passwords caused
// it.
TEST(Login, ThirdFailureClosesTheWindow) {
    Users u;
    whenShown<TfLogin>([](TfLogin& w) {
        typeLogin(w, "sa", "1");
        typeLogin(w, "nobody", "1234");
        typeLogin(w, "sa", "12345");
    });
    EXPECT_FALSE(Login(u.dm, u.rights));
    EXPECT_EQ(u.dialogs.texts(),
              (QStringList{"Неверный пароль!", "Незарегистрированное имя пользователя!", "Неверный пароль!"}));
    EXPECT_FALSE(u.rights.isSet());
}

// Even with an administrator already at work, three failures make Login return false rather than
// keep the current user.
TEST(Login, ThreeFailuresEndEvenAChangeOfUser) {
    Users u;
    u.rights.userName = "sa";
    u.rights.administrator = true;
    whenShown<TfLogin>([](TfLogin& w) {
        for (int i = 0; i < 3; ++i) typeLogin(w, "sa", "0");
    });
    EXPECT_FALSE(Login(u.dm, u.rights));
}

// At start-up, when rights hold no user, Cancel makes Login return false. When a user is already
// named, it returns true and keeps him, and a later successful login replaces him.
TEST(Login, CancelKeepsTheUserAtWork) {
    Users u;
    whenShown<TfLogin>([](TfLogin& w) { w.btnCancel->click(); });
    EXPECT_FALSE(Login(u.dm, u.rights));  // at start-up: nobody to keep

    u.rights.userName = "sa";
    whenShown<TfLogin>([](TfLogin& w) { w.btnCancel->click(); });
    EXPECT_TRUE(Login(u.dm, u.rights));  // a change of user keeps "sa"
    EXPECT_EQ(u.rights.userName, "sa");

    whenShown<TfLogin>([](TfLogin& w) { typeLogin(w, "oper", "1111"); });
    EXPECT_TRUE(Login(u.dm, u.rights));
    EXPECT_EQ(u.rights.userName, "oper");
}

// cbParol shows Ust3. It stays enabled only while some row has C other than 'F', that is, while an
// administrator exists. With no rows left, Edit and Delete go off too.
TEST(AdminWindow, ControlsFollowTheUsers) {
    Users u;
    u.rights.setPasswordsOff();
    TfAdmin w(u.dm, u.rights);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Администратор");
    EXPECT_EQ(w.ListBox1->count(), 2);
    EXPECT_TRUE(w.cbParol->isChecked());  // Ust3 is "1"
    EXPECT_TRUE(w.cbParol->isEnabled());
    EXPECT_TRUE(w.btnEdit->isEnabled());
    EXPECT_TRUE(w.btnEdit->isDefault());

    // Without an administrator the switch goes off and stays locked.
    u.dm.execSql("update UST3 set C = 'F'", true);
    // FormShow runs again so the window rereads the changed table.
    w.FormShow();
    EXPECT_FALSE(w.cbParol->isChecked());
    EXPECT_FALSE(w.cbParol->isEnabled());
    EXPECT_TRUE(w.btnDel->isEnabled());

    u.dm.execSql("delete from UST3", true);
    w.FormShow();
    EXPECT_EQ(w.ListBox1->count(), 0);
    EXPECT_FALSE(w.btnEdit->isEnabled());
    EXPECT_FALSE(w.btnDel->isEnabled());
    EXPECT_FALSE(w.cbParol->isEnabled());

    // Leaving stores the switch as the box shows it.
    w.btnExit->click();
    // The box was forced off, so leaving stores "2", the value that turns passwords off.
    EXPECT_EQ(data::SettingsStore(u.dm).read("Ust3"), QString("2"));
}

// Deleting "sa" is refused with a warning and no question asked. Any other user is deleted only
// when the confirmation, whose default is Cancel, is answered Ok.
TEST(AdminWindow, ReservedUserCannotBeDeleted) {
    Users u;
    u.rights.setPasswordsOff();
    TfAdmin w(u.dm, u.rights);
    w.show();
    const auto sa = w.ListBox1->findItems("sa", Qt::MatchExactly);
    ASSERT_EQ(sa.size(), 1);
    w.ListBox1->setCurrentItem(sa.first());
    w.btnDel->click();
    ASSERT_EQ(u.dialogs.messages.size(), 1);
    EXPECT_EQ(u.dialogs.messages[0].text, "Нельзя удалить зарезервированного пользователя \"sa\"!");
    EXPECT_EQ(u.dialogs.messages[0].caption, "Внимание");
    EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3"), 2);

    w.ListBox1->setCurrentItem(w.ListBox1->findItems("oper", Qt::MatchExactly).first());
    // Cancel is scripted as the reply to the coming confirmation, so the row must survive.
    u.dialogs.answer(ui::Answer::Cancel);
    w.btnDel->click();
    EXPECT_EQ(u.dialogs.messages.last().text, "Удалить выбранного пользователя?");
    EXPECT_EQ(u.dialogs.messages.last().caption, "Удаление");
    EXPECT_EQ(u.dialogs.messages.last().defaultButton, ui::Answer::Cancel);
    EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3"), 2);

    u.dialogs.answer(ui::Answer::Ok);
    w.btnDel->click();
    EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3"), 1);
    EXPECT_EQ(w.ListBox1->count(), 1);
}

// Leaving through reject stores the box as well: ticking it turns Ust3 from "2" into "1".
TEST(AdminWindow, SwitchStoredOnLeaving) {
    Users u;
    u.rights.setPasswordsOff();
    u.setSetting("Ust3", "2");
    TfAdmin w(u.dm, u.rights);
    w.show();
    EXPECT_FALSE(w.cbParol->isChecked());
    w.cbParol->setChecked(true);
    w.reject();  // Esc leaves like "Вы&ход"
    EXPECT_EQ(data::SettingsStore(u.dm).read("Ust3"), QString("1"));
}

// In Add mode the old-password field is off and both all-tables boxes start ticked. A mismatched
// confirmation clears both new fields, and a taken name is refused before any row is written.
TEST(UserDialog, AddModeChecksAndSaves) {
    Users u;
    u.rights.setPasswordsOff();
    TfUser w(u.dm, UserDialogMode::Add, u.rights);
    EXPECT_EQ(w.windowTitle(), "Администратор");
    EXPECT_FALSE(w.edOld->isEnabled());
    EXPECT_TRUE(w.cbSeeAll->isChecked());
    EXPECT_TRUE(w.cbEditAll->isChecked());
    EXPECT_FALSE(w.cbAdmin->isChecked());
    EXPECT_FALSE(w.btnSeeLimit->isEnabled());
    EXPECT_EQ(w.StatusBar1->text(), "Длина пароля: не более 10 символов");

    w.edName->setText("oper");
    w.edNew->setText("abc");
    w.edConfirm->setText("abd");
    w.btnOK->click();
    EXPECT_EQ(u.dialogs.texts().last(), "Неверное подтверждение нового пароля!");
    EXPECT_TRUE(w.edNew->text().isEmpty());
    EXPECT_TRUE(w.edConfirm->text().isEmpty());

    w.edNew->setText("abc");
    w.edConfirm->setText("abc");
    w.btnOK->click();
    EXPECT_EQ(u.dialogs.texts().last(), "Пользователь с указанным именем уже существует!");
    EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3"), 2);

    // Ten characters and a byte Windows-1251 leaves unassigned survive the database.
    const QString password = QString::fromUtf8("xЂ34567890");
    w.edName->setText("ivan");
    w.edNew->setText(password);
    w.edConfirm->setText(password);
    w.cbEditAll->setChecked(false);
    EXPECT_TRUE(w.btnEditLimit->isEnabled());
    // With cbEditAll cleared, the editable list is set directly instead of through the choice
    // window.
    w.setEditableList("2;");
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // The stored text equals scramblePassword of the typed one. The flags follow the boxes in the
    // order administrator F, see-all T, edit-all F, then the list "2;".
    EXPECT_EQ(u.stored("ivan"), scramblePassword(password));
    EXPECT_EQ(u.dm.scalarText("select C || D || E || F from UST3 where A = 'ivan'"), "FTF2;");

    // A fresh login as ivan proves that the password and the edit limit read back from the
    // database work.
    UserRights ivan;
    TfLogin login(u.dm, ivan);
    typeLogin(login, "ivan", password);
    EXPECT_EQ(login.outcome(), TfLogin::Result::Accepted);
    EXPECT_TRUE(ivan.mayEdit("2"));
    EXPECT_FALSE(ivan.mayEdit("1"));
}

// Change mode edits the record Ust3 is on, so locate comes first. The password fields show the
// stored text, and saving without touching them leaves it as it was.
TEST(UserDialog, ChangeModeKeepsAnUntouchedPassword) {
    Users u;
    u.rights.userName = "oper";  // logged in as the user being changed
    ASSERT_TRUE(u.dm.Ust3->locate("A", "oper"));
    TfUser w(u.dm, UserDialogMode::Change, u.rights);
    EXPECT_EQ(w.edName->text(), "oper");
    EXPECT_EQ(w.edNew->text(), "JIHG");  // the stored text, masked
    EXPECT_FALSE(w.cbSeeAll->isChecked());
    EXPECT_TRUE(w.btnSeeLimit->isEnabled());
    EXPECT_EQ(w.visibleList(), "1;2;101;");
    w.setVisibleList("1;");
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(u.stored("oper"), "JIHG");
    EXPECT_EQ(u.dm.scalarText("select G from UST3 where A = 'oper'"), "1;");
    EXPECT_EQ(u.rights.visibleList, "1;");  // the user at work follows his row

    ASSERT_TRUE(u.dm.Ust3->locate("A", "oper"));
    TfUser again(u.dm, UserDialogMode::Change, u.rights);
    again.edNew->setText("2222");
    again.edConfirm->setText("2222");
    // Taking another user's name is refused. Back on his own name, the new password is saved in
    // scrambled form.
    again.edName->setText("sa");
    again.btnOK->click();
    EXPECT_EQ(u.dialogs.texts().last(), "Пользователь с указанным именем уже существует!");
    again.edName->setText("oper");
    again.btnOK->click();
    EXPECT_EQ(u.stored("oper"), scramblePassword("2222"));
}

// The dialog stores the name without the blanks around it, so it judges that
// name: " oper" is the user "oper", never a second one who cannot log in.
TEST(UserDialog, NameIsCheckedAsItWillBeStored) {
    const QString taken = QStringLiteral("Пользователь с указанным именем уже существует!");
    struct Case {
        UserDialogMode mode;
        const char* row;  // the user being changed
        QString typed;
        QString refusal;  // empty: saved as `stored`
        QString stored;
    };
    // Add refuses names that match an existing user after trimming. Change refuses another user's
    // name but takes the user's own. Accepted names are stored trimmed.
    const Case cases[] = {
        {UserDialogMode::Add, nullptr, " oper", taken, {}},
        {UserDialogMode::Add, nullptr, "sa  ", taken, {}},
        {UserDialogMode::Change, "sa", "\t oper", taken, {}},
        {UserDialogMode::Change, "oper", " oper ", {}, "oper"},  // his own name
        {UserDialogMode::Add, nullptr, "  ivan ", {}, "ivan"},
        {UserDialogMode::Add, nullptr, " ivanivan10 ", {}, "ivanivan10"},
    };
    for (const Case& c : cases) {
        // The typed text labels every failure, since all cases share one test.
        const std::string what = c.typed.toStdString();
        Users u;
        u.rights.setPasswordsOff();
        // Change mode needs Ust3 positioned on the row being changed; Add needs no row.
        if (c.row) {
            ASSERT_TRUE(u.dm.Ust3->locate("A", c.row)) << what;
        }
        TfUser w(u.dm, c.mode, u.rights);
        w.edName->setText(c.typed);
        // Add is given a matching new password, so only the name is judged.
        if (c.mode == UserDialogMode::Add) {
            w.edNew->setText("abc");
            w.edConfirm->setText("abc");
        }
        w.btnOK->click();
        EXPECT_EQ(u.dialogs.texts(), c.refusal.isEmpty() ? QStringList{} : QStringList{c.refusal}) << what;
        EXPECT_EQ(w.result(), c.refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected) << what;
        // Only an accepted Add makes a third row: "  ivan " gives 3, while a refusal or a Change
        // leaves the 2 users.
        const int users = c.mode == UserDialogMode::Add && c.refusal.isEmpty() ? 3 : 2;
        EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3"), users) << what;
        // Each original name must still occur exactly once: no duplicate is made and no row is
        // lost to a rename.
        for (const char* name : {"sa", "oper"})
            EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3 where A = " + data::sqlQuote(name)), 1) << what;
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(u.dm.scalarInt("select count(*) from UST3 where A = " + data::sqlQuote(c.stored)), 1) << what;
        }
    }
}

// OwnPassword mode locks the name, the administrator flag and the table limits to the user at
// work. A wrong old password clears that field and keeps the stored text.
TEST(UserDialog, OwnPasswordMode) {
    Users u;
    u.rights.userName = "oper";
    TfUser w(u.dm, UserDialogMode::OwnPassword, u.rights);
    EXPECT_EQ(w.windowTitle(), "Смена пароля");
    EXPECT_FALSE(w.edName->isEnabled());
    EXPECT_EQ(w.edName->text(), "oper");
    EXPECT_FALSE(w.cbAdmin->isEnabled());
    EXPECT_FALSE(w.btnSeeLimit->isEnabled());

    w.edOld->setText("1112");
    w.edNew->setText("5555");
    w.edConfirm->setText("5555");
    w.btnOK->click();
    EXPECT_EQ(u.dialogs.texts().last(), "Неверный старый пароль!");
    EXPECT_TRUE(w.edOld->text().isEmpty());
    EXPECT_EQ(u.stored("oper"), "JIHG");

    // Only the old password is typed again; the new and confirmation fields still hold 5555.
    w.edOld->setText("1111");
    w.btnOK->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(u.stored("oper"), scramblePassword("5555"));
    // No password is ever put into a message.
    for (const auto& m : u.dialogs.messages) {
        EXPECT_FALSE(m.text.contains("1111"));
        EXPECT_FALSE(m.text.contains("5555"));
    }
}

// The choice window lists 8 tables, each prefixed by its group. rightsList gives the ticked tables
// as "n;" entries, starting from the list passed in.
TEST(TableChoiceWindow, TitleTicksAndGroups) {
    Users u;
    TfTableChoice view(u.dm, TfTableChoice::Purpose::View, "1;101;");
    EXPECT_EQ(view.windowTitle(), "Выбор таблиц [просмотр]");
    ASSERT_EQ(view.clbTables->count(), 8);
    EXPECT_EQ(view.clbTables->item(0)->text(), "[Квартальные формы] Ф.12 т.1000 Коечный фонд");
    EXPECT_EQ(view.rightsList(), "1;101;");
    view.clbTables->setCurrentRow(0);
    // With row 0 current, the group button ticks the tables of its group, adding 2 and 3 to 1 and
    // 101.
    view.btnGroupClick();
    EXPECT_EQ(view.rightsList(), "1;2;3;101;");
    // Ticking item 7 adds 400 at the end, giving "1;2;3;101;400;".
    view.clbTables->item(7)->setCheckState(Qt::Checked);
    EXPECT_EQ(view.rightsList(), "1;2;3;101;400;");
    // Clearing every tick leaves an empty list.
    view.btnNoneClick();
    EXPECT_EQ(view.rightsList(), "");
    TfTableChoice edit(u.dm, TfTableChoice::Purpose::Edit, "");
    EXPECT_EQ(edit.windowTitle(), "Выбор таблиц [редактирование]");
}

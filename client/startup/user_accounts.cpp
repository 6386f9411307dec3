/*
 * Wraps the dataset Ust3 for the password system. The lookups open it on first use, scan or locate
 * rows by column A for the name, and treat "T" in column C as an administrator. checkLogin reopens
 * the rows before locating, so the row it leaves current is the one whose column B is compared and
 * whose rights are copied. adminControls turns the user count and the administrator test into the
 * administrator window's control states.
 */
#include "user_accounts.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "password_scramble.h"
#include "user_rights.h"

namespace vexo::startup {

namespace {

// Only trailing spaces go, so "admin  " and "admin" match while a leading blank still counts.
QString trimmedRight(QString s) {
    while (!s.isEmpty() && s.back() == ' ') s.chop(1);
    return s;
}

}  // namespace

QString storedUserName(const QString& typed) { return typed.trimmed(); }

data::Dataset& UserAccounts::dataset() const { return *dm_.Ust3; }

void UserAccounts::open() { dataset().open(); }

int UserAccounts::count() const {
    data::Dataset& ds = dataset();
    if (!ds.isOpen()) ds.open();
    return ds.recordCount();
}

bool UserAccounts::hasAdministrator() const {
    data::Dataset& ds = dataset();
    if (!ds.isOpen()) ds.open();
    const int c = ds.fieldIndex("C");
    for (int row = 0; row < ds.recordCount(); ++row)
        if (ds.valueAt(row, c).toString().trimmed() == "T") return true;
    return false;
}

bool UserAccounts::locateName(const QString& name) {
    data::Dataset& ds = dataset();
    if (!ds.isOpen()) ds.open();
    return ds.locate("A", trimmedRight(name));
}

// Example: a stored "admin  " and a typed " admin" both come to "admin", so the name is taken
// unless that row's AUTOINC equals except; with except empty, every row counts.
bool UserAccounts::nameTaken(const QString& name, std::optional<qint64> except) const {
    data::Dataset& ds = dataset();
    if (!ds.isOpen()) ds.open();
    const int a = ds.fieldIndex("A");
    const int id = ds.fieldIndex("AUTOINC");
    const QString wanted = storedUserName(name);
    for (int row = 0; row < ds.recordCount(); ++row) {
        if (except && ds.valueAt(row, id).toLongLong() == *except) continue;
        if (trimmedRight(ds.valueAt(row, a).toString()) == wanted) return true;
    }
    return false;
}

bool UserAccounts::passwordSystemOn() {
    data::SettingsStore settings(dm_);
    // A missing setting reads as an empty string, so the system stays off until "1" is written.
    return settings.read("Ust3").value_or(QString()) == "1";
}

void UserAccounts::setPasswordSystem(bool on) {
    data::SettingsStore settings(dm_);
    settings.write("Ust3", on ? "1" : "2", true);
}

LoginOutcome checkLogin(UserAccounts& accounts, const QString& name, const QString& password, UserRights& rights) {
    accounts.open();  // another workstation may have changed the users meanwhile
    if (!accounts.locateName(name)) return LoginOutcome::UnknownName;
    const data::Dataset& row = accounts.dataset();
    if (scramblePassword(password) != row.text("B")) return LoginOutcome::WrongPassword;
    rights.takeUser(row);
    return LoginOutcome::Accepted;
}

// Example: zero users give all four false; users but no administrator enable change and remove
// only; with an administrator the check box is also enabled and shows checked.
AdminControls adminControls(int users, bool anyAdministrator, bool checked) {
    AdminControls c;
    if (users == 0) return c;
    c.change = c.remove = true;
    if (!anyAdministrator) return c;
    c.passwordCheckEnabled = true;
    c.passwordChecked = checked;
    return c;
}

}  // namespace vexo::startup

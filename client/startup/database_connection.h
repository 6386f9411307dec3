#pragma once

#include <QString>

#include <functional>

namespace vexo::data {
class TfDM;
}

namespace vexo::startup {

// Finds the database through vexo.ini, prepares the engine, connects, brings
// the database to the expected version and opens the data module's datasets.
class DatabaseConnection {
public:
    static const QString kDatabaseFile;    // "vexo.gdb"
    static const QString kDefaultPassword;  // "kettlecup"

    DatabaseConnection(data::TfDM& dm, QString programFolder);

    // The start-up sequence; true when the module is ready. Errors are raised
    // (AppError or the database's), the caller shows them.
    bool createDataModule();
    // The connection sequence alone (start-up, new path, settings dialog).
    void connect();
    // A new database chosen by its file. A network name, or a database that
    // cannot be opened, raises the error and leaves the connection in use and
    // vexo.ini as they were (the old database attached anew when the new one
    // failed after the switch; not ready when even that fails).
    bool chooseDatabasePath(const QString& chosenFile);

    bool isReady() const { return ready_; }
    bool stopped() const { return stop_; }
    bool isLocal() const { return local_; }
    const QString& databaseFolder() const { return folder_; }
    QString databaseName() const;
    QString iniPath() const;
    // The private engine root and the folder VexoUdf is loaded from.
    QString engineRoot() const;
    QString udfFolder() const;

    // Users attached to the database, for the version steps' guard.
    std::function<int()> attachedUsers;
    // The update packages the update folder holds, applied after the version
    // steps and before the datasets open (the reference file among them).
    std::function<void()> applyUpdatePackages;

private:
    void prepareLocalEngine();
    QString withSlash(QString folder) const;

    data::TfDM& dm_;
    QString program_;
    QString folder_;
    bool local_ = true;
    bool ready_ = false;
    bool stop_ = false;
};

}  // namespace vexo::startup

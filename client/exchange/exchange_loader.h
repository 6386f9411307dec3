#pragma once

#include "row_checks.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace vexo::data {
class TfDM;
}
namespace vexo::startup {
class UserRights;
}

namespace vexo::exchange {

class PreparedRows;
class RowWriter;
struct PreparedRow;

// What to load and how.
struct ImportRequest {
    QString path;
    bool references = false;  // mode "sprav": VERSION_SPR is required and stored
    bool automatic = false;   // the reference update at start-up
    // A manual data load with "Загрузить все" off.
    std::optional<ImportFilters> filters;
    // The user's rights; null when password protection is off.
    const startup::UserRights* rights = nullptr;
};

struct ImportOutcome {
    bool finished = false;     // ran to its end: the finish flag
    bool interrupted = false;  // "Остановить"
    bool saved = false;        // the load was committed
    // An error that ended the load before its rows were done (a fault of the
    // file among them); the closing part has run, the caller shows it.
    std::exception_ptr failure;
};

// The load of an exchange file, without a window: the window (or a test, or
// the start-up update) sets the hooks and calls load().
//
// The whole file is read and every value converted before the first
// statement: a file that cannot be read, or whose key occurs twice, changes
// nothing. Rows are then written in file order, each an update by its key
// or else an insert; a row that fails is counted and logged, the others go
// on. The load is one unit of work of the data module: a manual load stays a
// trial until the user keeps it ("Сохранить изменения?" OK), and Cancel takes
// back exactly the load, not work pending before it; the automatic load is
// kept only when no row failed. After a kept load GEN_COLUMNS_ID is raised
// past the largest AUTOINC loaded.
class ExchangeLoader {
public:
    ExchangeLoader(data::TfDM& dm, QString programFolder);
    ~ExchangeLoader();

    // A line for the result log (the log() list has it already).
    std::function<void(const QString& line)> logLine;
    // The counters changed (added(), updated(), errors()).
    std::function<void()> countersChanged;
    // The rows of the file are known: the progress bar's maximum.
    std::function<void(int rows)> progressStarted;
    std::function<void(int value)> progressed;
    // Lets pending window events run; then stopRequested is looked at.
    std::function<void()> letEventsRun;
    std::function<bool()> stopRequested;
    std::function<void()> beep;
    // "Сохранить изменения?": true for OK. The default asks through ui/dialogs.h.
    std::function<bool()> askSave;
    // The replace question: true for Yes. The default asks through ui/dialogs.h.
    std::function<bool(const QString& text)> askReplace;
    // The table's title as the main window lists it (number padded to three
    // digits); the default reads TBLNAME.
    std::function<QString(const QString& ntbl)> tableTitle;
    // The record of the journal Import.log: the file, the time of the load
    // and every line of the result log.
    std::function<void(const QString& path, const QDateTime& at, const QStringList& lines)> writeJournal;
    // The window the questions stand over.
    QWidget* dialogParent = nullptr;
    // The clock of the result log and the journal.
    std::function<QDateTime()> now;

    ImportOutcome load(const ImportRequest& request);

    int added() const { return added_; }
    int updated() const { return updated_; }
    int errors() const { return errors_; }
    const QStringList& log() const { return log_; }
    // VERSION_SPR of the last file read.
    const QString& version() const { return version_; }

private:
    struct Discard {};  // the unit goes back to its savepoint
    struct Stopped {};
    // What the checks settled for a row before the first statement.
    struct RowPlan {
        bool admitted = true;   // filters and rights let it through
        int combination = -1;   // TBL: its table, year, period and institution
        bool mayBeStored = true;
    };

    void appendLog(const QString& line);
    bool stopNow();
    void writeRows(const ImportRequest& request, const PreparedRows& rows, bool& interrupted);
    void writeRow(const PreparedRows& rows, const PreparedRow& row, const RowPlan& plan, RowChecks& checks,
                  RowWriter& writer, qint64& nextTipSvoda, std::vector<fb::Value>& values);
    void rowFailed(const PreparedRows& rows, const PreparedRow& row, std::exception_ptr error);
    void summary();
    void storeVersion();
    void raiseGenerator();
    QString institutionName(const QString& lpu);
    QString periodName(const QString& code);

    data::TfDM& dm_;
    QString folder_;
    QStringList log_;
    QString version_;
    int added_ = 0;
    int updated_ = 0;
    int errors_ = 0;
    qint64 largestAutoinc_ = 0;
    bool fullNames_ = false;
    bool quarterMonths_ = false;
};

}  // namespace vexo::exchange

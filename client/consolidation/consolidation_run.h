#pragma once

#include "missing_territories.h"
#include "period_table.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexo::data {
class Dataset;
class TfDM;
}  // namespace vexo::data

namespace vexo::consolidation {

// A catalogue row (TBLNAME, or TBLNAMES for a summary table) as a run needs it.
struct TableInfo {
    int ntbl = 0;
    QString groupCode;  // TBLNAME: the theme (GRPNAME.A)
    QString formKod;
    QString tblKod;
    QString name;       // B
    QString vidSvoda;   // "свод:_сумма", "свод:список", "свод:крДолж", ...
    QString fromTbl;    // summary tables: the source tables, "4;6"
    QString orderSp;    // list tables: the column the list is sorted by
};
// The kinds of VID_SVODA a run knows; other values consolidate nothing.
inline const QString kSumKind = QStringLiteral("свод:_сумма");
inline const QString kListKind = QStringLiteral("свод:список");
inline const QString kPositionsKind = QStringLiteral("свод:крДолж");

// The catalogue row of a table (TBLNAME), or of a summary table (TBLNAMES).
std::optional<TableInfo> readTable(data::TfDM& dm, int ntbl);
std::optional<TableInfo> readSummaryTable(data::TfDM& dm, int ntbl);
// Every summary table (TBLNAMES), in the order of its numbers.
std::vector<TableInfo> readSummaryTables(data::TfDM& dm);
// The tables of a group run: same theme and FORMKOD as `current`, in
// catalogue order (as the main window lists them).
std::vector<TableInfo> formTables(data::TfDM& dm, const TableInfo& current);

enum class RunMode { CurrentTable = 1, TableGroup = 2 };

// What to consolidate.
struct RunRequest {
    RunMode mode = RunMode::CurrentTable;
    TableInfo table;        // mode 1: the current table; mode 2: the summary table
    int currentTable = 0;   // the main window's table: its row descriptions are used
    QString periodicity;    // GRPNAME.PERIOD of the main window's theme
    PeriodItem period;
    int year = 0;
    QString lpu;            // KODIF.A of the chosen record
    bool navigation = false;  // "Перейти"/F7/F8: an existing result is shown without asking
};

// What the window shows after a run.
struct RunResult {
    enum class Outcome {
        Built,            // a result was made
        ShownExisting,    // the stored result is shown
        NotConsolidating, // "Выбранные критерии не являются сводными!"
        Cancelled,        // Cancel to the existing-result question
        Interrupted,      // "Прервать", or a stop between statements
        Failed,           // a failure; its message was shown, the old result stands
        Refused,          // nothing done: a message said why (a setting of the table is wrong)
        NothingToDo,      // the table's kind consolidates nothing; SVOD left alone
    };
    Outcome outcome = Outcome::Failed;
    // The dataset the grid shows (dm.svod or dm.temp), open with `gridSelect`;
    // null when there is nothing to show.
    data::Dataset* dataset = nullptr;
    QString gridSelect;
    bool showsTemp = false;    // single-row sum and list tables show their scratch rows
    bool multiRow = false;     // the table has fixed rows (a "row_" column)
    QString message;           // the text that was shown, when one was
};

// The chosen record as the window and the exports name it.
struct RunTerritory {
    QString code;         // KODIF.A
    QString name;         // B, or B1 with full names (setting NewLpuB)
    QString composition;  // A3, or C of an institution
    QStringList members;  // unexpanded
    QStringList expanded; // after expansion of nested consolidations
};

// A consolidation run with no window: the window (or a batch tool, or a
// test) sets the request and the hooks and calls run(). Messages and
// questions go through ui/dialogs.h. All work is done through the data
// module; each table is one unit of work: a failure or a stop leaves the
// stored result of that table as it was.
class ConsolidationRun {
public:
    explicit ConsolidationRun(data::TfDM& dm);
    ~ConsolidationRun();
    ConsolidationRun(const ConsolidationRun&) = delete;
    ConsolidationRun& operator=(const ConsolidationRun&) = delete;

    // 0..100.
    std::function<void(int percent)> progress;
    // Looked at between statements; true stops the run (the window's "Прервать").
    std::function<bool()> stopRequested;
    // Lets pending window events run between statements.
    std::function<void()> letEventsRun;

    // One table.
    RunResult run(const RunRequest& request);

    // "По всем таблицам формы": every table of `tables` in order (formTables),
    // `first` giving the territory, period and year. `beforeTable` switches
    // the main window to the table and may adjust the request (currentTable,
    // table); it returns false to stop the loop. The existing-result question
    // is asked once for the whole run; the detail and district questions are
    // not asked. The loop ends after a Cancel or a stop; tables finished stay
    // when a later one fails. The result is the last table's.
    RunResult runGroup(const RunRequest& first, const std::vector<TableInfo>& tables,
                       const std::function<bool(const TableInfo&, RunRequest&)>& beforeTable = {});
    // Whether the last run (or group run) ended with Cancel.
    bool cancelled() const { return cancelled_; }

    // The record of the last run.
    const RunTerritory& territory() const { return territory_; }
    // The scratch run number in use (none before the first run).
    std::optional<qint64> runNumber() const { return runNumber_; }

    // The missing-territories check of the derived tables (theme "999").
    const MissingTerritories& missing() const { return missing_; }
    // Writes the log into `folder` after a run or group run of theme "999"
    // that was not cancelled; true when a member is listed (show btnLog).
    bool writeMissingLog(const QString& folder, const QString& formKod, const QString& tblKod, bool singleTable);
    QString missingLogPath(const QString& folder) const;

    // A manual correction of a single-row sum: N1..N30 of the displayed
    // scratch total copied into the SVOD row "001" (appended when missing).
    void storeTotalRow();

    // What the window does on close: TEMP cleaned as at the start of a run.
    void finish();

private:
    struct State;
    struct Plan;
    RunResult runOne(const RunRequest& request);
    bool plan(const RunRequest& request, Plan& p, RunResult& result);
    void build(const Plan& p);
    void sumRows(const Plan& p, const QString& members, const QString& key);
    void singleRowSum(const Plan& p, const QString& members, const QString& key);
    void calculate(const Plan& p);
    void checkStop();
    void exec(const QString& sql);
    void openResult(RunResult& result, bool temp, const QString& select);
    static QString rowsGridSelect(const QString& resultCondition, int rowsTable, int year);

    data::TfDM& dm_;
    std::unique_ptr<State> state_;
    std::optional<qint64> runNumber_;
    bool cancelled_ = false;
    int lastYear_ = 0;
    qint64 presence_ = 0;  // scratch rows of the periods each member reported, during a unit
    RunTerritory territory_;
    MissingTerritories missing_;
};

}  // namespace vexo::consolidation

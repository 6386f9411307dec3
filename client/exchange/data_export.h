#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::exchange {

// The state of "Выгрузить все таблицы": ticked (every table of the group),
// grayed after a choice in the table chooser, or unticked (nothing chosen).
enum class TableChoice { All, Chosen, None };

// What to export: the window's choices.
struct ExportRequest {
    QString periodName;       // as chosen from the period list
    QString periodicity;      // GRPNAME.PERIOD of the main window's theme
    QString themeCode;        // GRPNAME.A of that theme: "999" may add consolidated rows
    QString tableGroup;       // TBLNAME.TBLNAME of the main window's table: "all tables" are its group's
    int year = 0;
    QString lpu;              // KODIF.A of the chosen record
    TableChoice tables = TableChoice::All;
    std::vector<int> chosen;  // TableChoice::Chosen: the numbers, in the chooser's order
    bool svod = false;        // "Выгрузить сводные данные" ticked; taken only where offered
    QString path;             // the file, as the path field stands
    bool fullNames = false;   // setting NewLpuB: names from KODIF.B1
};

// The chosen codifier record as the export names and expands it.
struct ExportRecord {
    QString code;         // KODIF.A
    QString name;         // B, or B1 with full names
    bool territory = false;  // a composition A3 is given
    QStringList members;  // the direct members: A3, or the record's own C, by four characters
    QStringList expanded; // nested compositions expanded to the last level, each code once
};

// One statement of the file, in the order they are written.
struct ExportStatement {
    QString table;  // "svod", "Tbl"
    QString select;
};

// Everything an export does, settled before anything is written.
struct ExportPlan {
    ExportRecord record;
    QStringList periodCodes;     // stored codes of the period under the periodicity
    QString periodCondition;     // " tbl.period='I  '", " (tbl.period='01 ' or …)"
    QString prefix;              // "I_"
    bool severalPeriods = false;
    bool svodOffered = false;    // "Выгрузить сводные данные" is shown
    QString tablesValue;         // _TABLES_: the chosen numbers, "" for all tables
    QString territoryText;       // _LPU_: name + " (" + code + ")"
    std::vector<ExportStatement> statements;
};

struct ExportResult {
    enum class Outcome {
        Written,      // the file is in place, the journal has its record
        Cancelled,    // the replace question was answered Cancel: nothing written
        Refused,      // refused before anything was written; the message said why
        Interrupted,  // stopped on the way: the old file stands
        Failed,       // an error on the way, shown; the old file stands
        Empty,        // the file came out of zero size; no journal record
    };
    Outcome outcome = Outcome::Failed;
    qint64 rows = 0;
    QString message;  // the text shown
};

// The file name of a data file: prefix + year + "_" + name + ".xml", the
// characters a file name cannot hold (\ / : * ? " < > | and control
// characters) turned into blanks.
QString exportFileName(const QString& prefix, int year, const QString& name);
// The same in a folder.
QString exportFilePath(const QString& folder, const QString& prefix, int year, const QString& name);
// Whether "Выгрузить сводные данные" is shown: theme "999", and several
// stored periods or a territory.
bool svodOffered(const QString& themeCode, bool severalPeriods, bool territory);

// The data export with no window: the window (or a test) fills the request
// and calls run(). Questions and messages go through ui/dialogs.h. The file
// is written through the streaming writer: the old file is replaced only by
// a complete new one.
class DataExport {
public:
    explicit DataExport(data::TfDM& dm);

    // The journal Export.log the record goes to.
    QString journal;
    // The clock of the journal record.
    std::function<QDateTime()> now;
    // "Ждите..." shown (true) while a statement's rows are written.
    std::function<void(bool)> showWaiting;
    // Lets pending window events run now and then while rows are written.
    std::function<void()> letEventsRun;
    // Looked at with the events; true stops the export (the window's "Прервать").
    std::function<bool()> stopRequested;

    // The chosen record: its code, name and members.
    ExportRecord readRecord(const QString& lpu, bool fullNames);
    // The statements and texts of an export; AppError when it is refused
    // (no table chosen, no stored period for the period and periodicity,
    // no file name, control characters in the path or the names).
    ExportPlan plan(const ExportRequest& request);
    // The whole export, messages included.
    ExportResult run(const ExportRequest& request);

private:
    // " and ntbl in (1,2,3)": the tables of the group, for "all tables".
    QString groupCondition(const QString& group);
    ExportResult write(const ExportRequest& request, const ExportPlan& plan);

    data::TfDM& dm_;
};

}  // namespace vexo::exchange

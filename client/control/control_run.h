#pragma once

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <vector>

namespace vexo::data {
class TfDM;
}
namespace vexo::fb {
class Statement;
}

namespace vexo::control {

class ControlLog;
class RangeReader;

enum class RunMode { Check, Count };

// A table as the run needs it.
struct ControlTable {
    int number = 0;     // NTBL
    QString formKod;    // FORMKOD
    QString tblKod;     // TBLKOD
    QString title;
    QString vidSvoda;
};

// Whose data and which: the parameters of KONT and CALC.
struct ControlScope {
    QString lpu;            // KODIF.A
    QString lpuName;        // as the log names it
    QString periodCode;     // PERIOD.A, without padding
    int year = 0;
    QString dataSet = QStringLiteral("tbl");  // "tbl" or "svod"
    bool several = false;   // ONESOME "some": the consolidation window shows several territories
    QString theme;          // THEME: the code of the workspace's current group
    bool relative = false;  // NFORMULA ends "$+$"
};

// One violation kept for the log viewer: where it is and what KONT said.
struct Violation {
    int table = 0;
    QString lpu;
    QString periodCode;
    int year = 0;
    QString number;  // eight digits
    QString reformFormula, extNums, nums;
};

// What running one table came to.
struct TableOutcome {
    bool hasData = false;
    int ranges = 0;
    bool processed = false;    // at least one condition number was reached
    bool clean = true;         // no violation, no condition that failed
    bool repeated = false;     // a number was skipped as run before in the batch
    bool interrupted = false;
};

// The run over a table's condition ranges: KONT for every number of the
// USLK ranges (control), or CALC for every number of the USLC ranges
// (calculation), in the client's one transaction. Plain: the window (and a
// program without windows) gives it the hooks below.
class ControlRun {
public:
    ControlRun(data::TfDM& dm, RunMode mode);
    ~ControlRun();

    // Lets pending window events run; called before every condition number.
    std::function<void()> letEventsRun;
    // Set by the window's "Прервать"; read before every number.
    std::function<bool()> interrupted;
    // Range k of R, number i of n in it.
    std::function<void(int k, int ranges, int i, int size)> progress;
    // Where violations are written (control mode); none: only kept.
    ControlLog* log = nullptr;

    // Runs one table; in a batch, numbers already in `processedNumbers` are
    // skipped (and the run is marked repeated), the others added. A failing
    // CALC ends the run with its error; a failing KONT is written to the log
    // as an entry of its own and the run goes on.
    TableOutcome runTable(const ControlTable& table, const ControlScope& scope, bool batch,
                          std::set<long long>* processedNumbers = nullptr);

    // Inter-form and inter-year control: the given condition numbers,
    // whatever their tables; `size` and the place of each number give the
    // progress. Only numbers with a condition count as processed.
    TableOutcome runConditions(const std::vector<long long>& numbers, const ControlScope& scope,
                               const std::function<std::pair<int, int>(size_t index)>& place);

    // CALC for one number.
    void calculate(const ControlScope& scope, long long number);

    // Rows of the table's data for the scope.
    int dataCount(const ControlTable& table, const ControlScope& scope);
    // Condition numbers of the table's ranges, range by range in AUTOINC order.
    std::vector<std::pair<long long, long long>> ranges(int table);

    const std::vector<Violation>& violations() const { return violations_; }
    void clearViolations() { violations_.clear(); }

    // NFORMULA for a number: eight digits, then "$+$" or "$-$".
    static QString nformula(long long number, bool relative);
    static QString number8(long long number);
    // PERIOD as the procedures take it: padded on the right to three characters.
    static QString paddedPeriod(const QString& code);

private:
    enum class Checked { Missing, Clean, Violated };
    // KONT for one number, when POKAZ has it (its text given).
    Checked checkNumber(int table, const ControlScope& scope, long long number,
                        const std::optional<QString>& conditionText);
    std::map<long long, QString> conditionTexts(long long first, long long last);
    std::optional<QString> conditionText(long long number);
    bool stopHere(TableOutcome& out);

    // Prepared once for a run: a statement prepared per number would cost as
    // much as the check.
    fb::Statement& statement(std::unique_ptr<fb::Statement>& slot, const char* sql);

    data::TfDM& dm_;
    RunMode mode_;
    std::vector<Violation> violations_;
    std::unique_ptr<fb::Statement> find_, texts_, kont_, calc_, countTbl_, countSvod_;
    std::unique_ptr<RangeReader> ranges_;
};

// Which data set a table is checked in: the entered data ("tbl") when the
// institution has no composition, the consolidated tables are not chosen and
// the period is one the group reports in; the consolidated data ("svod") in
// every other case (a half-year of a quarterly group is a consolidation).
QString chooseDataSet(bool institutionHasComposition, bool consolidatedTablesChosen, const QString& periodicity,
                      const QString& periodCode);

}  // namespace vexo::control

#pragma once

#include "consolidation/consolidation_run.h"
#include "data/data_module.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "test_database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vexo::test {

// A data module on a private copy of the demo database (no main window),
// its message boxes answered by a script.
struct SvodDemo {
    // `setupSql` changes the copy before the module attaches (UTF-8).
    explicit SvodDemo(const std::vector<std::string>& setupSql = {});
    ~SvodDemo();

    TempDir folder{"vexo-svod"};
    fb::ConnectParams params;
    data::TfDM dm;
    ScriptedDialogs dialogs;
    int year = 0;  // the demo's last year

    // What another workstation reads (UTF-8 text, "" for null), committed.
    std::vector<std::vector<std::string>> read(const std::string& sqlUtf8);
    std::string one(const std::string& sqlUtf8);
    void run(const std::string& sqlUtf8);

    // A request for a catalogue table (or, in mode 2, a summary table),
    // a codifier record and a consolidation period code.
    consolidation::RunRequest request(int table, const QString& lpu, const QString& periodCode, int year = 0,
                                      consolidation::RunMode mode = consolidation::RunMode::CurrentTable);
    QString programFolder() const;
};

// Figures of a consolidation, by row code: N1..N30 (null as NaN).
using Figures = std::map<std::string, std::array<double, 30>>;

// The stored result of a key in SVOD (rows of every TIPSVODA summed).
Figures svodFigures(SvodDemo& demo, int table, const std::string& lpu, const std::string& period, int year);

// What a consolidation of these TBL rows must give, computed here from TBL:
// the rows of the LPU whose characters 3-6 are in `members`, over the
// periods (in order), each column by its rule per institution ("beg", "end",
// "avg" or "" for the sum), then added. Rows without a description of the
// table in `rowsOf` are left out when `describedOnly`.
Figures expectedFigures(SvodDemo& demo, const std::vector<int>& tables, const std::set<std::string>& members,
                        const std::vector<std::string>& periods, int year, const std::array<std::string, 30>& rules,
                        bool perRow = true);
// Per institution, for single-row detail lines.
std::map<std::string, std::array<double, 30>> expectedLines(SvodDemo& demo, int table,
                                                            const std::set<std::string>& members,
                                                            const std::vector<std::string>& periods, int year,
                                                            const std::array<std::string, 30>& rules);

// The COUNTAS rules of a table as the demo describes them (latest description).
std::array<std::string, 30> demoRules(SvodDemo& demo, int table);
// Member codes of the institutions of districts ("01", "02") as KODIF lists them.
std::set<std::string> institutionsOf(SvodDemo& demo, const std::vector<std::string>& districts);

// The columns a table's calculation formulas fill (COLUMNS.FORMULA), 1-based.
std::set<int> formulaColumns(SvodDemo& demo, int table);
// What the calculation makes of a total row: columns `first`..`last` of
// `total` the sum of the `parts`.
void addUp(Figures& f, const std::string& total, const std::vector<std::string>& parts, int first, int last);

// Figures equal within half a hundredth; an empty cell equals 0. Columns in
// `skip` (1-based) are not compared.
void expectSameFigures(const Figures& actual, const Figures& expected, const std::string& what,
                       const std::set<int>& skip = {});

}  // namespace vexo::test

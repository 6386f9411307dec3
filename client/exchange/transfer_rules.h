#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The rules of the transfers that need no database: which tables may receive
// another's rows, which columns a copy may be restricted to, the period code
// a chosen name stands for.
namespace vexo::exchange {

// One row of MOVE: the source table number (A) and its receivers (B, words
// separated by ";").
struct MoveRule {
    QString source;
    QString targets;
};

// Whether rows of table `source` may go into table `target`: the same table
// always; another one only when the first rule of `source` names it as a
// whole word ("14;40" names neither 4 nor 1).
bool moveAllowed(const std::vector<MoveRule>& rules, int source, int target);

// N1..N30, C1..C12, S1..S22, D1..D12 in either case: what a column choice picks from.
bool isDataColumn(const QString& field);

// The column chooser lists a COLUMNS entry whose ENG begins with N, C, S or
// D (either case) and is not NTBL, by its caption up to the first "=".
bool isChoosableColumn(const QString& eng);
QString columnCaption(const QString& rus);

// The stored code of the period named exactly `name` among (code, name)
// pairs, unpadded; a quarter also answers to both of its namings. Empty
// when no period has that name.
QString periodCodeOfName(const std::vector<std::pair<QString, QString>>& periods, const QString& name);

}  // namespace vexo::exchange

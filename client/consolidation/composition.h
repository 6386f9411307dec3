#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// A codifier record as compositions see it.
struct CodifierEntry {
    QString a;   // KODIF.A: the code results are stored under
    QString c;   // KODIF.C: the member code
    QString a3;  // composition; blank for an institution or a territory
    bool isConsolidation() const { return !a3.trimmed().isEmpty(); }
};

// Every record of KODIF (A, C, A3), ordered by C.
std::vector<CodifierEntry> readCodifierEntries(data::TfDM& dm);

// The 4-character members of a record: its A3 when that is not blank, else
// its own C. A shorter tail is a member of its own.
QStringList recordMembers(const QString& a3, const QString& c);

// Members with every nested consolidation replaced by its own members, to
// any depth and whatever the order of the codifier: the result names each
// code once, in the order it is first reached; a consolidation that is met
// again inside itself (a loop) is expanded once and then ends. A code
// without a record, or a record without a composition, stays as it is.
QStringList expandMembers(const QStringList& members, const std::vector<CodifierEntry>& codifier);

}  // namespace vexo::consolidation

#include "composition.h"

#include "settings/composition_text.h"
#include "sql_rows.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace vexo::consolidation {

std::vector<CodifierEntry> readCodifierEntries(data::TfDM& dm) {
    std::vector<CodifierEntry> out;
    for (const QStringList& row : queryRows(dm, QStringLiteral("select a, c, a3 from kodif order by c")))
        out.push_back({row[0].trimmed(), row[1].trimmed(), row[2]});
    return out;
}

QStringList recordMembers(const QString& a3, const QString& c) {
    return settings::compositionMembers(a3.trimmed().isEmpty() ? c : a3);
}

QStringList expandMembers(const QStringList& members, const std::vector<CodifierEntry>& codifier) {
    QHash<QString, const CodifierEntry*> byCode;
    for (const CodifierEntry& e : codifier)
        if (!byCode.contains(e.c)) byCode.insert(e.c, &e);
    QStringList out;
    QSet<QString> reached;
    // Depth first, so the members keep the order of the compositions; a code
    // reached before (twice listed, or its own member through a loop) adds nothing.
    std::function<void(const QString&)> reach = [&](const QString& code) {
        if (reached.contains(code)) return;
        reached.insert(code);
        const CodifierEntry* e = byCode.value(code, nullptr);
        if (e && e->isConsolidation()) {
            for (const QString& m : settings::compositionMembers(e->a3)) reach(m);
            return;
        }
        out << code;
    };
    for (const QString& m : members) reach(m);
    return out;
}

}  // namespace vexo::consolidation

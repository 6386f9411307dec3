#include "member_condition.h"

#include "data/sql_text.h"
#include "sql_rows.h"

#include <algorithm>

namespace vexo::consolidation {

MemberSet::MemberSet(const QStringList& members) : members_(members) {
    for (const QString& m : members) set_.insert(m);
}

bool MemberSet::matches(const QString& lpu) const {
    // Two characters of anything, then exactly the member: the code is data,
    // so it is compared as it is and never read as a pattern.
    return lpu.size() > 2 && set_.contains(lpu.mid(2));
}

QStringList MemberSet::matching(const QStringList& lpus) const {
    QStringList out;
    for (const QString& lpu : lpus)
        if (matches(lpu)) out << lpu;
    out.sort();
    out.removeDuplicates();
    return out;
}

QStringList MemberSet::matchingCodes(data::TfDM& dm, const QString& from, const QString& where) const {
    if (isEmpty()) return {};
    return matching(queryColumn(dm, QStringLiteral("select distinct lpu from ") + from + QStringLiteral(" where ") + where));
}

std::vector<QString> inListPieces(const QString& column, const QStringList& values, int maxItems) {
    std::vector<QString> out;
    const int step = std::max(1, maxItems);
    for (qsizetype i = 0; i < values.size(); i += step) {
        QStringList quoted;
        for (qsizetype k = i; k < std::min<qsizetype>(values.size(), i + step); ++k) quoted << data::sqlQuote(values[k]);
        out.push_back(column + QStringLiteral(" in (") + quoted.join(QLatin1Char(',')) + QStringLiteral(")"));
    }
    return out;
}

}  // namespace vexo::consolidation

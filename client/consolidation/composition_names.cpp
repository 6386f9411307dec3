/*
 * Turns a composition into a heading of member names and cuts long text into heading lines. The
 * KODIF overload reads every code and its short or full name once, then resolves names through the
 * generic overload.
 */
#include "composition_names.h"

#include "data/sql_text.h"
#include "settings/composition_text.h"
#include "sql_rows.h"

#include <QHash>

namespace vexo::consolidation {

QString compositionNames(const QString& composition, const std::function<QString(const QString&)>& nameOf) {
    QString names;
    for (const QString& code : settings::compositionMembers(composition)) {
        const QString name = nameOf(code);
        // A null name drops the member; an empty but non-null name still adds "; ".
        if (name.isNull()) continue;
        names += name.trimmed() + QStringLiteral("; ");
    }
    // "A; B; " becomes "A; B.", replacing the last two characters.
    if (!names.isEmpty()) names.replace(names.size() - 2, 2, QStringLiteral("."));
    return names;
}

QString compositionNames(data::TfDM& dm, const QString& composition, bool fullNames) {
    QHash<QString, QString> names;
    const QString field = fullNames ? QStringLiteral("b1") : QStringLiteral("b");
    for (const QStringList& row : queryRows(dm, QStringLiteral("select c, ") + field + QStringLiteral(" from kodif")))
        if (!names.contains(row[0].trimmed())) names.insert(row[0].trimmed(), row[1]);
    return compositionNames(composition, [&](const QString& code) { return names.value(code); });
}

QStringList headingLines(const QString& text, int limit) {
    QStringList lines;
    QString rest = text;
    // Lines may be at most limit−1 characters long, so with the default limit a line has at most
    // 99; the width never falls below 1.
    const int width = std::max(1, limit - 1);
    while (rest.size() > width) {
        // The last blank that keeps the line short enough; a word longer than
        // a line is cut where it must be.
        qsizetype cut = rest.lastIndexOf(QLatin1Char(' '), width);
        // When there is no blank, or the only blank is at the start, the line is cut hard at the
        // width.
        if (cut <= 0) cut = width;
        lines << rest.left(cut).trimmed();
        rest = rest.mid(cut).trimmed();
    }
    // Empty text still gives one empty line.
    if (!rest.isEmpty() || lines.isEmpty()) lines << rest;
    return lines;
}

}  // namespace vexo::consolidation

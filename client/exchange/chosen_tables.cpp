/*
 * Turns the tables ticked in the chooser into the texts other parts take them in: an SQL condition
 * for the export or the transfer, a ";"-separated list, and the ChoiceTbl setting.
 * parseChoiceSetting reads that setting back into positions.
 */
#include "chosen_tables.h"

#include "workspace/catalogue_lists.h"

#include <QStringList>

namespace vexo::exchange {

namespace {

QString joined(const std::vector<int>& tables, const QString& prefix, const QString& separator) {
    QStringList parts;
    // Each number gets the prefix, then the pieces are joined: {1, 5} with "ntbl=" and " or "
    // gives "ntbl=1 or ntbl=5".
    for (int n : tables) parts << prefix + QString::number(n);
    return parts.join(separator);
}

}  // namespace

std::vector<ChoiceTable> groupTables(const workspace::CatalogueLists& catalogue, const QString& themeCode) {
    std::vector<ChoiceTable> out;
    for (const workspace::CatalogueTable& t : catalogue.tables())
        if (t.theme.trimmed() == themeCode.trimmed()) out.push_back({t.ntbl.trimmed().toInt(), t.title.trimmed()});
    return out;
}

QString choiceExportCondition(const std::vector<int>& tables) {
    if (tables.empty()) return {};
    return QStringLiteral(" and (") + joined(tables, QStringLiteral("tbl.ntbl="), QStringLiteral(" or ")) + ")";
}

QString choiceList(const std::vector<int>& tables) { return joined(tables, QString(), QStringLiteral(";")); }

QString choiceTransferCondition(const std::vector<int>& tables) {
    if (tables.empty()) return {};
    return QStringLiteral(" (") + joined(tables, QStringLiteral("ntbl="), QStringLiteral(" or ")) + ") ";
}

QString choiceSetting(const std::vector<int>& positions) {
    QString out;
    for (int p : positions) out += QString::number(p) + ";";
    return out;
}

std::vector<int> parseChoiceSetting(const QString& setting) {
    std::vector<int> out;
    for (const QString& part : setting.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int p = part.trimmed().toInt(&ok);
        // Empty pieces, non-numbers and negatives are dropped, so "0;3;x;-1;" gives {0, 3}.
        if (ok && p >= 0) out.push_back(p);
    }
    return out;
}

}  // namespace vexo::exchange

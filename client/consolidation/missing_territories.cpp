/*
 * Tracks which members of a consolidation have no data. start takes the member list once. Each
 * call to check marks members that have rows for one table, year and period in TBL or SVOD, and
 * the marks add up over calls. write then turns the unmarked members into names and saves them in
 * a Windows-1251 text file.
 */
#include "missing_territories.h"

#include "consolidation_texts.h"
#include "control/control_log.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "member_condition.h"
#include "period_table.h"
#include "sql_rows.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace vexo::consolidation {

void MissingTerritories::start(const QStringList& members) {
    if (!members_.empty()) return;
    // Every member starts unmarked.
    for (const QString& m : members) members_.push_back({m, false});
}

void MissingTerritories::check(data::TfDM& dm, int table, int year, const QString& periodCode) {
    QStringList open;
    for (const Member& m : members_)
        if (!m.present) open << m.code;
    // When every member is marked, no query is sent.
    if (open.isEmpty()) return;
    // The period is padded to three characters, so "I" is compared as 'I  '.
    const QString where = QStringLiteral("ntbl=") + QString::number(table) + QStringLiteral(" and god=") +
                          QString::number(year) + QStringLiteral(" and period=") + data::sqlQuote(paddedPeriod(periodCode));
    // One reading of each table's codes instead of a count per member; a
    // member without entered rows may still have a consolidation of its own.
    QSet<QString> present;
    for (const QString& source : {QStringLiteral("tbl"), QStringLiteral("svod")}) {
        const QStringList codes = queryColumn(dm, QStringLiteral("select distinct lpu from ") + source +
                                                      QStringLiteral(" where ") + where);
        for (const QString& lpu : codes)
            if (lpu.size() > 2) present.insert(lpu.mid(2));
    }
    for (Member& m : members_)
        if (present.contains(m.code)) m.present = true;
}

QStringList MissingTerritories::missingNames(const std::function<QString(const QString&)>& nameOf) const {
    QStringList out;
    for (const Member& m : members_) {
        if (m.present) continue;
        const QString name = nameOf(m.code);
        // A member whose name lookup returns a null string is left out. Found names are trimmed.
        if (!name.isNull()) out << name.trimmed();
    }
    return out;
}

QByteArray MissingTerritories::fileBytes(const Heading& heading, const QStringList& missing) {
    // The heading holds the stamp, the year, the territory, and the first three characters of
    // FORMKOD.
    QString first = QStringLiteral("[") + control::shortDateTime(heading.stamp) + QStringLiteral("] Год: ") +
                    QString::number(heading.year) + QStringLiteral(", Территория: ") + heading.territory +
                    QStringLiteral(", Форма: ") + heading.formKod.left(3);
    // For one table the third and fourth characters of TBLKOD are added as well.
    if (heading.singleTable) first += QStringLiteral(", Таблица: ") + heading.tblKod.mid(2, 2);
    QStringList lines{first, texts::kMissingListTitle};
    for (const QString& name : missing) lines << QStringLiteral(" - ") + name;
    QByteArray bytes;
    for (const QString& line : lines) {
        bool ok = true;
        bytes += QByteArray::fromStdString(data::toCp1251(line, &ok));
        // Every line ends in CR LF, the last one too.
        bytes += "\r\n";
    }
    return bytes;
}

bool MissingTerritories::write(const QString& folder, const Heading& heading,
                               const std::function<QString(const QString&)>& nameOf) const {
    const QStringList missing = missingNames(nameOf);
    QFile file(QDir(folder).filePath(kFileName));
    // The old file is removed first, so when the open fails no earlier list is left behind.
    if (file.exists()) file.remove();
    if (file.open(QIODevice::WriteOnly)) {
        file.write(fileBytes(heading, missing));
        file.close();
    }
    // The result depends only on the list of names, not on whether the file could be written.
    return !missing.isEmpty();
}

}  // namespace vexo::consolidation

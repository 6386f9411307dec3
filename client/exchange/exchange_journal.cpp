/*
 * Writes the exchange journals and opens them for viewing. The record builders only assemble
 * lines, and each record starts with the separator line. appendJournal splits every line at any
 * kind of line break, recodes each piece to Windows-1251 and ends it with CR LF, then writes the
 * whole record in one append. showJournal checks that the file exists before handing the path to
 * the opener it was given.
 */
#include "exchange_journal.h"

#include "data/text_codec.h"
#include "regional_format.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vexo::exchange {

QString journalPath(const QString& programFolder, const QString& name) {
    return QDir(programFolder).filePath(name);
}

void appendJournal(const QString& path, const QStringList& lines) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    std::string bytes;
    for (const QString& line : lines)
        for (const QString& part : line.split(lineBreak)) {
            bytes += data::toCp1251(part, nullptr);
            bytes += "\r\n";
        }
    QFile file(path);
    // Append mode creates a missing file and never truncates an existing journal.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw AppError(QStringLiteral("Не удалось открыть журнал \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // A short write raises an error too; whatever bytes were already written stay in the file.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw AppError(QStringLiteral("Не удалось записать в журнал \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

QStringList fileExportRecord(const QDateTime& when, const QString& file, qint64 rows) {
    return {kJournalSeparator, QStringLiteral("Дата выгрузки: ") + regionalDateTime(when),
            QStringLiteral("Файл: ") + QDir::toNativeSeparators(file),
            QStringLiteral("Выгружено записей: ") + QString::number(rows)};
}

QStringList dataExportRecord(const QDateTime& when, const QString& file, qint64 rows, int year,
                             const QString& periodName, const QString& territory, const QString& tables) {
    QStringList lines = fileExportRecord(when, file, rows);
    lines << QStringLiteral("Год: ") + QString::number(year) << QStringLiteral("Период: ") + periodName
          << QStringLiteral("Территория: ") + territory
          << QStringLiteral("Таблицы: ") + (tables.isEmpty() ? QStringLiteral("все") : tables);
    return lines;
}

QStringList importRecord(const QString& file, const QDateTime& when, const QStringList& resultLog) {
    QStringList lines{kJournalSeparator, QDir::toNativeSeparators(file),
                      QStringLiteral("Дата загрузки: ") + regionalDateTime(when)};
    lines += resultLog;
    return lines;
}

QString journalMissingText(const QString& path) {
    return QStringLiteral("Файл журнала \"") + QDir::toNativeSeparators(path) + QStringLiteral("\" не найден!");
}

bool showJournal(const QString& path, const std::function<bool(const QString&)>& open) {
    if (!QFileInfo(path).isFile()) {
        ui::showError(journalMissingText(path));
        return false;
    }
    // An empty opener counts as nothing opened, and so does an opener that returns false.
    return open && open(path);
}

}  // namespace vexo::exchange

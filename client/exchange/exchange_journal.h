#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The journals of exchange files in the program's folder: Export.log for
// every file written, Import.log for every file read. Plain Windows-1251
// text with CR LF line ends; each write or read appends one record.
namespace vexo::exchange {

inline const QString kExportJournal = QStringLiteral("Export.log");
inline const QString kImportJournal = QStringLiteral("Import.log");
// The first line of every record: 33 asterisks.
inline const QString kJournalSeparator = QString(33, QLatin1Char('*'));

// The journal `name` in the program's folder.
QString journalPath(const QString& programFolder, const QString& name);

// Appends the lines (a line holding line breaks becomes several) and creates
// the file when it is missing. A character Windows-1251 has not becomes "?":
// a journal line never fails for its text. A file that cannot be written
// raises AppError.
void appendJournal(const QString& path, const QStringList& lines);

// The record of a data file: the territory is "name (code)"; `tables` the
// value of _TABLES_, empty when every table of the group was written.
QStringList dataExportRecord(const QDateTime& when, const QString& file, qint64 rows, int year,
                             const QString& periodName, const QString& territory, const QString& tables);
// The record of a reference or structure file.
QStringList fileExportRecord(const QDateTime& when, const QString& file, qint64 rows);
// The record of a load: the file, the time, then every line of its result log.
QStringList importRecord(const QString& file, const QDateTime& when, const QStringList& resultLog);

// The "Журнал" button: opens the journal with `open` (the main window's
// document opener); a missing file is told as "Файл журнала "…" не найден!".
// False when nothing was opened.
bool showJournal(const QString& path, const std::function<bool(const QString&)>& open);
QString journalMissingText(const QString& path);

}  // namespace vexo::exchange

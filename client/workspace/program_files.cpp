/*
 * Resolves paths of files kept under one base folder. When a file is missing under its exact name,
 * each path segment is matched case-insensitively. The class also finds per-table comment files
 * and deletes temporary office and export files from the temp folder.
 */
#include "program_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vexo::workspace {

const QString ProgramFiles::kManualName = QStringLiteral("Ривента_Руководство.doc");
const QString ProgramFiles::kHistoryName = QStringLiteral("history.txt");

ProgramFiles::ProgramFiles(QString folder) : folder_(std::move(folder)) {
    // A trailing '/' is added so segments can be appended directly. An empty folder stays empty,
    // so paths resolve against the current directory.
    if (!folder_.isEmpty() && !folder_.endsWith('/')) folder_ += '/';
}

QString ProgramFiles::path(const QString& relative) const {
    QString resolved = folder_;
    const QStringList parts = relative.split('/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        // The exact name is tried first. Otherwise the first case-insensitive match in the listing
        // is used, and if there is none the segment is kept as written. For example, "TXTS"
        // resolves to an existing "txts".
        if (!QFileInfo::exists(resolved + part)) {
            const QStringList entries = QDir(resolved).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
            for (const QString& e : entries)
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    part = e;
                    break;
                }
        }
        resolved += part;
        // Segments are joined with '/' and no trailing slash is added.
        if (i + 1 < parts.size()) resolved += '/';
    }
    return resolved;
}

QString ProgramFiles::manualPath() const { return path(kManualName); }

QString ProgramFiles::historyPath() const { return path(kHistoryName); }

QString ProgramFiles::commentsPath(const QString& ntbl) const { return path("txts/" + ntbl.trimmed() + ".txt"); }

bool ProgramFiles::hasComments(const QString& ntbl) const {
    // An empty table code gives false without touching the disk.
    return !ntbl.trimmed().isEmpty() && QFileInfo(commentsPath(ntbl)).isFile();
}

int ProgramFiles::deleteTemporaryFiles(const QDateTime& runStarted) const {
    QDir temp(path("temp"));
    if (!temp.exists()) return 0;
    int deleted = 0;
    const QFileInfoList files =
        temp.entryInfoList({QStringLiteral("*.xls"), QStringLiteral("*.dot")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) {
        // Files go in name order, and the first failed removal stops the loop, leaving the rest
        // for a later run.
        if (!QFile::remove(f.absoluteFilePath())) break;  // a file still open in an office program
        ++deleted;
    }
    // Some shares keep file times in whole or even two seconds.
    const QDateTime before = runStarted.addSecs(-2);
    const QFileInfoList exports = temp.entryInfoList({QStringLiteral("export-*")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : exports)
        if (f.lastModified() < before && QFile::remove(f.absoluteFilePath())) ++deleted;
    // The count covers both the office templates and the export files.
    return deleted;
}

}  // namespace vexo::workspace

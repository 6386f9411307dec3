/*
 * Finds and starts the desktop programs that open exported documents: an office suite found by its
 * executable for OpenDocument files, and the freedesktop default handler for everything else. The
 * installed check, the launch and the not-installed message follow the same split.
 */
#include "document_applications.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vexo::office {

namespace {

QString mimeOf(DocumentKind kind) {
    switch (kind) {
        // MIME types for the default-handler query of xdg-mime, one per kind.
        case DocumentKind::WordProcessor: return QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document");
        case DocumentKind::Spreadsheet: return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        case DocumentKind::WebPage: return QStringLiteral("text/html");
    }
    return {};
}

}  // namespace

bool applicationInstalled(DocumentKind kind, OfficeFamily family) {
    if (family == OfficeFamily::OpenDocument && kind != DocumentKind::WebPage)
        return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), mimeOf(kind)});
    // A query that does not start within 5 s or finish within 10 s counts as no handler; otherwise
    // any non-blank output names one.
    if (!query.waitForStarted(5000) || !query.waitForFinished(10000)) return false;
    return !QString::fromUtf8(query.readAllStandardOutput()).trimmed().isEmpty();
}

bool openWithApplication(const QString& path) {
    static const QStringList openDocument{QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("ott"),
                                          QStringLiteral("ots")};
    // Decided by suffix, ignoring case: "REPORT.ODS" goes to the office executable and
    // "report.xlsx" to xdg-open; the result only says whether the process started.
    if (openDocument.contains(QFileInfo(path).suffix().toLower()))
        return QProcess::startDetached(QStringLiteral("soffice"), {QStringLiteral("--norestore"), path});
    return QProcess::startDetached(QStringLiteral("xdg-open"), {path});
}

QString notInstalledText(DocumentKind kind, OfficeFamily family) {
    const QString start = QStringLiteral("На Вашем компьютере не установлена программа ");
    // Uses the same OpenDocument test as applicationInstalled; the other cases name one program
    // per kind.
    if (family == OfficeFamily::OpenDocument && kind != DocumentKind::WebPage) return start + QStringLiteral("OpenOffice");
    switch (kind) {
        case DocumentKind::WordProcessor: return start + QStringLiteral("Microsoft Word");
        case DocumentKind::Spreadsheet: return start + QStringLiteral("Microsoft Excel");
        case DocumentKind::WebPage: return start + QStringLiteral("Internet Explorer");
    }
    return start;
}

}  // namespace vexo::office

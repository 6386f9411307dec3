/*
 * Test helpers for the exchange tests: these functions check a file with an external xmllint, read
 * raw bytes, list a folder's files sorted by name, and encode text to Windows-1251.
 */
#include "exchange_test_support.h"

#include "data/text_codec.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace vexo::test {

QString xmllintProblems(const QString& path) {
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), path});
    // xmllint gets 60 seconds; after that the problem is reported as text rather than hanging the
    // test.
    if (!lint.waitForFinished(60000)) return QStringLiteral("xmllint did not finish");
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return QStringLiteral("exit %1: ").arg(lint.exitCode()) + QString::fromUtf8(lint.readAllStandardError());
    return {};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList filesIn(const QString& folder) {
    // Hidden files are listed too, so a leftover temporary file would show up in the tests' folder
    // checks.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray cp1251Bytes(const QString& text) {
    const std::string bytes = data::toCp1251(text);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace vexo::test

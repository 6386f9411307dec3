#include "office_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

namespace vexo::test {

namespace {

QStringList run(const QStringList& files, const QString& outDir, const QString& filter, const QString& inFilter) {
    if (files.isEmpty()) return {};
    const QString profile = QDir::temp().filePath("vexo-lo-" + QUuid::createUuid().toString(QUuid::Id128));
    QStringList args{"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--nologo"};
    if (!inFilter.isEmpty()) args << "--infilter=" + inFilter;
    args << "--convert-to" << filter << "--outdir" << outDir;
    args << files;
    QProcess office;
    office.start(QStringLiteral("soffice"), args);
    const bool finished = office.waitForFinished(180000);
    EXPECT_TRUE(finished) << "soffice did not finish";
    QDir(profile).removeRecursively();
    const QString extension = filter.section(':', 0, 0);
    QStringList out;
    for (const QString& f : files) out << QDir(outDir).filePath(QFileInfo(f).completeBaseName() + "." + extension);
    return out;
}

}  // namespace

std::vector<QString> convertWithOffice(const QStringList& files, const QString& outDir, const QString& filter) {
    QDir().mkpath(outDir);
    QStringList html, other;
    for (const QString& f : files) (f.endsWith(".htm") || f.endsWith(".html") ? html : other) << f;
    QStringList made = run(other, outDir, filter, QString());
    made += run(html, outDir, filter, QStringLiteral("HTML (StarWriter)"));
    std::vector<QString> texts;
    for (const QString& f : files) {
        const QString extension = filter.section(':', 0, 0);
        QFile converted(QDir(outDir).filePath(QFileInfo(f).completeBaseName() + "." + extension));
        EXPECT_TRUE(converted.open(QIODevice::ReadOnly)) << "not converted: " << f.toStdString();
        texts.push_back(QString::fromUtf8(converted.readAll()));
    }
    return texts;
}

}  // namespace vexo::test

/*
 * Finds form files, base files and the output folder under the program folder for one office
 * family. wordTemplate and sheetTemplate build a name from the table number and hand it to find
 * with the family's suffixes. When none of those exist, find falls back to an old binary form and
 * converts it through convert_, which defaults to convertWithLibreOffice, a headless soffice run.
 */
#include "office_files.h"

#include "workspace/program_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

namespace vexo::office {

namespace {

// Picks the soffice export filter for the target suffix. Any suffix other than the three named
// ones, such as "ots", gets the last filter.
QString filterOf(const QString& suffix) {
    if (suffix == QStringLiteral("dotx")) return QStringLiteral("MS Word 2007 XML Template");
    if (suffix == QStringLiteral("ott")) return QStringLiteral("writer8_template");
    if (suffix == QStringLiteral("xltx")) return QStringLiteral("Calc MS Excel 2007 XML Template");
    return QStringLiteral("calc8_template");
}

}  // namespace

OfficeFiles::OfficeFiles(QString programFolder, OfficeFamily family)
    : folder_(std::move(programFolder)), family_(family), convert_(&OfficeFiles::convertWithLibreOffice) {}

bool OfficeFiles::convertWithLibreOffice(const QString& source, const QString& folder, const QString& suffix) {
    // A profile of its own: an office the user has open is left alone.
    const QString profile = QDir::temp().filePath(QStringLiteral("vexo-office-") + QUuid::createUuid().toString(QUuid::Id128));
    QProcess office;
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + profile, QStringLiteral("--headless"),
                  QStringLiteral("--norestore"), QStringLiteral("--convert-to"), suffix + ":" + filterOf(suffix),
                  QStringLiteral("--outdir"), folder, source});
    // Allows 10 s to start and 2 min to finish; a timeout or a non-zero exit counts as failure.
    // The profile folder is removed in every case.
    const bool done = office.waitForStarted(10000) && office.waitForFinished(120000) && office.exitCode() == 0;
    QDir(profile).removeRecursively();
    // The output must also exist under the source's complete base name with the new suffix, for
    // example Dots/12.dot gives Dots/12.dotx.
    return done && QFileInfo::exists(QDir(folder).filePath(QFileInfo(source).completeBaseName() + "." + suffix));
}

// Suffixes are tried in order and the first existing file wins, so a dotx beats a docx. Conversion
// is tried only when none exists and the legacy file does, and it writes beside that file. Every
// target suffix is also in its family's list, so the next lookup finds the converted file in the
// first loop. Any failure returns an empty string.
QString OfficeFiles::find(const QString& folder, const QString& name, const QStringList& suffixes,
                          const QString& legacy, const QString& convertTo) const {
    const workspace::ProgramFiles files(folder_);
    for (const QString& suffix : suffixes) {
        const QString path = files.path(folder + "/" + name + "." + suffix);
        if (QFileInfo(path).isFile()) return path;
    }
    const QString old = files.path(folder + "/" + name + "." + legacy);
    if (!QFileInfo(old).isFile() || !convert_) return {};
    const QString into = QFileInfo(old).absolutePath();
    if (!convert_(old, into, convertTo)) return {};
    const QString made = QDir(into).filePath(QFileInfo(old).completeBaseName() + "." + convertTo);
    return QFileInfo(made).isFile() ? made : QString();
}

QString OfficeFiles::wordTemplate(int table, bool consolidatedSum) const {
    // For example, table 12 with consolidatedSum tries Dots/12_svod.dotx, then .docx, and only
    // then converts Dots/12_svod.dot.
    const QString name = QString::number(table) + (consolidatedSum ? QStringLiteral("_svod") : QString());
    return family_ == OfficeFamily::Microsoft
               ? find(QStringLiteral("Dots"), name, {QStringLiteral("dotx"), QStringLiteral("docx")}, QStringLiteral("dot"),
                      QStringLiteral("dotx"))
               : find(QStringLiteral("Dots"), name, {QStringLiteral("ott"), QStringLiteral("odt")}, QStringLiteral("dot"),
                      QStringLiteral("ott"));
}

QString OfficeFiles::sheetTemplate(int table, bool consolidatedSum) const {
    const QString name = QString::number(table) + (consolidatedSum ? QStringLiteral("_svod") : QString());
    return family_ == OfficeFamily::Microsoft
               ? find(QStringLiteral("Xlts"), name, {QStringLiteral("xltx"), QStringLiteral("xlsx")}, QStringLiteral("xlt"),
                      QStringLiteral("xltx"))
               : find(QStringLiteral("Xlts"), name, {QStringLiteral("ots"), QStringLiteral("ods")}, QStringLiteral("xlt"),
                      QStringLiteral("ots"));
}

QString OfficeFiles::wordBase() const { return workspace::ProgramFiles(folder_).path(QStringLiteral("temp.ott")); }

QString OfficeFiles::sheetBase() const { return workspace::ProgramFiles(folder_).path(QStringLiteral("temp.ots")); }

QString OfficeFiles::outputFolder() const {
    const QString temp = workspace::ProgramFiles(folder_).path(QStringLiteral("temp"));
    // Creates the folder and its parents on every call, then returns the path.
    QDir().mkpath(temp);
    return temp;
}

}  // namespace vexo::office

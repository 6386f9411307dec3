/*
 * Hands files to a headless soffice and parses what it writes back. convertWithOffice splits its
 * inputs into HTML and other files and calls run once for each group. Each run gets a throwaway
 * profile, optionally seeded with a locale. convertWithOffice then reads each expected output,
 * named by the input's base name and the filter's extension. tablesOfPage and csvRows turn
 * converted text into cell lists, and malformedParts pipes each XML part of a zip package through
 * xmllint.
 */
#include "office_test_support.h"

#include "office/zip_package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>

#include <gtest/gtest.h>

namespace vexo::test {

namespace {

// A fresh profile whose office locale is `locale`.
void seedLocale(const QString& profile, const QString& locale) {
    // An empty locale writes no settings file, so the office keeps the machine's locale.
    if (locale.isEmpty()) return;
    QDir().mkpath(profile + "/user");
    QFile settings(profile + "/user/registrymodifications.xcu");
    // ASSERT_TRUE in a void function returns only from seedLocale on failure; run still goes on to
    // start the office without the locale.
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral(
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                       "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
                       "<value>%1</value></prop></item>\n</oor:items>\n")
                       .arg(locale)
                       .toUtf8());
}

QStringList run(const QStringList& files, const QString& outDir, const QString& filter, const QString& inFilter,
                const QString& locale) {
    if (files.isEmpty()) return {};
    // A new UUID-named directory for each call keeps two calls from sharing profile state; Id128
    // gives the UUID with no braces or dashes, so it sits plainly in a path.
    const QString profile = QDir::temp().filePath("vexo-lo-" + QUuid::createUuid().toString(QUuid::Id128));
    seedLocale(profile, locale);
    QStringList args{"-env:UserInstallation=file://" + profile, "--headless", "--norestore", "--nologo"};
    if (!inFilter.isEmpty()) args << "--infilter=" + inFilter;
    args << "--convert-to" << filter << "--outdir" << outDir;
    args << files;
    QProcess office;
    office.start(QStringLiteral("soffice"), args);
    // Three minutes for the whole batch; on timeout the failure is recorded but the expected
    // output names are still returned, so later reads fail file by file.
    const bool finished = office.waitForFinished(180000);
    EXPECT_TRUE(finished) << "soffice did not finish";
    QDir(profile).removeRecursively();
    // The filter's text before the first colon is the output extension: "txt:Text (encoded):UTF8"
    // gives "txt", and "csv" gives "csv".
    const QString extension = filter.section(':', 0, 0);
    QStringList out;
    // completeBaseName drops only the last suffix, so "dir/page.htm" becomes outDir/page.txt under
    // the "txt:..." filter.
    for (const QString& f : files) out << QDir(outDir).filePath(QFileInfo(f).completeBaseName() + "." + extension);
    return out;
}

}  // namespace

std::vector<QString> convertWithOffice(const QStringList& files, const QString& outDir, const QString& filter,
                                       const QString& locale) {
    QDir().mkpath(outDir);
    QStringList html, other;
    // HTML goes in a separate call because --infilter applies to every file of one soffice call.
    for (const QString& f : files) (f.endsWith(".htm") || f.endsWith(".html") ? html : other) << f;
    QStringList made = run(other, outDir, filter, QString(), locale);
    made += run(html, outDir, filter, QStringLiteral("HTML (StarWriter)"), locale);
    std::vector<QString> texts;
    // Texts are read in the order of `files`, not of the two groups, so texts[i] belongs to
    // files[i]; an unconverted file yields an empty string plus a test failure.
    for (const QString& f : files) {
        const QString extension = filter.section(':', 0, 0);
        QFile converted(QDir(outDir).filePath(QFileInfo(f).completeBaseName() + "." + extension));
        EXPECT_TRUE(converted.open(QIODevice::ReadOnly)) << "not converted: " << f.toStdString();
        texts.push_back(QString::fromUtf8(converted.readAll()));
    }
    return texts;
}

namespace {

// Breaks become newlines before all tags are dropped, and &amp; is decoded last so "&amp;lt;" ends
// as "&lt;", not "<". simplified() then folds those newlines and all blank runs into single
// spaces, so "a<br/>b&amp;c" becomes "a b&c".
QString cellText(QString html) {
    static const QRegularExpression breaks(QStringLiteral("<br[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    html.replace(breaks, QStringLiteral("\n"));
    html.remove(tags);
    html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    html.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    html.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    html.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    html.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    html.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    html.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return html.simplified();
}

}  // namespace

// Matching is by lazy regular expressions, each over the previous match's body. A <tr> with no
// cells still adds an empty row, so row positions stay as written. \b keeps tags such as <tbody>
// or <thead> from being taken for <table> or <tr>.
std::vector<PageTable> tablesOfPage(const QString& html) {
    static const QRegularExpression table(QStringLiteral("<table\\b(.*?)</table>"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression row(QStringLiteral("<tr\\b(.*?)</tr>"),
                                        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<t[dh]\\b[^>]*>(.*?)</t[dh]>"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    std::vector<PageTable> tables;
    for (auto t = table.globalMatch(html); t.hasNext();) {
        PageTable rows;
        const QString body = t.next().captured(1);
        for (auto r = row.globalMatch(body); r.hasNext();) {
            QStringList cells;
            const QString tr = r.next().captured(1);
            for (auto c = cell.globalMatch(tr); c.hasNext();) cells << cellText(c.next().captured(1));
            rows.push_back(cells);
        }
        tables.push_back(rows);
    }
    return tables;
}

// A quote toggles quoted mode. Inside quotes, a doubled quote gives one quote and commas or
// newlines stay in the field. Outside, a comma ends the field, a newline ends the row and CR is
// dropped. Example: a,"b,""c"""\n gives one row {a, b,"c"}.
std::vector<QStringList> csvRows(const QString& csv) {
    std::vector<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < csv.size(); ++i) {
        const QChar ch = csv[i];
        if (quoted) {
            if (ch == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (ch == '"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            fields << field;
            field.clear();
        } else if (ch == '\n') {
            fields << field;
            field.clear();
            rows.push_back(fields);
            fields.clear();
        } else if (ch != '\r') {
            field += ch;
        }
    }
    // A last line without a newline still becomes a row, and "a," gives {a, ""}. Text that ends in
    // a newline adds no empty row.
    if (!field.isEmpty() || !fields.isEmpty()) {
        fields << field;
        rows.push_back(fields);
    }
    return rows;
}

// Each .xml or .rels part goes to xmllint on stdin; --noout keeps it quiet, so only its stderr is
// kept. A 30 s timeout, a crash or a nonzero exit adds "name: message", and other parts such as
// mimetype are skipped.
QStringList malformedParts(const QString& path) {
    QStringList problems;
    const office::ZipPackage package = office::ZipPackage::read(path);
    for (const QString& name : package.partNames()) {
        if (!name.endsWith(".xml") && !name.endsWith(".rels")) continue;
        QProcess lint;
        lint.start(QStringLiteral("xmllint"), {"--noout", "-"});
        lint.write(package.part(name));
        lint.closeWriteChannel();
        if (!lint.waitForFinished(30000) || lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
            problems << name + ": " + QString::fromUtf8(lint.readAllStandardError());
    }
    return problems;
}

}  // namespace vexo::test

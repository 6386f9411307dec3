/*
 * Sets up the export fixture and reads exported documents back through LibreOffice. The
 * constructor copies the demo forms and base files into the program folder and installs the export
 * launcher. It stubs the launcher's install check with the installed flag and replaces the
 * document opener with one that records paths in opened. exportBy triggers a menu action and
 * reports the newest recorded path. The two readers convert files in one batch and parse the
 * result.
 */
#include "export_fixture.h"

#include "data/settings_store.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace vexo::test {

namespace {

// Recursive with overwrite, so copying into the folders just made with mkpath replaces any file
// already there.
void copyFolder(const QString& from, const QString& to) {
    std::filesystem::copy(from.toStdString(), to.toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

ExportDemo::ExportDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    const QString forms = QStringLiteral(VEXO_DEMO_FORMS);
    QDir().mkpath(folder() + "Dots");
    QDir().mkpath(folder() + "Xlts");
    copyFolder(forms + "/Dots", folder() + "Dots");
    copyFolder(forms + "/Xlts", folder() + "Xlts");
    for (const char* base : {"temp.ott", "temp.ots"}) QFile::copy(forms + "/" + base, folder() + base);

    launcher_ = &office::OfficeExportLauncher::install(main());
    // The lambda reads installed at call time, so a test can flip the flag after construction.
    launcher_->setInstalledCheck([this](office::DocumentKind, office::OfficeFamily) { return installed; });
    main().setDocumentOpener([this](const QString& path) {
        opened << path;
        return true;
    });
}

// processEvents lets queued work finish before the count is compared. An empty result means
// nothing was opened, as after a refusal.
QString ExportDemo::exportBy(workspace::MenuItem item) {
    const qsizetype before = opened.size();
    QAction* action = main().mainMenu().action(item);
    EXPECT_TRUE(action->isEnabled()) << static_cast<int>(item);
    action->trigger();
    QApplication::processEvents();
    return opened.size() > before ? opened.back() : QString();
}

// refreshState makes the main window pick up the setting just written.
void ExportDemo::useOpenDocument(bool on) {
    data::SettingsStore(dm).write("rgMS_OO", on ? "1" : "0");
    main().refreshState();
}

void ExportDemo::removeForms() {
    QDir(folder() + "Dots").removeRecursively();
    QDir(folder() + "Xlts").removeRecursively();
}

std::vector<ReadBack> readWordDocuments(const QStringList& files, const QString& outDir) {
    std::vector<ReadBack> out;
    for (const QString& page : convertWithOffice(files, outDir, QStringLiteral("html:XHTML Writer File:UTF8")))
        out.push_back({page, tablesOfPage(page)});
    return out;
}

std::vector<std::vector<QStringList>> readWorkbooks(const QStringList& files, const QString& outDir) {
    std::vector<std::vector<QStringList>> out;
    // Comma, quoted text, UTF-8, cells as shown.
    for (const QString& csv : convertWithOffice(files, outDir, QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true")))
        out.push_back(csvRows(csv));
    return out;
}

}  // namespace vexo::test

#pragma once

#include "demo_main.h"
#include "office/export/office_export_launcher.h"
#include "office_test_support.h"
#include "qstring_print.h"
#include "workspace/menu_items.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace vexo::test {

// The demo's main window with the office exports plugged in, the demo forms
// delivered into its program folder, every program "installed" and the
// documents it would open collected instead.
struct ExportDemo : DemoMain {
    explicit ExportDemo(const std::vector<std::string>& setupSql = {});

    office::OfficeExportLauncher& launcher() { return *launcher_; }
    QStringList opened;  // documents handed to the desktop, in order
    bool installed = true;

    // The item as the user picks it; the document it opened (empty when none).
    QString exportBy(workspace::MenuItem item);
    // The family in force from now on ("rgMS_OO").
    void useOpenDocument(bool on);
    // Removes the delivered forms (Dots/ and Xlts/).
    void removeForms();
    QString tempFolder() const { return folder() + "temp/"; }
    QString readBackFolder() const { return folder() + "read-back/"; }

private:
    office::OfficeExportLauncher* launcher_ = nullptr;
};

// Word-processor documents and pages as LibreOffice reads them: the page it
// writes, its tables and its text.
struct ReadBack {
    QString page;
    std::vector<PageTable> tables;
};
std::vector<ReadBack> readWordDocuments(const QStringList& files, const QString& outDir);
// Workbooks as LibreOffice reads them: the first sheet's rows.
std::vector<std::vector<QStringList>> readWorkbooks(const QStringList& files, const QString& outDir);

}  // namespace vexo::test

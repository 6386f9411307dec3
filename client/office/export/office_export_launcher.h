#pragma once

#include "document_applications.h"
#include "office/grid_export.h"

#include <QObject>

#include <functional>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::office {

class OfficeFiles;

// The main window's "Экспорт таблицы в MS Word / MS Excel / Internet
// Explorer" items and tool buttons: the grid of the current table handed to
// a word processor, a spreadsheet or a web page. While a form is filled the
// word-processor button reads "Прервать": pressed again it stops the export
// after the current row.
class OfficeExportLauncher : public QObject {
    Q_OBJECT
public:
    // Plugs the items into the main window; the launcher lives as long as it.
    static OfficeExportLauncher& install(workspace::TfMain& main);
    explicit OfficeExportLauncher(workspace::TfMain& main);

    // The desktop's programs, replaced by tests.
    using Installed = std::function<bool(DocumentKind, OfficeFamily)>;
    using Opener = std::function<bool(const QString& path, DocumentKind, OfficeFamily)>;
    void setApplications(Installed installed, Opener opener) {
        installed_ = std::move(installed);
        open_ = std::move(opener);
    }
    // Converts old binary forms; LibreOffice unless a test says otherwise.
    void setConverter(std::function<bool(const QString&, const QString&, const QString&)> converter) {
        converter_ = std::move(converter);
    }
    // Between two rows of a form (tests press "Прервать" here).
    std::function<void(int rowsWritten)> onRow;

    void exportToWordProcessor();
    void exportToSpreadsheet();
    void exportToWebPage();
    bool running() const { return running_; }
    void requestStop() { stopRequested_ = true; }
    // The document the last export wrote.
    const QString& lastDocument() const { return lastDocument_; }

private:
    GridExportJob jobFor(DocumentKind kind, OfficeFamily family, const OfficeFiles& files) const;
    void run(DocumentKind kind);
    void guarded(const std::function<void()>& action);

    workspace::TfMain& main_;
    Installed installed_;
    Opener open_;
    std::function<bool(const QString&, const QString&, const QString&)> converter_;
    bool running_ = false;
    bool stopRequested_ = false;
    QString lastDocument_;
};

}  // namespace vexo::office

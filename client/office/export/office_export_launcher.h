#pragma once

#include "document_applications.h"
#include "office/grid_export.h"

#include <QObject>

#include <functional>

namespace vexo::grid {
class TDBGridEh;
}
namespace vexo::workspace {
class TfMain;
struct CatalogueTable;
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

    // Whether the desktop has a program for a kind of document; replaced by
    // tests. Documents are opened through the main window's opener.
    using Installed = std::function<bool(DocumentKind, OfficeFamily)>;
    void setInstalledCheck(Installed installed) { installed_ = std::move(installed); }
    // Converts old binary forms; LibreOffice unless a test says otherwise.
    void setConverter(std::function<bool(const QString&, const QString&, const QString&)> converter) {
        converter_ = std::move(converter);
    }
    // Between two rows of a form (tests press "Прервать" here).
    std::function<void(int rowsWritten)> onRow;

    void exportToWordProcessor();
    void exportToSpreadsheet();
    void exportToWebPage();

    // What the consolidation window hands over: its grid and table, the
    // territory consolidated, its period and the composition text (its
    // members, one per line; empty when none was shown).
    struct ConsolidationSource {
        const grid::TDBGridEh* grid = nullptr;
        const workspace::CatalogueTable* table = nullptr;
        bool consolidatedSum = false;  // the kind "свод:_сумма"
        QString territoryName;
        QString territoryCode;
        QString periodName;
        int year = 0;
        QString composition;
    };
    void exportConsolidation(DocumentKind kind, const ConsolidationSource& source);
    bool running() const { return running_; }
    void requestStop() { stopRequested_ = true; }
    // The document the last export wrote.
    const QString& lastDocument() const { return lastDocument_; }

private:
    GridExportJob jobFor(DocumentKind kind, OfficeFamily family, const OfficeFiles& files) const;
    GridExportJob consolidationJob(DocumentKind kind, OfficeFamily family, const OfficeFiles& files,
                                   const ConsolidationSource& source) const;
    void run(DocumentKind kind);
    void runExport(DocumentKind kind, const workspace::CatalogueTable& table, const grid::TDBGridEh& grid,
                   const std::function<GridExportJob(OfficeFamily, const OfficeFiles&)>& gather);
    void guarded(const std::function<void()>& action);

    workspace::TfMain& main_;
    Installed installed_;
    std::function<bool(const QString&, const QString&, const QString&)> converter_;
    bool running_ = false;
    bool stopRequested_ = false;
    QString lastDocument_;
};

}  // namespace vexo::office

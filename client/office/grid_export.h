#pragma once

#include "grid_export_rules.h"
#include "grid_snapshot.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <stdexcept>

namespace vexo::office {

// The office family the documents are made for: Office Open XML for
// Microsoft Office, OpenDocument for OpenOffice and LibreOffice.
enum class OfficeFamily { Microsoft, OpenDocument };

// Everything a grid export needs, gathered by the window that starts it.
struct GridExportJob {
    ExportOrigin origin = ExportOrigin::MainWindow;
    ExportTableKind kind;
    OfficeFamily family = OfficeFamily::Microsoft;
    int tableNumber = 0;
    QString title;               // as the table list shows it
    QString isBold;              // the bold rule of a sheet, "column|first|last"
    bool signatures = false;     // PODPIS is "+"
    bool fixedRows = false;      // several rows per row code
    bool showRowNumbers = true;  // ShowNstr
    bool onlyNonEmpty = false;   // ExpEmpty
    QString institutionName;
    QString institutionCode;
    bool institutionShown = true;  // the institution goes into "[лпу]" and the sheet's A3
    QString periodName;
    int year = 0;
    QString composition;           // lines of the consolidation's members
    QString wordTemplate;          // the template chosen; empty: none
    QString sheetTemplate;
    QString wordBase;              // OpenDocument: the delivered base files
    QString sheetBase;
    QString outputFolder;          // where the documents are written
    QDateTime stamp = QDateTime::currentDateTime();
};

// A refusal with the text the user reads.
class ExportRefused : public std::runtime_error {
public:
    enum class Icon { Error, Warning };
    ExportRefused(QString text, Icon icon) : std::runtime_error(text.toStdString()), text_(std::move(text)), icon_(icon) {}
    const QString& text() const { return text_; }
    Icon icon() const { return icon_; }

private:
    QString text_;
    Icon icon_;
};

// The grid to a word processor, a spreadsheet or a web page: a form filled
// from its template, or the grid itself with a heading. Each export writes
// a new file (kind, table and time in its name) and returns its path, for
// the caller to open. No window: the caller gathers the job and the grid.
class GridExport {
public:
    explicit GridExport(GridExportJob job) : job_(std::move(job)) {}

    // Called between two rows of a form: the window takes its events and
    // tells whether the user asked to stop (the rows so far stay).
    std::function<void()> letEventsRun;
    std::function<bool()> stopRequested;

    // `grid` is the whole table, `selection` what the user marked (or all).
    QString toWordProcessor(const GridSnapshot& grid, const GridSnapshot& selection);
    QString toSpreadsheet(const GridSnapshot& grid, const GridSnapshot& selection);
    QString toWebPage(const GridSnapshot& selection);

    bool stopped() const { return stopped_; }
    // Rows written into a form by the last export.
    int rowsWritten() const { return rowsWritten_; }

    // "export-<kind>-<table>-<time>.<suffix>" in the output folder.
    QString newFileName(const QString& kind, const QString& suffix) const;
    // Files of this kind left from earlier runs start so.
    static const QString kFilePrefix;  // "export-"

private:
    QString wordFromTemplate(const GridSnapshot& grid);
    QString wordWithoutTemplate(const GridSnapshot& selection);
    QString sheetFromTemplate(const GridSnapshot& grid, const QString& workbook, bool titleInA1);
    QString sheetWithoutTemplate(const GridSnapshot& selection);
    bool stopNow();

    GridExportJob job_;
    bool stopped_ = false;
    int rowsWritten_ = 0;
};

// What is written for a word processor or a page without a template: the
// selection with its captions and the heading lines.
DocumentTable plainTable(const GridSnapshot& selection, const QStringList& headings, bool numbersWithComma);

}  // namespace vexo::office

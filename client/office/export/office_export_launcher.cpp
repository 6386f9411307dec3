/*
 * Connects the main window's export items to a GridExport run. Each entry goes through guarded,
 * which shows refusals as message boxes and passes other failures to the window's exception
 * handler. run and exportConsolidation call runExport with a callback that builds the
 * GridExportJob: jobFor for the current table, consolidationJob for the consolidation window.
 * runExport checks rights and the installed program, snapshots the grid, locks the window with
 * FillingState while a form is filled, and opens the written document. running_ and stopRequested_
 * are shared with the word-processor button, which sets the stop flag that is checked between
 * rows.
 */
#include "office_export_launcher.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "grid_snapshot_reader.h"
#include "office/office_error.h"
#include "office_files.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace vexo::office {

using workspace::MenuItem;

namespace {

// Compared with a table's trimmed vidSvoda; a match marks the job as a list, which also hides the
// institution line.
const QString kListKind = QStringLiteral("свод:список");
const QString kStop = QStringLiteral("Прервать");

// The window while a form is filled: the word-processor button stops the
// export, everything else waits; the codifier entry comes back as it was.
class FillingState {
public:
    FillingState(workspace::TfMain& main) : main_(main) {
        data::Dataset& lpu = *main_.dataModule().lpu;
        // The codifier's "A" value is kept only when lpu is open and on a record, so the
        // destructor can locate that record again; otherwise it stays empty and no relocation
        // happens.
        lpuAt_ = lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A") : QString();
        QAction* word = main_.mainMenu().action(MenuItem::ToolWord);
        button_ = qobject_cast<QToolButton*>(main_.ToolBar1->widgetForAction(word));
        if (button_) {
            text_ = button_->text();
            tip_ = button_->toolTip();
            style_ = button_->toolButtonStyle();
            button_->setText(kStop);
            button_->setToolTip(kStop);
            button_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);  // wider, with its caption
        }
        // Only actions enabled at this moment are disabled and recorded, so the destructor
        // re-enables exactly those and leaves actions that were already off untouched. The word
        // action stays enabled because it is the stop control.
        for (QAction* a : main_.ToolBar1->actions())
            if (a != word && a->isEnabled()) {
                a->setEnabled(false);
                disabled_ << a;
            }
        main_.menuBar()->setEnabled(false);
        main_.centralWidget()->setEnabled(false);
    }
    // Reverses the constructor's steps. runExport holds this object in a scoped unique_ptr, so the
    // window is restored even when the export throws.
    ~FillingState() {
        main_.centralWidget()->setEnabled(true);
        main_.menuBar()->setEnabled(true);
        for (QAction* a : disabled_) a->setEnabled(true);
        if (button_) {
            button_->setText(text_);
            button_->setToolTip(tip_);
            button_->setToolButtonStyle(style_);
        }
        data::Dataset& lpu = *main_.dataModule().lpu;
        if (!lpuAt_.isEmpty() && lpu.isOpen()) lpu.locate("A", lpuAt_);
    }
    FillingState(const FillingState&) = delete;
    FillingState& operator=(const FillingState&) = delete;

private:
    workspace::TfMain& main_;
    QToolButton* button_ = nullptr;
    QString text_, tip_;
    Qt::ToolButtonStyle style_ = Qt::ToolButtonIconOnly;
    QList<QAction*> disabled_;
    QString lpuAt_;
    ui::HourglassCursor hourglass_;
};

}  // namespace

OfficeExportLauncher& OfficeExportLauncher::install(workspace::TfMain& main) {
    // Parented to main through QObject, so the window deletes it. openWithApplication becomes the
    // window's opener, which runExport reaches through main_.openDocument.
    auto* launcher = new OfficeExportLauncher(main);  // owned by the main window
    main.setDocumentOpener(&openWithApplication);
    return *launcher;
}

OfficeExportLauncher::OfficeExportLauncher(workspace::TfMain& main)
    : QObject(&main), main_(main), installed_(&applicationInstalled) {
    setObjectName("OfficeExportLauncher");
    // Only the Word item goes through exportToWordProcessor, because that button doubles as the
    // stop control; the other two items call guarded directly.
    main.setMenuHandler(MenuItem::ExportWord, [this] { exportToWordProcessor(); });
    main.setMenuHandler(MenuItem::ExportExcel, [this] { guarded([this] { run(DocumentKind::Spreadsheet); }); });
    main.setMenuHandler(MenuItem::ExportIE, [this] { guarded([this] { run(DocumentKind::WebPage); }); });
}

// No exception leaves here. ExportRefused is shown as an OK message box with its icon. OfficeError
// becomes an AppError that names the file and the reason. Anything else is handed to the window's
// handler unchanged.
void OfficeExportLauncher::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const ExportRefused& refusal) {
        ui::messageBox({refusal.text(), ui::kCaptionMessage,
                        refusal.icon() == ExportRefused::Icon::Error ? ui::Icon::Error : ui::Icon::Warning,
                        ui::Buttons::Ok, ui::Answer::Ok},
                       &main_);
    } catch (const OfficeError& e) {
        main_.ApplicationEvents1Exception(std::make_exception_ptr(
            AppError(QStringLiteral("Документ ") + e.file() + QStringLiteral(" не создан: ") + e.reason())));
    } catch (...) {
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

void OfficeExportLauncher::exportToWordProcessor() {
    // The same button stops a form being filled.
    if (running_) {
        // stopNow polls this flag before each row, so the fill ends after the current row.
        // running_ is true only while a form is filled, so at any other time a press starts a new
        // export.
        stopRequested_ = true;
        return;
    }
    guarded([this] { run(DocumentKind::WordProcessor); });
}

void OfficeExportLauncher::exportToSpreadsheet() { guarded([this] { run(DocumentKind::Spreadsheet); }); }

void OfficeExportLauncher::exportToWebPage() { guarded([this] { run(DocumentKind::WebPage); }); }

// Builds the job from the current table, the workspace settings and the codifier. A form is looked
// up only when settings.dotUsed is set, and only the one for kind. The base files and output
// folder are always filled in.
GridExportJob OfficeExportLauncher::jobFor(DocumentKind kind, OfficeFamily family, const OfficeFiles& files) const {
    const workspace::CatalogueTable& table = *main_.currentTableInfo();
    const workspace::WorkspaceSettings& settings = main_.settings();
    data::TfDM& dm = main_.dataModule();
    GridExportJob job;
    job.origin = ExportOrigin::MainWindow;
    job.kind.list = table.vidSvoda.trimmed() == kListKind;
    job.family = family;
    job.tableNumber = table.ntbl.trimmed().toInt();
    job.title = table.title;
    job.isBold = table.isBold;
    job.signatures = table.podpis.trimmed() == QStringLiteral("+");
    job.fixedRows = main_.rowMode();
    job.showRowNumbers = settings.showNstr;
    job.onlyNonEmpty = settings.expEmpty;
    // The institution: the default territory, when the codifier has it.
    const QString code = data::SettingsStore(dm).read("LPUDefa", QString()).trimmed();
    data::Dataset& lpu = *dm.lpu;
    // locate moves lpu to the default code's record. A blank code or a closed lpu leaves the
    // institution name and code empty. The name is read from "B1" instead of "B" when
    // settings.newLpuB is set.
    const bool known = !code.isEmpty() && lpu.isOpen() && lpu.locate("A", code);
    if (known) {
        job.institutionName = lpu.text(settings.newLpuB ? "B1" : "B").trimmed();
        job.institutionCode = lpu.text("A").trimmed();
    }
    job.institutionShown = known && !job.kind.list;
    job.periodName = main_.periodName();
    job.year = main_.year();
    if (settings.dotUsed) {
        if (kind == DocumentKind::WordProcessor) job.wordTemplate = files.wordTemplate(job.tableNumber, false);
        if (kind == DocumentKind::Spreadsheet) job.sheetTemplate = files.sheetTemplate(job.tableNumber, false);
    }
    job.wordBase = files.wordBase();
    job.sheetBase = files.sheetBase();
    job.outputFolder = files.outputFolder();
    return job;
}

void OfficeExportLauncher::run(DocumentKind kind) {
    const workspace::CatalogueTable* table = main_.currentTableInfo();
    // Returns without a message when no table is current or the window has no grid.
    if (!table || !main_.DBGridEh1) return;
    runExport(kind, *table, *main_.DBGridEh1,
              [&](OfficeFamily family, const OfficeFiles& files) { return jobFor(kind, family, files); });
}

void OfficeExportLauncher::exportConsolidation(DocumentKind kind, const ConsolidationSource& source) {
    // Gives the consolidation window the same stop behaviour as the Word button. The checks on
    // source run inside guarded, after the stop check.
    if (kind == DocumentKind::WordProcessor && running_) {
        stopRequested_ = true;
        return;
    }
    guarded([&] {
        if (!source.table || !source.grid) return;
        runExport(kind, *source.table, *source.grid, [&](OfficeFamily family, const OfficeFiles& files) {
            return consolidationJob(kind, family, files, source);
        });
    });
}

GridExportJob OfficeExportLauncher::consolidationJob(DocumentKind kind, OfficeFamily family, const OfficeFiles& files,
                                                     const ConsolidationSource& source) const {
    const workspace::WorkspaceSettings& settings = main_.settings();
    GridExportJob job;
    job.origin = ExportOrigin::Consolidation;
    job.kind.list = source.table->vidSvoda.trimmed() == kListKind;
    job.kind.consolidatedSum = source.consolidatedSum;
    job.family = family;
    job.tableNumber = source.table->ntbl.trimmed().toInt();
    job.title = source.table->title;
    job.isBold = source.table->isBold;
    job.signatures = source.table->podpis.trimmed() == QStringLiteral("+");
    job.fixedRows = main_.rowMode();
    job.showRowNumbers = settings.showNstr;
    job.onlyNonEmpty = settings.expEmpty;
    job.institutionName = source.territoryName;
    job.institutionCode = source.territoryCode;
    job.institutionShown = !source.territoryName.isEmpty() && !job.kind.list;
    job.periodName = source.periodName;
    job.year = source.year;
    job.composition = source.composition;
    if (settings.dotUsed) {
        // A consolidated sum has forms of its own.
        if (kind == DocumentKind::WordProcessor) job.wordTemplate = files.wordTemplate(job.tableNumber, source.consolidatedSum);
        if (kind == DocumentKind::Spreadsheet) job.sheetTemplate = files.sheetTemplate(job.tableNumber, source.consolidatedSum);
    }
    job.wordBase = files.wordBase();
    job.sheetBase = files.sheetBase();
    job.outputFolder = files.outputFolder();
    return job;
}

void OfficeExportLauncher::runExport(DocumentKind kind, const workspace::CatalogueTable& table,
                                     const grid::TDBGridEh& gridView,
                                     const std::function<GridExportJob(OfficeFamily, const OfficeFiles&)>& gather) {
    // The rights check runs first, so a user without view rights gets an AppError through
    // guarded's catch-all before anything is touched.
    if (!main_.rights().mayView(table.ntbl)) throw AppError(workspace::TfMain::kNoRights);
    // What is still typed belongs to the table handed on.
    if (!main_.settleEditsForWindow()) return;
    // An rgMsOo of 1 selects OpenDocument; any other value means the Microsoft formats.
    const OfficeFamily family = main_.settings().rgMsOo == 1 ? OfficeFamily::OpenDocument : OfficeFamily::Microsoft;
    if (!installed_(kind, family))
        throw ExportRefused(notInstalledText(kind, family), ExportRefused::Icon::Warning);

    OfficeFiles files(main_.programFolder(), family);
    // A converter is passed on only when one was set; otherwise OfficeFiles keeps its LibreOffice
    // default.
    if (converter_) files.setConverter(converter_);
    GridExportJob job = gather(family, files);
    // fillsForm decides whether the window is locked and the stop button is armed. It holds for
    // Word with a form, and for a spreadsheet with a form or for any OpenDocument spreadsheet,
    // because toSpreadsheet then fills the base workbook. Web pages and Word without a form never
    // lock the window.
    const bool fillsForm = (kind == DocumentKind::WordProcessor && !job.wordTemplate.isEmpty()) ||
                           (kind == DocumentKind::Spreadsheet && (!job.sheetTemplate.isEmpty() || family == OfficeFamily::OpenDocument));
    // Form fills read the full grid; plain dumps and web pages read the selection.
    const GridSnapshot grid = snapshotOf(gridView);
    const GridSnapshot selection = selectionOf(gridView);

    GridExport exporter(job);
    int rows = 0;
    // GridExport calls this before each row's stop check. onRow receives a count that starts at 0,
    // and processing events lets a press of "Прервать" arrive.
    exporter.letEventsRun = [this, &rows] {
        if (onRow) onRow(rows++);
        QApplication::processEvents();
    };
    exporter.stopRequested = [this] { return stopRequested_; };
    QString path;
    {
        std::unique_ptr<FillingState> filling;
        if (fillsForm) filling = std::make_unique<FillingState>(main_);
        running_ = fillsForm;
        stopRequested_ = false;
        // Idle resets both flags when the block ends, on exceptions too. It is declared after
        // filling, so it is destroyed before the window is restored.
        struct Idle {
            OfficeExportLauncher& l;
            ~Idle() {
                l.running_ = false;
                l.stopRequested_ = false;
            }
        } idle{*this};
        switch (kind) {
            case DocumentKind::WordProcessor: path = exporter.toWordProcessor(grid, selection); break;
            case DocumentKind::Spreadsheet: path = exporter.toSpreadsheet(grid, selection); break;
            case DocumentKind::WebPage: path = exporter.toWebPage(selection); break;
        }
    }
    // Recorded before opening, so it holds the path even when no program opens it. A stopped fill
    // still returns its partly written document, which is opened like any other.
    lastDocument_ = path;
    if (!main_.openDocument(path)) throw ExportRefused(notInstalledText(kind, family), ExportRefused::Icon::Warning);
}

}  // namespace vexo::office

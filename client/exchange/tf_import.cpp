/*
 * Drives the load window for a data file or a reference file. btnLoadClick checks the path, builds
 * an ImportRequest with optional filters and rights, and runs loader_ inside a Busy scope. The
 * loader reports back through callbacks that fill the memo, the counters and the progress bar and
 * that pump events, so the same button can ask runGuard_ to stop. In automatic mode the first show
 * loads upg/sprav.xml from the program folder and reports the outcome in a message box. main_ may
 * be null; filters, file choice and table choice then do nothing, and the journal opens through
 * the desktop.
 */
#include "tf_import.h"

#include "chosen_tables.h"
#include "consolidation/codifier_list.h"
#include "consolidation/composition.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "exchange_journal.h"
#include "exchange_periods.h"
#include "import_texts.h"
#include "settings/codifier_grid.h"
#include "startup/placement_store.h"
#include "tf_choice_tbl.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUrl>

namespace vexo::exchange {

namespace {

// Key in the placement store for the window geometry, restored in the constructor and saved in the
// destructor.
const char* const kPlacement = "TfImport/geometry";
// The counters are repainted at once, but not more often than the eye sees.
constexpr int kRepaintMs = 40;
// Events are pumped at most once every 25 ms during a load.
constexpr int kEventsMs = 25;

}  // namespace

const QString TfImport::kDataMode = QStringLiteral("base");
const QString TfImport::kReferenceMode = QStringLiteral("sprav");

// A load at work: the button stops it, "Закрыть" and the choices wait; all
// given back on every way out.
class TfImport::Busy {
public:
    // runGuard_ and the locked controls go to the scope for the load's length. btnLoad is not
    // among them, so it can act as the stop button.
    explicit Busy(TfImport& w) : w_(w), scope_(w.runGuard_, w.locked()) {
        w_.btnLoad->setText(texts::kStop);
        w_.btnClose->setEnabled(false);
    }
    // btnLoad is re-enabled because a stop request disables it. The progress bar goes back to
    // empty.
    ~Busy() {
        w_.btnLoad->setEnabled(true);
        w_.btnLoad->setText(texts::kLoad);
        w_.btnClose->setEnabled(true);
        w_.ProgressBar1->setValue(0);
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TfImport& w_;
    ui::RunGuard::Scope scope_;
    ui::HourglassCursor hourglass_;
};

TfImport::TfImport(data::TfDM& dm, QString programFolder, workspace::TfMain* main, QString mode, bool automatic,
                   QWidget* parent)
    : QDialog(parent),
      dm_(dm),
      folder_(std::move(programFolder)),
      main_(main),
      mode_(std::move(mode)),
      automatic_(automatic),
      loader_(dm, folder_) {
    setObjectName("TfImport");
    buildWindow();
    wire();
    // An empty stored value restores nothing, and the window keeps its built size.
    restoreGeometry(startup::placementStore()->value(kPlacement).toByteArray());
    showChooser = [](TFChoiceTbl& chooser) { chooser.exec(); };

    loader_.dialogParent = this;
    loader_.logLine = [this](const QString& line) { Memo1->appendPlainText(line); };
    loader_.countersChanged = [this] { showCounters(false); };
    loader_.progressStarted = [this](int rows) {
        // Qt shows a busy indicator when the minimum and maximum are both 0, so 0 rows still give
        // a maximum of 1.
        ProgressBar1->setMaximum(std::max(rows, 1));
        ProgressBar1->setValue(0);
        lblResults->setText(texts::kResultsOf.arg(rows));
    };
    loader_.progressed = [this](int value) { ProgressBar1->setValue(value); };
    loader_.letEventsRun = [this] { letEventsRun(); };
    loader_.stopRequested = [this] { return runGuard_.stopRequested(); };
    if (main_)
        loader_.tableTitle = [this, fallback = loader_.tableTitle](const QString& ntbl) {
            for (const workspace::CatalogueTable& t : main_->catalogue().tables())
                if (t.ntbl.trimmed().toInt() == ntbl.toInt()) return t.title;
            return fallback(ntbl);
        };
}

std::vector<QWidget*> TfImport::locked() const { return {pnlFilter, edFile, btnFile, btnLog, cbAll}; }

TfImport::~TfImport() { startup::placementStore()->setValue(kPlacement, saveGeometry()); }

// The first call runs, since sinceEvents_ is not yet valid. Later calls within 25 ms of the last
// one return at once. Counters are repainted before events are pumped.
void TfImport::letEventsRun() {
    if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kEventsMs) return;
    sinceEvents_.restart();
    showCounters(true);
    QApplication::processEvents();
}

// The texts are always updated. The forced repaint is skipped within 40 ms of the last one unless
// `now` is set.
void TfImport::showCounters(bool now) {
    lblAdded->setText(QString::number(loader_.added()));
    lblUpdated->setText(QString::number(loader_.updated()));
    lblErrors->setText(QString::number(loader_.errors()));
    if (!now && sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMs) return;
    sinceRepaint_.restart();
    for (QLabel* l : {lblAdded, lblUpdated, lblErrors}) l->repaint();
}

// Runs once. A manual window waits for the user, while an automatic one loads and reports at once.
void TfImport::FormShow() {
    if (shown_) return;
    shown_ = true;
    if (!automatic_) return;
    edFile->setText(QDir::toNativeSeparators(QDir(folder_).filePath(QStringLiteral("upg/sprav.xml"))));
    btnLoadClick();
    tellAutomaticOutcome();
}

// The message comes from an AppError or std::exception. Any other failure gives empty text. A load
// that was not saved reports the loader's error count.
void TfImport::tellAutomaticOutcome() {
    const QString journal = QDir::toNativeSeparators(journalPath(folder_, kImportJournal));
    if (outcome_.failure) {
        QString text;
        try {
            std::rethrow_exception(outcome_.failure);
        } catch (const AppError& e) {
            text = e.text();
        } catch (const std::exception& e) {
            text = QString::fromUtf8(e.what());
        } catch (...) {
        }
        ui::messageBox({texts::kReferencesFailed.arg(text, journal), ui::kCaptionError, ui::Icon::Error,
                        ui::Buttons::Ok, ui::Answer::Ok},
                       this);
    } else if (!outcome_.saved) {
        ui::messageBox({texts::kReferencesRefused.arg(loader_.errors()).arg(journal), ui::kCaptionMessage,
                        ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok},
                       this);
    } else {
        ui::messageBox({texts::kReferencesDone, ui::kCaptionMessage, ui::Icon::Information, ui::Buttons::Ok,
                        ui::Answer::Ok},
                       this);
    }
}

// The periods are refilled on every opening with none selected, so no period filter applies until
// one is picked. The codifier list is opened only the first time.
void TfImport::fillFilterPanel() {
    if (!main_) return;
    {
        // Emptied before it is filled; no period chosen.
        const QSignalBlocker quiet(cbPeriod);
        cbPeriod->clear();
        const bool monthsNaming = main_->settings().nazvPer;
        for (const QStringList& row : consolidation::queryRows(dm_, QStringLiteral("select a, b from period")))
            cbPeriod->addItem(workspace::periodListName(row[0], row[1], monthsNaming));
        cbPeriod->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker still(seYear);
        seYear->setValue(main_->year());
    }
    if (!filterFilled_) {
        filterFilled_ = true;
        openCodifier(consolidation::defaultCodifierRecord(dm_));
    }
}

void TfImport::openCodifier(const QString& positionOn) {
    // Without a main window the short name column is used.
    const bool fullNames = main_ && main_->settings().newLpuB;
    consolidation::openCodifierList(dm_, cbShowLpu->isChecked(), cbSort->isChecked(), fullNames, positionOn);
    DBGrid1->setColumns({fullNames ? QStringLiteral("B1") : QStringLiteral("B"), QStringLiteral("C")},
                        {QStringLiteral("Территория"), QStringLiteral("Код")}, {});
    DBGrid1->fitCodeColumn(1, 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    if (dm_.lpu->recNo() >= 0) DBGrid1->selectRow(dm_.lpu->recNo());
}

QString TfImport::currentCode() const {
    const data::Dataset& lpu = *dm_.lpu;
    return lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text("A").trimmed() : QString();
}

std::optional<ImportFilters> TfImport::filters() const {
    // No filters apply for automatic or reference loads, when "all" is ticked, or without a main
    // window. In those cases the whole file is loaded.
    if (automatic_ || references() || cbAll->isChecked() || !main_) return std::nullopt;
    ImportFilters f;
    f.year = QString::number(seYear->value());
    // periods is set only when a period is selected. The year is always included.
    if (cbPeriod->currentIndex() >= 0) f.periods = importPeriodFilter(cbPeriod->currentText(), main_->themePeriodicity());
    const data::Dataset& lpu = *dm_.lpu;
    // Institutions come from the current record's members, expanded against the codifier entries.
    if (lpu.isOpen() && lpu.recNo() >= 0)
        f.institutions = consolidation::expandMembers(
            consolidation::recordMembers(lpu.text("A3"), lpu.text("C").trimmed()),
            consolidation::readCodifierEntries(dm_));
    // With "Загрузить все таблицы" on, every table of the current group.
    std::vector<int> tables = chosenTables_;
    if (cbAllTables->checkState() == Qt::Checked) {
        tables.clear();
        for (const ChoiceTable& t : groupTables(main_->catalogue(), main_->themeCode())) tables.push_back(t.ntbl);
    }
    for (int n : tables) f.tables << QString::number(n);
    return f;
}

void TfImport::btnLoadClick() {
    // A click during a load only asks for a stop. The button is disabled so the request is not
    // repeated, and Busy re-enables it.
    if (runGuard_.running()) {
        runGuard_.requestStop();
        btnLoad->setEnabled(false);
        btnClose->setEnabled(true);
        return;
    }
    // An empty path and a path that is not a file are both refused before anything runs, with
    // focus returned to the field.
    const QString path = QDir::fromNativeSeparators(edFile->text().trimmed());
    if (path.isEmpty()) {
        edFile->setFocus();
        ui::showError(texts::kNoFileName);
        return;
    }
    if (!QFileInfo(path).isFile()) {
        edFile->setFocus();
        ui::showError(texts::kNoFile.arg(QDir::toNativeSeparators(path)));
        return;
    }
    ImportRequest request;
    request.path = path;
    request.references = references();
    request.automatic = automatic_;
    // Building the filters may throw; the error is shown and nothing is loaded.
    try {
        request.filters = filters();
    } catch (...) {
        showFailure(std::current_exception());
        return;
    }
    // Rights are checked only for a manual load from the main window with passwords in use.
    if (main_ && !automatic_ && !main_->rights().passwordsOff()) request.rights = &main_->rights();
    lblResults->setText(texts::kResults);
    {
        Busy busy(*this);
        Memo1->clear();
        showCounters(true);
        // Counters are shown before and after, so they show zeros at the start and the final
        // counts at the end, whatever the throttle did.
        outcome_ = loader_.load(request);
        showCounters(true);
    }
    finished_ = outcome_.finished;
    // Automatic failures are left to tellAutomaticOutcome.
    if (outcome_.failure && !automatic_) showFailure(outcome_.failure);
}

// AppError text is shown as it is. Anything else goes to the main window's handler, or to a fixed
// message when there is no main window.
void TfImport::showFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AppError& e) {
        ui::showError(e.text());
    } catch (...) {
        if (main_) main_->ApplicationEvents1Exception(std::current_exception());
        else ui::showError(QStringLiteral("Непредвиденная ошибка при загрузке."));
    }
}

void TfImport::btnLogClick() {
    const auto open = [this](const QString& path) {
        // Without a main window the journal opens with the desktop's default program.
        return main_ ? main_->openDocument(path) : QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    showJournal(journalPath(folder_, kImportJournal), open);
}

void TfImport::btnFileClick() {
    if (runGuard_.running() || !main_) return;
    const QString current = QDir::fromNativeSeparators(edFile->text().trimmed());
    // The file dialog starts in the folder of the current path, or in the home folder when the
    // field is empty.
    const QString start = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    const QString chosen = main_->chooseFile(texts::kChooseFileTitle, start, texts::kFileFilter);
    if (!chosen.isEmpty()) edFile->setText(QDir::toNativeSeparators(chosen));
}

// The old choice is cleared first, so a chooser that throws leaves no tables chosen.
void TfImport::btnChoiceClick() {
    if (runGuard_.running() || !main_) return;
    chosenTables_.clear();
    try {
        TFChoiceTbl chooser(dm_, groupTables(main_->catalogue(), main_->themeCode()), this);
        chooser.setAllTablesBox(cbAllTables);
        showChooser(chooser);
        chosenTables_ = chooser.chosenTables();
    } catch (...) {
        showFailure(std::current_exception());
    }
    btnChoice->setEnabled(cbAllTables->checkState() != Qt::Checked);
}

void TfImport::cbAllTablesClick() {
    // The grayed state comes only from the chooser; a click goes between
    // ticked and unticked, and unticking opens the chooser at once.
    if (cbAllTables->checkState() != Qt::PartiallyChecked) cbAllTables->setTristate(false);
    btnChoice->setEnabled(cbAllTables->checkState() != Qt::Checked);
    // Unticking leaves no tables, so the chooser opens at once to pick some.
    if (cbAllTables->checkState() == Qt::Unchecked) btnChoiceClick();
}

void TfImport::cbAllClick() {
    pnlFilter->setVisible(!cbAll->isChecked());
    if (!cbAll->isChecked()) {
        // Room for the list of territories.
        if (height() < kFilterHeight) resize(width(), kFilterHeight);
        try {
            fillFilterPanel();
        } catch (...) {
            showFailure(std::current_exception());
        }
    }
}

void TfImport::btnCloseClick() {
    // Closing is refused during a load.
    if (runGuard_.running()) return;
    accept();
}

void TfImport::closeEvent(QCloseEvent* event) {
    if (runGuard_.running()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape and reject also end here, and they do nothing while a load runs.
void TfImport::done(int result) {
    if (runGuard_.running()) return;
    QDialog::done(result);
}

}  // namespace vexo::exchange

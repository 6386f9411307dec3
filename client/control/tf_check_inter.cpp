/*
 * Runs a chosen set of control conditions, not tied to one table, through the shared run object
 * and writes one log for the whole run. Two windows share this flow. btnCheckClick asks the
 * subclass for the condition numbers and the log tail through selection, then asks for the data
 * set, sets the theme and passes the numbers to runConditions, with place supplying the progress
 * position. The inter-form window takes its numbers from a typed range, and the inter-year window
 * takes them from form and cross-section digits. Both keep their inputs in the placement store
 * between sessions, restoring them in the constructor and saving them in the destructor.
 */
#include "tf_check_inter.h"

#include "control_log.h"
#include "control_texts.h"
#include "data/data_module.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include "startup/placement_store.h"
#include <QVBoxLayout>

namespace vexo::control {

namespace {

// Set as the theme of every run here; TfCheckMF also compares the main window's theme code against
// it to decide whether CheckBox3 is shown.
const QString kDerivedTheme = QStringLiteral("999");
// Placement-store keys: each is written in a destructor and read back in the matching constructor.
const char* const kRangeKey = "TfCheckMF/range";
const char* const kRelativeKey = "TfCheckMF/CheckBox3";
const char* const kSelectionKey = "TfCheckMG/selection";

}  // namespace

TfCheckInter::TfCheckInter(workspace::TfMain& main, LaunchFlags flags, QWidget* parent)
    : ControlWindow(main, RunMode::Check, flags, parent) {
    lblTable->setText(QStringLiteral("Таблицы:"));
}

void TfCheckInter::btnCheckClick() {
    // A second click while a run is going does nothing.
    if (runGuard_.running()) return;
    runGuard_.forgetStop();
    ControlScope s;
    // Returns before the try block, so a rejected scope changes nothing in the window.
    if (!scope(s)) return;
    try {
        std::vector<long long> numbers;
        QString tail;
        // Both checks come before violations_ is cleared, so a rejected selection or a cancelled
        // data-set choice leaves the previous run's violations in place; selection has already
        // shown its own message.
        if (!selection(numbers, tail)) return;
        if (!chooseDataSet(s)) return;
        s.theme = kDerivedTheme;
        s.relative = relativeChecked();
        ui::HourglassCursor hourglass;
        violations_.clear();
        setRunning(true);
        // Its destructor runs whether the run finishes or throws, and before the catch handler. It
        // takes the window out of the running state, keeps whatever violations the run gathered (a
        // partial set on failure) and forgets any stop request. It is built only after
        // setRunning(true), so it never undoes a state that was not set.
        struct Release {
            TfCheckInter& w;
            ~Release() {
                w.setRunning(false);
                w.keepViolations(*w.run_);
                w.runGuard_.forgetStop();
            }
        } release{*this};
        // The log order is fixed: title, a stamp line with the selection tail, the outcome lines,
        // then the rule line and close.
        log_->open();
        log_->line(title());
        log_->stamp(QDateTime::currentDateTime(), s.year, s.lpuName, tail);
        hookRun(*run_);
        // For each index the run asks place for a progress pair; the pair's meaning differs
        // between the two windows.
        const TableOutcome out = run_->runConditions(numbers, s, [&](size_t i) { return place(numbers, i); });
        // processed false means no condition applied to the data, so the result mark is hidden and
        // the info text is shown instead.
        if (out.processed) {
            showResult(out.clean);
            lblInfo->hide();
            if (out.clean) log_->line(texts::kNoErrors);
        } else {
            hideResult();
            showInfo(texts::kNoDataForControl);
            log_->line(texts::kNoDataForControl);
        }
        // Interruption is logged in addition to the outcome line, not instead of it.
        if (out.interrupted) log_->line(texts::kInterrupted);
        btnLog->show();
        log_->line(texts::kRule);
        log_->close();
    } catch (...) {
        // The exception goes to the main window's handler after Release has already restored the
        // window state.
        main_.ApplicationEvents1Exception(std::current_exception());
    }
}

// ---------------------------------------------------------------- inter-form

TfCheckMF::TfCheckMF(workspace::TfMain& main, LaunchFlags flags, QWidget* parent)
    : TfCheckInter(main, flags, parent) {
    setObjectName("TfCheckMF");
    setWindowTitle(QStringLiteral("Межформенный контроль"));
    meRange = new QLineEdit(this);
    meRange->setObjectName("meRange");
    // Two groups of eight digits joined by a dash; the stored text, or the default full range, is
    // put back in on construction.
    meRange->setInputMask(QStringLiteral("99999999-99999999"));
    // Wide enough for the widest eight-plus-eight digit text, plus a margin for the frame.
    meRange->setFixedWidth(meRange->fontMetrics().horizontalAdvance(QStringLiteral("00000000-00000000")) + 16);
    meRange->setText(startup::placementStore()->value(kRangeKey, QStringLiteral("00000001-99999999")).toString());
    CheckBox3 = new QCheckBox(QStringLiteral("Без контроля относительных показателей"), this);
    CheckBox3->setObjectName("CheckBox3");
    // Stays hidden until prepareMode decides whether to show it.
    CheckBox3->setChecked(startup::placementStore()->value(kRelativeKey, true).toBool());
    CheckBox3->hide();
    auto* row = new QFormLayout;
    row->addRow(QStringLiteral("Проверить диапазон условий:"), meRange);
    optionsArea()->addLayout(row);
    optionsArea()->addWidget(CheckBox3);
}

TfCheckMF::~TfCheckMF() {
    const auto settings = startup::placementStore();
    settings->setValue(kRangeKey, meRange->text());
    settings->setValue(kRelativeKey, CheckBox3->isChecked());
}

// The box is visible only when the main window's trimmed theme code equals the derived theme.
void TfCheckMF::prepareMode() { CheckBox3->setVisible(main_.themeCode().trimmed() == kDerivedTheme); }

// The box reads as "without", so relative control is requested only when the box is shown and
// unchecked; a hidden box always gives false.
bool TfCheckMF::relativeChecked() const { return !CheckBox3->isHidden() && !CheckBox3->isChecked(); }

QString TfCheckMF::title() const { return texts::kInterFormTitle; }

bool TfCheckMF::selection(std::vector<long long>& numbers, QString& logTail) {
    const auto range = parseConditionRange(meRange->text());
    // An unparsable text or a reversed range such as 500-100 is rejected with a warning before
    // anything runs.
    if (!range || range->last < range->first) {
        ui::messageBox({texts::kBadRange, ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok}, this);
        return false;
    }
    range_ = *range;
    numbers = interFormConditions(main_.dataModule(), range_);
    logTail = QStringLiteral(", Диапазон условий: ") + meRange->text();
    return true;
}

std::pair<int, int> TfCheckMF::place(const std::vector<long long>& numbers, size_t i) const {
    // Progress is the number's position inside the range, not its index in the list. Example: with
    // range 100-199 and number 150, the pair is (51, 100), so progress skips over numbers that
    // have no condition.
    return {static_cast<int>(numbers[i] - range_.first + 1), static_cast<int>(range_.last - range_.first + 1)};
}

// ---------------------------------------------------------------- inter-year

TfCheckMG::TfCheckMG(workspace::TfMain& main, LaunchFlags flags, QWidget* parent)
    : TfCheckInter(main, flags, parent) {
    setObjectName("TfCheckMG");
    setWindowTitle(QStringLiteral("Межгодовой контроль"));
    edForm = new QLineEdit(this);
    edForm->setObjectName("edForm");
    edForm->setMaxLength(3);
    edForm->setFixedWidth(edForm->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // Only up to three digits can be typed, which keeps the label and the digit split in the
    // constructor consistent.
    edForm->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edForm));
    edSection = new QLineEdit(this);
    edSection->setObjectName("edSection");
    edSection->setMaxLength(2);
    // Matches the form field's width, which setFixedWidth has already fixed.
    edSection->setFixedWidth(edForm->width());
    edSection->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), edSection));
    lblSelection = new QLabel(startup::placementStore()->value(kSelectionKey, QStringLiteral("(по всем формам)")).toString(), this);
    lblSelection->setObjectName("lblSelection");
    // The fields come back from the label they left.
    const QStringList words = lblSelection->text().split(QRegularExpression("[^0-9]+"), Qt::SkipEmptyParts);
    // The first digit group refills the form field and the second refills the section; a label
    // without digits, like the default one, leaves both fields empty.
    if (!words.isEmpty()) edForm->setText(words.value(0));
    if (words.size() > 1) edSection->setText(words.value(1));
    auto* row = new QFormLayout;
    row->addRow(QStringLiteral("Форма"), edForm);
    row->addRow(QStringLiteral("Разрез"), edSection);
    row->addRow(QString(), lblSelection);
    optionsArea()->addLayout(row);
    // Each finished edit rebuilds the label, which is the only thing saved at destruction.
    connect(edForm, &QLineEdit::editingFinished, this, &TfCheckMG::selectionEdited);
    connect(edSection, &QLineEdit::editingFinished, this, &TfCheckMG::selectionEdited);
}

TfCheckMG::~TfCheckMG() { startup::placementStore()->setValue(kSelectionKey, lblSelection->text()); }

void TfCheckMG::selectionEdited() {
    lblSelection->setText(InterYearSelection::of(edForm->text(), edSection->text()).label());
}

QString TfCheckMG::title() const { return texts::kInterYearTitle; }

bool TfCheckMG::selection(std::vector<long long>& numbers, QString& logTail) {
    // Rebuilds the label so it matches the fields even when no editingFinished signal came after
    // the last edit.
    selectionEdited();
    const InterYearSelection chosen = InterYearSelection::of(edForm->text(), edSection->text());
    numbers = interYearConditions(main_.dataModule(), chosen);
    logTail = QStringLiteral(", ") + chosen.label();
    // Never rejects: any combination of the two fields, empty included, is a valid choice.
    return true;
}

std::pair<int, int> TfCheckMG::place(const std::vector<long long>& numbers, size_t i) const {
    // Progress counts by list index. Example: the first of five numbers gives (1, 5).
    return {static_cast<int>(i) + 1, static_cast<int>(numbers.size())};
}

}  // namespace vexo::control

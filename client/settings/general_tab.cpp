/*
 * Builds the "Общие" tab and ties each control to the shared GeneralSettings. Check boxes and the
 * template buttons only edit settings_.values, which the dialog writes later; the office choice
 * goes through chooseOpenOffice, and a pick in a code list is passed at once to chooseRegion or
 * chooseCountry. The two code lists share one model, which enter() refills on every visit with
 * filling_ set so that selecting the stored codes never counts as a user choice. The counter row
 * starts locked: the first press of "Изменить" unlocks it, and the second press, now labelled
 * "Установить", writes the value. Every call that may throw AppError runs through guarded, which
 * shows the error as a warning.
 */
#include "general_tab.h"

#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <limits>

namespace vexo::settings {

// All widgets are set from settings_.values before any signal is connected, so the setChecked
// calls below do not write back into the values.
GeneralTab::GeneralTab(SettingsContext& context, GeneralSettings& settings, QWidget* parent)
    : SettingsTab(context, parent), settings_(settings) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    cbMedVersion = new QCheckBox(QStringLiteral("Версия для отдела медицинской статистики ОГУЗ \"ВЕЛКОР\""), this);
    cbExpEmpty = new QCheckBox(QStringLiteral("Экспорт только непустых строк"), this);
    cbNewLpuB = new QCheckBox(QStringLiteral("Полные названия ЛПУ"), this);
    layout->addWidget(cbMedVersion);
    layout->addWidget(cbExpEmpty);
    layout->addWidget(cbNewLpuB);

    auto* codes = new QGroupBox(QStringLiteral(" Настройка кодов "), this);
    auto* codesForm = new QFormLayout(codes);
    codesForm->setContentsMargins(6, 2, 6, 4);
    codesForm->setVerticalSpacing(3);
    codeModel_ = new QStandardItemModel(this);
    cbRF = new QComboBox(codes);
    cbSO = new QComboBox(codes);
    // Both combo boxes share codeModel_, so one fill serves both lists, while each box keeps its
    // own current index.
    for (QComboBox* box : {cbRF, cbSO}) {
        box->setModel(codeModel_);
        // Sized by the window, not by measuring every consolidation's name.
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(20);
    }
    codesForm->addRow(QStringLiteral("Российская Федерация:"), cbRF);
    codesForm->addRow(QStringLiteral("Зелмская область:"), cbSO);
    layout->addWidget(codes);

    auto* office = new QVBoxLayout;
    auto* rgMS_OO = new QGroupBox(QStringLiteral(" Экспорт "), this);
    auto* officeBox = new QHBoxLayout(rgMS_OO);
    officeBox->setContentsMargins(6, 2, 6, 4);
    rbMsOffice = new QRadioButton(QStringLiteral("MS Office (Word, Excel)"), rgMS_OO);
    rbOpenOffice = new QRadioButton(QStringLiteral("OpenOffice.org (Writer, Calc)"), rgMS_OO);
    officeBox->addWidget(rbMsOffice);
    officeBox->addWidget(rbOpenOffice);
    RG1 = new QGroupBox(this);
    auto* templateBox = new QVBoxLayout(RG1);
    templateBox->setContentsMargins(6, 2, 6, 4);
    rbTemplates = new QRadioButton(QStringLiteral("Использовать шаблоны MS Office, если есть"), RG1);
    rbNoTemplates = new QRadioButton(QStringLiteral("Не использовать шаблоны MS Office никогда"), RG1);
    templateBox->addWidget(rbTemplates);
    templateBox->addWidget(rbNoTemplates);
    office->addWidget(rgMS_OO);
    office->addWidget(RG1);
    layout->addLayout(office);

    auto* counter = new QGroupBox(QStringLiteral(" Текущее значение счетчика "), this);
    auto* counterRow = new QHBoxLayout(counter);
    counterRow->setContentsMargins(6, 2, 6, 4);
    seGen = new QSpinBox(counter);
    // The spin box holds an int, so the qint64 counter is clamped to int's maximum wherever it is
    // shown.
    seGen->setRange(0, std::numeric_limits<int>::max());
    btnMaxPlusOne = new QPushButton(QStringLiteral("Max + 1"), counter);
    btnSetGen = new QPushButton(QStringLiteral("Изменить"), counter);
    counterRow->addWidget(seGen, 1);
    counterRow->addWidget(btnMaxPlusOne);
    counterRow->addWidget(btnSetGen);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(counter, 1);
    btnPrecision = new QPushButton(QStringLiteral("Точность..."), this);
    btnPrecision->setEnabled(false);
    btnPrecision->setToolTip(QStringLiteral("Точность граф появится вместе с инструментами структуры таблиц"));
    bottom->addWidget(btnPrecision, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    layout->addStretch(1);

    // The controls from the settings as the workspace reads them.
    const workspace::WorkspaceSettings& v = settings_.values;
    cbMedVersion->setChecked(v.medVersion);
    cbExpEmpty->setChecked(v.expEmpty);
    cbNewLpuB->setChecked(v.newLpuB);
    (v.rgMsOo == 1 ? rbOpenOffice : rbMsOffice)->setChecked(true);
    (v.dotUsed ? rbTemplates : rbNoTemplates)->setChecked(true);
    // The template group is hidden while OpenOffice is chosen, as rgMS_OOClick does later.
    RG1->setVisible(v.rgMsOo != 1);
    // Shows the current counter with the row locked.
    showCounter();

    connect(cbMedVersion, &QCheckBox::toggled, this, [this](bool on) { settings_.values.medVersion = on; });
    connect(cbExpEmpty, &QCheckBox::toggled, this, [this](bool on) { settings_.values.expEmpty = on; });
    connect(cbNewLpuB, &QCheckBox::toggled, this, [this](bool on) { settings_.values.newLpuB = on; });
    // clicked fires once per user press and never for setChecked, unlike toggled, which would also
    // fire for the partner button that goes off.
    connect(rbMsOffice, &QRadioButton::clicked, this, &GeneralTab::rgMS_OOClick);
    connect(rbOpenOffice, &QRadioButton::clicked, this, &GeneralTab::rgMS_OOClick);
    // Only rbTemplates is watched: its toggled fires both when it is checked and when
    // rbNoTemplates takes over, so dotUsed follows either button.
    connect(rbTemplates, &QRadioButton::toggled, this, [this](bool on) { settings_.values.dotUsed = on; });
    connect(btnMaxPlusOne, &QPushButton::clicked, this, &GeneralTab::btnMaxPlusOneClick);
    connect(btnSetGen, &QPushButton::clicked, this, &GeneralTab::btnSetGenClick);
    // activated fires only on a user choice, not on setCurrentIndex; filling_ and the bounds check
    // also reject an index with no matching entry in codes_, such as -1.
    connect(cbSO, &QComboBox::activated, this, [this](int i) {
        if (!filling_ && i >= 0 && size_t(i) < codes_.size()) guarded([&] { settings_.chooseRegion(codes_[size_t(i)].code); });
    });
    connect(cbRF, &QComboBox::activated, this, [this](int i) {
        if (!filling_ && i >= 0 && size_t(i) < codes_.size()) guarded([&] { settings_.chooseCountry(codes_[size_t(i)].code); });
    });
}

// Refilled on each visit, so the names follow the current state of "Полные названия ЛПУ"
// (newLpuB); a refused lookup is shown rather than thrown.
void GeneralTab::enter() { guarded([this] { fillCodeLists(); }); }

void GeneralTab::fillCodeLists() {
    // Built anew on every visit; filling selects, it never writes.
    filling_ = true;
    codes_ = settings_.consolidations(settings_.values.newLpuB);
    QList<QStandardItem*> items;
    items.reserve(qsizetype(codes_.size()));
    for (const ConsolidationEntry& e : codes_) {
        auto* item = new QStandardItem(e.name);
        // The code is also kept in UserRole, but the handlers read codes_ by index, which matches
        // the model's row order.
        item->setData(e.code, Qt::UserRole);
        items.append(item);
    }
    // Clearing the shared model empties both combo boxes before the new column is appended.
    codeModel_->clear();
    if (!items.isEmpty()) codeModel_->appendColumn(items);  // one insertion for the whole list
    const auto region = GeneralSettings::selected(codes_, settings_.values.kodZelmObl);
    const auto country = GeneralSettings::selected(codes_, settings_.values.kodRF);
    // A stored code that is no consolidation leaves the list with no selection (-1).
    cbSO->setCurrentIndex(region.value_or(-1));
    cbRF->setCurrentIndex(country.value_or(-1));
    filling_ = false;
}

void GeneralTab::showCounter() {
    // A counter above 2 147 483 647 shows as that maximum instead of wrapping to a negative int.
    seGen->setValue(static_cast<int>(std::min<qint64>(settings_.counter(), std::numeric_limits<int>::max())));
    // Returns the row to its locked state; btnSetGenClick reads this label to tell which press it
    // is handling.
    btnSetGen->setText(QStringLiteral("Изменить"));
    seGen->setEnabled(false);
    btnMaxPlusOne->setEnabled(false);
}

void GeneralTab::rgMS_OOClick() {
    const bool openOffice = rbOpenOffice->isChecked();
    settings_.chooseOpenOffice(openOffice);
    RG1->setVisible(!openOffice);
    // With OpenOffice the template choice reverts to its first item, and the toggled handler of
    // rbTemplates then sets dotUsed to true.
    if (openOffice) rbTemplates->setChecked(true);
}

void GeneralTab::btnMaxPlusOneClick() {
    // Only fills the spin box; nothing is written until "Установить". For example, a largest
    // identifier of 41 shows 42.
    guarded([this] { seGen->setValue(static_cast<int>(std::min<qint64>(settings_.maxPlusOne(), std::numeric_limits<int>::max()))); });
}

void GeneralTab::btnSetGenClick() {
    // The button's label holds the state: the first press unlocks editing and the second press
    // writes.
    if (btnSetGen->text() == QStringLiteral("Изменить")) {
        btnSetGen->setText(QStringLiteral("Установить"));
        seGen->setEnabled(true);
        btnMaxPlusOne->setEnabled(true);
        return;
    }
    guarded([this] {
        // When setCounter refuses with AppError, showCounter is skipped, so the row stays unlocked
        // with the entered value and can be corrected.
        settings_.setCounter(seGen->value());
        showCounter();
    });
}

// Only AppError is caught and shown; any other exception passes on to the caller.
void GeneralTab::guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const AppError& e) {
        ui::messageBox({e.text(), ui::kCaptionMessage, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok}, this);
    }
}

}  // namespace vexo::settings

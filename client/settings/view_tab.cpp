/*
 * Builds the view settings tab, and each control writes its change straight into settings_.values.
 * The two column boxes also call applyColumns when it is set, so open grids update at once. The
 * colour combo stores the item's packed value. The period-name choice goes through
 * settings_.renameQuarters before the flag changes. Controls start from the stored values; a
 * stored colour outside the standard list is added as an extra item. The colour combo and its two
 * labels are shown only while cell colouring is on.
 */
#include "view_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vexo::settings {

namespace {

// The standard colours of the colour box, as stored: 0x00BBGGRR.
struct NamedColour {
    const char* name;
    qint64 value;
};
const NamedColour kColours[] = {
    {"Светло-зелёный", 12639424}, {"Жёлтый", 0x00FFFF},   {"Светло-жёлтый", 0xE1FFFF}, {"Голубой", 0xFFFF00},
    {"Светло-голубой", 0xF0CAA6}, {"Серебристый", 0xC0C0C0}, {"Розовый", 0xCBC0FF},    {"Белый", 0xFFFFFF},
};

// Unpacks a stored value with red in the low byte: 0x102030 gives red 0x30, green 0x20 and blue
// 0x10. Bits above the third byte are ignored.
QColor fromStored(qint64 v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// The caption of a check box, wrapped beside it; a click on it ticks the box.
class BoxCaption : public QLabel {
public:
    BoxCaption(const QString& text, QCheckBox* box) : QLabel(text), box_(box) { setWordWrap(true); }

protected:
    // The label handles the release first; a disabled box is not ticked.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (box_->isEnabled()) box_->click();
    }

private:
    QCheckBox* box_;
};

// A check box whose caption is too long for the window.
QCheckBox* wrappedCheckBox(const QString& caption, QVBoxLayout* into) {
    auto* row = new QHBoxLayout;
    auto* box = new QCheckBox;
    // The box has no text of its own, so the caption becomes its accessible name.
    box->setAccessibleName(caption);
    auto* text = new BoxCaption(caption, box);
    // Top alignment keeps the box level with the first line of a wrapped caption.
    row->addWidget(box, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    into->addLayout(row);
    return box;
}

}  // namespace

ViewTab::ViewTab(SettingsContext& context, GeneralSettings& settings, QWidget* parent)
    : SettingsTab(context, parent), settings_(settings) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    cbShowNstr = new QCheckBox(QStringLiteral("Отображать графу \"№ стр.\" (для многострочных таблиц)"), this);
    layout->addWidget(cbShowNstr);
    cbShowPerLpu = wrappedCheckBox(
        QStringLiteral("Отображать графы \"Период\", \"Год\", \"Учреждение\" (для многострочных таблиц)"), layout);

    auto* colours = new QHBoxLayout;
    cbColorCells = new QCheckBox(QStringLiteral("Раскрасить ячейки с автоподсчетом"), this);
    lblIn = new QLabel(QStringLiteral("(в"), this);
    cbCellsColor = new QComboBox(this);
    lblColour = new QLabel(QStringLiteral("цвет)"), this);
    for (const NamedColour& c : kColours) {
        QPixmap swatch(14, 14);
        swatch.fill(fromStored(c.value));
        // The item data holds the stored value, so findData below can match the setting exactly.
        cbCellsColor->addItem(QIcon(swatch), QString::fromUtf8(c.name), c.value);
    }
    colours->addWidget(cbColorCells);
    colours->addWidget(lblIn);
    colours->addWidget(cbCellsColor);
    colours->addWidget(lblColour);
    colours->addStretch(1);
    layout->addLayout(colours);

    // The group's long title wraps above it.
    auto* namesTitle = new QLabel(QStringLiteral(" Названия периодов (изменения вступают в силу после перезапуска программы) "), this);
    namesTitle->setWordWrap(true);
    layout->addWidget(namesTitle);
    auto* names = new QGroupBox(this);
    auto* namesBox = new QVBoxLayout(names);
    rbQuarterNames = new QRadioButton(QStringLiteral("I квартал, II квартал, III квартал, IV квартал"), names);
    rbMonthNames = new QRadioButton(QStringLiteral("За 3 месяца, За 6 месяцев, За 9 месяцев, За 12 месяцев"), names);
    namesBox->addWidget(rbQuarterNames);
    namesBox->addWidget(rbMonthNames);
    layout->addWidget(names);
    layout->addStretch(1);

    const workspace::WorkspaceSettings& v = settings_.values;
    cbShowNstr->setChecked(v.showNstr);
    cbShowPerLpu->setChecked(v.showPerLpu);
    cbColorCells->setChecked(v.colorCells);
    int at = cbCellsColor->findData(v.cellsColor);
    if (at < 0) {
        // A colour not among the standard ones stays what it is.
        QPixmap swatch(14, 14);
        swatch.fill(fromStored(v.cellsColor));
        cbCellsColor->addItem(QIcon(swatch), QStringLiteral("Другой"), v.cellsColor);
        at = cbCellsColor->count() - 1;
    }
    cbCellsColor->setCurrentIndex(at);
    // Called directly so that the combo and labels start shown or hidden to match the setting. It
    // also writes colorCells, which is unchanged.
    cbColorCellsClick(v.colorCells);
    (v.nazvPer ? rbMonthNames : rbQuarterNames)->setChecked(true);

    connect(cbShowNstr, &QCheckBox::clicked, this, [this](bool on) {
        settings_.values.showNstr = on;
        if (applyColumns) applyColumns(settings_.values);
    });
    connect(cbShowPerLpu, &QCheckBox::clicked, this, [this](bool on) {
        settings_.values.showPerLpu = on;
        if (applyColumns) applyColumns(settings_.values);
    });
    connect(cbColorCells, &QCheckBox::clicked, this, &ViewTab::cbColorCellsClick);
    // activated fires only on a user's choice, not on the setCurrentIndex above, so setting up the
    // controls writes nothing back.
    connect(cbCellsColor, &QComboBox::activated, this,
            [this](int i) { settings_.values.cellsColor = cbCellsColor->itemData(i).toLongLong(); });
    connect(rbQuarterNames, &QRadioButton::clicked, this, &ViewTab::rgNazvPerClick);
    connect(rbMonthNames, &QRadioButton::clicked, this, &ViewTab::rgNazvPerClick);
}

void ViewTab::cbColorCellsClick(bool on) {
    settings_.values.colorCells = on;
    for (QWidget* w : {static_cast<QWidget*>(lblIn), static_cast<QWidget*>(cbCellsColor), static_cast<QWidget*>(lblColour)})
        w->setVisible(on);
}

void ViewTab::rgNazvPerClick() {
    const bool months = rbMonthNames->isChecked();
    // Both radio buttons call this; clicking the choice already in force returns without renaming.
    if (months == settings_.values.nazvPer) return;
    try {
        settings_.renameQuarters(months);
    } catch (...) {
        // Nothing was renamed: the choice shows what the database holds, and the failure is reported.
        (settings_.values.nazvPer ? rbMonthNames : rbQuarterNames)->setChecked(true);
        // The exception is passed on with nazvPer unchanged, after the buttons are put back to the
        // stored choice.
        throw;
    }
    // The flag changes only after the rename succeeded, so it always matches what renameQuarters
    // applied.
    settings_.values.nazvPer = months;
}

}  // namespace vexo::settings

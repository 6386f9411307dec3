#pragma once

#include "general_settings.h"
#include "settings_tab.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QStandardItemModel;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vexo::settings {

// "Общие": the general settings, the codes of the region and the country,
// the office program and the identifier counter.
class GeneralTab : public SettingsTab {
    Q_OBJECT
public:
    GeneralTab(SettingsContext& context, GeneralSettings& settings, QWidget* parent = nullptr);

    void enter() override;

    QCheckBox* cbMedVersion;
    QCheckBox* cbExpEmpty;
    QCheckBox* cbNewLpuB;
    QComboBox* cbRF;
    QComboBox* cbSO;
    QRadioButton* rbMsOffice;
    QRadioButton* rbOpenOffice;
    QGroupBox* RG1;
    QRadioButton* rbTemplates;
    QRadioButton* rbNoTemplates;
    QSpinBox* seGen;
    QPushButton* btnMaxPlusOne;
    QPushButton* btnSetGen;
    QPushButton* btnPrecision;

public slots:
    void rgMS_OOClick();
    void btnMaxPlusOneClick();
    void btnSetGenClick();

private:
    void fillCodeLists();
    void showCounter();
    void guarded(const std::function<void()>& action);

    GeneralSettings& settings_;
    std::vector<ConsolidationEntry> codes_;
    QStandardItemModel* codeModel_;  // both lists show the same consolidations
    bool filling_ = false;
};

}  // namespace vexo::settings

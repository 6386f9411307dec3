#pragma once

#include "general_settings.h"
#include "settings_tab.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vexo::settings {

// "Настройки программы": the settings of the installation, the default
// territory, the codifier and the condition ranges. Full mode shows every
// tab and remembers its alphabetical box and last tab between runs;
// territory mode shows "Территория" alone.
class TFConfig : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Full, Territory };
    TFConfig(SettingsContext& context, GeneralSettings& settings, Mode mode, QWidget* parent = nullptr);

    // Tabs in their order; a tab not shown in this mode is added hidden.
    void addTab(SettingsTab* tab, const QString& title, bool shown = true);
    // The button "При&менить" of the territory tab is the window's default.
    void setDefaultButton(QPushButton* button);
    // Runs the show steps: the remembered state, the tab entered.
    void prepare();

    Mode mode() const { return mode_; }
    SettingsTab* currentTab() const;
    SettingsTab* tab(const QString& title) const;
    void showTab(const QString& title);

    QTabWidget* PageControl1;
    QCheckBox* cbAlphabet;
    QPushButton* btnClose;

    // The settings as saved when the window closed (empty while it is open).
    std::optional<workspace::WorkspaceSettings> saved;

public slots:
    void PageControl1Change(int index);
    void cbAlphabetClick(bool on);
    void done(int result) override;

private:
    SettingsContext& context_;
    GeneralSettings& settings_;
    Mode mode_;
    struct Page {
        SettingsTab* tab;
        QString title;
    };
    std::vector<Page> pages_;
    SettingsTab* entered_ = nullptr;
};

}  // namespace vexo::settings

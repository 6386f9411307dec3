#pragma once

#include "general_settings.h"
#include "settings_tab.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QPushButton;
class QTabWidget;

namespace vexo::settings {

// "Настройки программы": the settings of the installation, the default
// territory, the codifier, the condition ranges and the indicators. Full
// mode shows every tab and remembers its alphabetical box and last tab
// between runs; territory mode shows "Территория" alone; indicators mode
// shows "Показатели" alone and remembers the alphabetical box.
class TFConfig : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Full, Territory, Indicators };
    TFConfig(SettingsContext& context, GeneralSettings& settings, Mode mode, QWidget* parent = nullptr);

    // Tabs in their order. A tab is made when it is first entered or asked
    // for, so opening the window pays only for the tab it shows; a tab not
    // shown in this mode gets no page.
    using MakeTab = std::function<SettingsTab*()>;
    void addTab(const QString& title, MakeTab make, bool shown = true);
    // The button "При&менить" of the territory tab is the window's default.
    void setDefaultButton(QPushButton* button);
    // Runs the show steps: the remembered state, the tab entered.
    void prepare();

    Mode mode() const { return mode_; }
    SettingsTab* currentTab();
    SettingsTab* tab(const QString& title);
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
        QString title;
        MakeTab make;
        QWidget* holder = nullptr;  // the tab widget's page; null when not shown
        SettingsTab* tab = nullptr;  // null until made
    };
    SettingsTab* made(Page& page);
    std::vector<Page> pages_;
    SettingsTab* entered_ = nullptr;
};

}  // namespace vexo::settings

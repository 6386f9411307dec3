#pragma once

#include "tf_config.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::settings {

// Opens the settings dialog from the main window: "&Настройки" (F9) and its
// tool button in full mode, the four territory senders in territory mode,
// the analytical table in the indicators mode. Afterwards the codifier and
// the condition sets are given back, the data selected again and the saved
// settings taken on.
class SettingsLauncher : public QObject {
    Q_OBJECT
public:
    // The launcher of the main window, made on first use (owned by the main window).
    static SettingsLauncher& install(workspace::TfMain& main);
    explicit SettingsLauncher(workspace::TfMain& main);

    // A tab of later work: made for each opening, in the order registered.
    struct TabMaker {
        QString title;
        // Besides the full mode, the mode whose dialog shows this tab alone.
        std::optional<TFConfig::Mode> aloneIn;
        std::function<SettingsTab*(SettingsContext&, TFConfig&)> make;
    };
    void addTab(TabMaker maker) { makers_.push_back(std::move(maker)); }
    bool hasTab(const QString& title) const;

    // How the dialog is shown: modally, unless a test drives it.
    using ShowModal = std::function<void(TFConfig&)>;
    void setShowModal(ShowModal show) { showModal_ = std::move(show); }

    // `configure` sees the dialog made, before its show steps; `firstTab` is
    // shown first instead of the one remembered.
    using Configure = std::function<void(TFConfig&)>;
    void open(TFConfig::Mode mode, const Configure& configure = {}, const QString& firstTab = QString());

private:
    workspace::TfMain& main_;
    std::vector<TabMaker> makers_;
    ShowModal showModal_;
};

}  // namespace vexo::settings

#pragma once

namespace vexo::workspace {
class TfMain;
}

namespace vexo::consolidation {

// The main window's workspace around a modal analysis window: every period
// listed and the catalogue on the current table while the window is open;
// afterwards the period filter as it was, the institutions list as the main
// window shows it, and the table's data selected anew.
class LaunchWorkspace {
public:
    explicit LaunchWorkspace(workspace::TfMain& main);
    ~LaunchWorkspace();
    LaunchWorkspace(const LaunchWorkspace&) = delete;
    LaunchWorkspace& operator=(const LaunchWorkspace&) = delete;

private:
    workspace::TfMain& main_;
    bool periodFiltered_;
};

}  // namespace vexo::consolidation

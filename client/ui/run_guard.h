#pragma once

#include <QWidget>

#include <utility>
#include <vector>

namespace vexo::ui {

// The long run of a window. While it goes on, every way out of the window
// (its close button, Escape, "Прервать") asks the run to stop instead; the
// run looks at stopRequested() between its steps.
class RunGuard {
public:
    bool running() const { return running_; }
    bool stopRequested() const { return stop_; }
    void requestStop() { stop_ = true; }
    void forgetStop() { stop_ = false; }

    // False during a run, which is asked to stop; true when the window may go.
    bool mayLeave() {
        if (!running_) return true;
        stop_ = true;
        return false;
    }

    // A run starting (an earlier stop forgotten) or ending.
    void setRunning(bool on) {
        running_ = on;
        if (on) stop_ = false;
    }

    // For the length of a run: the guard running and the controls that could
    // start another run disabled; given back on every way out of the run.
    class Scope {
    public:
        Scope(RunGuard& guard, std::vector<QWidget*> locked) : guard_(guard), locked_(std::move(locked)) {
            guard_.setRunning(true);
            for (QWidget* w : locked_) w->setEnabled(false);
        }
        ~Scope() {
            guard_.setRunning(false);
            for (QWidget* w : locked_) w->setEnabled(true);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RunGuard& guard_;
        std::vector<QWidget*> locked_;
    };

private:
    bool running_ = false;
    bool stop_ = false;
};

}  // namespace vexo::ui

#pragma once

#include <QElapsedTimer>

#include <functional>

namespace vexo::arrays {

// What a window hands a window-less array run: progress, the "Прервать"
// request and a way to let pending window events run.
struct ArrayRunHooks {
    std::function<void(int percent)> progress;
    std::function<bool()> stopRequested;
    std::function<void()> letEventsRun;

    void report(int percent) const {
        if (progress) progress(percent);
    }
    // Pending events run about every 50 ms, then the request is looked at.
    bool stop() {
        if (letEventsRun && (!pumped_.isValid() || pumped_.elapsed() >= 50)) {
            letEventsRun();
            pumped_.restart();
        }
        return stopRequested && stopRequested();
    }

private:
    QElapsedTimer pumped_;
};

}  // namespace vexo::arrays

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace vexo::startup {

// One running copy per user: a second start asks the first to come to the
// front and ends. The first answers whether it could; when it cannot (it
// shows its windows on another display, it has no window yet, it does not
// answer at all) the second one says that the program is already running.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class RunningCopy { None, BroughtForward, NotReached };

    static const QString kAlreadyRunning;  // "Программа уже запущена."

    explicit SingleInstance(QString key, QObject* parent = nullptr);

    // Asks a running copy to come to the front and waits for its answer.
    RunningCopy activateRunningCopy();
    // True when this copy may go on (then it should listen); false when it
    // must end: the running copy came forward, or the user has been told it runs.
    bool mayStart();
    // Starts listening for later copies.
    void listen();

    // The window a later start brings to the front (its modal pop-up first).
    void setWindow(QWidget* window) { window_ = window; }
    // Where this copy shows its windows; a request from another display is refused.
    void setDisplay(QString display) { display_ = std::move(display); }
    const QString& display() const { return display_; }
    void setAnswerTimeout(int milliseconds) { answerTimeoutMs_ = milliseconds; }

    // The display of this process: the platform and its display name.
    static QString currentDisplay();

signals:
    // A later start was answered; broughtForward tells how.
    void activationRequested(bool broughtForward);

private:
    void answer(QLocalSocket* socket);
    bool bringForward();

    QString key_;
    QString display_;
    QLocalServer* server_ = nullptr;
    QPointer<QWidget> window_;
    int answerTimeoutMs_ = 3000;
};

}  // namespace vexo::startup

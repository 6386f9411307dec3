#include "single_instance.h"

#include "ui/dialogs.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

namespace vexo::startup {

namespace {

// A later copy asks "activate <display>"; the running one answers with one of these.
const QByteArray kRequest = "activate ";
const QByteArray kActivated = "activated";
const QByteArray kRefused = "refused";
constexpr int kConnectMs = 500;

}  // namespace

const QString SingleInstance::kAlreadyRunning = QStringLiteral("Программа уже запущена.");

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent), key_(std::move(key)), display_(currentDisplay()) {}

QString SingleInstance::currentDisplay() {
    const QString platform = QGuiApplication::platformName();
    QString name;
    if (platform == QLatin1String("xcb")) {
        name = qEnvironmentVariable("DISPLAY");
        // ":0" and ":0.0" are one display.
        const qsizetype colon = name.lastIndexOf(':');
        const qsizetype dot = name.indexOf('.', colon < 0 ? 0 : colon);
        if (colon >= 0 && dot > colon) name.truncate(dot);
    } else if (platform.startsWith(QLatin1String("wayland"))) {
        name = qEnvironmentVariable("WAYLAND_DISPLAY");
    }
    return name.isEmpty() ? platform : platform + ' ' + name;
}

SingleInstance::RunningCopy SingleInstance::activateRunningCopy() {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kConnectMs)) {
        // A listener too busy to accept is a running copy; no socket, or one a
        // crashed copy left behind, is none.
        return socket.error() == QLocalSocket::SocketTimeoutError ? RunningCopy::NotReached : RunningCopy::None;
    }
    socket.write(kRequest + display_.toUtf8() + '\n');

    // The running copy answers from its own event loop: wait without blocking
    // ours, so that a copy in this very process could answer too.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.canReadLine()) loop.quit();
    });
    connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timeout.start(answerTimeoutMs_);
    if (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    const bool activated = socket.canReadLine() && socket.readLine().trimmed() == kActivated;
    socket.abort();
    return activated ? RunningCopy::BroughtForward : RunningCopy::NotReached;
}

bool SingleInstance::mayStart() {
    switch (activateRunningCopy()) {
        case RunningCopy::None: return true;
        case RunningCopy::BroughtForward: return false;  // the first copy is in front: nothing to say
        case RunningCopy::NotReached: ui::showInfo(kAlreadyRunning); return false;
    }
    return false;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(key_)) {
        // A socket left by a copy that crashed.
        QLocalServer::removeServer(key_);
        server_->listen(key_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] { answer(s); });
            answer(s);
        }
    });
}

void SingleInstance::answer(QLocalSocket* socket) {
    if (!socket->canReadLine()) return;
    const QByteArray request = socket->readLine().trimmed();
    // Only a start on our own display can see this copy come forward.
    const bool forward = request.startsWith(kRequest) &&
                         QString::fromUtf8(request.mid(kRequest.size())) == display_ && bringForward();
    socket->write((forward ? kActivated : kRefused) + '\n');
    socket->disconnectFromServer();
    emit activationRequested(forward);
}

bool SingleInstance::bringForward() {
    if (!window_) return false;  // still starting: nothing to show yet
    if (window_->isMinimized()) window_->showNormal();
    QWidget* front = QApplication::activeModalWidget();
    if (!front) front = window_;
    if (!front->isVisible()) return false;
    front->raise();
    front->activateWindow();
    return true;
}

}  // namespace vexo::startup

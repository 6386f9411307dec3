#include "scripted_dialogs.h"
#include "startup/single_instance.h"
#include "ui/cursor_guard.h"
#include "ui/wait_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

using namespace vexo;

namespace {

// What answers a second start under the key of the single copy.
enum class First {
    Nobody,
    LeftBehind,        // the socket file of a copy that crashed
    AtWork,            // a copy with its window up
    Starting,          // a copy that has no window yet
    OnAnotherDisplay,  // a copy whose window the second start could not see
    Silent,            // a listener that never answers
    HangsUp,           // a listener that drops the connection at once
};

// A socket file nobody listens on, as a crashed copy leaves it.
void leaveSocketFile(const QString& key) {
    const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + key);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

}  // namespace

TEST(SingleInstance, ASecondStartBringsTheFirstForwardOrSaysItRuns) {
    using Copy = startup::SingleInstance::RunningCopy;
    struct Case {
        const char* what;
        First first;
        Copy outcome;
    };
    const Case cases[] = {
        {"nobody", First::Nobody, Copy::None},
        {"left behind", First::LeftBehind, Copy::None},
        {"at work", First::AtWork, Copy::BroughtForward},
        {"starting", First::Starting, Copy::NotReached},
        {"another display", First::OnAnotherDisplay, Copy::NotReached},
        {"silent", First::Silent, Copy::NotReached},
        {"hangs up", First::HangsUp, Copy::NotReached},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString key = QString("vexo-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n);
        QLocalServer::removeServer(key);
        test::ScriptedDialogs dialogs;
        QWidget window;
        startup::SingleInstance first(key);
        QLocalServer fake;
        switch (c.first) {
            case First::Nobody: break;
            case First::LeftBehind: leaveSocketFile(key); break;
            case First::OnAnotherDisplay: first.setDisplay("xcb :7"); [[fallthrough]];
            case First::AtWork:
                window.show();
                first.setWindow(&window);
                [[fallthrough]];
            case First::Starting: first.listen(); break;
            case First::HangsUp:
                QObject::connect(&fake, &QLocalServer::newConnection, &fake, [&fake] {
                    while (QLocalSocket* s = fake.nextPendingConnection()) s->abort();
                });
                [[fallthrough]];
            case First::Silent: ASSERT_TRUE(fake.listen(key)) << c.what; break;
        }
        QSignalSpy answered(&first, &startup::SingleInstance::activationRequested);

        startup::SingleInstance second(key);
        second.setAnswerTimeout(300);
        EXPECT_EQ(second.activateRunningCopy(), c.outcome) << c.what;
        // Only a start with nobody before it goes on; it says so only when it cannot show the first.
        EXPECT_EQ(second.mayStart(), c.outcome == Copy::None) << c.what;
        if (c.outcome == Copy::NotReached) {
            ASSERT_EQ(dialogs.messages.size(), 1) << c.what;
            EXPECT_EQ(dialogs.messages[0].text, "Программа уже запущена.");
            EXPECT_EQ(dialogs.messages[0].caption, "Сообщение");
            EXPECT_EQ(dialogs.messages[0].buttons, ui::Buttons::Ok);
        } else {
            EXPECT_TRUE(dialogs.messages.isEmpty()) << c.what;
        }
        if (c.first == First::AtWork || c.first == First::OnAnotherDisplay) {
            ASSERT_EQ(answered.size(), 2) << c.what;
            EXPECT_EQ(answered[0][0].toBool(), c.first == First::AtWork) << c.what;
        }

        // The start that went on takes the key over, the file left behind included.
        if (c.outcome == Copy::None) {
            second.listen();
            second.setWindow(&window);
            window.show();
            startup::SingleInstance third(key);
            EXPECT_EQ(third.activateRunningCopy(), Copy::BroughtForward) << c.what;
        }
    }
}

TEST(HourglassCursor, RestoredOnEveryWayOut) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        ui::HourglassCursor outer;
        {
            ui::HourglassCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        throw std::runtime_error("a failed action");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(WaitWindow, OneAtATimeWithItsText) {
    EXPECT_EQ(ui::WaitWindow::current(), nullptr);
    {
        ui::WaitWindow first;
        EXPECT_EQ(first.text(), "Идет установка программы \"Ривента\".  Ждите...");
        ui::WaitWindow second(QStringLiteral("Идет обновление программы.    Ждите..."));
        EXPECT_EQ(ui::WaitWindow::current(), &second);
        EXPECT_FALSE(first.isVisible());
        EXPECT_EQ(second.size(), QSize(400, 51));
    }
    EXPECT_EQ(ui::WaitWindow::current(), nullptr);
}

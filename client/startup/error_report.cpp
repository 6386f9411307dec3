/*
 * Turns an exception raised anywhere in the client into what the user sees. report rethrows the
 * stored exception and picks a path by its type. Silent aborts end quietly. Server errors are
 * logged to ErrorLog.txt and then either end the process when the connection is gone or open the
 * details dialog through showDatabaseError. Other errors get a plain message box. userText picks
 * the readable text, from a procedure's own exception text or from the code table through
 * mostSpecificCode.
 */
#include "error_report.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/text_codec.h"
#include "error_dialog.h"
#include "error_texts.h"
#include "fb/error.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

#include <unistd.h>

namespace vexo::startup {

namespace {

// 335544721 and 335544741 are what the server reports for a lost network;
// a client whose server died mid-session sees the read and write failures
// instead, and one ended by the server or an administrator sees 335544856:
// all mean the same, the connection is gone.
bool isConnectionLoss(const fb::Error& e) {
    for (long code : {335544721L, 335544741L, 335544726L, 335544727L, 335544648L, 335544856L})
        if (e.hasCode(code)) return true;
    return false;
}

}  // namespace

const QString ErrorReport::kDefaultText = QStringLiteral("Сервер БД InterBase вернул ошибку.");

ErrorReport::ErrorReport(QString programFolder) : folder_(std::move(programFolder)) {
    // Default: a modal dialog over whichever window is active, returning when the user closes it.
    showDatabaseError = [](const QString& text, long code, const QString& message) {
        TfDbError dialog(text, code, message, QApplication::activeWindow());
        dialog.exec();
    };
    // _exit ends the process at once, without running destructors or atexit handlers.
    exitProcess = [](int code) { ::_exit(code); };
}

QString ErrorReport::logPath() const { return QDir(folder_).filePath("ErrorLog.txt"); }

void ErrorReport::appendLogLine(const QString& line) {
    QFile file(logPath());
    // Past kLogLimit bytes only the last kLogKeep are kept; for example, a 100001-byte log is cut
    // to its final 50000 bytes before the new line is added.
    if (file.exists() && file.size() > kLogLimit) {
        if (file.open(QIODevice::ReadOnly)) {
            QByteArray rest = file.readAll();
            file.close();
            rest = rest.right(kLogKeep);
            // Start the kept part on a line of its own.
            const qsizetype crlf = rest.indexOf("\r\n");
            // A break at 0 already starts a line. A break within the first 100 bytes drops the
            // partial line before it, so a break at 37 removes 39 bytes. Farther breaks leave the
            // cut as is.
            if (crlf > 0 && crlf < 100) rest.remove(0, crlf + 2);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                file.write(rest);
                file.close();
            }
        }
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return;
    // The log is best effort beside the dialog: a line is never refused.
    bool exact = true;
    const std::string bytes = data::toCp1251(line, &exact);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.write("\r\n");
    file.flush();
}

QString ErrorReport::userText(const fb::Error& error) {
    QString text;
    if (error.gdsCode() == 335544517) {
        // A procedure's exception: its own text, without the server's lines.
        if (error.exceptionText()) {
            text = QString::fromUtf8(*error.exceptionText());
        } else {
            // Known by its message alone: everything after the first line.
            const QString message = QString::fromUtf8(error.what());
            // The message is split at its first CRLF, or at its first LF when it has none, so
            // "head\nOwn text" gives "Own text". With no break at all, the whole message is used.
            qsizetype at = message.indexOf("\r\n");
            qsizetype skip = 2;
            if (at < 0) {
                at = message.indexOf('\n');
                skip = 1;
            }
            text = at < 0 ? message : message.mid(at + skip);
        }
    } else {
        text = errorTextForCode(mostSpecificCode(error.gdsCodes()));
    }
    // A code missing from the table yields an empty string, so the generic sentence is shown
    // instead.
    return text.isEmpty() ? kDefaultText : text;
}

void ErrorReport::report(std::exception_ptr error, data::TfDM* dm) {
    // Every override cursor left by interrupted work is popped, so the message is not shown under
    // a busy cursor. This only happens when a GUI application exists.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    try {
        std::rethrow_exception(error);
    } catch (const data::SilentAbort&) {
        return;
    } catch (const fb::Error& e) {
        const QString message = QString::fromUtf8(e.what());
        // While the program is ending, only a plain box is shown: nothing is logged and no exit is
        // forced.
        if (terminating) {
            ui::messageBox({message, ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok});
            return;
        }
        QString flat = message;
        flat.replace("\r\n", " ").replace('\n', ' ');
        appendLogLine(QLocale(QLocale::Russian).toString(QDateTime::currentDateTime(), QLocale::ShortFormat) +
                      ": EIBInterBaseError: " + flat + " (" + QString::number(e.gdsCode()) + ")");
        // Connection loss ends the program only while the data module still reports a connection.
        // The return matters when exitProcess is replaced and does not end the process.
        if (dm && dm->isConnected() && isConnectionLoss(e)) {
            ui::messageBox({QStringLiteral("Отсутствует соединение с сервером! Все несохраненные данные будут потеряны.") +
                                "\r\n\r\n" + QStringLiteral("Исходное сообщение об ошибке: ") + message,
                            ui::kCaptionError, ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok});
            exitProcess(0);
            return;
        }
        showDatabaseError(userText(e), e.gdsCode(), message);
    } catch (const AppError& e) {
        ui::messageBox({e.text(), ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok});
    } catch (const std::exception& e) {
        ui::messageBox({QString::fromUtf8(e.what()), ui::kCaptionError, ui::Icon::Warning, ui::Buttons::Ok,
                        ui::Answer::Ok});
    } catch (...) {
        ui::messageBox({QStringLiteral("Непредвиденная ошибка."), ui::kCaptionError, ui::Icon::Warning,
                        ui::Buttons::Ok, ui::Answer::Ok});
    }
}

}  // namespace vexo::startup

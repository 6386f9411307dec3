/*
 * Checks startup::ErrorReport. userText turns an fb::Error into the user's Russian text. report
 * sends a server error to the showDatabaseError hook and a log line, while other failures get a
 * plain box. The log is trimmed past its limit, the TfDbError dialog folds and unfolds its
 * details, and mostSpecificCode picks among status codes. A shut-down connection ends the program
 * through exitProcess. The hooks are replaced by lambdas so that no real dialog opens and nothing
 * exits; the procedure and shutdown tests raise their errors from a real server.
 */
#include "data/data_module.h"
#include "fb/error.h"
#include "program_folder.h"
#include "qstring_print.h"
#include "startup/error_dialog.h"
#include "startup/error_report.h"
#include "startup/error_texts.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "ui/app_error.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ibase.h>

#include <optional>

using namespace vexo;
using startup::ErrorReport;

namespace {

// Builds an error whose status vector holds just this one code, with SQL code -901.
std::exception_ptr serverError(long code, const std::string& message) {
    return std::make_exception_ptr(fb::Error(message, code, -901, {code}));
}

}  // namespace

TEST(ErrorReport, UserTextRules) {
    struct Case {
        long code;
        std::string message;
        std::optional<std::string> exceptionText;  // as read from a status vector
        QString expected;
    } cases[] = {
        // A procedure's exception read from the server: its text alone.
        {335544517, "exception 1\nE_VEXO\nНет данных\nAt procedure 'P' line: 1, col: 5", "Нет данных", "Нет данных"},
        {335544517, "exception 1\nE_VEXO\nA\r\nB\nAt procedure 'P' line: 1, col: 5", "A\r\nB", "A\r\nB"},
        {335544517, "exception 2\nE_EMPTY\nAt procedure 'P' line: 1, col: 5", "", "Сервер БД InterBase вернул ошибку."},
        // Known by its message alone: everything after the first line break.
        {335544517, "exception 5\r\nE_FAIL\r\nНет данных", std::nullopt, "E_FAIL\r\nНет данных"},
        {335544517, "exception 5\nНет данных", std::nullopt, "Нет данных"},
        {335544517, "Нет перевода строки", std::nullopt, "Нет перевода строки"},
        // Other codes go through the table.
        {335544345, "lock conflict on no wait transaction", std::nullopt, "Конфликт блокировок."},
        {335544354, "x", std::nullopt, "Неправильный индекс (ключ) базы данных."},
        {335999999, "x", std::nullopt, "Сервер БД InterBase вернул ошибку."},
    };
    // A nonempty exceptionText is the whole answer. Without one, the text after the message's
    // first line break is used, whether \r\n or \n, or the whole message if it has no break. Other
    // codes go through the table, and unknown ones fall back to the generic text.
    for (const Case& c : cases) {
        const fb::Error error(c.message, c.code, -836, {c.code}, {}, c.exceptionText);
        EXPECT_EQ(ErrorReport::userText(error), c.expected) << c.message;
    }
}

// Exceptions raised by real procedures and triggers: the user reads the
// procedure's text exactly, the details keep the server's whole message.
TEST(ErrorReport, ProcedureExceptionShowsTheProcedureTextOnly) {
    test::TestDatabase db;
    db.runScript(R"(
create exception e_vexo 'Текст исключения по умолчанию';
create exception e_empty '';
create exception e_value 'Значение @1 недопустимо';
create table t (a integer);
set term ^ ;
create procedure p_text as begin exception e_vexo 'Нет данных за период'; end^
create procedure p_lines as begin
  exception e_vexo 'Первая строка' || ascii_char(13) || ascii_char(10) || 'Вторая строка';
end^
create procedure p_lf as begin exception e_vexo 'Первая' || ascii_char(10) || 'вторая'; end^
create procedure p_default as begin exception e_vexo; end^
create procedure p_empty as begin exception e_empty; end^
create procedure p_using as begin exception e_value using (42); end^
create procedure p_server_like as begin exception e_vexo 'exception 7'; end^
create procedure p_inner as begin exception e_vexo 'Ошибка во вложенной процедуре'; end^
create procedure p_outer as begin execute procedure p_inner; end^
create procedure p_rethrow as begin execute procedure p_inner; when any do exception; end^
create trigger t_bi for t before insert as begin exception e_vexo 'Запись не принята'; end^
set term ; ^
)");
    struct Case {
        std::string sql;
        QString expected;
        std::string where;  // the trace line the details keep
    } cases[] = {
        {"execute procedure p_text", "Нет данных за период", "At procedure 'P_TEXT'"},
        {"execute procedure p_lines", "Первая строка\r\nВторая строка", "At procedure 'P_LINES'"},
        {"execute procedure p_lf", "Первая\nвторая", "At procedure 'P_LF'"},
        {"execute procedure p_default", "Текст исключения по умолчанию", "At procedure 'P_DEFAULT'"},
        {"execute procedure p_empty", "Сервер БД InterBase вернул ошибку.", "At procedure 'P_EMPTY'"},
        {"execute procedure p_using", "Значение 42 недопустимо", "At procedure 'P_USING'"},
        {"execute procedure p_server_like", "exception 7", "At procedure 'P_SERVER_LIKE'"},
        {"execute procedure p_outer", "Ошибка во вложенной процедуре", "At procedure 'P_OUTER'"},
        {"execute procedure p_rethrow", "Ошибка во вложенной процедуре", "At procedure 'P_RETHROW'"},
        {"insert into t values (1)", "Запись не принята", "At trigger 'T_BI'"},
    };
    test::ProgramFolder folder;
    ErrorReport report(folder.path());
    QString shown, details;
    long shownCode = 0;
    // Captures what would be shown instead of opening the dialog.
    report.showDatabaseError = [&](const QString& text, long code, const QString& message) {
        shown = text;
        shownCode = code;
        details = message;
    };
    for (const Case& c : cases) {
        shown.clear();
        details.clear();
        try {
            db.exec(c.sql);
            ADD_FAILURE() << c.sql << " raised nothing";
            // Skips the checks for a statement that did not fail.
            continue;
        } catch (const fb::Error&) {
            // Reported from inside the catch, where current_exception holds the server error.
            report.report(std::current_exception(), nullptr);
        }
        // The user sees the exception text alone, while the details keep the full message from its
        // exception line through the procedure or trigger trace.
        EXPECT_EQ(shown, c.expected) << c.sql;
        EXPECT_EQ(shownCode, 335544517) << c.sql;
        EXPECT_TRUE(details.startsWith("exception ")) << details.toStdString();
        EXPECT_TRUE(details.contains(QString::fromStdString(c.where))) << details.toStdString();
    }

    // A statement of a script loses nothing of the exception on its way.
    try {
        db.runScript("execute procedure p_outer;");
        ADD_FAILURE() << "the script raised nothing";
    } catch (const fb::Error& e) {
        EXPECT_EQ(ErrorReport::userText(e), "Ошибка во вложенной процедуре") << e.what();
    }
}

TEST(ErrorReport, LogIsTrimmedPastItsLimit) {
    test::ProgramFolder folder;
    ErrorReport report(folder.path());
    auto fill = [&](qint64 size) {
        QFile f(report.logPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // Rewrites the log as size bytes of x, replacing whatever the last append left.
        QByteArray body(size, 'x');
        // A line break 40 characters into the part that is kept.
        body[size - ErrorReport::kLogKeep + 40] = '\r';
        body[size - ErrorReport::kLogKeep + 41] = '\n';
        f.write(body);
    };
    fill(100000);
    report.appendLogLine("line");
    // A file of exactly 100000 bytes is not trimmed, so the appended "line\r\n" adds 6 bytes.
    EXPECT_EQ(QFile(report.logPath()).size(), 100000 + 6);

    fill(100001);
    // At 100001 the file is cut to its last kLogKeep bytes, then past the first line break in them
    // (40 x's plus \r\n, 42 bytes), and the 6-byte line is added: kLogKeep - 42 + 6.
    report.appendLogLine("line");
    QFile f(report.logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray kept = f.readAll();
    EXPECT_EQ(kept.size(), ErrorReport::kLogKeep - 42 + 6);
    EXPECT_TRUE(kept.endsWith("xline\r\n"));
}

TEST(ErrorReport, ServerErrorIsLoggedAndShownInRussian) {
    test::ProgramFolder folder;
    test::ScriptedDialogs dialogs;
    ErrorReport report(folder.path());
    QString shown;
    long shownCode = 0;
    report.showDatabaseError = [&](const QString& text, long code, const QString&) {
        shown = text;
        shownCode = code;
    };
    // In the log line the message's newline becomes a space, and the code follows in parentheses.
    report.report(serverError(335544665, "violation of PRIMARY or UNIQUE KEY\nconstraint"), nullptr);
    EXPECT_EQ(shown, "Нарушение уникальности: такая запись уже существует.");
    EXPECT_EQ(shownCode, 335544665);
    QFile f(report.logPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray line = f.readAll();
    EXPECT_TRUE(line.contains(": EIBInterBaseError: violation of PRIMARY or UNIQUE KEY constraint (335544665)\r\n"))
        << line.toStdString();
    // Other failures: a plain box, no log line.
    report.report(std::make_exception_ptr(AppError("Своя ошибка")), nullptr);
    // An AppError goes to a plain box captioned Ошибка.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Своя ошибка");
    EXPECT_EQ(dialogs.messages[0].caption, "Ошибка");
    // The log size is unchanged since the server error's line, so the AppError added nothing.
    EXPECT_EQ(QFile(report.logPath()).size(), line.size());
}

TEST(ErrorReport, DetailsButtonShowsCodeAndMessage) {
    const QString message = "lock conflict on no wait transaction\ndeadlock\nconcurrent transaction number is 42";
    startup::TfDbError dialog("Конфликт блокировок.", 335544345, message);
    EXPECT_EQ(dialog.windowTitle(), "Ошибка сервера БД InterBase");
    auto* basic = dialog.findChild<QWidget*>("pnlBasic");
    auto* details = dialog.findChild<QWidget*>("pnlDetails");
    auto* label = dialog.findChild<QLabel*>("lblMessage");
    auto* code = dialog.findChild<QLineEdit*>("edCode");
    auto* memo = dialog.findChild<QPlainTextEdit*>("memoMessage");
    auto* button = dialog.findChild<QPushButton*>("btnDetails");
    // The dialog's parts are found by object name, and all six must exist.
    ASSERT_TRUE(basic && details && label && code && memo && button);

    EXPECT_EQ(label->text(), "Конфликт блокировок.");
    EXPECT_EQ(code->text(), "335544345");
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_EQ(memo->toPlainText(), message);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(details->isAncestorOf(code) && details->isAncestorOf(memo));
    QStringList captions;
    for (const QLabel* caption : details->findChildren<QLabel*>()) captions << caption->text();
    // Only these two captions sit inside the details panel.
    EXPECT_EQ(captions, QStringList({"Номер ошибки:", "Исходное сообщение об ошибке:"}));

    // Shown and processed, so the widget heights are laid out before they are compared.
    dialog.show();
    QApplication::processEvents();
    const int basicHeight = basic->height();
    ASSERT_GT(basicHeight, 0);
    EXPECT_FALSE(dialog.detailsShown());
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(button->text(), "&Сведения >>");
    // Folded, the dialog is exactly as tall as the basic panel.
    EXPECT_EQ(dialog.height(), basicHeight);

    button->click();
    QApplication::processEvents();
    EXPECT_TRUE(dialog.detailsShown());
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(button->text(), "<< &Сведения");
    EXPECT_GT(details->height(), 0);
    // Unfolded, it grows by exactly the details panel's height; the next click restores the folded
    // state.
    EXPECT_EQ(dialog.height(), basicHeight + details->height());

    button->click();
    QApplication::processEvents();
    EXPECT_FALSE(dialog.detailsShown());
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(button->text(), "&Сведения >>");
    EXPECT_EQ(dialog.height(), basicHeight);
}

// The user's text comes from the code that names the mistake most exactly,
// so one mistake reads the same however the statement carried the value.
TEST(ErrorReport, TheMostSpecificCodeSpeaks) {
    // Frame codes that only say where the failure happened are passed over for a code that names
    // the mistake. With nothing but frames the first code wins, and an empty list gives 0.
    struct Case {
        std::vector<long> codes;
        long chosen;
    } cases[] = {
        {{335544569, 335544436, 335544321, 335544914, 335545033}, 335544914},  // too long, as a parameter
        {{335544321, 335544914, 335545033}, 335544914},                        // too long, as a literal
        {{335544345, 335544878}, 335544345},                                   // lock conflict
        {{335544665, 335545072}, 335544665},                                   // duplicate key
        {{335544569, 335544436}, 335544569},  // nothing but frames: the first
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(startup::mostSpecificCode(c.codes), c.chosen);

    test::TestDatabase db;
    db.runScript("create table T (ID integer not null primary key, S varchar(5));\n");
    QStringList texts;
    // The same too-long value goes once as a parameter and once as a literal, and both must read
    // the same text.
    for (bool parameter : {true, false}) {
        try {
            if (parameter) db.exec("insert into T (ID, S) values (1, ?)", {std::string("abcdefgh")});
            else db.exec("insert into T (ID, S) values (1, 'abcdefgh')");
            ADD_FAILURE() << "an eight-character text in a five-character column";
        } catch (const fb::Error& e) {
            texts << ErrorReport::userText(e);
        }
    }
    EXPECT_EQ(texts, (QStringList{2, QStringLiteral("Строка не помещается в поле: слишком длинное значение.")}));
}

// A connection ended by the server or an administrator is a lost connection:
// the program says so and ends, as when the network is gone.
TEST(ErrorReport, AConnectionShutDownEndsTheProgram) {
    test::TestDatabase db(test::schemaScripts());
    db.commit();
    data::TfDM dm;
    dm.connectDatabase(db.params());
    // The module's own attachment id, so the admin connection ends exactly that one.
    const std::int64_t mine = dm.scalarInt("select current_connection from rdb$database");
    fb::Attachment admin = db.connectAgain();
    // Deleting its MON$ATTACHMENTS row ends that attachment from the server side.
    test::runCommitted(admin, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = " + std::to_string(mine));

    test::ProgramFolder folder;
    test::ScriptedDialogs dialogs;
    ErrorReport report(folder.path());
    int exitCode = -1;
    // Records the exit code instead of ending the test process.
    report.exitProcess = [&](int code) { exitCode = code; };
    // A shut-down connection must never reach the ordinary database error dialog.
    report.showDatabaseError = [](const QString&, long code, const QString&) { FAIL() << "a plain error dialog, code " << code; };
    try {
        dm.execSql("update NASTR set B = B");
        FAIL() << "a shut-down connection answered";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.hasCode(isc_att_shutdown)) << e.what();
        // Given the data module, report treats the shutdown as a lost connection.
        report.report(std::current_exception(), &dm);
    }
    // Exit code 0, after the one lost-connection message.
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith(
        QStringLiteral("Отсутствует соединение с сервером! Все несохраненные данные будут потеряны.")));
}

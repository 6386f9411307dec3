/*
 * Wraps the demo main window so tests can drive the control windows without user input. The
 * constructor installs the control launcher on the main window and replaces its modal show with a
 * hook. The hook counts the launch, shows the window, calls FormShow, hands the window to the
 * test's `drive` callback and then closes it if it is still open. The pick helpers set the
 * institution, the period or the table inside a launched window. The log readers load error.txt
 * from the demo folder, check its CR LF endings, decode it from Windows-1251 and replace the
 * timestamps so lines can be compared with fixed text such as headerLine.
 */
#include "control_fixture.h"

#include "data/dataset_model.h"
#include "data/text_codec.h"
#include "fb/attachment.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>

namespace vexo::test {

// The year fills %1 first; the three strings then fill %2 to %4 in one multi-argument arg call.
// headerLine(2024, "A", "B", "C") gives "[date] Год: 2024, Территория: A, Форма: B, Таблица: C".
QString headerLine(int year, const QString& institution, const QString& form, const QString& table) {
    return QStringLiteral("[date] Год: %1, Территория: %2, Форма: %3, Таблица: %4").arg(year).arg(institution, form, table);
}

ControlDemo::ControlDemo(const std::vector<std::string>& setupSql) : DemoMain(setupSql) {
    launcher_ = &control::ControlLauncher::install(main());
    // The hook enters no event loop of its own. It shows the window, runs `drive` and returns, so
    // the menu action's trigger() returns only after the test has worked the window.
    launcher_->setShowModal([this](control::ControlWindow& w) {
        ++launched;
        w.show();
        w.FormShow();
        if (drive) drive(w);
        // Windows that closed themselves, such as a calculation window after its run, are not
        // closed a second time.
        if (w.isVisible()) w.close();
    });
}

void ControlDemo::pickInstitution(control::ControlWindow& w, const QString& code) { pickLpu(*w.dbgLpu, code); }

void ControlDemo::pickPeriod(control::ControlWindow& w, const QString& name) { pickItem(*w.cbPeriod, name); }

// Turns the table number into its catalogue title by comparing the trimmed, integer-parsed ntbl of
// each entry; if several entries match, the last one wins. The list is then searched for that
// exact title.
void ControlDemo::pickTable(control::ControlWindow& w, int table) {
    QString title;
    for (int i = 0; i < main().catalogue().tableCount(); ++i)
        if (main().catalogue().table(i).ntbl.trimmed().toInt() == table) title = main().catalogue().table(i).title;
    const auto found = w.ListBox1->findItems(title, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << table;
    w.ListBox1->setCurrentItem(found.front());
}

QByteArray ControlDemo::logBytes() const {
    QFile f(logPath());
    // A missing or unreadable log gives empty bytes, so "no log" and "empty log" look the same to
    // the tests.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ControlDemo::logLines() const {
    const QByteArray bytes = logBytes();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << "the last line ends with CR LF";
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare LF at byte " << i;
    QString text = data::fromCp1251(bytes.toStdString());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // A file that ends in CR LF splits into a final empty piece, which is dropped so the line
    // count matches the written lines.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    // Only a bracketed stamp at the start of a line is replaced, with one or two hour digits
    // allowed. The text after it is kept, so stamp lines compare equal to headerLine output.
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{2}\\.\\d{2}\\.\\d{4} \\d{1,2}:\\d{2}\\]"));
    for (QString& line : lines) line.replace(stamp, QStringLiteral("[date]"));
    return lines;
}

}  // namespace vexo::test

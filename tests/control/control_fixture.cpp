#include "control_fixture.h"

#include "placement_isolation.h"

#include "data/dataset_model.h"
#include "data/text_codec.h"
#include "fb/attachment.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>

namespace vexo::test {

QString headerLine(int year, const QString& institution, const QString& form, const QString& table) {
    return QStringLiteral("[date] Год: %1, Территория: %2, Форма: %3, Таблица: %4").arg(year).arg(institution, form, table);
}

ControlDemo::ControlDemo(const std::vector<std::string>& setupSql) {
    isolatePlacementStore();
    useEmbeddedEngine();
    const std::filesystem::path copy = folder_.path() / "vexo.gdb";
    std::filesystem::copy_file(VEXO_DEMO_DATABASE, copy);
    params_.database = copy.string();
    {
        fb::Attachment other = fb::Attachment::attach(params_);
        for (const std::string& sql : setupSql) runCommitted(other, sql);
        year = std::stoi(readCommitted(other, "select max(GOD) from TBL where NTBL = 1"));
        other.detach();
    }
    dm.connectDatabase(params_);
    dm.openAll();
    errors_ = std::make_unique<startup::ErrorReport>(folder());
    errors_->exitProcess = [](int) {};
    errors_->showDatabaseError = [this](const QString& text, long, const QString&) {
        dialogs.message({text, QStringLiteral("Ошибка"), ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok});
    };
    main_ = std::make_unique<workspace::TfMain>(dm, *errors_);
    main_->setProgramFolder(folder());
    const int y = year;
    main_->setClock([y] { return QDate(y, 11, 20); });
    main_->rights().setPasswordsOff();
    launcher_ = &control::ControlLauncher::install(*main_);
    launcher_->setShowModal([this](control::ControlWindow& w) {
        ++launched;
        w.show();
        w.FormShow();
        if (drive) drive(w);
        if (w.isVisible()) w.close();
    });
    main_->show();
    QApplication::processEvents();
}

ControlDemo::~ControlDemo() {
    if (main_) main_->close();
    main_.reset();
}

QString ControlDemo::folder() const { return QString::fromStdString(folder_.path().string()) + "/"; }

void ControlDemo::openTable(int table, const QString& lpu, const QString& period, int y) {
    main_->showTableAt(table, lpu, period, y, QString(), QString());
    QApplication::processEvents();
    ASSERT_NE(main_->currentTableInfo(), nullptr);
    ASSERT_EQ(main_->currentTableInfo()->ntbl.trimmed().toInt(), table);
}

void ControlDemo::pickInstitution(control::ControlWindow& w, const QString& code) {
    ASSERT_TRUE(dm.lpu->locate("A", code)) << code.toStdString();
    w.dbgLpu->setCurrentIndex(w.dbgLpu->model()->index(dm.lpu->recNo(), 0));
    ASSERT_EQ(dm.lpu->text("A").trimmed(), code);
}

void ControlDemo::pickPeriod(control::ControlWindow& w, const QString& name) {
    const int i = w.cbPeriod->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    w.cbPeriod->setCurrentIndex(i);
}

void ControlDemo::pickTable(control::ControlWindow& w, int table) {
    QString title;
    for (int i = 0; i < main_->catalogue().tableCount(); ++i)
        if (main_->catalogue().table(i).ntbl.trimmed().toInt() == table) title = main_->catalogue().table(i).title;
    const auto found = w.ListBox1->findItems(title, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << table;
    w.ListBox1->setCurrentItem(found.front());
}

QByteArray ControlDemo::logBytes() const {
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList ControlDemo::logLines() const {
    const QByteArray bytes = logBytes();
    EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith("\r\n")) << "the last line ends with CR LF";
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
        EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a bare LF at byte " << i;
    QString text = data::fromCp1251(bytes.toStdString());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{2}\\.\\d{2}\\.\\d{4} \\d{1,2}:\\d{2}\\]"));
    for (QString& line : lines) line.replace(stamp, QStringLiteral("[date]"));
    return lines;
}

std::string ControlDemo::stored(const std::string& sql) {
    fb::Attachment other = fb::Attachment::attach(params_);
    const std::string value = readCommitted(other, sql);
    other.detach();
    return value;
}

void ControlDemo::run(const std::string& sql) {
    fb::Attachment other = fb::Attachment::attach(params_);
    runCommitted(other, sql);
    other.detach();
}

}  // namespace vexo::test

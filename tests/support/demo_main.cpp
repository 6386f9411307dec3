/*
 * Runs the main window over a private demo copy and drives it as a user would. The constructor's
 * order matters: the placement store is redirected, the copy is made and changed, dm attaches and
 * opens its datasets, and only then are the error report and the window built on it. The helpers
 * open tables, pick records and list items, and fire menu items, processing events after each
 * step. stored and run reach the copy through short-lived attachments of their own.
 */
#include "demo_main.h"

#include "demo_copy.h"

#include "placement_isolation.h"

#include "fb/attachment.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <filesystem>

namespace vexo::test {

DemoMain::DemoMain(const std::vector<std::string>& setupSql, const std::function<void(workspace::TfMain&)>& beforeShow) {
    isolatePlacementStore();
    // The copy is changed before dm attaches, so the datasets opened next already see what
    // setupSql did.
    year = copyDemo(folder_.path(), setupSql, params_);
    dm.connectDatabase(params_);
    dm.openAll();
    errors_ = std::make_unique<startup::ErrorReport>(folder());
    // A fatal error must not end the test process, and a database error becomes one recorded
    // "Ошибка" box.
    errors_->exitProcess = [](int) {};
    errors_->showDatabaseError = [this](const QString& text, long, const QString&) {
        dialogs.message({text, QStringLiteral("Ошибка"), ui::Icon::Error, ui::Buttons::Ok, ui::Answer::Ok});
    };
    main_ = std::make_unique<workspace::TfMain>(dm, *errors_);
    main_->setProgramFolder(folder());
    const int y = year;
    main_->setClock([y] { return QDate(y, 11, 20); });
    main_->rights().setPasswordsOff();
    if (beforeShow) beforeShow(*main_);
    main_->show();
    QApplication::processEvents();
}

DemoMain::~DemoMain() {
    if (main_) main_->close();
    main_.reset();
}

void DemoMain::pickLpu(QAbstractItemView& grid, const QString& code) {
    ASSERT_TRUE(dm.lpu->locate("A", code)) << code.toStdString();
    // The grid row comes from dm.lpu's record number after locate, so the grid must list dm.lpu in
    // the dataset's own order.
    grid.setCurrentIndex(grid.model()->index(dm.lpu->recNo(), 0));
    ASSERT_EQ(dm.lpu->text("A").trimmed(), code);
}

void DemoMain::pickItem(QComboBox& box, const QString& text) {
    const int i = box.findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box.setCurrentIndex(i);
}

QString DemoMain::folder() const { return QString::fromStdString(folder_.path().string()) + "/"; }

void DemoMain::openTable(int table, const QString& lpu, const QString& period, int y) {
    main_->showTableAt(table, lpu, period, y, QString(), QString());
    QApplication::processEvents();
    ASSERT_NE(main_->currentTableInfo(), nullptr);
    ASSERT_EQ(main_->currentTableInfo()->ntbl.trimmed().toInt(), table);
}

std::string DemoMain::stored(const std::string& sql) {
    fb::Attachment other = fb::Attachment::attach(params_);
    const std::string value = readCommitted(other, sql);
    other.detach();
    return value;
}

void DemoMain::run(const std::string& sql) {
    fb::Attachment other = fb::Attachment::attach(params_);
    runCommitted(other, sql);
    other.detach();
}

void DemoMain::trigger(workspace::MenuItem item) {
    QAction* action = main().mainMenu().action(item);
    ASSERT_TRUE(action->isEnabled()) << static_cast<int>(item);
    action->trigger();
    QApplication::processEvents();
}

}  // namespace vexo::test

// The transfer windows TfMove, TFChoiceGrf and TfMoveGSO and their launch
// from the main window's copy and move items, driven through the controls on
// copies of the demo database (offscreen).
#include "demo_main.h"
#include "qstring_print.h"

#include "data/data_module.h"
#include "exchange/tf_choice_grf.h"
#include "exchange/tf_choice_tbl.h"
#include "exchange/tf_move.h"
#include "exchange/tf_move_gso.h"
#include "exchange/transfer_launcher.h"
#include "exchange/transfer_texts.h"
#include "settings/codifier_grid.h"
#include "startup/user_rights.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::test {
namespace {

using exchange::TransferMode;
using M = workspace::MenuItem;
namespace tt = exchange::transfer_texts;

// The demo's main window with the transfer windows plugged in; each window is
// shown as the user sees it, worked by `move` or `group`, then closed.
struct TransferDemo : DemoMain {
    explicit TransferDemo(const std::vector<std::string>& setupSql = {}) : DemoMain(setupSql) {
        auto& launcher = exchange::TransferLauncher::install(main());
        // The first callback handles TfMove and the second TfMoveGSO; each stands in for showing
        // the window modally, so trigger() returns only after the test's callback has run and the
        // window is closed.
        launcher.setShowModal(
            [this](exchange::TfMove& w) {
                // Counts each window that gets as far as opening, so a test can tell whether a
                // check in the main window refused the launch first (see the rights test, where it
                // stays 0).
                ++opened;
                // Replaces the window's own way of showing the column chooser, so a test's
                // `columns` callback can work the chooser the same way `move` works the window.
                w.showChooser = [this](exchange::TFChoiceGrf& c) {
                    c.show();
                    // Lets the show and layout finish before the callback reads visibility or
                    // geometry.
                    QApplication::processEvents();
                    if (columns) columns(c);
                    // Clicking btnClose is what accepts the choice. When nothing is ticked, the
                    // chooser refuses and stays open; a test can then tick an item and leave this
                    // click to accept it.
                    if (c.isVisible()) c.btnClose->click();
                };
                w.show();
                QApplication::processEvents();
                // With no callback set, the window is only shown and closed.
                if (move) move(w);
                // After closing, the main window's row events are back on and its rows are
                // reselected, as the first test checks once trigger() returns.
                w.close();
            },
            [this](exchange::TfMoveGSO& w) {
                ++opened;
                w.showChooser = [this](exchange::TFChoiceTbl& c) {
                    c.show();
                    QApplication::processEvents();
                    if (tables) tables(c);
                    if (c.isVisible()) c.btnClose->click();
                };
                w.show();
                QApplication::processEvents();
                if (group) group(w);
                w.close();
            });
    }
    // The callbacks are read when a window opens, not when the demo is built. Tests may therefore
    // set or replace them between triggers, or even inside another callback before the click that
    // needs them.
    std::function<void(exchange::TfMove&)> move;
    std::function<void(exchange::TFChoiceGrf&)> columns;
    std::function<void(exchange::TfMoveGSO&)> group;
    std::function<void(exchange::TFChoiceTbl&)> tables;
    int opened = 0;
};

// Clears February for table 7 on 010101. The copy or move from January then lands in an empty
// period, and counting February afterwards gives exactly the five January rows.
const char* kNoFebruary = "delete from tbl where ntbl=7 and lpu='010101' and period='02'";

TEST(TransferWindow, CopyOpensOnTheCurrentRowAndCopiesToTheChosenPeriod) {
    TransferDemo d({kNoFebruary});
    // The copy window starts from what is open here: table 7, territory 010101, period 01.
    d.openTable(7, "010101", "01", d.year);
    const QString title = d.main().currentTableInfo()->title;
    d.move = [&](exchange::TfMove& w) {
        EXPECT_EQ(w.windowTitle(), "Копирование данных");
        EXPECT_EQ(w.btnMove->text(), "&Скопировать");
        EXPECT_EQ(w.lblTables->text(), "Скопировать данные в таблицу:");
        EXPECT_EQ(w.lblLpu->text(), "Скопировать данные на территорию");
        EXPECT_EQ(w.gbPeriod->title(), " Скопировать данные на период ");
        EXPECT_EQ(w.lblSource->text(), "Таблица: " + title + "\nТерритория: Областная клиническая больница;\n"
                                       "Отчетный период: Январь " + QString::number(d.year) + " год");
        EXPECT_EQ(w.cbTable->currentText(), title);
        // The territory grid is positioned on the source territory, not just showing its name.
        EXPECT_EQ(d.dm.lpu->text("A").trimmed(), "010101");
        EXPECT_EQ(w.cbPeriod->currentText(), "Январь");
        EXPECT_GE(w.cbPeriod->findText("Январь - Ноябрь"), 0);  // the hidden periods too
        EXPECT_EQ(w.seYear->value(), d.year);
        EXPECT_TRUE(w.gbColumns->isVisible());
        EXPECT_EQ(w.cbAllColumns->checkState(), Qt::Checked);
        EXPECT_FALSE(w.btnColumns->isEnabled());
        EXPECT_FALSE(w.Gauge1->isVisible());
        // The main window's row events are off: a new row gets no key from it.
        d.dm.tblYear->append();
        // The key stays empty because the main window's handler that fills it is switched off
        // while the transfer window is open.
        EXPECT_EQ(d.dm.tblYear->text("LPU"), "");
        d.dm.tblYear->cancel();

        // February differs from the source January, so the copy is accepted without the mustDiffer
        // refusal the move test provokes.
        DemoMain::pickItem(*w.cbPeriod, "Февраль");
        w.btnMove->click();
        // Only the finished message appears: the copy ran with all columns and raised nothing
        // else.
        EXPECT_EQ(d.dialogs.texts(), QStringList{tt::finished(TransferMode::Copy)});
        EXPECT_FALSE(w.Gauge1->isVisible());
        EXPECT_TRUE(w.isVisible());  // open for the next transfer
    };
    d.trigger(M::CopyData);
    EXPECT_EQ(d.opened, 1);
    // Five rows in February, the same as the January rows copied from.
    EXPECT_EQ(d.stored("select count(*) from tbl where ntbl=7 and lpu='010101' and god=" + std::to_string(d.year) +
                       " and period='02'"),
              "5");
    // The main window's rows are selected again, and their events are back.
    EXPECT_EQ(d.dm.tblYear->recordCount(), 5);
    d.dm.tblYear->append();
    // Compare the empty LPU while the window was open: the handler fills the key again now.
    EXPECT_EQ(d.dm.tblYear->text("LPU").trimmed(), "010101");
    d.dm.tblYear->cancel();
}

TEST(TransferWindow, ColumnChooserListsTheColumnsOfTheTargetYear) {
    DemoMain d;
    // Table 360 gained column 7 in 2016 and column 8 in 2019.
    const QStringList before2016 = exchange::TFChoiceGrf(d.dm, 360, 2015).names();
    const QStringList now = exchange::TFChoiceGrf(d.dm, 360, d.year).names();
    EXPECT_FALSE(before2016.contains("n7"));
    EXPECT_TRUE(now.contains("n7"));
    EXPECT_TRUE(now.contains("n8"));
    // Every name offered for choosing is an n-column.
    for (const QString& name : now) EXPECT_TRUE(name.startsWith('n') || name.startsWith('N')) << name;
}

TEST(TransferWindow, MoveHasItsOwnWordsAndNoColumnChoice) {
    TransferDemo d({kNoFebruary});
    d.openTable(7, "010101", "01", d.year);
    d.move = [&](exchange::TfMove& w) {
        EXPECT_EQ(w.windowTitle(), "Перенос данных");
        EXPECT_EQ(w.btnMove->text(), "&Перенести");
        EXPECT_EQ(w.lblTables->text(), " Перенести данные в таблицу:");
        EXPECT_EQ(w.lblLpu->text(), "Перенести данные на учреждение");
        EXPECT_EQ(w.gbPeriod->title(), " Перенести данные на период ");
        EXPECT_FALSE(w.gbColumns->isVisible());
        // The target is still the source's own table, territory and period, so this click yields
        // the mustDiffer message listed first below.
        w.btnMove->click();  // the same conditions
        DemoMain::pickItem(*w.cbPeriod, "Февраль");
        w.btnMove->click();
    };
    d.trigger(M::MoveData);
    // The messages come in click order: the refusal first, then the finished message.
    EXPECT_EQ(d.dialogs.texts(), (QStringList{tt::mustDiffer(TransferMode::Move), tt::finished(TransferMode::Move)}));
    const std::string rows = "select count(*) from tbl where ntbl=7 and lpu='010101' and god=" + std::to_string(d.year);
    // Unlike a copy, a move leaves the source period empty.
    EXPECT_EQ(d.stored(rows + " and period='01'"), "0");
    EXPECT_EQ(d.stored(rows + " and period='02'"), "5");
}

TEST(TransferWindow, ColumnChooserTicksKeepsAndRefuses) {
    // Setting n4 in January makes its absence in February provable: a copy of only n3 must leave
    // n4 null there.
    TransferDemo d({kNoFebruary, "update tbl set n4 = 1 where ntbl=7 and lpu='010101' and period='01'"});
    d.openTable(7, "010101", "01", d.year);
    // Counts the chooser's openings. The first tests the refusal; the second checks that the saved
    // choice comes back.
    int round = 0;
    d.columns = [&](exchange::TFChoiceGrf& c) {
        EXPECT_EQ(c.windowTitle(), "Выбор граф");
        // Table 7 offers the same three columns on both openings.
        EXPECT_EQ(c.names(), (QStringList{"n3", "n4", "n5"}));
        if (round++ == 0) {
            // Nothing ticked: refused, the box cleared, the chooser stays.
            c.sbClearAll->click();
            c.btnClose->click();
            EXPECT_TRUE(c.isVisible());
            // After the refusal, n3 is ticked, and the hook's closing click accepts it.
            c.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        } else {
            // The setting brought the last choice back.
            EXPECT_EQ(c.CheckListBox1->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(c.CheckListBox1->item(1)->checkState(), Qt::Unchecked);
        }
    };
    d.move = [&](exchange::TfMove& w) {
        // Unticking "all columns" is what enables the column button.
        w.cbAllColumns->click();
        EXPECT_TRUE(w.btnColumns->isEnabled());
        w.btnColumns->click();
        // Partly checked marks that a subset, here n3 alone, was chosen.
        EXPECT_EQ(w.cbAllColumns->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(w.columns(), QStringList{"n3"});
        // The second opening reads the choice back from the saved setting.
        w.btnColumns->click();
        DemoMain::pickItem(*w.cbPeriod, "Февраль");
        w.btnMove->click();
    };
    d.trigger(M::CopyData);
    // kNoColumnChosen comes only from the first opening; the second closes with n3 still ticked.
    EXPECT_EQ(d.dialogs.texts(), (QStringList{tt::kNoColumnChosen, tt::finished(TransferMode::Copy)}));
    // Commits the setting that the chooser wrote, so stored() can read it.
    d.dm.commitRetaining();
    // "0;" lists the ticked item index 0 followed by a separator.
    EXPECT_EQ(d.stored("select b from nastr where a='ChoiceGrf'"), "0;");
    const std::string feb =
        " from tbl where ntbl=7 and lpu='010101' and god=" + std::to_string(d.year) + " and period='02'";
    // 5 rows, 5 with n3, 0 with n4: only the chosen column went across, even though n4 was 1 in
    // every January row.
    EXPECT_EQ(d.stored("select count(*) || '/' || count(n3) || '/' || count(n4)" + feb), "5/5/0");
}

TEST(TransferWindow, LaunchNeedsTheRightsToTheCurrentTable) {
    TransferDemo d;
    d.openTable(7, "010101", "01", d.year);
    startup::UserRights& rights = d.main().rights();
    rights.userName = "oper";
    rights.editAll = false;
    // The list names tables 1, 2 and 3 but not 7, the open table. The launch must therefore be
    // refused before any window opens.
    rights.editableList = "1;2;3;";
    d.trigger(M::MoveData);
    EXPECT_EQ(d.opened, 0);
    // On failure, the message prints every dialog text joined by "|".
    EXPECT_TRUE(d.dialogs.texts().contains(workspace::TfMain::kNoEditRights)) << d.dialogs.texts().join("|");
}

TEST(TransferWindow, GroupWindowMovesBetweenTerritoriesWithTheFilterOff) {
    TransferDemo d;
    d.openTable(360, "010101", "год", d.year);
    const bool filteredBefore = d.dm.lpu->isFiltered();
    d.group = [&](exchange::TfMoveGSO& w) {
        EXPECT_EQ(w.windowTitle(), "Перенос данных");
        EXPECT_EQ(w.lblTarget->text(), "Перенести данные на территорию");
        EXPECT_EQ(w.lblSource->text(), "Перенести данные из территории");
        EXPECT_TRUE(w.rbCurrent->isChecked());
        EXPECT_FALSE(w.btnChoice->isEnabled());
        // The filter is off while the window is open, so every territory can be picked as the
        // target.
        EXPECT_FALSE(d.dm.lpu->isFiltered());
        // Both grids on the default territory.
        EXPECT_EQ(d.dm.lpu->text("A").trimmed(), "010101");
        EXPECT_EQ(w.request().source, "010101");
        w.btnMove->click();  // the same territory
        // "Выбор..." with nothing chosen.
        w.rbChoice->click();
        EXPECT_TRUE(w.btnChoice->isEnabled());
        // Picks 010100 as the target. With rbChoice on and no table ticked, the next click yields
        // kNoTableChosen.
        d.pickLpu(*w.DBGrid1, "010100");
        w.btnMove->click();
        // Set inside the callback, just before btnChoice opens the table chooser. It ticks only
        // the row whose text contains the title.
        d.tables = [](exchange::TFChoiceTbl& c) {
            for (int i = 0; i < c.CheckListBox1->count(); ++i)
                if (c.CheckListBox1->item(i)->text().contains(QStringLiteral("Использование коечного фонда")))
                    c.CheckListBox1->item(i)->setCheckState(Qt::Checked);
        };
        w.btnChoice->click();
        // The request now carries the single ticked table.
        EXPECT_EQ(w.request().tables, std::vector<int>{360});
        w.btnMove->click();
    };
    d.trigger(M::MoveData);
    EXPECT_EQ(d.opened, 1);
    // One message per click on btnMove, in order: same territory, no table, done.
    EXPECT_EQ(d.dialogs.texts(), (QStringList{tt::kGroupMustDiffer, tt::kNoTableChosen, tt::kGroupDone}));
    EXPECT_EQ(d.dm.lpu->isFiltered(), filteredBefore);
    const std::string y = std::to_string(d.year);
    // The target's rows are counted in svod, while the source's rows in tbl are gone.
    EXPECT_EQ(d.stored("select count(*) from svod where ntbl=360 and lpu='010100' and god=" + y), "6");
    EXPECT_EQ(d.stored("select count(*) from tbl where ntbl=360 and lpu='010101' and god=" + y), "0");
}

TEST(TransferWindow, GroupCopyHasItsOwnWords) {
    TransferDemo d;
    d.openTable(360, "010101", "год", d.year);
    // Only the wording is checked; nothing is clicked, so the window just opens and closes.
    d.group = [&](exchange::TfMoveGSO& w) {
        EXPECT_EQ(w.windowTitle(), "Копирование данных");
        EXPECT_EQ(w.lblTarget->text(), "Скопировать данные на территорию");
        EXPECT_EQ(w.lblSource->text(), "Скопировать данные из территории");
        EXPECT_EQ(w.btnMove->text(), "&Скопировать");
    };
    d.trigger(M::CopyData);
    EXPECT_EQ(d.opened, 1);
}

// For looking at the windows with one's own eyes: VEXO_EXCHANGE_SCREENSHOTS=folder
// saves TfMove in both modes, the column chooser and TfMoveGSO.
TEST(TransferWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_EXCHANGE_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_EXCHANGE_SCREENSHOTS to a folder";
    TransferDemo d;
    const auto save = [&](QWidget& w, const QString& name) {
        // Lets pending paints finish so the grab shows the current state.
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    d.openTable(7, "010101", "01", d.year);
    d.columns = [&](exchange::TFChoiceGrf& c) {
        // Ticks an item before the shot. The hook's closing click then accepts it, so the window's
        // shot after it shows the chosen-columns state.
        c.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        save(c, "choice-columns");
    };
    d.move = [&](exchange::TfMove& w) {
        save(w, w.mode() == TransferMode::Copy ? "move-copy" : "move-move");
        // Move mode has no column group, so only the copy window goes on to the chooser.
        if (w.mode() != TransferMode::Copy) return;
        w.cbAllColumns->click();
        w.btnColumns->click();
        save(w, "move-copy-columns");
    };
    d.trigger(M::CopyData);
    d.trigger(M::MoveData);
    // With table 360 open, the same MoveData item brings up TfMoveGSO, as in the group tests.
    d.openTable(360, "010101", "год", d.year);
    d.group = [&](exchange::TfMoveGSO& w) { save(w, "move-gso"); };
    d.trigger(M::MoveData);
}

}  // namespace
}  // namespace vexo::test

// The tab "Территория" through its widgets on a copy of the demo database:
// the pending and remembered territory, "При&менить", the double click, the
// closing question, delete and delete-all, new territories by the wizard.
#include "codifier_fixture.h"

#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "settings/territory_tab.h"
#include "settings/tf_wizard_svod.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexo;
using Nav = grid::DatasetNavigator;
using settings::TerritoryTab;
using test::CodifierDemo;

namespace {

// The tab as the dialog shows it: at the default territory, entered.
struct TerritoryDemo {
    // The steps run in the order the dialog takes them: size, show, move to the default territory,
    // enter. processEvents then delivers what is pending before a test reads the state.
    explicit TerritoryDemo(const std::vector<std::string>& setup = {}, CodifierDemo::Options options = {})
        : demo(setup, options), tab(demo.context) {
        tab.resize(466, 330);
        tab.show();
        tab.moveToDefault();
        tab.enter();
        QApplication::processEvents();
    }
    // The stored default territory.
    std::string lpuDefa() { return demo.stored("select b from nastr where a = 'LPUDefa'"); }

    // demo is declared before tab, so it is built first; the tab's initializer needs demo.context.
    CodifierDemo demo;
    TerritoryTab tab;
};

}  // namespace

TEST(TerritoryTab, OpensAtTheDefaultTerritoryAmongInstitutionsWithApplyDisabled) {
    TerritoryDemo t;
    EXPECT_EQ(t.demo.current(), QStringLiteral("010101"));
    EXPECT_EQ(t.tab.choice().remembered(), QStringLiteral("010101"));
    EXPECT_EQ(t.tab.choice().pending(), QStringLiteral("010101"));
    EXPECT_FALSE(t.tab.btnApply->isEnabled());
    // Every listed row has a blank A3: consolidations stay out of this list.
    for (const QString& a3 : t.demo.column("A3")) EXPECT_TRUE(a3.trimmed().isEmpty()) << a3.toStdString();
    EXPECT_TRUE(t.demo.column("A").contains(QStringLiteral("019990"))) << "plain territories are listed";
}

// Every way of moving makes the row pending and enables "При&менить", which
// writes it; staying on the row changes nothing.
TEST(TerritoryTab, MovingMakesTheRowPendingAndApplyWritesIt) {
    // An empty code means the row stays where it was, and "При&менить" must stay disabled.
    struct Case {
        const char* what;
        std::function<void(TerritoryDemo&)> move;
        QString code;  // empty: the row stays
    } cases[] = {
        {"a click on another row", [](TerritoryDemo& t) { t.demo.clickRow(*t.tab.DBGrid2, "010201"); }, "010201"},
        {"the navigator's next", [](TerritoryDemo& t) { t.tab.dbnLpu->button(Nav::Next)->click(); }, "010102"},
        {"typing a name", [](TerritoryDemo& t) { t.tab.DBGrid2->keyboardSearch(QStringLiteral("Луговская Ц")); },
         "010501"},
        {"a click on the current row", [](TerritoryDemo& t) { t.demo.clickRow(*t.tab.DBGrid2, "010101"); }, {}},
    };
    for (const Case& c : cases) {
        TerritoryDemo t;
        c.move(t);
        // Lets the grid deliver the row change before the tab's state is read.
        QApplication::processEvents();
        if (c.code.isEmpty()) {
            EXPECT_FALSE(t.tab.btnApply->isEnabled()) << c.what;
            continue;
        }
        EXPECT_EQ(t.demo.current(), c.code) << c.what;
        EXPECT_EQ(t.tab.choice().pending(), c.code) << c.what;
        ASSERT_TRUE(t.tab.btnApply->isEnabled()) << c.what;
        // Applying writes LPUDefa and disables the button again.
        t.tab.btnApply->click();
        EXPECT_FALSE(t.tab.btnApply->isEnabled()) << c.what;
        EXPECT_EQ(t.lpuDefa(), c.code.toStdString()) << c.what;
    }
}

TEST(TerritoryTab, ADoubleClickChoosesTheTerritoryAndClosesTheWindow) {
    TerritoryDemo t;
    QSignalSpy closing(&t.tab, &TerritoryTab::closeRequested);
    t.demo.clickRow(*t.tab.DBGrid2, "010301");
    // The cell of the row just clicked, where the double click lands.
    const QRect cell = t.tab.DBGrid2->visualRect(t.tab.DBGrid2->currentIndex());
    // What a double click delivers: press, release, press, double click, release.
    QWidget* viewport = t.tab.DBGrid2->viewport();
    // The press and release around mouseDClick complete the sequence a real double click produces.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mousePress(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, cell.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, cell.center());
    // One double click gives exactly one request to close, writes LPUDefa and leaves nothing to
    // apply.
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(t.lpuDefa(), "010301");
    EXPECT_FALSE(t.tab.btnApply->isEnabled());
}

// Closing with a territory chosen but not applied: Yes writes it, No keeps
// the stored one, Cancel keeps the window with the codifier back on
// institutions at the remembered territory. No window needed.
TEST(TerritoryChoice, TheClosingQuestion) {
    struct Case {
        ui::Answer answer;
        bool closes;
        const char* stored;
    } cases[] = {{ui::Answer::Yes, true, "010201"}, {ui::Answer::No, true, "010101"}, {ui::Answer::Cancel, false, "010101"}};
    for (const Case& c : cases) {
        CodifierDemo demo;
        // TerritoryChoice is tested alone, on the data module only.
        settings::TerritoryChoice choice(demo.dm);
        // Remembering 010101 and then moving to 010201 leaves 010201 pending.
        choice.remember("010101");
        choice.rowChanged("010201");
        demo.dm.setLpuFilterMode(1);  // as the tab "Своды" leaves it
        demo.dialogs.answer(c.answer);
        // confirmClose answers whether the window may close.
        EXPECT_EQ(choice.confirmClose(), c.closes);
        ASSERT_EQ(demo.dialogs.messages.size(), 1);
        const ui::MessageRequest& q = demo.dialogs.messages.front();
        EXPECT_EQ(q.text, QStringLiteral("Сохранить изменения на закладке \"Территория\"?"));
        EXPECT_EQ(q.caption, QStringLiteral("Сохранение"));
        EXPECT_EQ(q.buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(demo.stored("select b from nastr where a = 'LPUDefa'"), c.stored);
        // Cancel puts the codifier back on institutions (filter mode 0, filtered) at the
        // remembered row, and resets the pending row to it.
        if (!c.closes) {
            EXPECT_EQ(demo.dm.lpuFilterMode(), 0);
            EXPECT_TRUE(demo.dm.lpu->isFiltered());
            EXPECT_EQ(demo.current(), QStringLiteral("010101"));
            EXPECT_EQ(choice.pending(), QStringLiteral("010101"));
        }
    }
    // Entering the grid at the remembered row makes nothing pending, so closing asks no question.
    CodifierDemo demo;
    settings::TerritoryChoice untouched(demo.dm);
    untouched.remember("010101");
    untouched.enterGrid("010101");
    EXPECT_FALSE(untouched.applyEnabled()) << "entering the grid enables nothing";
    EXPECT_TRUE(untouched.confirmClose());
    EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << "nothing to save, nothing asked";
}

TEST(TerritoryTab, TheTabLeftRemembersItsRow) {
    TerritoryDemo t;
    t.demo.clickRow(*t.tab.DBGrid2, "010402");
    // After leaving, the filter mode and the current row are disturbed; entering again must
    // restore the row left.
    t.tab.leave();
    t.demo.dm.setLpuFilterMode(1);
    t.demo.dm.lpu->first();
    t.tab.enter();
    EXPECT_EQ(t.demo.current(), QStringLiteral("010402"));
    EXPECT_EQ(t.tab.choice().remembered(), QStringLiteral("010402"));
    EXPECT_EQ(t.tab.choice().pending(), QStringLiteral("010402"));
}

TEST(TerritoryTab, NavigatorDeleteIsConfirmedAndCommitted) {
    struct Case {
        ui::Answer answer;
        const char* left;
    } cases[] = {{ui::Answer::Cancel, "1"}, {ui::Answer::Ok, "0"}};
    for (const Case& c : cases) {
        TerritoryDemo t;
        t.demo.clickRow(*t.tab.DBGrid2, "010290");
        t.demo.dialogs.answer(c.answer);
        t.tab.dbnLpu->button(Nav::Delete)->click();
        // value(0) gives an empty request if no question was asked, so the check fails instead of
        // reading past the end.
        EXPECT_EQ(t.demo.dialogs.messages.value(0).caption, QStringLiteral("Удаление"));
        EXPECT_EQ(t.demo.stored("select count(*) from kodif where a = '010290'"), c.left);
    }
}

// Delete-all empties the list of territories; the consolidations stay, and
// the question says so.
TEST(TerritoryTab, DeleteAllTakesTheTerritoriesAndLeavesTheConsolidations) {
    // Consolidations have a non-blank A3. Territories have a NULL or blank A3; coalesce covers the
    // NULL.
    const std::string consolidations = "select count(*) from kodif where trim(a3) <> ''";
    const std::string territories = "select count(*) from kodif where coalesce(trim(a3), '') = ''";
    TerritoryDemo t;
    const std::string before = t.demo.stored(consolidations);
    ASSERT_TRUE(t.tab.btnDelAllLpu->isEnabled());

    // Cancel deletes nothing.
    t.demo.dialogs.answer(ui::Answer::Cancel);
    t.tab.btnDelAllLpu->click();
    EXPECT_NE(t.demo.stored(territories), "0");

    t.demo.dialogs.answer(ui::Answer::Ok);
    t.tab.btnDelAllLpu->click();
    // back() is the question of the second click.
    const ui::MessageRequest& q = t.demo.dialogs.messages.back();
    EXPECT_EQ(q.text, QStringLiteral("Удалить все территории из справочника? Своды при этом останутся в справочнике."));
    EXPECT_EQ(q.caption, QStringLiteral("Удаление"));
    EXPECT_EQ(q.buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(q.defaultButton, ui::Answer::Cancel);
    EXPECT_EQ(t.demo.stored(territories), "0");
    EXPECT_EQ(t.demo.stored(consolidations), before);
    // Emptied, the list disables delete-all and leaves nothing to apply.
    EXPECT_EQ(t.demo.dm.lpu->recordCount(), 0);
    EXPECT_FALSE(t.tab.btnDelAllLpu->isEnabled()) << "an empty list has nothing to delete";
    EXPECT_FALSE(t.tab.btnApply->isEnabled());
}

TEST(TerritoryTab, NavigatorInsertAddsATerritoryThroughTheWizard) {
    TerritoryDemo t;
    QString title, code;
    // The hook gets the wizard that the Insert button opens and drives it as a user would, keeping
    // its title and code for the checks.
    t.tab.runWizard = [&](settings::TfWizardSvod& w) {
        title = w.windowTitle();
        code = w.cbKod->currentText();
        w.eNaim->setText(QStringLiteral("Новый ФАП"));
        w.btnCreate->click();
    };
    t.tab.dbnLpu->button(Nav::Insert)->click();
    EXPECT_EQ(title, QStringLiteral("Новая территория"));
    EXPECT_EQ(t.demo.stored("select b from kodif where a = '00" + code.toStdString() + "'"), "Новый ФАП");
    // The new territory is listed. The row stays at 010101 with nothing pending, and the dataset
    // is back in Browse.
    EXPECT_EQ(t.demo.dm.lpu->state(), data::DatasetState::Browse) << "no blank row of the navigator's own";
    EXPECT_TRUE(t.demo.column("A").contains("00" + code));
    EXPECT_EQ(t.demo.current(), QStringLiteral("010101"));
    EXPECT_EQ(t.tab.choice().pending(), QStringLiteral("010101"));
    EXPECT_FALSE(t.tab.btnApply->isEnabled());
}

TEST(TerritoryTab, TheTerritoryModeGoesWithoutNavigatorAndDeleteAll) {
    TerritoryDemo t;
    // Hiding the navigator also hides delete-all; "При&менить" stays.
    t.tab.setNavigatorShown(false);
    EXPECT_FALSE(t.tab.dbnLpu->isVisible());
    EXPECT_FALSE(t.tab.btnDelAllLpu->isVisible());
    EXPECT_TRUE(t.tab.btnApply->isVisible());
}

// The condition tabs of the settings dialog ("Условия контроля", "Условия
// подсчета") on a copy of the demo database: which ranges a table has,
// which conditions a range selects, what a posted range does, what becomes
// of an edit when the grids are read again, and who may edit.
#include "control/control_run.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "demo_main.h"
#include "qstring_print.h"
#include "settings/condition_tab.h"
#include "ui/app_error.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/dataset_navigator.h"
#include "workspace/grid/grid_model.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/tf_main.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace vexo;
using control::ConditionKind;
using settings::ConditionBrowser;
using settings::ConditionTab;

namespace {

// Both condition kinds, so each test that loops over this list runs once on control conditions and
// once on calculation conditions.
const ConditionKind kKinds[] = {ConditionKind::Control, ConditionKind::Calculation};

// Control ranges live in USLK and calculation ranges in USLC, so any kind other than Control maps
// to USLC.
std::string rangesOf(ConditionKind k) { return k == ConditionKind::Control ? "USLK" : "USLC"; }
// The condition tables split the same way: POKAZ for Control, POKAZC otherwise.
std::string conditionsOf(ConditionKind k) { return k == ConditionKind::Control ? "POKAZ" : "POKAZC"; }

// Beside the demo's own: conditions 5 to 8 and texts in A1 that are no
// condition numbers; for table 5 (which has none in the demo) a range 5..7
// under FORMA "5", an empty one 7..5 under "005", and 1..99999999 under a
// FORMA that names no table; table 7 loses its ranges.
std::vector<std::string> setupFor(ConditionKind k) {
    // p is the conditions table and u the ranges table of the kind, so one set of statements
    // serves both kinds.
    const std::string p = conditionsOf(k), u = rangesOf(k);
    std::vector<std::string> sql;
    // Each text becomes a row whose A2 is "условие " followed by that same text, so a shown
    // condition can be traced back to its insert.
    for (const char* a1 : {"00000005", "00000006", "00000007", "00000008", "00000000", "1а", "0000006a"})
        sql.push_back("insert into " + p + " (A1, A2) values ('" + a1 + "', 'условие " + a1 + "')");
    // AUTOINC is drawn from GEN_COLUMNS_ID. This range is 5..7 with a FORMA that has no leading
    // zeros.
    sql.push_back("insert into " + u + " (AUTOINC, FORMA, USL1, USL2) values (gen_id(GEN_COLUMNS_ID, 1), '5', '5', '7')");
    // USL1 is above USL2 here, which is what makes this range empty. FORMA "005" has to match
    // table 5 just as "5" does.
    sql.push_back("insert into " + u + " (AUTOINC, FORMA, USL1, USL2) values (gen_id(GEN_COLUMNS_ID, 1), '005', '00000007', '00000005')");
    sql.push_back("insert into " + u + " (AUTOINC, FORMA, USL1, USL2) values (gen_id(GEN_COLUMNS_ID, 1), 'x', '1', '99999999')");
    // TheConditionsARangeSelects relies on table 7 having no range left for its "closed" case.
    sql.push_back("delete from " + u + " where FORMA = '007'");
    return sql;
}

// The demo's main window on `table`, with a condition tab of `kind` over it.
struct ConditionDemo : test::DemoMain {
    // DemoMain gets the kind's statements first and then `more`, in that order. context is built
    // from dm and mayEdit before the constructor body runs.
    ConditionDemo(ConditionKind kind, int table, bool mayEdit = true, std::vector<std::string> more = {})
        : DemoMain(join(setupFor(kind), more)), kind(kind), context{dm, mayEdit, false} {
        openTable(table, "010101", "I", year);
        // The tab gets the main window's catalogue and the index of its current table, so it
        // starts on the table that openTable just opened.
        tab = std::make_unique<ConditionTab>(context, kind, main().catalogue(), main().currentTable());
        // The tab is given a fixed size before it is shown, so the positions of list items and
        // grid cells used by the click tests are laid out.
        tab->resize(466, 330);
        tab->show();
        // processEvents lets the shown tab lay itself out and handle pending events before any
        // test reads it.
        QApplication::processEvents();
    }
    // a is taken by value and b is appended to it, so a's statements run before b's.
    static std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    ConditionBrowser& browser() { return tab->browser(); }
    // ranges and conditions are the browser's two datasets. The tests read and edit them directly,
    // beside the widgets.
    data::Dataset& ranges() { return browser().ranges(); }
    data::Dataset& conditions() { return browser().conditions(); }
    // A1 of the conditions shown, in order; "closed" when nothing was asked.
    QStringList shown() {
        // A closed conditions dataset means no range was asked for. Returning this one marker lets
        // an expectation compare it with a list.
        if (!conditions().isOpen()) return {"closed"};
        QStringList out;
        for (int row = 0; row < conditions().recordCount(); ++row)
            out << conditions().valueAt(row, conditions().fieldIndex("A1")).toString().trimmed();
        return out;
    }
    // FORMA:USL1..USL2 of the ranges shown.
    QStringList rangesShown() {
        QStringList out;
        for (int row = 0; row < ranges().recordCount(); ++row) {
            // Each field is read as trimmed text, so "005" stays "005" while surrounding blanks
            // are dropped.
            const auto at = [&](const char* f) { return ranges().valueAt(row, ranges().fieldIndex(f)).toString().trimmed(); };
            out << at("FORMA") + ":" + at("USL1") + ".." + at("USL2");
        }
        return out;
    }
    // Returns whether a ranges record with this USL1 was found. The callers then open that record
    // as the current range.
    bool moveToRange(const QString& usl1) {
        return ranges().locate("USL1", usl1);
    }
    // u and p give the tables of this fixture's kind, for SQL that the tests build themselves.
    std::string u() const { return rangesOf(kind); }
    std::string p() const { return conditionsOf(kind); }

    // Members are initialised in declaration order, so kind and context are ready before the body
    // creates tab.
    ConditionKind kind;
    settings::SettingsContext context;
    // As the last member, tab is destroyed first, before context and before the DemoMain base.
    std::unique_ptr<ConditionTab> tab;
};

}  // namespace

TEST(ConditionTabs, ATableHasTheRangesWhoseFormaReadsAsItsNumber) {
    for (ConditionKind kind : kKinds) {
        SCOPED_TRACE(rangesOf(kind));
        // The "5" and "005" forms both have to match the table number "5" to be shown.
        ConditionDemo demo(kind, 5);
        EXPECT_EQ(demo.browser().openedTable(), "5");
        // "5" and "005" alike; "x" names no table and fails nothing.
        EXPECT_EQ(demo.rangesShown(), (QStringList{"5:5..7", "005:00000007..00000005"}));
        // With the box checked, every range of the kind is shown, so the count must equal the
        // stored row count. stored returns text, hence the stoi.
        demo.tab->cbAllRanges->click();
        EXPECT_TRUE(demo.browser().allRanges());
        EXPECT_EQ(demo.ranges().recordCount(), std::stoi(demo.stored("select count(*) from " + demo.u())));
        EXPECT_TRUE(demo.rangesShown().contains("x:1..99999999"));
        // Unchecking the box must bring back the table's own two ranges, in the same order as
        // before.
        demo.tab->cbAllRanges->click();
        EXPECT_EQ(demo.rangesShown(), (QStringList{"5:5..7", "005:00000007..00000005"}));
    }
}

TEST(ConditionTabs, TheRunAndTheTabReadTheSameRanges) {
    for (ConditionKind kind : kKinds) {
        SCOPED_TRACE(rangesOf(kind));
        ConditionDemo demo(kind, 1);
        // Control pairs with RunMode::Check and Calculation with RunMode::Count.
        control::ControlRun run(demo.dm, kind == ConditionKind::Control ? control::RunMode::Check : control::RunMode::Count);
        const auto& tables = demo.browser().tables(ConditionBrowser::TableList::Source);
        for (int i = 0; i < static_cast<int>(tables.size()); ++i) {
            SCOPED_TRACE(tables[static_cast<size_t>(i)].ntbl);
            // Each source table is selected and opened in turn. Its ranges are then compared with
            // what the run reads for that table number.
            demo.browser().selectTable(ConditionBrowser::TableList::Source, i);
            ASSERT_TRUE(demo.browser().openSelectedTable());
            std::vector<std::pair<long long, long long>> inTab;
            for (int row = 0; row < demo.ranges().recordCount(); ++row) {
                demo.ranges().moveTo(row);
                // readRange gives no value when an end is no condition number. Such rows are left
                // out of inTab, so the run has to skip them too.
                const auto r = control::readRange(demo.ranges().text("USL1"), demo.ranges().text("USL2"));
                if (r) inTab.emplace_back(r->first, r->last);
            }
            // Pairs are compared in order, so the run must also keep the order in which the tab
            // lists the ranges.
            EXPECT_EQ(run.ranges(tables[static_cast<size_t>(i)].ntbl.toInt()), inTab);
        }
    }
}

TEST(ConditionTabs, TheConditionsARangeSelects) {
    struct Case {
        int table;
        const char* range;  // USL1 of the range made current, or "" for none
        bool all;           // "Показать все записи" under the conditions
        QStringList expected;
    };
    const Case cases[] = {
        {5, "5", false, {"00000005", "00000006", "00000007"}},
        // Empty, or no range at all: nothing is asked, whatever A1 holds beside.
        {5, "00000007", false, {"closed"}},
        {7, "", false, {"closed"}},
        // All eight-digit numbers: neither "1а" nor "0000006a" nor "00000000".
        {0, "1", false, {}},
        {5, "5", true, {}},
    };
    for (ConditionKind kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(rangesOf(kind) + " table " + std::to_string(c.table) + " range " + c.range);
            // A case with table 0 stands for "all ranges": the demo opens on table 5 and then
            // turns all ranges on.
            ConditionDemo demo(kind, c.table ? c.table : 5);
            if (c.table == 0) {
                ASSERT_TRUE(demo.browser().setAllRanges(true));
            }
            // The test `*c.range` is false for the empty string, which marks a case with no range
            // to pick.
            if (*c.range) {
                ASSERT_TRUE(demo.moveToRange(c.range));
                ASSERT_TRUE(demo.browser().openCurrentRange());
            } else {
                // With no range to pick, the table must have no ranges at all, as table 7 has
                // after setupFor.
                EXPECT_EQ(demo.ranges().recordCount(), 0);
            }
            if (c.all) {
                ASSERT_TRUE(demo.browser().setAllConditions(true));
            }
            // Range "1" of the all-ranges case is x:1..99999999. The SQL count gives the number of
            // eight-digit A1 values above 00000000, which that range selects.
            if (c.table == 0) {
                const QStringList shown = demo.shown();
                EXPECT_EQ(shown.size(), std::stoi(demo.stored("select count(*) from " + demo.p() +
                                                              " where A1 similar to '[0-9]{8}' and A1 > '00000000'")));
                for (const char* absent : {"1а", "0000006a", "00000000"}) EXPECT_FALSE(shown.contains(absent)) << absent;
                // The expected list starts at 00000005, so nothing below it may be selected.
                EXPECT_EQ(shown.first(), "00000005");
            } else if (c.all) {
                // With all conditions on, every row is shown, "1а" included. shownRange is then
                // empty, since no range limits the list.
                EXPECT_EQ(demo.shown().size(), std::stoi(demo.stored("select count(*) from " + demo.p())));
                EXPECT_TRUE(demo.shown().contains("1а"));
                EXPECT_FALSE(demo.browser().shownRange());
            } else {
                EXPECT_EQ(demo.shown(), c.expected);
            }
        }
    }
}

TEST(ConditionTabs, APostedRangeTakesTheTableNumberIsCommittedAndShowsItsConditions) {
    for (ConditionKind kind : kKinds) {
        SCOPED_TRACE(rangesOf(kind));
        ConditionDemo demo(kind, 5);
        // The range is inserted and posted through the navigator's buttons, the way a user would
        // do it; only the two ends are set by the test.
        demo.tab->navRanges->click(grid::DatasetNavigator::Insert);
        demo.ranges().setValue("USL1", "6");
        demo.ranges().setValue("USL2", "00000008");
        demo.tab->navRanges->click(grid::DatasetNavigator::Post);
        // An empty message list means the post raised no error dialog.
        EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join("; ");
        // Another workstation sees it at once, under the number the catalogue gives table 5.
        EXPECT_EQ(demo.stored("select FORMA from " + demo.u() + " where USL1 = '6'"), "5");
        // After the post, the conditions shown are those the new range 6..8 selects.
        EXPECT_EQ(demo.shown(), (QStringList{"00000006", "00000007", "00000008"}));
        EXPECT_EQ(demo.browser().shownRange()->first, 6);
    }
}

TEST(ConditionTabs, AGroupTableGivesItsNumberToANewRange) {
    ConditionDemo demo(ConditionKind::Control, 5);
    // Choosing group tables switches the stacked widget to ListBox2.
    demo.tab->rbGroup->click();
    EXPECT_EQ(demo.tab->lists->currentWidget(), demo.tab->ListBox2);
    demo.tab->ListBox2->setCurrentRow(1);
    // The group table's number is taken from the browser's group list before it is opened, so it
    // can be compared afterwards.
    const QString group = demo.browser().tables(ConditionBrowser::TableList::Group)[1].ntbl;
    demo.tab->openTable();
    EXPECT_EQ(demo.browser().openedTable(), group);
    // append goes straight to the dataset rather than through the navigator. settleEdits must then
    // post and store the pending insert.
    demo.ranges().append();
    demo.ranges().setValue("USL1", "1");
    demo.ranges().setValue("USL2", "2");
    ASSERT_TRUE(demo.browser().settleEdits());
    EXPECT_EQ(demo.stored("select FORMA from USLK where USL1 = '1' and USL2 = '2'"), group.toStdString());
}

TEST(ConditionTabs, RangeEndsThatAreNoConditionNumbersAreRefusedOnPost) {
    struct Case {
        const char *first, *last, *message;
    };
    // kBadRangeEnd takes one argument, which is filled with the offending text of the end.
    const QString bad = ConditionBrowser::kBadRangeEnd;
    const Case cases[] = {
        {"1а", "5", "1а"},
        {"5", "0000001a", "0000001a"},
        {"-1", "5", "-1"},
        {"5", "x", "x"},
        {"5", "", nullptr},
    };
    ConditionDemo demo(ConditionKind::Control, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + ".." + c.last);
        demo.ranges().append();
        demo.ranges().setValue("USL1", c.first);
        demo.ranges().setValue("USL2", c.last);
        try {
            // post has to throw AppError, so reaching the next line is a failure.
            demo.ranges().post();
            ADD_FAILURE() << "posted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.text(), c.message ? bad.arg(c.message) : ConditionBrowser::kMissingRangeEnd);
        }
        // After a refusal the record stays in Insert with the typed values kept. cancel then drops
        // it so the next case starts clean.
        EXPECT_EQ(demo.ranges().state(), data::DatasetState::Insert);
        EXPECT_EQ(demo.ranges().text("USL1"), c.first);
        demo.ranges().cancel();
    }
    // Only the demo range 5..7 is left under FORMA '5'. The "005" range is not counted, because
    // its FORMA text differs.
    EXPECT_EQ(demo.stored("select count(*) from USLK where FORMA = '5'"), "1");
}

TEST(ConditionTabs, AnEditIsPostedBeforeTheGridsAreReadAgain) {
    // Each way of reading the grids again, with an edit of a range or of a condition pending.
    struct Case {
        const char* name;
        bool condition;  // the edit is of a condition, else of a range
        std::function<void(ConditionDemo&)> requery;
    };
    // Each case pairs one pending edit with one way the grids are read again.
    const Case cases[] = {
        {"ranges box", false, [](ConditionDemo& d) { d.tab->cbAllRanges->click(); }},
        {"conditions box", true, [](ConditionDemo& d) { d.tab->cbAllConditions->click(); }},
        {"table change", true, [](ConditionDemo& d) { d.tab->ListBox1->setCurrentRow(0); d.tab->openTable(); }},
        {"range opened", true, [](ConditionDemo& d) { d.tab->openRange(); }},
        {"close", false, [](ConditionDemo& d) { EXPECT_TRUE(d.tab->settleEdits()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConditionDemo demo(ConditionKind::Control, 5);
        // setValue on the current record, with no append, edits that record. The current condition
        // is 00000005, the first one shown.
        if (c.condition) demo.conditions().setValue("A2", "5>=0");
        else demo.ranges().setValue("USL2", "8");
        c.requery(demo);
        EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join("; ");
        // The stored value shows that the edit was posted and committed before the grids were read
        // again.
        EXPECT_EQ(demo.stored(c.condition ? "select A2 from POKAZ where A1 = '00000005'"
                                          : "select USL2 from USLK where FORMA = '5'"),
                  c.condition ? "5>=0" : "8");
    }
}

TEST(ConditionTabs, AnEditThatCannotBePostedStaysAndTheGridsAreNotReadAgain) {
    ConditionDemo demo(ConditionKind::Control, 5);
    // "x1" is no condition number, so every attempt to post this edit fails with kBadRangeEnd.
    demo.ranges().setValue("USL1", "x1");
    const QStringList before = demo.shown();
    const auto refused = [&](const char* what) {
        SCOPED_TRACE(what);
        // The last message shown must be the refusal, naming "x1".
        EXPECT_EQ(demo.dialogs.texts().value(demo.dialogs.messages.size() - 1), ConditionBrowser::kBadRangeEnd.arg("x1"));
        EXPECT_EQ(demo.ranges().state(), data::DatasetState::Edit);
        EXPECT_EQ(demo.ranges().text("USL1"), "x1");
        EXPECT_EQ(demo.shown(), before);
    };
    demo.tab->cbAllRanges->click();
    // The refused click is undone, so the box ends up unchecked in both the widget and the
    // browser.
    EXPECT_FALSE(demo.tab->cbAllRanges->isChecked());
    EXPECT_FALSE(demo.browser().allRanges());
    refused("ranges box");
    demo.tab->cbAllConditions->click();
    EXPECT_FALSE(demo.tab->cbAllConditions->isChecked());
    refused("conditions box");
    demo.tab->ListBox1->setCurrentRow(0);
    demo.tab->openTable();
    // The table change is refused as well, so table 5 stays the one opened.
    EXPECT_EQ(demo.browser().openedTable(), "5");
    refused("table change");
    // settleEdits returns false when the pending edit cannot be posted.
    EXPECT_FALSE(demo.tab->settleEdits());
    refused("close");
    // The database still holds the original USL1, "5".
    EXPECT_EQ(demo.stored("select USL1 from USLK where FORMA = '5'"), "5");
}

TEST(ConditionTabs, OnlyTheReservedUserEdits) {
    using Nav = grid::DatasetNavigator;
    for (bool mayEdit : {false, true}) {
        SCOPED_TRACE(mayEdit ? "sa" : "another user");
        ConditionDemo demo(ConditionKind::Calculation, 1, mayEdit);
        for (grid::TDBGridEh* g : {demo.tab->gridRanges, demo.tab->gridConditions}) {
            EXPECT_EQ(g->isReadOnly(), !mayEdit);
            // The flags of cell (0,0) show whether the model lets a cell be edited.
            const QModelIndex cell = g->gridModel()->index(0, 0);
            EXPECT_EQ(bool(g->gridModel()->flags(cell) & Qt::ItemIsEditable), mayEdit);
        }
        for (Nav* nav : {demo.tab->navRanges, demo.tab->navConditions}) {
            for (Nav::Button b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last}) EXPECT_TRUE(nav->isButtonVisible(b));
            for (Nav::Button b : {Nav::Insert, Nav::Delete, Nav::Post, Nav::Cancel})
                EXPECT_EQ(nav->isButtonVisible(b), mayEdit);
            EXPECT_FALSE(nav->isButtonVisible(Nav::Edit));  // a cell is edited where it stands
        }
        EXPECT_EQ(demo.ranges().isReadOnly(), !mayEdit);
        EXPECT_EQ(demo.conditions().isReadOnly(), !mayEdit);
        if (!mayEdit) {
            // A read-only ranges dataset refuses append with an AppError.
            EXPECT_THROW(demo.ranges().append(), AppError);
        }
    }
}

TEST(ConditionTabs, TheTabShowsTheCatalogueAndItsOwnTexts) {
    struct Case {
        ConditionKind kind;
        bool groups;
        const char *caption, *allRanges, *allConditions;
    };
    const Case cases[] = {
        {ConditionKind::Control, true, "Условия контроля", "Показать все записи", "Показать все записи"},
        {ConditionKind::Calculation, false, "Условия подсчета", "Показать номера УП ко всем таблицам",
         "Показать УП ко всем таблицам"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The calculation case runs with TBLNAMES emptied, and there the group box is expected to
        // be hidden.
        ConditionDemo demo(c.kind, 4, true, c.groups ? std::vector<std::string>{} : std::vector<std::string>{"delete from TBLNAMES"});
        ConditionTab& tab = *demo.tab;
        EXPECT_EQ(tab.caption(), c.caption);
        EXPECT_EQ(tab.cbAllRanges->text(), c.allRanges);
        EXPECT_EQ(tab.cbAllConditions->text(), c.allConditions);
        QStringList titles;
        for (int i = 0; i < tab.ListBox1->count(); ++i) titles << tab.ListBox1->item(i)->text();
        EXPECT_EQ(titles, demo.main().catalogue().titles());
        // ListBox1 starts on the main window's current table.
        EXPECT_EQ(tab.ListBox1->currentRow(), demo.main().currentTable());
        EXPECT_EQ(demo.browser().openedTable(), "4");
        EXPECT_EQ(tab.rgTables->isVisible(), c.groups);
        EXPECT_EQ(tab.rgTables->title(), " Таблицы ");
        EXPECT_EQ(tab.rbSource->text(), "исходные");
        EXPECT_EQ(tab.rbGroup->text(), "сводные");
        if (c.groups) {
            EXPECT_EQ(tab.ListBox2->count(), static_cast<int>(demo.main().catalogue().groups().size()));
            EXPECT_EQ(tab.ListBox2->currentRow(), 0);
        } else {
            // Without the group box, the lists take the width kWideList.
            EXPECT_EQ(tab.lists->width(), ConditionTab::kWideList);
        }
        const auto titleOf = [](grid::TDBGridEh* g, int column) { return g->columns()[column].title; };
        EXPECT_EQ(titleOf(tab.gridRanges, 0), "Диапазон номеров условий|с");
        EXPECT_EQ(titleOf(tab.gridRanges, 1), "Диапазон номеров условий|по");
        EXPECT_EQ(titleOf(tab.gridConditions, 0), "№ усл.");
        EXPECT_EQ(titleOf(tab.gridConditions, 1), "Условие");
        EXPECT_EQ(tab.gridRanges->toolTip(), "Просмотр условий - кл. [Enter] или двойным щелчком мыши");
    }
}

// As the system sends one: a click, then the double click.
static void doubleClick(QWidget* w, QPoint at) {
    // A real system sends a click before the double click, so mouseDClick alone would not match
    // what the widgets normally receive.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

TEST(ConditionTabs, DoubleClickOrEnterLoads) {
    struct Case {
        const char* name;
        std::function<void(ConditionTab&)> openTable, openRange;
    };
    // The current item is scrolled into view first, so that its rectangle lies within the
    // viewport.
    const auto itemCentre = [](QListWidget* list) {
        list->scrollToItem(list->currentItem());
        return list->visualItemRect(list->currentItem()).center();
    };
    const auto cellCentre = [](grid::TDBGridEh* g) {
        return g->mainView()->visualRect(g->mainView()->currentIndex()).center();
    };
    const Case cases[] = {
        {"Enter",
         [](ConditionTab& t) {
             // The list gets focus before Return is sent to it.
             t.ListBox1->setFocus();
             QTest::keyClick(t.ListBox1, Qt::Key_Return);
         },
         [](ConditionTab& t) { QTest::keyClick(t.gridRanges->mainView(), Qt::Key_Enter); }},
        {"double click",
         [&](ConditionTab& t) {
             doubleClick(t.ListBox1->viewport(), itemCentre(t.ListBox1));
         },
         [&](ConditionTab& t) {
             doubleClick(t.gridRanges->mainView()->viewport(), cellCentre(t.gridRanges));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This runs as a user without edit rights, so loading must not depend on being allowed to
        // edit.
        ConditionDemo demo(ConditionKind::Control, 1, false);
        EXPECT_EQ(demo.shown().first(), "00001001");
        // Table 5: the range 5..7, then the empty one.
        const auto& tables = demo.browser().tables(ConditionBrowser::TableList::Source);
        for (int i = 0; i < static_cast<int>(tables.size()); ++i)
            if (tables[static_cast<size_t>(i)].ntbl == "5") demo.tab->ListBox1->setCurrentRow(i);
        EXPECT_EQ(demo.browser().openedTable(), "1");  // choosing alone loads nothing
        c.openTable(*demo.tab);
        EXPECT_EQ(demo.browser().openedTable(), "5");
        EXPECT_EQ(demo.shown(), (QStringList{"00000005", "00000006", "00000007"}));
        // last moves to the empty range 00000007..00000005, the second of table 5's ranges.
        demo.ranges().last();
        QApplication::processEvents();
        EXPECT_EQ(demo.shown().first(), "00000005");  // moving alone neither
        c.openRange(*demo.tab);
        // Opening the empty range closes the conditions instead of showing an empty list.
        EXPECT_EQ(demo.shown(), QStringList{"closed"});
    }
}

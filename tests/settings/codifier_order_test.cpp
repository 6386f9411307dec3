// "По алфавиту" on the codifier tabs: Russian alphabetical order by the
// names shown, the current row kept, an edit in progress posted first.
#include "codifier_fixture.h"

#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "settings/codifier_order.h"
#include "settings/consolidation_tab.h"
#include "settings/territory_tab.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace vexo;
using test::CodifierDemo;
using test::territoryRow;

namespace {

// The names test Ё after Е, a small first letter and Я last. The updates give 028001 and 028002
// each other's order in B1, so sorting by B1 swaps them.
std::vector<std::string> villages() {
    return {territoryRow("028001", "8001", "Жуково"),  territoryRow("028002", "8002", "Ёлкино"),
            territoryRow("028003", "8003", "Елань"),   territoryRow("028004", "8004", "аистово"),
            territoryRow("028005", "8005", "Яблоново"), "update kodif set b1 = 'Ёлкино, полное' where a = '028001'",
            "update kodif set b1 = 'Жуково, полное' where a = '028002'",
            "update kodif set b1 = 'Елань, полное' where a = '028003'"};
}

}  // namespace

TEST(CodifierOrder, ByNameInRussianAlphabeticalOrder) {
    struct Case {
        bool fullNames;
        QString field;
        QStringList inOrder;  // codes A
    } cases[] = {
        {false, "B", {"028003", "028002", "028001"}},  // Елань, Ёлкино, Жуково
        {true, "B1", {"028003", "028001", "028002"}},  // the full names: Елань, Ёлкино, Жуково
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh database with the edit right on and the case's full-names
        // switch.
        CodifierDemo demo(villages(), {true, c.fullNames});
        settings::TerritoryTab tab(demo.context);
        tab.show();
        tab.moveToDefault();
        tab.enter();
        tab.setAlphabeticalOrder(true);
        // column reads lpu in its present order, so list positions show the sort.
        const QStringList codes = demo.column("A");
        const QStringList names = demo.column(c.field);
        // Only relative positions are checked, since other demo rows sit among the villages.
        EXPECT_LT(codes.indexOf(c.inOrder[0]), codes.indexOf(c.inOrder[1])) << c.field.toStdString();
        EXPECT_LT(codes.indexOf(c.inOrder[1]), codes.indexOf(c.inOrder[2])) << c.field.toStdString();
        if (!c.fullNames) {
            EXPECT_EQ(names.front(), QStringLiteral("аистово")) << "a small letter stands with its capital";
            EXPECT_EQ(names.back(), QStringLiteral("Яблоново"));
        }
        // Turning the order on must leave 010101 as the current record.
        EXPECT_EQ(demo.current(), QStringLiteral("010101")) << "the current row stays";

        // Moving to 028002 first checks that the current row also survives turning the order off.
        demo.clickRow(*tab.DBGrid2, "028002");
        tab.setAlphabeticalOrder(false);
        // With the order off, column C must already be in the ascending order that
        // QStringList::sort gives.
        QStringList byCode = demo.column("C");
        QStringList sorted = byCode;
        sorted.sort();
        EXPECT_EQ(byCode, sorted);
        EXPECT_EQ(demo.current(), QStringLiteral("028002"));
    }
}

// A name typed into the grid and not yet posted survives the requery and
// the closing; when its post fails the edit stays and nothing is requeried.
TEST(CodifierOrder, AnEditInProgressIsPostedFirst) {
    struct Case {
        const char* what;
        QString name;
        std::function<bool(settings::ConsolidationTab&)> act;  // false: the dialog stays
        // posted: the typed name must reach the table; goesOn: the result act must return.
        bool posted;
        bool goesOn;
    } cases[] = {
        {"По алфавиту", "Березовский район (новое)",
         [](settings::ConsolidationTab& tab) {
             tab.setAlphabeticalOrder(true);
             return true;
         },
         true, true},
        {"closing", "Березовский район (новое)", [](settings::ConsolidationTab& tab) { return tab.settleEdits(); },
         true, true},
        {"По алфавиту, too long a name", QString(120, QChar(u'Я')),
         [](settings::ConsolidationTab& tab) {
             tab.setAlphabeticalOrder(true);
             return true;
         },
         false, true},
        {"closing, too long a name", QString(120, QChar(u'Я')),
         [](settings::ConsolidationTab& tab) { return tab.settleEdits(); }, false, false},
    };
    for (const Case& c : cases) {
        CodifierDemo demo;
        settings::ConsolidationTab tab(demo.context);
        tab.resize(466, 330);
        tab.show();
        tab.enter();
        demo.clickRow(*tab.DBGridEh5, "010200");
        // Kept to show that a failed post leaves the query unchanged, so no requery happened.
        const QString selectBefore = demo.dm.lpu->selectSql();
        // Typed into the grid's editor, which is still open.
        const QModelIndex cell = tab.DBGridEh5->model()->index(demo.dm.lpu->recNo(), 0);
        tab.DBGridEh5->setCurrentIndex(cell);
        tab.DBGridEh5->edit(cell);
        auto* editor = tab.DBGridEh5->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr) << c.what;
        editor->setText(c.name);

        EXPECT_EQ(c.act(tab), c.goesOn) << c.what;
        // Read straight from the table, so only a completed post shows here.
        const std::string stored = demo.stored("select b from kodif where a = '010200'");
        if (c.posted) {
            EXPECT_EQ(stored, c.name.toStdString()) << c.what;
            // A successful post returns the dataset to Browse on the same row with no message.
            EXPECT_EQ(demo.dm.lpu->state(), data::DatasetState::Browse) << c.what;
            EXPECT_EQ(demo.current(), QStringLiteral("010200")) << c.what;
            EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << c.what;
        } else {
            // On failure the old name stays stored, the dataset stays in Edit with the typed name,
            // and exactly one message is shown.
            EXPECT_EQ(stored, "Березовский район") << c.what;
            EXPECT_EQ(demo.dm.lpu->state(), data::DatasetState::Edit) << c.what;
            EXPECT_EQ(demo.dm.lpu->text("B"), c.name) << c.what;
            EXPECT_EQ(demo.dm.lpu->selectSql(), selectBefore) << c.what;
            EXPECT_EQ(demo.dialogs.messages.size(), 1) << c.what;
        }
    }
}

// The table chooser TFChoiceTbl through its controls on a fresh database
// (offscreen): the setting it opens with and saves, the three states it
// gives the opener's box, its refusal, and the forms it hands over.
#include "connected_module.h"
#include "exchange/tf_choice_tbl.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "workspace/catalogue_lists.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

// The fixture gives a connected module on a fresh database, scripted message boxes, and a free
// checkbox handed to the chooser as the opener's box.
class ChoiceTbl : public ::testing::Test {
protected:
    test::ConnectedModule m{true};
    test::ScriptedDialogs dialogs;
    QCheckBox allTables{"Выгрузить все таблицы"};
    // The stored setting refers to these tables by position (0, 1, 2), not by their numbers.
    const std::vector<ChoiceTable> tables{{1, "Коечный фонд"}, {5, "Работа врачей"}, {12, "Платные услуги"}};

    // What another workstation reads of the setting ("" when there is none).
    QString setting() { return QString::fromStdString(m.db.text("select b from nastr where a = 'ChoiceTbl'")); }
    // The value is spliced straight into the SQL text, so it must not contain a quote.
    void storeSetting(const char* value) {
        m.dm.execSql(QStringLiteral("insert into nastr (autoinc, a, b) values (gen_id(gen_columns_id, 1), "
                                    "'ChoiceTbl', '%1')").arg(value),
                     true);
    }
    static QList<bool> ticks(const TFChoiceTbl& w) {
        QList<bool> out;
        // One flag per list row, in display order.
        for (int i = 0; i < w.CheckListBox1->count(); ++i) out << (w.CheckListBox1->item(i)->checkState() == Qt::Checked);
        return out;
    }
    static void tick(TFChoiceTbl& w, int row, bool on) {
        w.CheckListBox1->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
};

TEST_F(ChoiceTbl, OpensWithTheStoredChoiceAndSavesTheNewOne) {
    // "0;2;" names positions 0 and 2, so the first and third boxes start ticked.
    storeSetting("0;2;");
    TFChoiceTbl w(m.dm, tables);
    w.setAllTablesBox(&allTables);
    w.show();
    EXPECT_EQ(w.windowTitle(), "Выбор таблиц");
    EXPECT_EQ(ticks(w), (QList<bool>{true, false, true}));
    EXPECT_EQ(w.sbSelectAll->toolTip(), "Выбрать все");
    EXPECT_EQ(w.sbClearAll->toolTip(), "Отменить все");

    tick(w, 0, false);
    tick(w, 1, true);
    // Closing with two of three ticked gives PartiallyChecked, which is copied to the opener's
    // box; positions 1 and 2 are saved as "1;2;" and chosenTables maps them to the numbers 5 and
    // 12.
    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.tablesState(), Qt::PartiallyChecked);
    EXPECT_EQ(allTables.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.chosenTables(), (std::vector<int>{5, 12}));
    EXPECT_EQ(setting(), "1;2;");

    // A new chooser reads back what the first one saved.
    TFChoiceTbl again(m.dm, tables);
    EXPECT_EQ(ticks(again), (QList<bool>{false, true, true}));
}

TEST_F(ChoiceTbl, EveryTableTickedTicksTheBox) {
    TFChoiceTbl w(m.dm, tables);
    w.setAllTablesBox(&allTables);
    w.show();
    EXPECT_EQ(ticks(w), (QList<bool>{false, false, false}));  // no setting yet
    // Select all and then close: every table ticked gives Checked, and all three positions are
    // saved.
    w.sbSelectAll->click();
    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(allTables.checkState(), Qt::Checked);
    EXPECT_EQ(w.chosenTables(), (std::vector<int>{1, 5, 12}));
    EXPECT_EQ(setting(), "0;1;2;");
}

TEST_F(ChoiceTbl, RefusesToCloseWithNothingTicked) {
    storeSetting("1;");
    allTables.setChecked(true);
    TFChoiceTbl w(m.dm, tables);
    w.setAllTablesBox(&allTables);
    w.show();
    w.sbClearAll->click();
    // reject is refused too while nothing is ticked; the window stays open with exactly one error
    // box.
    w.reject();  // Escape or the window's close button go the same way
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{"Необходимо выбрать хотя бы одну таблицу!"});
    EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Error);
    // The opener's box already shows Unchecked after the refused close, while the stored setting
    // stays as it was.
    EXPECT_EQ(allTables.checkState(), Qt::Unchecked);
    EXPECT_EQ(setting(), "1;");  // not saved

    // One ticked table out of three then lets the close pass, with PartiallyChecked.
    tick(w, 2, true);
    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(allTables.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.chosenTables(), std::vector<int>{12});
}

TEST_F(ChoiceTbl, AnEmptyGroupClosesAsAllTables) {
    // With no tables there is nothing to tick, yet the chooser closes without a message and
    // reports Checked.
    TFChoiceTbl w(m.dm, {});
    w.setAllTablesBox(&allTables);
    w.show();
    w.btnClose->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(allTables.checkState(), Qt::Checked);
}

TEST_F(ChoiceTbl, HandsTheTablesOverInThreeForms) {
    const std::vector<int> chosen{1, 5, 12};
    // The export form starts with " and " and qualifies the column with tbl.; the transfer form is
    // bare and padded with blanks; an empty choice gives an empty string in every form.
    EXPECT_EQ(choiceExportCondition(chosen), " and (tbl.ntbl=1 or tbl.ntbl=5 or tbl.ntbl=12)");
    EXPECT_EQ(choiceList(chosen), "1;5;12");
    EXPECT_EQ(choiceTransferCondition(chosen), " (ntbl=1 or ntbl=5 or ntbl=12) ");
    EXPECT_EQ(choiceExportCondition({7}), " and (tbl.ntbl=7)");
    EXPECT_EQ(choiceExportCondition({}), "");
    EXPECT_EQ(choiceList({}), "");
    EXPECT_EQ(choiceTransferCondition({}), "");
    // The setting form ends each position with ';'. Parsing trims blanks and drops empty,
    // non-numeric and negative parts, e.g. " 2 ;x;;-1;4" gives 2 and 4.
    EXPECT_EQ(choiceSetting({0, 3}), "0;3;");
    EXPECT_EQ(parseChoiceSetting("0;3;"), (std::vector<int>{0, 3}));
    EXPECT_EQ(parseChoiceSetting(" 2 ;x;;-1;4"), (std::vector<int>{2, 4}));
}

TEST_F(ChoiceTbl, GroupTablesInTheMainWindowsOrder) {
    // Rows are inserted out of order and one belongs to group 020, so groupTables must both filter
    // and order.
    m.dm.execSql("insert into grpname (a, b, period) values ('010', 'Квартальные', 'кв')");
    m.dm.execSql("insert into grpname (a, b, period) values ('020', 'Годовые', 'гд')");
    const char* rows[] = {
        "'010', '0120000', '002100', '2', 'Хирургия'",   "'020', '0170000', '002000', '200', 'Штаты'",
        "'010', '0120000', '001000', '1', 'Коечный фонд'", "'010', '0110000', '001000', '3', 'Платные'",
    };
    for (const char* r : rows)
        m.dm.execSql(QStringLiteral("insert into tblname (tblname, formkod, tblkod, ntbl, b, vidsvoda, kolrow) "
                                    "values (%1, 'свод:_сумма', '1')").arg(QString::fromUtf8(r)));
    // Committed so that CatalogueLists sees the inserts when it loads.
    m.dm.commitRetaining();
    workspace::CatalogueLists catalogue;
    catalogue.load(m.dm);
    // Group 010 holds ntbl 2, 1 and 3 with formkod/tblkod 0120000/002100, 0120000/001000 and
    // 0110000/001000; the expected order 3, 1, 2 is consistent with sorting by formkod and then
    // tblkod.
    const std::vector<ChoiceTable> group = groupTables(catalogue, "010");
    ASSERT_EQ(group.size(), 3u);
    EXPECT_EQ(group[0].ntbl, 3);
    EXPECT_EQ(group[1].ntbl, 1);
    EXPECT_EQ(group[2].ntbl, 2);
    EXPECT_EQ(group[1].title, "Коечный фонд");
}

}  // namespace
}  // namespace vexo::exchange

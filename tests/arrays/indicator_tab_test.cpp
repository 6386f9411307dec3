// The tab "Показатели" through its widgets on a copy of the demo database:
// opened alone as the analytical table opens it and in the full dialog,
// editing the values, the alphabetical order, deleting, and the indicator
// the analytical table asks to add.
#include "arrays/indicator_settings.h"
#include "arrays/indicator_tab.h"
#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "settings_fixture.h"
#include "workspace/grid/dataset_navigator.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using arrays::IndicatorTab;
using Nav = grid::DatasetNavigator;
using settings::TFConfig;

namespace {

// Two names the bytes of Windows-1251 sort wrongly: "Ё" before "А", small
// letters after every capital.
const std::vector<std::string> kMoreNames{
    "insert into ANALYTIC (AUTOINC, NAIM, NTBL, PERIOD, GOD, \"ROW\", COL) values "
    "(GEN_ID(GEN_COLUMNS_ID, 1), 'Ёмкость коечного фонда', 360, 'год', 2023, '001', 'N3')",
    "insert into ANALYTIC (AUTOINC, NAIM, NTBL, PERIOD, GOD, \"ROW\", COL) values "
    "(GEN_ID(GEN_COLUMNS_ID, 1), 'аптечная сеть', 360, 'год', 2023, '001', 'N4')",
};

struct IndicatorDemo : SettingsDemo {
    explicit IndicatorDemo(const std::vector<std::string>& setup = {}) : SettingsDemo(setup) {
        arrays::registerIndicatorTab(launcher());
    }

    // The dialog as the analytical table opens it; `work` drives the tab.
    void openAlone(const std::function<void(TFConfig&, IndicatorTab&)>& work,
                   const std::optional<arrays::NewIndicator>& toAdd = std::nullopt) {
        drive = [&](TFConfig& d) {
            auto* tab = qobject_cast<IndicatorTab*>(d.currentTab());
            ASSERT_TRUE(tab);
            work(d, *tab);
        };
        arrays::openIndicatorList(main(), toAdd);
        drive = nullptr;
    }

    QStringList names() const {
        QStringList out;
        const data::Dataset& a = *dm.analytic;
        for (int row = 0; row < a.recordCount(); ++row) out << a.valueAt(row, a.fieldIndex("NAIM")).toString().trimmed();
        return out;
    }
    QString current() const { return dm.analytic->text("NAIM").trimmed(); }
    void moveTo(IndicatorTab& tab, const QString& naim) {
        const int row = names().indexOf(naim);
        ASSERT_GE(row, 0) << naim.toStdString();
        tab.DBGrid1->setCurrentIndex(tab.DBGrid1->model()->index(row, 0));
        QApplication::processEvents();
        ASSERT_EQ(current(), naim);
    }
    // Types a value into a cell of the current row as the grid's editor hands it on.
    void type(IndicatorTab& tab, int column, const QString& text) {
        const QModelIndex at = tab.DBGrid1->model()->index(dm.analytic->recNo(), column);
        ASSERT_TRUE(tab.DBGrid1->model()->flags(at) & Qt::ItemIsEditable);
        ASSERT_TRUE(tab.DBGrid1->model()->setData(at, text, Qt::EditRole));
    }
    std::string count() { return stored("select count(*) from ANALYTIC"); }
};

QStringList tabTitles(const TFConfig& d) {
    QStringList titles;
    for (int i = 0; i < d.PageControl1->count(); ++i) titles << d.PageControl1->tabText(i);
    return titles;
}

const QString kBeds = QStringLiteral("Работа койки, дней");
const QString kDeaths = QStringLiteral("Больничная летальность, %");

}  // namespace

// Alone for the analytical table, last in the full dialog; the labels follow
// every move and name the territory from the codifier.
TEST(IndicatorTab, OpensAloneOrLastAndShowsTheCellOfTheCurrentIndicator) {
    IndicatorDemo demo;
    demo.openAlone([&](TFConfig& d, IndicatorTab& tab) {
        EXPECT_EQ(d.mode(), TFConfig::Mode::Indicators);
        EXPECT_EQ(tabTitles(d), QStringList{"Показатели"});
        EXPECT_TRUE(d.cbAlphabet->isVisible());
        EXPECT_TRUE(d.cbAlphabet->isEnabled());
        EXPECT_EQ(demo.dm.analytic->recordCount(), 3);
        struct Case {
            QString naim, tbl, lpu, row, col;
        } cases[] = {
            {kDeaths, "Ф.30 т.3600. Использование коечного фонда за год", "Зелмская область", "Всего (сумма строк 02-05)",
             "Больничная летальность, %"},
            {"Укомплектованность врачами, %", "Ф.17 т.2000. Штаты и кадры по группам персонала", "Зелмская область",
             "Врачи", "Укомплектованность, %"},
            {kBeds, "Ф.30 т.3600. Использование коечного фонда за год", "Зелмская область", "Всего (сумма строк 02-05)",
             "Работа койки, дней"},
        };
        for (const Case& c : cases) {
            demo.moveTo(tab, c.naim);
            SCOPED_TRACE(c.naim.toStdString());
            EXPECT_EQ(tab.lblTbl->text(), c.tbl);
            EXPECT_EQ(tab.lblLpu->text(), c.lpu);
            EXPECT_EQ(tab.lblRow->text(), c.row);
            EXPECT_EQ(tab.lblCol->text(), c.col);
        }
        // The navigator's move refreshes them too.
        tab.DBNavigator1->button(Nav::First)->click();
        EXPECT_EQ(tab.lblCol->text(), demo.dm.analytic->text("RUS").trimmed());
        for (const Nav::Button b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Post, Nav::Cancel})
            EXPECT_TRUE(tab.DBNavigator1->isButtonVisible(b)) << b;
        EXPECT_FALSE(tab.DBNavigator1->isButtonVisible(Nav::Insert));
    });
    EXPECT_EQ(demo.opened, 1);

    demo.drive = [&](TFConfig& d) {
        ASSERT_EQ(tabTitles(d).last(), "Показатели");
        d.showTab("Показатели");
        EXPECT_TRUE(qobject_cast<IndicatorTab*>(d.currentTab()));
        EXPECT_TRUE(d.cbAlphabet->isVisible());
    };
    demo.openBy(workspace::MenuItem::Settings);
}

// Any user edits the names and both values, exactly as typed (no double on
// the way), committed at the post; period and year stay as the cell has them.
TEST(IndicatorTab, EditsAreExactAndCommittedAtOnceForAnyUser) {
    IndicatorDemo demo;
    ASSERT_FALSE(demo.main().rights().isReservedUser());
    demo.openAlone([&](TFConfig&, IndicatorTab& tab) {
        demo.moveTo(tab, kBeds);
        const QAbstractItemModel& m = *tab.DBGrid1->model();
        for (const int readOnly : {3, 4})
            EXPECT_FALSE(m.flags(m.index(demo.dm.analytic->recNo(), readOnly)) & Qt::ItemIsEditable) << readOnly;
        demo.type(tab, 2, "9876543210987654,32");  // beyond a double's digits
        demo.type(tab, 1, "318.45");
        tab.DBNavigator1->button(Nav::Post)->click();
        EXPECT_EQ(demo.stored("select RF from ANALYTIC where NAIM = 'Работа койки, дней'"), "9876543210987654.32");
        EXPECT_EQ(demo.stored("select OBL from ANALYTIC where NAIM = 'Работа койки, дней'"), "318.45");
        // A move posts as well.
        demo.type(tab, 2, "");
        demo.moveTo(tab, kDeaths);
        EXPECT_EQ(demo.stored("select RF from ANALYTIC where NAIM = 'Работа койки, дней'"), "none");
        // Closing posts what is still typed.
        demo.type(tab, 0, "Летальность");
    });
    EXPECT_EQ(demo.stored("select count(*) from ANALYTIC where NAIM = 'Летальность' and PERIOD = 'год' and GOD = 2023"),
              "1");
}

// "По алфавиту" orders by name in Russian dictionary order, keeps the
// current indicator and is remembered; unticked it gives the stored order.
TEST(IndicatorTab, AlphabeticalOrderKeepsTheCurrentIndicatorAndIsRemembered) {
    IndicatorDemo demo(kMoreNames);
    QStringList stored;
    demo.openAlone([&](TFConfig& d, IndicatorTab& tab) {
        if (d.cbAlphabet->isChecked()) d.cbAlphabet->click();
        stored = demo.names();
        demo.moveTo(tab, kBeds);
        d.cbAlphabet->click();
        EXPECT_EQ(demo.names(), (QStringList{"аптечная сеть", kDeaths, "Ёмкость коечного фонда", kBeds,
                                             "Укомплектованность врачами, %"}));
        EXPECT_EQ(demo.current(), kBeds);
        EXPECT_EQ(tab.DBGrid1->currentIndex().row(), demo.dm.analytic->recNo());
        EXPECT_EQ(tab.lblCol->text(), "Работа койки, дней");
    });
    demo.openAlone([&](TFConfig& d, IndicatorTab&) {
        EXPECT_TRUE(d.cbAlphabet->isChecked());
        EXPECT_EQ(demo.names().first(), "аптечная сеть");
        d.cbAlphabet->click();
        EXPECT_EQ(demo.names(), stored);
    });
}

// Deleting asks first: Cancel keeps the row, OK deletes it for every workstation.
TEST(IndicatorTab, DeletingAsksAndCancelKeepsTheIndicator) {
    IndicatorDemo demo;
    const std::string before = demo.count();
    demo.openAlone([&](TFConfig&, IndicatorTab& tab) {
        demo.moveTo(tab, kBeds);
        demo.dialogs.answer(ui::Answer::Cancel);
        tab.DBNavigator1->button(Nav::Delete)->click();
        ASSERT_EQ(demo.dialogs.messages.size(), 1);
        const ui::MessageRequest& asked = demo.dialogs.messages.first();
        EXPECT_EQ(asked.caption, "Удаление");
        EXPECT_EQ(asked.buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(asked.defaultButton, ui::Answer::Cancel);
        EXPECT_EQ(demo.current(), kBeds);
        EXPECT_EQ(demo.count(), before);

        demo.dialogs.answer(ui::Answer::Ok);
        tab.DBNavigator1->button(Nav::Delete)->click();
        EXPECT_FALSE(demo.names().contains(kBeds));
        EXPECT_EQ(demo.stored("select count(*) from ANALYTIC where NAIM = 'Работа койки, дней'"), "0");
    });
}

// The analytical table's new indicator: posted and committed as the tab is
// shown, current, its long texts cut to the columns; the box disabled, the
// codifier left on the regional entry and the default territory unchanged.
TEST(IndicatorTab, AddsTheRequestedIndicatorAtOnceWithLongTextsCut) {
    IndicatorDemo demo;
    // The analytical table stands on the regional entry, the codifier unfiltered.
    demo.dm.setLpuFiltered(false);
    ASSERT_TRUE(demo.dm.lpu->locate("A", "011166"));
    const std::string defaultTerritory = demo.nastr("LPUDefa");
    const QString rowName = QString(120, QChar(u'ж'));
    arrays::NewIndicator added;
    added.key = {"год", 2023, 360, "3", "n6"};
    added.naim = rowName + " / Средняя длительность";
    added.tbl = "Ф.30 т.3600. Использование коечного фонда за год";
    added.lpu = "011166";
    added.rowName = rowName;
    added.colName = "Средняя длительность";
    added.obl = 12.5;
    demo.openAlone(
        [&](TFConfig& d, IndicatorTab& tab) {
            EXPECT_FALSE(d.cbAlphabet->isEnabled());
            EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "011166") << "the codifier is not moved to the default territory";
            EXPECT_EQ(demo.current(), QString(100, QChar(u'ж')));
            EXPECT_EQ(tab.lblRow->text(), QString(100, QChar(u'ж')));
            EXPECT_EQ(tab.lblLpu->text(), "Зелмская область");
            // Another workstation sees it while the dialog is still open.
            EXPECT_EQ(demo.stored("select OBL || '/' || \"ROW\" || '/' || COL || '/' || char_length(ROW_B) from ANALYTIC "
                                  "where NAIM starting with 'жжж'"),
                      "12.50/003/n6/100");
        },
        added);
    EXPECT_EQ(demo.nastr("LPUDefa"), defaultTerritory);
}

// The tab "Своды" through its widgets on a copy of the demo database: the
// composition text, delete-all, new consolidations by the wizard; and the
// rights of both codifier tabs.
#include "codifier_fixture.h"

#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "settings/composition_text.h"
#include "settings/consolidation_tab.h"
#include "settings/territory_tab.h"
#include "settings/tf_wizard_svod.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vexo;
using Nav = grid::DatasetNavigator;
using settings::ConsolidationTab;
using test::CodifierDemo;

namespace {

// Holds a codifier demo together with a consolidation tab built on that demo's context.
struct SvodDemo {
    // demo is declared before tab, so it is built first and its context is ready for the tab.
    explicit SvodDemo(CodifierDemo::Options options = {}) : demo({}, options), tab(demo.context) {
        tab.resize(466, 330);
        tab.show();
        // enter is called after show, and events are processed before any test touches the tab.
        tab.enter();
        QApplication::processEvents();
    }
    CodifierDemo demo;
    ConsolidationTab tab;
};

}  // namespace

TEST(CompositionText, NamesOfTheMembersFoundInTheirOrder) {
    // Only 0101 and 0102 have names. The trailing blanks of "Вторая  " do not appear in the
    // expected text.
    const auto nameOf = [](const QString& code) {
        if (code == "0101") return QStringLiteral("Первая");
        if (code == "0102") return QStringLiteral("Вторая  ");
        return QString();
    };
    struct Case {
        // a3 is read as consecutive four-character member codes. For example, "010199990102"
        // splits into 0101, 9999 and 0102.
        QString a3, text;
    } cases[] = {
        {"", "Состав свода: "},
        {"0101", "Состав свода: Первая."},
        {"01020101", "Состав свода: Вторая; Первая."},
        {"010199990102", "Состав свода: Первая; Вторая."},  // an unknown member is left out
        {"9999", "Состав свода: "},
        {"01010102  ", "Состав свода: Первая; Вторая."},
    };
    // When no member is found, only the prefix is left, with no closing period.
    for (const Case& c : cases) EXPECT_EQ(settings::compositionText(c.a3, nameOf), c.text) << c.a3.toStdString();
}

TEST(ConsolidationTab, ListsConsolidationsWithTheCompositionOfTheCurrentOne) {
    SvodDemo s;
    // Every consolidation listed has a non-blank A3.
    for (const QString& a3 : s.demo.column("A3")) EXPECT_FALSE(a3.trimmed().isEmpty());
    struct Case {
        QString code, text;
    } cases[] = {
        {"010300",
         "Состав свода: Озёрская ЦРБ; Заречная участковая больница; Озёрская районная поликлиника; Заречная "
         "врачебная амбулатория; Рыбацкая врачебная амбулатория; Озёрский родильный дом; Озёрская детская "
         "поликлиника."},
        {"019902", "Состав свода: Каменский район; Луговской район."},
    };
    for (const Case& c : cases) {
        // clickRow makes the row with this code current, and the composition text follows it.
        s.demo.clickRow(*s.tab.DBGridEh5, c.code);
        EXPECT_EQ(s.tab.RxRichEdit1->toPlainText(), c.text);
    }
    // Moving with the navigator updates the composition text too, not only clicking a row.
    s.tab.dbnSvod->button(Nav::First)->click();
    EXPECT_EQ(s.tab.RxRichEdit1->toPlainText(),
              "Состав свода: Областная клиническая больница; Городская больница № 1; Городская больница № 2; "
              "Областная детская больница; Областной перинатальный центр; Областная инфекционная больница; "
              "Городская поликлиника № 1; Городская поликлиника № 2; Детская городская поликлиника; "
              "Стоматологическая поликлиника.");
}

TEST(ConsolidationTab, DeleteAllTakesTheConsolidationsOnly) {
    // Consolidations are the rows with a non-blank a3, and territories are the rows whose a3 is
    // null or blank.
    const std::string consolidations = "select count(*) from kodif where trim(a3) <> ''";
    const std::string territories = "select count(*) from kodif where coalesce(trim(a3), '') = ''";
    SvodDemo s;
    const std::string before = s.demo.stored(territories);
    // With a Cancel answer, nothing is deleted.
    s.demo.dialogs.answer(ui::Answer::Cancel);
    s.tab.btnDelAllSvod->click();
    EXPECT_NE(s.demo.stored(consolidations), "0");

    s.demo.dialogs.answer(ui::Answer::Ok);
    s.tab.btnDelAllSvod->click();
    const ui::MessageRequest& q = s.demo.dialogs.messages.back();
    EXPECT_EQ(q.text, QStringLiteral("Удалить все своды из справочника?"));
    EXPECT_EQ(q.caption, QStringLiteral("Удаление"));
    EXPECT_EQ(q.defaultButton, ui::Answer::Cancel);
    EXPECT_EQ(s.demo.stored(consolidations), "0");
    EXPECT_EQ(s.demo.stored(territories), before);
    // Once no consolidations are left, delete-all is disabled and the composition text shows only
    // its prefix.
    EXPECT_FALSE(s.tab.btnDelAllSvod->isEnabled());
    EXPECT_EQ(s.tab.RxRichEdit1->toPlainText(), QStringLiteral("Состав свода: "));
}

TEST(ConsolidationTab, NavigatorInsertMakesAConsolidationAndTheListComesBack) {
    SvodDemo s;
    s.demo.clickRow(*s.tab.DBGridEh5, "019902");
    QString code;
    // runWizard replaces showing the wizard, and the test fills the wizard from inside this hook.
    s.tab.runWizard = [&](settings::TfWizardSvod& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Создание нового свода"));
        s.demo.addRow(*w.DBGrid1, "010401");
        s.demo.addRow(*w.DBGrid1, "010501");
        // The code the wizard proposes is read from cbKod before btnCreate is clicked.
        code = w.cbKod->currentText();
        w.eNaim->setText(QStringLiteral("Каменская и Луговская ЦРБ"));
        w.btnCreate->click();
    };
    s.tab.dbnSvod->button(Nav::Insert)->click();
    // The new row's a is "00" followed by the code. Its a3 joins the last four characters of each
    // member: 010401 gives 0401 and 010501 gives 0501, making "04010501".
    EXPECT_EQ(s.demo.stored("select a3 from kodif where a = '00" + code.toStdString() + "'"), "04010501");
    EXPECT_EQ(s.demo.dm.lpuFilterMode(), 1);
    EXPECT_TRUE(s.demo.dm.lpu->isFiltered());
    // After the wizard, the current row returns to 019902.
    EXPECT_EQ(s.demo.current(), QStringLiteral("019902"));
    EXPECT_TRUE(s.demo.column("A").contains("00" + code));
    s.demo.clickRow(*s.tab.DBGridEh5, "00" + code);
    EXPECT_EQ(s.tab.RxRichEdit1->toPlainText(), QStringLiteral("Состав свода: Каменская ЦРБ; Луговская ЦРБ."));
}

// Only "sa" edits: others get read-only grids without grey code columns,
// navigators that only move and no delete-all.
TEST(CodifierRights, OnlyTheReservedUserEditsTheCodifier) {
    // The check b < Nav::Insert relies on the four move buttons coming before Insert in the enum.
    const QList<Nav::Button> all{Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete};
    for (const bool mayEdit : {true, false}) {
        CodifierDemo demo({}, {mayEdit, false});
        settings::TerritoryTab territory(demo.context);
        ConsolidationTab svod(demo.context);
        territory.show();
        svod.show();
        // Only the territory tab is entered.
        territory.enter();
        struct Grid {
            settings::CodifierGrid* grid;
            Nav* navigator;
            QToolButton* deleteAll;
            int nameColumn, greyColumn;
        } grids[] = {{territory.DBGrid2, territory.dbnLpu, territory.btnDelAllLpu, 0, 1},
                     {svod.DBGridEh5, svod.dbnSvod, svod.btnDelAllSvod, 0, 2}};
        for (const Grid& g : grids) {
            const QString what = g.grid->objectName() + (mayEdit ? " of sa" : " of another user");
            const QModelIndex name = g.grid->model()->index(0, g.nameColumn);
            const QModelIndex grey = g.grid->model()->index(0, g.greyColumn);
            EXPECT_EQ(bool(name.flags() & Qt::ItemIsEditable), mayEdit) << what.toStdString();
            EXPECT_FALSE(grey.flags() & Qt::ItemIsEditable) << what.toStdString();
            // The grey background appears only for the user who may edit.
            EXPECT_EQ(grey.data(Qt::BackgroundRole).isValid(), mayEdit) << what.toStdString();
            EXPECT_FALSE(name.data(Qt::BackgroundRole).isValid()) << what.toStdString();
            for (Nav::Button b : all)
                EXPECT_EQ(g.navigator->isButtonVisible(b), mayEdit || b < Nav::Insert) << what.toStdString() << b;
            EXPECT_EQ(g.deleteAll->isVisible(), mayEdit) << what.toStdString();
        }
        // Whole-row selection is used only when the user may not edit.
        EXPECT_EQ(svod.DBGridEh5->selectionBehavior() == QAbstractItemView::SelectRows, !mayEdit);
    }
}

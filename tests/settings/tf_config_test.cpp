// The settings dialog through its controls: modes, the general and view
// tabs, what closing writes and what the main window takes on.
#include "settings/codifier_grid.h"
#include "settings/general_tab.h"
#include "settings/consolidation_tab.h"
#include "settings/territory_tab.h"
#include "settings/tf_wizard_svod.h"
#include "settings/view_tab.h"
#include "settings_fixture.h"
#include "workspace/grid/data_grid.h"
#include "workspace/main_menu.h"
#include "workspace/territory_panel.h"
#include "workspace/grid/grid_model.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::settings;
using namespace vexo::test;
using M = workspace::MenuItem;

namespace {

QStringList tabTitles(const TFConfig& d) {
    QStringList titles;
    for (int i = 0; i < d.PageControl1->count(); ++i) titles << d.PageControl1->tabText(i);
    return titles;
}

}  // namespace

// The full mode from "&Настройки", F9 and the tool button; the territory mode from the territory senders.
TEST(SettingsDialog, EachSenderOpensItsMode) {
    SettingsDemo demo;
    QStringList seen;
    demo.drive = [&](TFConfig& d) {
        EXPECT_EQ(d.windowTitle(), "Настройки программы");
        EXPECT_EQ(d.size(), QSize(474, 373));
        seen << (d.mode() == TFConfig::Mode::Full ? "full:" : "territory:") + tabTitles(d).join(",");
    };
    demo.openBy(M::Settings);
    demo.openBy(M::ToolSettings);
    demo.main().activateWindow();
    QApplication::setActiveWindow(&demo.main());
    QTest::keyClick(&demo.main(), Qt::Key_F9);
    demo.openBy(M::DefaultTerritory);
    ASSERT_EQ(seen.size(), 4);
    EXPECT_TRUE(seen[0].startsWith("full:Общие,Вид")) << seen[0];
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    EXPECT_TRUE(seen[3].startsWith("territory:")) << seen[3];
    EXPECT_FALSE(seen[3].contains("Общие"));
}

// The boxes show what the workspace runs with; closing writes what was changed
// and the main window takes it on at once.
TEST(SettingsDialog, GeneralAndViewTabsWriteWhatChangedAtClosing) {
    SettingsDemo demo({"delete from NASTR where A in ('ShowNstr', 'MedVersion')"});
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TFConfig& d) {
        auto* general = qobject_cast<GeneralTab*>(d.tab("Общие"));
        auto* view = qobject_cast<ViewTab*>(d.tab("Вид"));
        ASSERT_TRUE(general && view);
        EXPECT_TRUE(general->cbMedVersion->isChecked());  // missing: the default
        EXPECT_TRUE(view->cbShowNstr->isChecked());
        EXPECT_TRUE(general->RG1->isVisible());
        general->cbExpEmpty->click();
        general->rbOpenOffice->click();
        EXPECT_FALSE(general->RG1->isVisible());
        d.showTab("Вид");
        EXPECT_TRUE(view->cbCellsColor->isVisible());  // the demo colours its marked cells
        view->cbColorCells->click();
        EXPECT_FALSE(view->cbCellsColor->isVisible());
    };
    demo.openBy(M::Settings);
    EXPECT_EQ(demo.nastr("ExpEmpty"), "Y");
    EXPECT_EQ(demo.nastr("rgMS_OO"), "1");
    EXPECT_EQ(demo.nastr("DotUsed"), "Y");
    EXPECT_EQ(demo.nastr("ColorCells"), "N");
    EXPECT_EQ(demo.nastr("ShowNstr"), "none");
    EXPECT_EQ(demo.nastr("MedVersion"), "none");
    EXPECT_TRUE(demo.main().settings().expEmpty);
    EXPECT_TRUE(demo.main().cbExpEmpty->isChecked());
    EXPECT_EQ(demo.main().settings().rgMsOo, 1);
}

// "№ стр." goes from the main grid at once, and comes back.
TEST(SettingsDialog, RowNumbersShownOrHiddenAtOnce) {
    SettingsDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    const auto rowNumbersShown = [&] {
        for (const auto& c : demo.main().DBGridEh1->columns())
            if (c.field.compare("ROW_A", Qt::CaseInsensitive) == 0) return c.visible;
        return false;
    };
    ASSERT_TRUE(rowNumbersShown());
    bool during = true;
    demo.drive = [&](TFConfig& d) {
        d.showTab("Вид");
        qobject_cast<ViewTab*>(d.tab("Вид"))->cbShowNstr->click();
        during = rowNumbersShown();
    };
    demo.openBy(M::Settings);
    EXPECT_FALSE(during);
    EXPECT_FALSE(rowNumbersShown());
    EXPECT_EQ(demo.nastr("ShowNstr"), "N");
}

// The month names at once in the database; the counter set through its buttons.
TEST(SettingsDialog, QuarterNamesAndTheCounter) {
    SettingsDemo demo;
    QString proposed;
    demo.drive = [&](TFConfig& d) {
        d.showTab("Вид");
        qobject_cast<ViewTab*>(d.tab("Вид"))->rbMonthNames->click();
        EXPECT_EQ(demo.stored("select B from PERIOD where A = 'II'"), "За 6 месяцев");
        d.showTab("Общие");
        auto* general = qobject_cast<GeneralTab*>(d.tab("Общие"));
        EXPECT_FALSE(general->seGen->isEnabled());
        general->btnSetGen->click();
        EXPECT_EQ(general->btnSetGen->text(), "Установить");
        general->btnMaxPlusOne->click();
        proposed = general->seGen->text();
        general->seGen->setValue(1);  // below what is in use: refused, nothing set
        general->btnSetGen->click();
        EXPECT_EQ(demo.dialogs.messages.size(), 1);
        general->btnMaxPlusOne->click();
        general->btnSetGen->click();
        EXPECT_EQ(general->btnSetGen->text(), "Изменить");
    };
    demo.openBy(M::Settings);
    EXPECT_EQ(demo.nastr("NazvPer"), "1");
    EXPECT_EQ(demo.stored("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"), proposed.toStdString());
}

// Full names switch on and off in place: the grid and the territory name follow, nothing reconnects.
TEST(SettingsDialog, FullNamesSwitchInPlaceBothWays) {
    SettingsDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    workspace::TfMain& w = demo.main();
    const auto firstInstitution = [&] {
        const QAbstractItemModel* model = w.DBGridEh1->gridModel();
        return model->data(model->index(0, 0)).toString();
    };
    ASSERT_EQ(firstInstitution(), "Областная клиническая больница");
    for (bool on : {true, false}) {
        demo.drive = [&](TFConfig& d) { qobject_cast<GeneralTab*>(d.tab("Общие"))->cbNewLpuB->click(); };
        demo.openBy(M::Settings);
        EXPECT_EQ(demo.nastr("NewLpuB"), on ? "Y" : "N");
        const QString name = on ? "ГБУЗ «Зелмская областная клиническая больница»" : "Областная клиническая больница";
        EXPECT_EQ(firstInstitution(), name);
        EXPECT_EQ(w.pnlTerritory->lblLpuName->text(), name);
    }
    EXPECT_TRUE(demo.dm.isConnected());
}

// For looking at the dialog with one's own eyes: VEXO_SETTINGS_SCREENSHOTS=folder
// saves every tab of both modes, as "sa" and as another user, as drawn.
TEST(SettingsDialog, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_SETTINGS_SCREENSHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_SETTINGS_SCREENSHOTS to a folder";
    SettingsDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    QString prefix;
    demo.drive = [&](TFConfig& d) {
        for (int i = 0; i < d.PageControl1->count(); ++i) {
            d.PageControl1->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_TRUE(d.grab().save(QString("%1/%2-%3.png").arg(folder, prefix).arg(i)));
        }
    };
    demo.main().rights().userName = "sa";
    prefix = "full-sa";
    demo.openBy(M::Settings);
    // The creation wizard in both its modes.
    demo.drive = [&](TFConfig& d) {
        const auto grabWizard = [&](const char* name) {
            return [&, name](TfWizardSvod& wizard) {
                wizard.show();
                QApplication::processEvents();
                EXPECT_TRUE(wizard.grab().save(QString("%1/wizard-%2.png").arg(folder, name)));
                wizard.close();
            };
        };
        auto* territory = qobject_cast<TerritoryTab*>(d.tab("Территория"));
        territory->runWizard = grabWizard("territory");
        d.showTab("Территория");
        territory->dbnLpuClick(grid::DatasetNavigator::Insert);
        auto* svod = qobject_cast<ConsolidationTab*>(d.tab("Своды"));
        svod->runWizard = grabWizard("svod");
        d.showTab("Своды");
        svod->dbnSvodClick(grid::DatasetNavigator::Insert);
    };
    demo.openBy(M::Settings);
    demo.drive = [&](TFConfig& d) {
        for (int i = 0; i < d.PageControl1->count(); ++i) {
            d.PageControl1->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_TRUE(d.grab().save(QString("%1/%2-%3.png").arg(folder, prefix).arg(i)));
        }
    };
    prefix = "territory-sa";
    demo.openBy(M::DefaultTerritory);
    demo.main().rights().setPasswordsOff();
    prefix = "full-other";
    demo.openBy(M::Settings);
}

// Every visit of "Общие" lists each consolidation once; a stored code that is
// no consolidation selects nothing, and filling the lists writes nothing.
TEST(SettingsDialog, CodeListsRebuiltPerVisit) {
    SettingsDemo demo({"update NASTR set B = '010101' where A = 'KodZelmObl'"});
    demo.drive = [&](TFConfig& d) {
        auto* general = qobject_cast<GeneralTab*>(d.tab("Общие"));
        const int count = general->cbRF->count();
        d.showTab("Вид");
        d.showTab("Общие");
        EXPECT_EQ(general->cbRF->count(), count);
        EXPECT_EQ(general->cbSO->count(), count);
        EXPECT_EQ(general->cbSO->currentIndex(), -1);
        EXPECT_EQ(general->cbRF->currentData().toString(), "019988");
        general->cbSO->setCurrentIndex(general->cbSO->findData("019901"));
        emit general->cbSO->activated(general->cbSO->currentIndex());
        EXPECT_EQ(demo.nastr("KodZelmObl"), "019901");  // at once
    };
    demo.openBy(M::Settings);
    EXPECT_EQ(demo.main().settings().kodZelmObl, "019901");
    EXPECT_EQ(demo.nastr("KodRF"), "019988");
}

// A double click on a territory makes it the default and closes the window;
// the main window's next selection is of that territory.
TEST(SettingsDialog, ADoubleClickChoosesTheDefaultTerritoryForTheMainWindow) {
    SettingsDemo demo;
    demo.openTable(3, "010101", "I", demo.year);
    demo.drive = [&](TFConfig& d) {
        auto* territory = qobject_cast<TerritoryTab*>(d.tab("Территория"));
        ASSERT_NE(territory, nullptr);
        ASSERT_TRUE(demo.dm.lpu->locate("A", "010102"));
        const QModelIndex cell = territory->DBGrid2->model()->index(demo.dm.lpu->recNo(), 0);
        territory->DBGrid2->setCurrentIndex(cell);
        emit territory->DBGrid2->doubleClicked(cell);
        EXPECT_FALSE(d.isVisible());
    };
    demo.openBy(M::DefaultTerritory);
    EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join("; ");  // no closing question
    EXPECT_EQ(demo.nastr("LPUDefa"), "010102");
    EXPECT_EQ(demo.main().pnlTerritory->lblLpuName->text(), "Городская больница № 1");
    EXPECT_TRUE(demo.main().dataFilter().contains("010102")) << demo.main().dataFilter();
}

// A rename that fails leaves every name and the choice as they were.
TEST(SettingsDialog, AFailedRenameKeepsTheQuarterNames) {
    SettingsDemo demo({"create exception NO_THIRD 'третий квартал не переименовать'",
                       "create trigger PERIOD_NO_THIRD for PERIOD before update as begin "
                       "if (new.A = 'III') then exception NO_THIRD; end"});
    demo.drive = [&](TFConfig& d) {
        d.showTab("Вид");
        auto* view = qobject_cast<ViewTab*>(d.tab("Вид"));
        EXPECT_ANY_THROW(view->rbMonthNames->click());
        EXPECT_TRUE(view->rbQuarterNames->isChecked());
    };
    demo.openBy(M::Settings);
    EXPECT_EQ(demo.stored("select B from PERIOD where A = 'I'"), "I квартал");
    EXPECT_EQ(demo.nastr("NazvPer"), "0");
}

// A tab is made on its first visit: it takes "По алфавиту" as the box stands
// then, and lists only the records of its kind.
TEST(SettingsDialog, ATabVisitedLaterTakesTheAlphabeticalBox) {
    SettingsDemo demo({"insert into KODIF (A, C, B, B1, A3, RAION) values "
                       "('019101', '9101', 'Яблоновский свод', 'Яблоновский свод', '0101', '91')",
                       "insert into KODIF (A, C, B, B1, A3, RAION) values "
                       "('019102', '9102', 'Абанский свод', 'Абанский свод', '0102', '91')"});
    demo.drive = [&](TFConfig& d) {
        d.showTab("Территория");
        ASSERT_TRUE(d.cbAlphabet->isVisible());
        d.cbAlphabet->click();
        d.showTab("Своды");
        data::Dataset& lpu = *demo.dm.lpu;
        QStringList names;
        for (int row = 0; row < lpu.recordCount(); ++row) {
            EXPECT_FALSE(lpu.valueAt(row, lpu.fieldIndex("A3")).toString().trimmed().isEmpty());
            names << lpu.valueAt(row, lpu.fieldIndex("B")).toString().trimmed();
        }
        ASSERT_TRUE(names.contains("Абанский свод") && names.contains("Яблоновский свод")) << names.join("; ").toStdString();
        EXPECT_LT(names.indexOf("Абанский свод"), names.indexOf("Яблоновский свод"));
    };
    demo.openBy(M::Settings);
}

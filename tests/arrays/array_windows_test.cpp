// The column, row time and territorial time array windows, started from the
// main window's "&Анализ" items on copies of the demo database and driven
// through their controls (offscreen). VEXO_ARRAY_SHOTS=<folder> also saves
// a picture of each window after its run.
#include "arrays/array_launcher.h"
#include "arrays/tf_gr_array.h"
#include "arrays/tf_str_arr_time.h"
#include "arrays/tf_str_terr_time.h"
#include "settings/codifier_grid.h"
#include "consolidation/consolidation_run.h"
#include "data/data_module.h"
#include "demo_main.h"
#include "office/export/office_export_launcher.h"
#include "office_test_support.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;
using workspace::MenuItem;

namespace {

struct ArrayDemo : DemoMain {
    ArrayDemo() {
        auto& office = office::OfficeExportLauncher::install(main());
        main().setDocumentOpener([](const QString&) { return true; });  // after the office's own
        office.setInstalledCheck([](office::DocumentKind, office::OfficeFamily) { return true; });
        auto& launcher = ArrayLauncher::install(main(), {&office});
        registerGrArray(launcher);
        registerStrArrTime(launcher);
        registerStrTerrTime(launcher);
        launcher.setShowModal([this](ArrayWindow& w) {
            ++launched;
            w.show();
            QApplication::processEvents();
            if (drive) drive(w);
            if (w.isVisible()) w.close();
        });
    }
    std::function<void(ArrayWindow&)> drive;
    int launched = 0;

    void runFor(ArrayWindow& w, const QString& code) {
        pickLpu(*w.DBGrid2, code);
        w.btnSvod->click();
        QApplication::processEvents();
    }
};

QString cell(const ArrayWindow& w, int row, int column) {
    return w.DBGrid1->gridModel()->index(row, column).data().toString();
}

void shoot(QWidget& w, const char* name) {
    const QByteArray folder = qgetenv("VEXO_ARRAY_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(folder));
    w.grab().save(QString::fromLocal8Bit(folder) + "/" + name + ".png");
}

}  // namespace

TEST(ArrayWindows, ColumnArrayOfADistrictEditsItsOwnLinesOnly) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    bool ran = false;
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfGrArray&>(base);
        EXPECT_EQ(w.windowTitle(), TfGrArray::kCaption);
        ASSERT_GT(w.CB1->count(), 0);
        ASSERT_EQ(w.lb1->count(), 7);
        w.btnUnmarkAll->click();
        w.lb1->item(2)->setCheckState(Qt::Checked);
        w.lb1->item(4)->setCheckState(Qt::Checked);
        d.runFor(w, "010100");
        ASSERT_EQ(w.result().outcome, GrArrayResult::Outcome::Built);
        ASSERT_EQ(w.DBGrid1->dataSource()->recordCount(), 2);
        // Row name and code, ten institutions and the district itself.
        ASSERT_EQ(w.DBGrid1->columnCount(), 2 + 11);
        EXPECT_TRUE(w.DBGrid1->columns().last().readOnly);
        EXPECT_FALSE(w.DBGrid1->columns()[2].readOnly);
        EXPECT_EQ(w.DBGrid1->columns()[2].width, 20);
        EXPECT_TRUE(w.btnToHtml->isEnabled());
        // A corrected cell goes to the window's own line.
        data::Dataset* lines = w.DBGrid1->dataSource();
        lines->first();
        lines->edit();
        lines->setValue("N1", 123.45);
        lines->post();
        EXPECT_EQ(d.stored("select n1 from grarray where \"ROW\"='003'"), "123.45");
        // Alt+Enter hides the panel; the two boxes stay at the grid.
        w.togglePanel();
        EXPECT_FALSE(w.pnlTop->isVisible());
        EXPECT_TRUE(w.cbVertCapt->isVisible());
        w.togglePanel();
        w.cbVertCapt->setChecked(false);
        EXPECT_GT(w.DBGrid1->columns()[2].width, 20);
        EXPECT_FALSE(w.cbAlign->isChecked());
        shoot(w, "TfGrArray");
        ran = true;
    };
    d.trigger(MenuItem::ColArrayTable);
    EXPECT_TRUE(ran);
    EXPECT_EQ(d.stored("select count(*) from grarray"), "0") << "closing removes the window's lines";
    // "Графы вертикально" is remembered for the next opening.
    d.drive = [&](ArrayWindow& base) { EXPECT_FALSE(dynamic_cast<TfGrArray&>(base).cbVertCapt->isChecked()); };
    d.trigger(MenuItem::ColArrayTable);
    EXPECT_EQ(d.launched, 2);
}

TEST(ArrayWindows, ColumnArrayWithNothingTickedDisablesExports) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfGrArray&>(base);
        w.btnUnmarkAll->click();
        d.runFor(w, "010100");
        EXPECT_EQ(w.DBGrid1->dataSource()->recordCount(), 0);
        EXPECT_FALSE(w.btnToHtml->isEnabled());
        EXPECT_FALSE(w.btnToWord->isEnabled());
    };
    d.trigger(MenuItem::ColArrayTable);
    EXPECT_EQ(d.launched, 1);
}

TEST(ArrayWindows, RowTimeArrayShowsTheYearOfAnInstitution) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrArrTime&>(base);
        EXPECT_EQ(w.windowTitle(), TfStrArrTime::kCaption);
        EXPECT_FALSE(w.ComboBox1->isVisible()) << "no period list";
        EXPECT_FALSE(w.btnToExcel->isVisible());
        EXPECT_EQ(w.eGodPo->minimum(), 2004);
        EXPECT_EQ(w.eGodPo->maximum(), 2050);
        w.eGodPo->setValue(d.year);
        d.runFor(w, "010101");
        ASSERT_NE(w.DBGrid1->dataSource(), nullptr);
        EXPECT_EQ(w.DBGrid1->dataSource()->recordCount(), 4) << "four quarters entered";
        EXPECT_TRUE(w.btnToHtml->isEnabled());
        shoot(w, "TfStrArrTime");
        // A year without data: nothing to export.
        w.eGodPo->setValue(2004);
        w.btnSvod->click();
        QApplication::processEvents();
        EXPECT_EQ(w.DBGrid1->dataSource()->recordCount(), 0);
        EXPECT_FALSE(w.btnToHtml->isEnabled());
    };
    d.trigger(MenuItem::RowTimeArrayTable);
    EXPECT_EQ(d.launched, 1);
    EXPECT_EQ(d.stored("select count(*) from temp"), "0");
}

TEST(ArrayWindows, TerritorialArrayOfAZoneByQuartersWithTheMean) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrTerrTime&>(base);
        EXPECT_EQ(w.windowTitle(), TfStrTerrTime::kCaption);
        w.eGodPo->setValue(d.year);
        w.rgMean->setChecked(true);
        d.runFor(w, "010100");
        ASSERT_EQ(w.result().outcome, TerrTimeResult::Outcome::Built);
        ASSERT_EQ(w.DBGrid1->dataSource()->recordCount(), 11);
        const auto& columns = w.DBGrid1->columns();
        ASSERT_EQ(columns.size(), 1 + 4 + 1);
        EXPECT_EQ(columns[1].title, QString::number(d.year) + "|1-й квартал");
        EXPECT_EQ(columns.last().title, "Итого");
        EXPECT_EQ(columns.last().decimals, 2);
        EXPECT_EQ(w.DBGrid1->frozenCols(), 1);
        // Highest code first: the district's own line, then its institutions backwards.
        EXPECT_EQ(w.DBGrid1->dataSource()->text("LPU").trimmed(), "010110");
        EXPECT_FALSE(cell(w, 0, 0).isEmpty()) << "the member's name";
        shoot(w, "TfStrTerrTime");
    };
    d.trigger(MenuItem::TerrTimeArrayTable);
    EXPECT_EQ(d.launched, 1);
    // The choice of the total is remembered for the next opening.
    d.drive = [&](ArrayWindow& base) { EXPECT_TRUE(dynamic_cast<TfStrTerrTime&>(base).rgMean->isChecked()); };
    d.trigger(MenuItem::TerrTimeArrayTable);
    EXPECT_EQ(d.launched, 2);
}

TEST(ArrayWindows, TerritorialArrayGoesToWordAndTheWebWithItsHeadings) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    QString firstName, firstValue;
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrTerrTime&>(base);
        w.eGodPo->setValue(d.year);
        w.rgSum->setChecked(true);
        w.CB1->setCurrentIndex(2);
        d.runFor(w, "010100");
        firstName = cell(w, 0, 0);
        for (int r = 0; r < w.DBGrid1->dataSource()->recordCount() && firstValue.isEmpty(); ++r)
            firstValue = cell(w, r, 1);
        for (QPushButton* b : {w.btnToWord, w.btnToHtml}) {
            ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
            b->click();
        }
        EXPECT_FALSE(w.btnToExcel->isVisible());
    };
    d.trigger(MenuItem::TerrTimeArrayTable);
    EXPECT_TRUE(d.dialogs.texts().isEmpty()) << d.dialogs.texts().join("|").toStdString();
    ASSERT_FALSE(firstValue.isEmpty());
    const QString folder = d.folder();
    const auto texts = convertToText({folder + "temp.rtf"}, folder + "txt");
    const QString heading = "РИВЕНТА\nФ.12 т.1000. Коечный фонд и движение больных\nТерритория: г. Зелмск (010100)\n"
                            "Отчетный период: " + QString::number(d.year) + " год\nСтрока: хирургические (003)\nГрафа: ";
    EXPECT_TRUE(texts[0].contains(heading)) << texts[0].left(400).toStdString();
    EXPECT_TRUE(texts[0].contains(firstName));
    EXPECT_TRUE(texts[0].contains("1-й квартал"));
    EXPECT_TRUE(texts[0].contains(firstValue)) << firstValue.toStdString();
    QFile page(folder + "temp.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    EXPECT_TRUE(bytes.contains("windows-1251")) << "declared";
    EXPECT_TRUE(bytes.contains(QByteArray("\xd0\xc8\xc2\xc5\xcd\xd2\xc0.   "))) << "РИВЕНТА in Windows-1251";
    EXPECT_TRUE(bytes.contains(QByteArray(";  \xc3\xf0\xe0\xf4\xe0: "))) << "the column in the first line";
}

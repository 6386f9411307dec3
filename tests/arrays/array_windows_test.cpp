// The column, row time and territorial time array windows, started from the
// main window's "&Анализ" items on copies of the demo database and driven
// through their controls (offscreen). VEXO_ARRAY_SCREENSHOTS=<folder> also saves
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
#include "qstring_print.h"
#include "workspace/grid/data_grid.h"
#include "workspace/grid/grid_model.h"
#include "workspace/grid/grid_pane.h"
#include "workspace/grid/multi_level_header.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <algorithm>

using namespace vexo;
using namespace vexo::arrays;
using namespace vexo::test;
using workspace::MenuItem;

namespace {

// Same wiring as ArraysDemo, but it registers the column, row time and territorial time windows
// instead.
struct ArrayDemo : DemoMain {
    explicit ArrayDemo(const std::vector<std::string>& setupSql = {}) : DemoMain(setupSql) {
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

    // Unlike runArray, no period is picked, so the window keeps whatever period it currently
    // shows.
    void runFor(ArrayWindow& w, const QString& code) {
        pickLpu(*w.DBGrid2, code);
        w.btnSvod->click();
        QApplication::processEvents();
    }
};

// The display text of a grid cell by column index, as the grid's model gives it.
QString cell(const ArrayWindow& w, int row, int column) {
    return w.DBGrid1->gridModel()->index(row, column).data().toString();
}

// Does nothing unless the variable is set; each picture is named after its window, so a later run
// overwrites it.
void shoot(QWidget& w, const char* name) {
    const QByteArray folder = qgetenv("VEXO_ARRAY_SCREENSHOTS");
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
        // Seven rows are offered; after clearing, the third and fifth are ticked, which gives
        // exactly two lines.
        ASSERT_EQ(w.lb1->count(), 7);
        w.btnUnmarkAll->click();
        w.lb1->item(2)->setCheckState(Qt::Checked);
        w.lb1->item(4)->setCheckState(Qt::Checked);
        d.runFor(w, "010100");
        ASSERT_EQ(w.result().outcome, GrArrayResult::Outcome::Built);
        ASSERT_EQ(w.DBGrid1->dataSource()->recordCount(), 2);
        // Row name and code, ten institutions and the district itself.
        ASSERT_EQ(w.DBGrid1->columnCount(), 2 + 11);
        // The district's own column (the last one) is read-only, while the institution columns can
        // be edited; 20 is their width with vertical titles.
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
        // Posting writes straight to grarray; the first line is row 003, the row ticked at index
        // 2.
        EXPECT_EQ(d.stored("select n1 from grarray where \"ROW\"='003'"), "123.45");
        // Member titles turned upwards, the header as high as the longest of them needs.
        const grid::MultiLevelHeaderView* header = w.DBGrid1->mainView()->multiHeader();
        const QFontMetrics fm(header->font());
        int longest = 0;
        for (int i = 0; i < w.DBGrid1->columnCount(); ++i) {
            const bool member = i >= 2;
            EXPECT_EQ(header->isVerticalSection(i), member) << i;
            EXPECT_EQ(w.DBGrid1->columns()[i].verticalTitle, member) << i;
            if (member) longest = std::max(longest, fm.horizontalAdvance(w.DBGrid1->columns()[i].title));
        }
        // The header must be at least as tall as the widest title needs, up to kMaxVerticalLength.
        EXPECT_GE(header->height(), std::min(longest, grid::MultiLevelHeaderView::kMaxVerticalLength));
        w.resize(1100, 800);
        QApplication::processEvents();
        // Resized before the picture so every screenshot has the same size.
        shoot(w, "TfGrArray");
        // Alt+Enter hides the panel; the two boxes go to the grid's top left corner, and back.
        struct Place {
            QCheckBox* box;
            int top;
        } places[] = {{w.cbVertCapt, 5}, {w.cbAlign, 19}};
        // The first toggle hides the panel and moves the boxes into the grid, 5 and 19 pixels from
        // its top; the second toggle puts them back in the panel.
        w.togglePanel();
        QApplication::processEvents();
        EXPECT_FALSE(w.pnlTop->isVisible());
        for (const Place& p : places) {
            EXPECT_TRUE(p.box->isVisible());
            EXPECT_TRUE(w.DBGrid1->isAncestorOf(p.box));
            const QPoint at = p.box->mapTo(w.DBGrid1, QPoint(0, 0));
            EXPECT_EQ(at.y(), p.top);
            EXPECT_LT(at.x(), 10);
        }
        w.togglePanel();
        QApplication::processEvents();
        for (const Place& p : places) {
            EXPECT_TRUE(p.box->isVisible());
            EXPECT_TRUE(w.pnlTop->isAncestorOf(p.box));
        }
        // Horizontal titles: each member column as wide as its widest word and 4 pixels.
        w.cbAlign->setChecked(true);
        w.cbVertCapt->setChecked(false);
        // The assertion requires that turning vertical titles off also clears the align box.
        EXPECT_FALSE(w.cbAlign->isChecked());
        const QFontMetrics cellFont(w.DBGrid1->font());
        for (int i = 2; i < w.DBGrid1->columnCount(); ++i) {
            const grid::GridColumn& c = w.DBGrid1->columns()[i];
            int widest = 0;
            for (const QString& word : c.title.split(' ', Qt::SkipEmptyParts))
                widest = std::max(widest, cellFont.horizontalAdvance(word));
            EXPECT_EQ(c.width, widest + 4) << c.title.toStdString();
            EXPECT_FALSE(header->isVerticalSection(i));
        }
        // Once the titles lie flat, the first member column is wider than its vertical width of
        // 20.
        EXPECT_GT(w.DBGrid1->columns()[2].width, 20);
        ran = true;
    };
    d.trigger(MenuItem::ColArrayTable);
    EXPECT_TRUE(ran);
    // Checked after trigger returns, that is, after the window has closed.
    EXPECT_EQ(d.stored("select count(*) from grarray"), "0") << "closing removes the window's lines";
    // "Графы вертикально" is remembered for the next opening.
    d.drive = [&](ArrayWindow& base) { EXPECT_FALSE(dynamic_cast<TfGrArray&>(base).cbVertCapt->isChecked()); };
    d.trigger(MenuItem::ColArrayTable);
    EXPECT_EQ(d.launched, 2);
}

// With no row ticked the build gives no lines, and the exports that need lines are disabled.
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

// The three documents of the column array read back by the office, with row
// numbers shown and hidden: headings, values, a zero left blank, the block
// turned over on request, a marked block alone.
TEST(ArrayWindows, ColumnArrayExportsReadBackByTheOffice) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        bool rowCodes;
    } cases[] = {
        {"row numbers shown", {}, true},
        {"row numbers hidden",
         {"delete from NASTR where A = 'ShowNstr'",
          "insert into NASTR (AUTOINC, A, B) select coalesce(max(AUTOINC), 0) + 1, 'ShowNstr', 'N' from NASTR"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrayDemo d(c.setup);
        d.openTable(1, "010101", "I квартал", d.year);
        QStringList titles, rowNames, block;
        std::vector<QStringList> values;  // per line, the member cells as the grid shows them
        QString column;
        d.drive = [&](ArrayWindow& base) {
            auto& w = dynamic_cast<TfGrArray&>(base);
            w.btnUnmarkAll->click();
            w.lb1->item(2)->setCheckState(Qt::Checked);
            w.lb1->item(4)->setCheckState(Qt::Checked);
            // The second column entry is chosen; its text appears after "Графа: " in every
            // heading.
            w.CB1->setCurrentIndex(1);
            column = w.CB1->currentText();
            w.ComboBox1->setCurrentIndex(w.ComboBox1->findText("I квартал"));
            d.runFor(w, "010100");
            ASSERT_EQ(w.DBGrid1->dataSource()->recordCount(), 2);
            ASSERT_EQ(w.DBGrid1->columns()[1].visible, c.rowCodes);
            // A zero in the first member's cell of the first line.
            data::Dataset* lines = w.DBGrid1->dataSource();
            lines->first();
            lines->edit();
            // A zero in the first member cell: the grid shows it as "0.00", but the exports leave
            // that cell blank (see blankZero).
            lines->setValue(w.DBGrid1->columns()[2].field, 0);
            lines->post();
            for (int i = 0; i < w.DBGrid1->columnCount(); ++i)
                if (i >= 2) titles << w.DBGrid1->columns()[i].title;
            for (int r = 0; r < 2; ++r) {
                rowNames << cell(w, r, 0);
                QStringList line;
                for (int i = 2; i < w.DBGrid1->columnCount(); ++i) line << cell(w, r, i);
                values.push_back(line);
            }
            ASSERT_EQ(values[0][0], "0.00");
            const QString folder = d.folder();
            // Word and web go out once each and write temp.rtf and temp.htm in the demo folder.
            for (QPushButton* b : {w.btnToWord, w.btnToHtml}) {
                ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
                b->click();
            }
            // The spreadsheet export asks whether to transpose: No lays the lines across, Yes puts
            // the members down the side. Each temp.xlsx is copied aside because the next export
            // overwrites it.
            for (ui::Answer a : {ui::Answer::No, ui::Answer::Yes}) {
                d.dialogs.answer(a);
                w.btnToExcel->click();
                const QString kept = folder + (a == ui::Answer::Yes ? "turned.xlsx" : "plain.xlsx");
                QFile::remove(kept);
                ASSERT_TRUE(QFile::copy(folder + "temp.xlsx", kept));
            }
            // A marked block of two lines and two members goes alone, without the question.
            QItemSelectionModel* marks = w.DBGrid1->mainView()->selectionModel();
            const QAbstractItemModel* model = w.DBGrid1->gridModel();
            // Rows 0-1 and grid columns 3-4, the second and third members, form the block; a
            // marked block is exported without the question, so exactly two questions are
            // recorded.
            marks->select(QItemSelection(model->index(0, 3), model->index(1, 4)), QItemSelectionModel::ClearAndSelect);
            block = QStringList{w.DBGrid1->columns()[3].title, w.DBGrid1->columns()[4].title};
            w.btnToExcel->click();
        };
        d.trigger(MenuItem::ColArrayTable);
        ASSERT_EQ(d.launched, 1);
        ASSERT_EQ(values.size(), 2u);
        ASSERT_EQ(d.dialogs.texts(), QStringList({TfGrArray::kTransposeQuestion, TfGrArray::kTransposeQuestion}));
        EXPECT_EQ(d.dialogs.messages[0].caption, "Запрос");
        EXPECT_EQ(d.dialogs.messages[0].defaultButton, ui::Answer::No);

        const QString folder = d.folder();
        const QString year = QString::number(d.year);
        QFile::remove(folder + "page.htm");
        ASSERT_TRUE(QFile::copy(folder + "temp.htm", folder + "page.htm"));  // a basename of its own
        const auto texts = convertToText({folder + "temp.rtf", folder + "page.htm"}, folder + "txt");
        const QString heading = "РИВЕНТА\nФ.12 т.1000. Коечный фонд и движение больных\nТерритория: г. Зелмск (010100)\n"
                                "Отчетный период: I квартал, " + year + " год\nГрафа: " + column + "\n";
        EXPECT_TRUE(texts[0].contains(heading)) << texts[0].left(400).toStdString();
        EXPECT_TRUE(texts[0].contains(rowNames[1]));
        EXPECT_TRUE(texts[0].contains(titles.last()));

        const auto csv = convertWithOffice({folder + "plain.xlsx", folder + "turned.xlsx", folder + "temp.xlsx"},
                                           folder + "csv", "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true");
        const QStringList headings{"Ф.12 т.1000. Коечный фонд и движение больных", "Территория: г. Зелмск (010100)",
                                   "Отчетный период: I квартал, " + year + " год", "Графа: " + column};
        // The key headings are "Строки", followed by "стр" when codes are shown, so the members
        // start at column 2 or 1.
        const QStringList keys = c.rowCodes ? QStringList{"Строки", "стр"} : QStringList{"Строки"};
        const int first = static_cast<int>(keys.size());  // where the members start
        // A value that reads as zero is expected as an empty cell, so "0.00" becomes "".
        const auto blankZero = [](const QString& v) { return v.toDouble() == 0 ? QString() : v; };
        {
            SCOPED_TRACE("lines across");
            const auto rows = csvRows(csv[0]);
            // Four heading rows, a row not checked here, the key-and-title row, then the two
            // lines: 8 rows.
            ASSERT_EQ(rows.size(), 8u);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)].value(0), headings[i]);
            EXPECT_EQ(rows[5], keys + titles);
            for (int r = 0; r < 2; ++r) {
                const QStringList& line = rows[static_cast<size_t>(6 + r)];
                EXPECT_EQ(line.value(0), rowNames[r]);
                if (c.rowCodes) EXPECT_EQ(line.value(1), r == 0 ? "003" : "005");
                for (int m = 0; m < titles.size(); ++m)
                    EXPECT_EQ(line.value(first + m), blankZero(values[static_cast<size_t>(r)][m])) << r << " " << m;
            }
        }
        {
            SCOPED_TRACE("members down the side");
            const auto rows = csvRows(csv[1]);
            // Five rows before the keys, one row per key, then one per member: with codes shown
            // and 11 members that is 5 + 2 + 11 = 18.
            ASSERT_EQ(rows.size(), static_cast<size_t>(5 + first + titles.size()));
            for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)].value(0), headings[i]);
            EXPECT_EQ(rows[5].mid(0, 3), (QStringList{"Строки", rowNames[0], rowNames[1]}));
            if (c.rowCodes) EXPECT_EQ(rows[6].mid(0, 3), (QStringList{"стр", "003", "005"}));
            for (int m = 0; m < titles.size(); ++m) {
                const QStringList& member = rows[static_cast<size_t>(5 + first + m)];
                EXPECT_EQ(member.value(0), titles[m]);
                for (int r = 0; r < 2; ++r)
                    EXPECT_EQ(member.value(1 + r), blankZero(values[static_cast<size_t>(r)][m])) << r << " " << m;
            }
        }
        {
            SCOPED_TRACE("marked block");
            const auto rows = csvRows(csv[2]);
            // The title row and the two lines; values[0][1] is the first line's second member,
            // grid column 3, the block's first column.
            ASSERT_EQ(rows.size(), 3u);
            EXPECT_EQ(rows[0].mid(0, 2), block);
            EXPECT_EQ(rows[1].value(0), values[0][1]);
            EXPECT_EQ(rows[2].value(1), values[1][2]);
        }
        // The web page: declared and written in Windows-1251, its first line read back as such.
        QFile page(folder + "temp.htm");
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        // Checked as raw bytes because the page is not UTF-8: the charset is declared and the
        // UTF-8 spelling is absent.
        EXPECT_TRUE(bytes.toLower().contains("windows-1251"));
        EXPECT_FALSE(bytes.contains(QStringLiteral("Территория").toUtf8()));
        EXPECT_TRUE(bytes.contains(QByteArray("\xD2\xE5\xF0\xF0\xE8\xF2\xEE\xF0\xE8\xFF")));  // "Территория"
        // The page's first line joins the headings with ';' and runs of spaces; the office
        // collapses those blanks, so both sides are compared simplified.
        const QString line = "РИВЕНТА.   Ф.12 т.1000. Коечный фонд и движение больных;   Территория: г. Зелмск (010100);    "
                             "Отчетный период: I квартал, " + year + " год;    Графа: " + column;
        // The office reads the blanks of the page collapsed.
        EXPECT_TRUE(texts[1].simplified().contains(line.simplified())) << texts[1].left(400).toStdString();
        EXPECT_TRUE(texts[1].contains(rowNames[0]));
    }
}

TEST(ArrayWindows, RowTimeArrayShowsTheYearOfAnInstitution) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrArrTime&>(base);
        EXPECT_EQ(w.windowTitle(), TfStrArrTime::kCaption);
        EXPECT_FALSE(w.ComboBox1->isVisible()) << "no period list";
        EXPECT_FALSE(w.btnToExcel->isVisible());
        // The year spin allows 2004 to 2050.
        EXPECT_EQ(w.eGodPo->minimum(), 2004);
        EXPECT_EQ(w.eGodPo->maximum(), 2050);
        w.eGodPo->setValue(d.year);
        d.runFor(w, "010101");
        ASSERT_NE(w.DBGrid1->dataSource(), nullptr);
        // The four lines are the four quarters entered for this institution.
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
    // Closing the window empties TEMP.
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
        // Eleven lines: ten institutions and the district's own line.
        ASSERT_EQ(w.DBGrid1->dataSource()->recordCount(), 11);
        const auto& columns = w.DBGrid1->columns();
        // The member's name, the four quarters, and the mean in the last column titled "Итого"
        // with 2 decimals.
        ASSERT_EQ(columns.size(), 1 + 4 + 1);
        // The year and the quarter are joined by '|'.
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

// The chart: one legend entry per member (the marked lines, or every line),
// a point for each period that has a value and none for an empty one.
TEST(ArrayWindows, TerritorialChartDrawsTheMarkedMembersOverThePeriods) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    struct Drawn {
        QStringList names;
        std::vector<int> points;
    };
    std::vector<Drawn> charts;
    QStringList names;
    std::vector<int> present;
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrTerrTime&>(base);
        // The chart stays disabled until a run has produced lines.
        EXPECT_FALSE(w.btnChart->isEnabled());
        w.eGodPo->setValue(d.year);
        d.runFor(w, "010100");
        ASSERT_TRUE(w.btnChart->isEnabled());
        const int lines = w.DBGrid1->dataSource()->recordCount();
        for (int r = 0; r < lines; ++r) {
            names << cell(w, r, 0);
            int n = 0;
            // Counts the non-empty quarter cells of each line, which is the number of points
            // expected in its series.
            for (int k = 1; k <= 4; ++k) n += cell(w, r, k).trimmed().isEmpty() ? 0 : 1;
            present.push_back(n);
        }
        // Replaces the chart's showing; only scatter series are collected, each with its name and
        // point count.
        w.showChart = [&](TfTerrChart& chart) {
            Drawn drawn;
            for (QAbstractSeries* s : chart.chart()->series())
                if (auto* points = qobject_cast<QScatterSeries*>(s)) {
                    drawn.names << points->name();
                    drawn.points.push_back(static_cast<int>(points->count()));
                }
            charts.push_back(drawn);
            chart.show();
            QApplication::processEvents();
            if (charts.size() == 1) shoot(chart, "TfTerrChart");
        };
        w.btnChart->click();
        // Two lines marked.
        QItemSelectionModel* marks = w.DBGrid1->mainView()->selectionModel();
        const QAbstractItemModel* model = w.DBGrid1->mainView()->model();
        marks->select(QItemSelection(model->index(1, 1), model->index(2, 2)), QItemSelectionModel::ClearAndSelect);
        w.btnChart->click();
    };
    d.trigger(MenuItem::TerrTimeArrayTable);
    ASSERT_EQ(charts.size(), 2u);
    ASSERT_EQ(names.size(), 11);
    EXPECT_EQ(charts[0].names, names);
    EXPECT_EQ(charts[0].points, present);
    EXPECT_EQ(charts[1].names, (QStringList{names[1], names[2]}));
    EXPECT_EQ(charts[1].points, (std::vector<int>{present[1], present[2]}));
    // Some member has no value at all and some has every quarter: both kinds are drawn.
    EXPECT_NE(std::find(present.begin(), present.end(), 0), present.end());
    EXPECT_NE(std::find(present.begin(), present.end(), 4), present.end());
}

TEST(ArrayWindows, TerritorialArrayGoesToWordAndTheWebWithItsHeadings) {
    ArrayDemo d;
    d.openTable(1, "010101", "I квартал", d.year);
    QString firstName, firstValue;
    d.drive = [&](ArrayWindow& base) {
        auto& w = dynamic_cast<TfStrTerrTime&>(base);
        w.eGodPo->setValue(d.year);
        // Sum instead of mean, with the third entry of CB1 chosen.
        w.rgSum->setChecked(true);
        w.CB1->setCurrentIndex(2);
        d.runFor(w, "010100");
        firstName = cell(w, 0, 0);
        // Looks for the first line with a value in the first quarter, since some lines are empty.
        for (int r = 0; r < w.DBGrid1->dataSource()->recordCount() && firstValue.isEmpty(); ++r)
            firstValue = cell(w, r, 1);
        for (QPushButton* b : {w.btnToWord, w.btnToHtml}) {
            ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
            b->click();
        }
        EXPECT_FALSE(w.btnToExcel->isVisible());
    };
    d.trigger(MenuItem::TerrTimeArrayTable);
    // Word and web exports ask nothing, so no dialog text is recorded.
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
    // Raw bytes again, since the page is not written as UTF-8.
    EXPECT_TRUE(bytes.contains("windows-1251")) << "declared";
    EXPECT_TRUE(bytes.contains(QByteArray("\xd0\xc8\xc2\xc5\xcd\xd2\xc0.   "))) << "РИВЕНТА in Windows-1251";
    EXPECT_TRUE(bytes.contains(QByteArray(";  \xc3\xf0\xe0\xf4\xe0: "))) << "the column in the first line";
}

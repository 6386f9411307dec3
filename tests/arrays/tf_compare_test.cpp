// The analytical table window: its launch from "&Аналитические таблицы" and
// the window worked through its controls on copies of the demo database
// (offscreen), the indicator list of its cell looked up, corrected, deleted
// and added.
#include "array_window_fixture.h"

#include "arrays/array_texts.h"
#include "arrays/compare_texts.h"
#include "arrays/indicator_store.h"
#include "arrays/tf_compare.h"
#include "data/settings_store.h"
#include "office_test_support.h"
#include "settings/codifier_grid.h"
#include "settings/settings_launcher.h"
#include "settings/tf_config.h"
#include "workspace/grid/data_grid.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QCheckBox>
#include <QBarSet>
#include <QLineSeries>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <cmath>

using namespace vexo;
using namespace vexo::test;
using arrays::ArrayWindow;
using arrays::TfCompare;
using consolidation::RunMode;
using M = workspace::MenuItem;

namespace {

// This is the label colour when an indicator is found. Without one it is red.
const QColor kNavy(0, 0, 128);

// Table 360, column 5, over the demo's last year: OBL 318.4, RF 305.0.
const std::string kIndicator =
    "insert into analytic (autoinc, naim, ntbl, tbl, lpu, period, god, \"ROW\", row_b, col, rus, obl, rf) "
    "select gen_id(GEN_COLUMNS_ID, 1), 'Работа койки, дней', 360, 'Ф.30 т.3600', '011166', 'год', max(god), '001', "
    "'Всего', 'N5', 'Работа койки, дней', 318.4, 305.0 from tbl where ntbl=1";

// The window launched by the analytic-table items is a TfCompare, so the base reference passed to
// drive is cast to it.
TfCompare& compare(ArrayWindow& w) { return static_cast<TfCompare&>(w); }

// The column list's item of form column `number`.
void chooseColumn(TfCompare& w, int number) {
    // Items of the column list end in "|" plus the form column number. Selecting one and
    // processing events lets the window look up that column's indicator before the test reads it.
    for (int i = 0; i < w.lb1->count(); ++i)
        if (w.lb1->item(i)->text().endsWith("|" + QString::number(number))) {
            w.lb1->setCurrentRow(i);
            QApplication::processEvents();
            return;
        }
    // Fails the test, instead of silently keeping the previous column, when the number is not
    // listed.
    ADD_FAILURE() << "no column " << number;
}

QColor labelColor(const TfCompare& w) { return w.Lbl1->palette().color(QPalette::WindowText); }

// The label shows the text with '\r' turned into line breaks.
QString noIndicatorLabel() { return QString(arrays::texts::kNoIndicator).replace('\r', '\n'); }

// Reads the obl of table 360's indicator for the demo year. The value "none" means no row, which
// comes back as NaN.
double storedObl(ArraysDemo& demo) {
    const std::string v = demo.stored("select obl from analytic where ntbl=360 and god=" + std::to_string(demo.year));
    return v == "none" ? std::nan("") : std::stod(v);
}

// This is the stored regional or district value of column N5, row 001, for the year, against which
// indicators are compared.
double svodCell(ArraysDemo& demo, const std::string& lpu) {
    return std::stod(demo.stored("select n5 from svod where ntbl=360 and \"ROW\"='001' and period='год' and lpu='" +
                                 lpu + "' and god=" + std::to_string(demo.year)));
}

// The six enabled flags compare as one value. The printer lets a failure show which flags differ.
struct States {
    bool word, excel, html, add, correct, del;
    bool operator==(const States&) const = default;
};
std::ostream& operator<<(std::ostream& o, const States& s) {
    return o << "exports " << s.word << s.excel << s.html << " add " << s.add << " correct " << s.correct << " delete "
             << s.del;
}
States states(const TfCompare& w) {
    return {w.btnToWord->isEnabled(), w.btnToExcel->isEnabled(), w.btnToHtml->isEnabled(),
            w.btnAdd->isEnabled(),    w.btnCorrect->isEnabled(), w.btnDelete->isEnabled()};
}

}  // namespace

// A table with fixed rows opens in both modes. A single-row table opens with row 001 alone and the
// row box disabled. A list table gets a message and no window.
TEST(CompareLaunch, OnlyTheKindIsChecked) {
    struct Case {
        const char* name;
        int table;
        QString period;
        M item;
        QStringList messages;
        bool opens;
        RunMode mode;
        bool rows;
    } cases[] = {
        {"fixed rows, current table", 360, "год", M::AnalyticTable, {}, true, RunMode::CurrentTable, true},
        {"fixed rows, group of tables", 360, "год", M::AnalyticGroup, {}, true, RunMode::TableGroup, true},
        {"single-row table: row 001 alone", 3, "I", M::AnalyticTable, {}, true, RunMode::CurrentTable, false},
        {"a list table", 5, "Iп", M::AnalyticTable,
         {"Для данной таблицы функция формирования аналитических таблиц не имеет смысла!"}, false,
         RunMode::CurrentTable, false},
    };
    ArraysDemo demo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reopens the main window on its own table and clears the counters, so messages
        // and launches belong to that case only.
        demo.openTable(c.table, "010101", c.period, demo.year);
        demo.dialogs.messages.clear();
        demo.launched = 0;
        demo.drive = [&](ArrayWindow& base) {
            TfCompare& w = compare(base);
            EXPECT_EQ(w.mode(), c.mode);
            EXPECT_EQ(w.windowTitle(), "Формирование аналитических таблиц");
            EXPECT_EQ(w.CB1->isEnabled(), c.rows);
            if (!c.rows) {
                EXPECT_EQ(w.CB1->count(), 1);
                EXPECT_EQ(w.CB1->currentText(), "001");
                EXPECT_EQ(w.rowHeading(), "001");
                ASSERT_TRUE(w.cell().has_value());
                EXPECT_EQ(w.cell()->row, "001");
            }
            EXPECT_EQ(w.lb1->selectionMode(), QAbstractItemView::SingleSelection);
            EXPECT_EQ(w.lb1->currentRow(), 0);
            // Mode 1 has no summary table box: the selectors stand 35 pixels higher.
            EXPECT_EQ(w.pnlSelectors->layout()->contentsMargins().top(), c.mode == RunMode::TableGroup ? 35 : 0);
            EXPECT_EQ(w.RxSEdit1->minimum(), 2002);
            EXPECT_EQ(w.RxSEdit1->maximum(), 2099);
            // The year runs from 2002 to 2099. Its text is read-only, so only the arrows change
            // it.
            EXPECT_TRUE(w.RxSEdit1->findChild<QLineEdit*>()->isReadOnly());
            EXPECT_TRUE(w.rbRegion->isChecked());
        };
        // Opening goes through the real main-menu action, as a user would.
        demo.main().mainMenu().action(c.item)->trigger();
        QApplication::processEvents();
        EXPECT_EQ(demo.dialogs.texts(), c.messages);
        EXPECT_EQ(demo.launched, c.opens ? 1 : 0);
    }
}

TEST(TfCompare, ButtonsFollowTheLookupTheRunsAndTheIndicatorButtons) {
    ArraysDemo demo({kIndicator});
    demo.openTable(360, "010101", "год", demo.year);
    // The five districts and the region are consolidated, so runs on them have stored values to
    // lay out.
    for (const char* lpu : {"010100", "010200", "010300", "010400", "010500", "011166"})
        demo.consolidate(360, lpu, "год");
    const double regional = svodCell(demo, "011166");
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        // Opened on column 3, which has no indicator: nothing to export or add yet.
        EXPECT_EQ(states(w), (States{false, false, false, false, false, false}));
        EXPECT_EQ(w.Lbl1->text(), noIndicatorLabel());
        EXPECT_EQ(labelColor(w), QColor(Qt::red));

        // Column 5 has the indicator, shown with the region's value of 318.4. Before any run only
        // Delete is open.
        chooseColumn(w, 5);
        EXPECT_EQ(w.Lbl1->text(), "Работа койки, дней (318.4)");
        EXPECT_EQ(labelColor(w), kNavy);
        EXPECT_EQ(states(w), (States{false, false, false, false, false, true}));
        // The country choice shows the RF value of 305, written without a trailing zero.
        w.rbCountry->click();
        EXPECT_EQ(w.Lbl1->text(), "Работа койки, дней (305)");
        w.rbRegion->click();
        // Column 6 has no indicator, so Add is offered even before a run.
        chooseColumn(w, 6);
        EXPECT_EQ(states(w), (States{false, false, false, true, false, false}));
        chooseColumn(w, 5);

        // A district run enables the three exports. The grid holds exactly the run's lines.
        demo.runArray(w, "010100", "Весь год");
        EXPECT_TRUE(demo.dialogs.messages.isEmpty()) << demo.dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(states(w), (States{true, true, true, false, false, true}));
        EXPECT_EQ(w.DBGrid1->gridModel()->rowCount(), w.run().lineCount());

        // The region recomputes its value: the list's 318.4 is not it.
        demo.dialogs.answer(ui::Answer::No);
        demo.runArray(w, "011166", "Весь год");
        EXPECT_EQ(demo.dialogs.texts(), (QStringList{arrays::texts::kDistrictQuestion, arrays::texts::kMismatch}));
        EXPECT_EQ(states(w), (States{true, true, true, false, true, true}));

        // Correct writes the recomputed regional value into obl and closes the button again. The
        // label then shows the new stored value.
        w.btnCorrect->click();
        EXPECT_NEAR(storedObl(demo), regional, 0.005);
        EXPECT_EQ(states(w), (States{true, true, true, false, false, true}));
        EXPECT_EQ(w.Lbl1->text(), "Работа койки, дней (" + arrays::indicatorValueText(w.indicator().stored) + ")");

        // A corrected indicator shows no mismatch.
        demo.dialogs.messages.clear();
        demo.dialogs.answer(ui::Answer::No);
        // With obl now equal to the recomputed value, a rerun shows only the district question.
        demo.runArray(w, "011166", "Весь год");
        EXPECT_EQ(demo.dialogs.texts(), QStringList{arrays::texts::kDistrictQuestion});
        EXPECT_FALSE(w.btnCorrect->isEnabled());

        // "Удалить": Cancel is the default and keeps the indicator.
        demo.dialogs.messages.clear();
        // Cancel must both be the dialog's default and keep obl in place. Only Ok removes the row.
        demo.dialogs.answer(ui::Answer::Cancel);
        w.btnDelete->click();
        ASSERT_EQ(demo.dialogs.messages.size(), 1);
        const ui::MessageRequest& ask = demo.dialogs.messages.front();
        EXPECT_EQ(ask.text, "Удалить показатель?");
        EXPECT_EQ(ask.caption, "Удаление");
        EXPECT_EQ(ask.buttons, ui::Buttons::OkCancel);
        EXPECT_EQ(ask.defaultButton, ui::Answer::Cancel);
        EXPECT_EQ(ask.icon, ui::Icon::Question);
        EXPECT_FALSE(std::isnan(storedObl(demo)));
        demo.dialogs.answer(ui::Answer::Ok);
        w.btnDelete->click();
        // After deletion, the label and the buttons return to the no-indicator state, and Add is
        // open again.
        EXPECT_TRUE(std::isnan(storedObl(demo)));
        EXPECT_EQ(w.Lbl1->text(), noIndicatorLabel());
        EXPECT_EQ(states(w), (States{true, true, true, true, false, false}));
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(demo.launched, 1);
}

TEST(TfCompare, AddingAnIndicator) {
    // A row name of 120 characters: the list keeps 100.
    const QString longName = QString(120, QChar(u'к'));
    // The row name is 120 characters long. The indicator list keeps 100 of them in naim and row_b.
    ArraysDemo demo({"update \"ROWS\" set b='" + longName.toStdString() + "' where tbl=360 and a='001'"});
    demo.openTable(360, "010101", "год", demo.year);
    for (const char* lpu : {"010100", "010200", "010300", "010400", "010500", "011166"})
        demo.consolidate(360, lpu, "год");
    const double regional = svodCell(demo, "011166");
    std::vector<std::optional<arrays::NewIndicator>> opened;
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        // The settings tab posts the new row; here the store does.
        w.openList = [&](const std::optional<arrays::NewIndicator>& toAdd) {
            opened.push_back(toAdd);
            if (toAdd) arrays::IndicatorStore(demo.dm.transaction()).add(*toAdd);
        };
        chooseColumn(w, 5);

        // Without an indicator the region's run asks nothing and compares with its own total.
        demo.dialogs.answer(ui::Answer::No);
        // Without an indicator, the region's run asks only the district question. It compares
        // against the region's own recomputed total.
        demo.runArray(w, "011166", "Весь год");
        EXPECT_EQ(demo.dialogs.texts(), QStringList{arrays::texts::kDistrictQuestion});
        EXPECT_TRUE(w.btnAdd->isEnabled());
        EXPECT_NEAR(w.indicator().comparison, regional, 0.005);

        // From another entry the list is moved to the region first, when the user agrees.
        demo.pickLpu(*w.DBGrid2, "010100");
        demo.dialogs.messages.clear();
        demo.dialogs.answer(ui::Answer::No);
        w.btnAdd->click();
        EXPECT_EQ(demo.dialogs.texts(), QStringList{arrays::texts::kAskAddForRegion});
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(w.currentCode(), "010100");
        // Yes moves the window to 011166 and opens the list with a new indicator for that cell.
        demo.dialogs.answer(ui::Answer::Yes);
        w.btnAdd->click();
        ASSERT_EQ(opened.size(), 1u);
        ASSERT_TRUE(opened[0].has_value());
        const arrays::NewIndicator& n = *opened[0];
        EXPECT_EQ(n.key.period, "год");
        EXPECT_EQ(n.key.year, demo.year);
        EXPECT_EQ(n.key.ntbl, 360);
        EXPECT_EQ(n.key.row, "001");
        EXPECT_EQ(n.key.col.toUpper(), "N5");
        EXPECT_EQ(n.lpu, "011166");
        // naim joins the row text and the column text with " / ". The row name keeps its full 120
        // characters here, and the cut to 100 happens only when stored.
        EXPECT_EQ(n.naim, w.CB1->currentText() + " / " + w.lb1->currentItem()->text());
        EXPECT_EQ(n.rowName, longName + " (001)");
        EXPECT_EQ(n.colName, w.lb1->currentItem()->text());
        EXPECT_EQ(n.tbl, demo.main().currentTableInfo()->title.trimmed());
        ASSERT_TRUE(n.obl.has_value());
        // obl is the region's recomputed value, the same one the run compared against.
        EXPECT_NEAR(*n.obl, regional, 0.005);
        EXPECT_EQ(w.currentCode(), "011166");
        // The lookup after the list finds what was added.
        EXPECT_TRUE(w.indicator().present);
        // Both stored texts are cut to 100 characters.
        EXPECT_EQ(demo.stored("select char_length(naim) from analytic where ntbl=360 and god=" +
                              std::to_string(demo.year)),
                  "100");
        EXPECT_EQ(demo.stored("select char_length(row_b) from analytic where ntbl=360 and god=" +
                              std::to_string(demo.year)),
                  "100");

        // "Выбор показателя" and a double click on the label: the list, nothing added.
        w.btnChoose->click();
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(2, 2), w.Lbl1->mapToGlobal(QPointF(2, 2)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.Lbl1, &twice);
        ASSERT_EQ(opened.size(), 3u);
        EXPECT_FALSE(opened[1].has_value());
        EXPECT_FALSE(opened[2].has_value());

        // A change of row leaves no value behind: row 002 has no indicator, its addition no OBL.
        w.CB1->setCurrentIndex(1);
        QApplication::processEvents();
        EXPECT_FALSE(w.indicator().present);
        w.btnAdd->click();
        ASSERT_EQ(opened.size(), 4u);
        ASSERT_TRUE(opened[3].has_value());
        EXPECT_EQ(opened[3]->key.row, "002");
        EXPECT_FALSE(opened[3]->obl.has_value());
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(demo.launched, 1);
}

// Through the real settings dialog: its one tab posts the new indicator, the
// default territory stays, the window stays on the region with the indicator found.
TEST(TfCompare, AddingThroughTheIndicatorList) {
    // The real settings dialog is kept from showing: the hook records its single tab, the disabled
    // alphabet box, and what the analytic table holds while the dialog is up.
    ArraysDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    demo.consolidate(360, "011166", "год");
    // The default territory is read before the run, to check afterwards that adding an indicator
    // left it unchanged.
    const std::optional<QString> territory = data::SettingsStore(demo.dm).read("LPUDefa");
    int tabs = -1;
    bool alphabetEnabled = true;
    std::string stored;
    settings::SettingsLauncher::install(demo.main()).setShowModal([&](settings::TFConfig& dialog) {
        tabs = dialog.PageControl1->count();
        alphabetEnabled = dialog.cbAlphabet->isEnabled();
        stored = demo.stored("select count(*) || '/' || max(lpu) from analytic where ntbl=360 and god=" +
                             std::to_string(demo.year));
    });
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        chooseColumn(w, 5);
        demo.dialogs.answer(ui::Answer::No);
        demo.runArray(w, "011166", "Весь год");
        ASSERT_TRUE(w.btnAdd->isEnabled());
        // Add opens the settings dialog through the launcher. On return the window stays on the
        // region, finds the indicator, and switches Add for Delete.
        w.btnAdd->click();
        EXPECT_EQ(w.currentCode(), "011166");
        EXPECT_TRUE(w.indicator().present);
        EXPECT_FALSE(w.btnAdd->isEnabled());
        EXPECT_TRUE(w.btnDelete->isEnabled());
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(tabs, 1);
    EXPECT_FALSE(alphabetEnabled);
    // "1/011166" means one row, posted for the region before the dialog's hook ran.
    EXPECT_EQ(stored, "1/011166");  // posted while the dialog is up
    EXPECT_NEAR(std::stod(demo.stored("select obl from analytic where ntbl=360 and god=" + std::to_string(demo.year))),
                svodCell(demo, "011166"), 0.005);
    EXPECT_EQ(data::SettingsStore(demo.dm).read("LPUDefa"), territory);
}

TEST(TfCompare, MonthItemsLookUpTheirOwnPeriod) {
    ArraysDemo demo;
    // Table 7 is opened on month 01, so the period box offers months and quarters.
    demo.openTable(7, "010101", "01", demo.year);
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        ASSERT_TRUE(w.cell().has_value());
        arrays::IndicatorStore store(demo.dm.transaction());
        // Two indicators are stored for the same cell: one for month 01 and one for quarter I,
        // each with obl 1.
        for (const auto& [period, name] : {std::pair{"01", "Январский"}, std::pair{"I", "Квартальный"}}) {
            arrays::NewIndicator n;
            n.key = *w.cell();
            n.key.period = period;
            n.naim = name;
            n.obl = 1;
            store.add(n);
        }
        struct Case {
            const char* item;
            QString label;
        } cases[] = {{"Январь", "Январский (1)"}, {"I квартал", "Квартальный (1)"}, {"Февраль", noIndicatorLabel()}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            ArraysDemo::pickItem(*w.ComboBox1, c.item);
            QApplication::processEvents();
            EXPECT_EQ(w.Lbl1->text(), c.label);
        }
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(demo.launched, 1);
}

TEST(TfCompare, ResultGridShowsTheCellAndItsComparison) {
    ArraysDemo demo({kIndicator});
    demo.openTable(360, "010101", "год", demo.year);
    demo.consolidate(360, "010100", "год");
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        chooseColumn(w, 5);
        // The same district run is done against the region's indicator and then the country's,
        // checking the grid each time.
        for (bool country : {false, true}) {
            SCOPED_TRACE(country ? "РФ" : "области");
            (country ? w.rbCountry : w.rbRegion)->click();
            demo.runArray(w, "010100", "Весь год");
            const QStringList fields = shownFields(w);
            EXPECT_FALSE(fields.contains("ROW_A"));
            EXPECT_FALSE(fields.contains("ROW_B"));
            EXPECT_FALSE(fields.contains("N3"));
            ASSERT_GE(fields.size(), 3);
            // The row columns and N3 are hidden. The grid ends with the cell N5, the deviation N30
            // and the percentage N28.
            EXPECT_EQ(fields.mid(fields.size() - 3), (QStringList{"N5", "N30", "N28"}));
            const auto& columns = w.DBGrid1->columns();
            EXPECT_EQ(columns[columns.size() - 3].title, "Работа койки, дней");
            EXPECT_EQ(columns[columns.size() - 2].title, arrays::texts::deviationCaption(country));
            EXPECT_EQ(columns[columns.size() - 1].title, arrays::texts::percentageCaption(country));
            EXPECT_EQ(columns[columns.size() - 2].width, 70);
            EXPECT_EQ(columns[columns.size() - 1].width, 70);
            // Every column is read-only and at most 150 pixels wide.
            for (const auto& c : columns) {
                EXPECT_TRUE(c.readOnly) << c.field.toStdString();
                EXPECT_LE(c.width, 150) << c.field.toStdString();
            }
            // The first member is 010101 (323.08 beds worked), well away from both indicators.
            const double against = country ? 305.0 : 318.4;
            // The grid shows one decimal of N5; the comparison is of the stored value.
            const double v = std::stod(demo.stored("select n5 from tbl where ntbl=360 and lpu='010101' and \"ROW\"='001' "
                                                   "and god=" + std::to_string(demo.year)));
            EXPECT_EQ(shownText(w, 0, "LPU_").isEmpty(), false);
            // Both are rounded to hundredths in the grid, hence the tolerance of 0.006.
            EXPECT_NEAR(shownText(w, 0, "N30").toDouble(), v - against, 0.006);
            EXPECT_NEAR(shownText(w, 0, "N28").toDouble(), v / against * 100, 0.006);
            // The grid's cursor is on the last line, the indicator's.
            EXPECT_EQ(w.DBGrid1->currentIndex().row(), w.run().lineCount() - 1);
        }
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(demo.launched, 1);
}

#ifdef VEXO_DEMO_FORMS
// The delivered forms are Microsoft Office's: they are filled even when the
// settings choose the other suite; without forms the dumps are written.
TEST(TfCompare, ExportsFillTheDeliveredFormsWhateverTheSuite) {
    // Exports need a district run with an indicator, so the same setup as the grid test is used.
    ArraysDemo demo({kIndicator});
    demo.openTable(360, "010101", "год", demo.year);
    demo.consolidate(360, "010100", "год");
    const QString folder = demo.folder();
    // The delivered Word and Excel forms are copied into the demo folder, where the exports look
    // for them.
    for (const char* form : {"Dots/compare.dotx", "Xlts/compare.xltx"}) {
        QDir().mkpath(QFileInfo(folder + form).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VEXO_DEMO_FORMS "/") + form, folder + form));
    }
    // "1" stands for the other office suite. The forms must still be used when DotUsed allows
    // them.
    data::SettingsStore(demo.dm).write("rgMS_OO", "1");  // the other suite chosen
    QStringList opened;
    // The opener only records file names and reports success, so no document is opened.
    demo.main().setDocumentOpener([&](const QString& path) {
        opened << QFileInfo(path).fileName();
        return true;
    });
    struct Case {
        const char* name;
        const char* dotUsed;
        QStringList files;
    } cases[] = {
        {"forms used", "Y", {"temp.docx", "temp.xlsx", "temp.htm"}},
        {"forms not used", "N", {"temp.rtf", "temp.xlsx", "temp.htm"}},
    };
    QStringList words;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data::SettingsStore store(demo.dm);
        // DotUsed is saved and then loaded into the main window's settings, because the window
        // reads the stored setting and not the store.
        store.write("DotUsed", c.dotUsed);
        workspace::WorkspaceSettings settings = demo.main().settings();
        settings.load(store);
        demo.main().applySettings(settings);
        opened.clear();
        demo.drive = [&](ArrayWindow& base) {
            TfCompare& w = compare(base);
            chooseColumn(w, 5);
            demo.runArray(w, "010100", "Весь год");
            for (QPushButton* b : {w.btnToWord, w.btnToExcel, w.btnToHtml}) b->click();
        };
        demo.trigger(M::AnalyticTable);
        EXPECT_EQ(opened, c.files);
        // The Word output is copied under the case's name, because the next case writes to the
        // same temp files.
        const QString copy = folder + c.name + "." + QFileInfo(c.files[0]).suffix();
        ASSERT_TRUE(QFile::copy(folder + c.files[0], copy));
        words << copy;
    }
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
    // texts[0] is the form-filled document and texts[1] the plain dump.
    const auto texts = convertToText(words, folder + "txt");
    const QString period = "Отчетный период: Весь год, " + QString::number(demo.year) + " год";
    // The form names the table without the form's mark; the dump gives the whole item.
    EXPECT_TRUE(texts[0].contains("т.3600. Использование коечного фонда за год")) << texts[0];
    // The form names the table without the form mark "Ф.30", while the dump keeps the whole item.
    EXPECT_FALSE(texts[0].contains("Ф.30 т.3600"));
    EXPECT_TRUE(texts[1].contains("Ф.30 т.3600. Использование коечного фонда за год")) << texts[1];
    for (const QString& t : texts) {
        EXPECT_TRUE(t.contains(period)) << t;
        EXPECT_TRUE(t.contains("Графа: Работа койки, дней")) << t;
        EXPECT_TRUE(t.contains("Областная клиническая больница")) << t;
    }
}
#endif

// The chart has a bar per member line with a value and the line of the value
// they were set against: the indicator's, or the region's recomputed one.
TEST(TfCompare, ChartOfTheMembersAgainstTheComparedValue) {
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        const char* entry;
        bool country;
        // An empty value means the line should equal the entry's own stored N5, read after the
        // run.
        std::optional<double> line;  // none: the region's own total, read by the test
    } cases[] = {
        {"district against the region's indicator", {kIndicator}, "010100", false, 318.4},
        {"district against the country's indicator", {kIndicator}, "010100", true, 305.0},
        {"the region without indicator", {}, "011166", false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArraysDemo demo(c.setup);
        demo.openTable(360, "010101", "год", demo.year);
        demo.consolidate(360, c.entry, "год");
        // Yes lists the region's institutions, so the chart has member bars to draw.
        demo.dialogs.answer(ui::Answer::Yes);  // institutions of the region shown
        int bars = -1, members = 0;
        std::optional<double> drawn;
        demo.drive = [&](ArrayWindow& base) {
            TfCompare& w = compare(base);
            // The chart button stays closed until a run has produced lines.
            EXPECT_FALSE(w.btnChart->isEnabled());
            chooseColumn(w, 5);
            (c.country ? w.rbCountry : w.rbRegion)->click();
            demo.runArray(w, c.entry, "Весь год");
            ASSERT_TRUE(w.btnChart->isEnabled());
            // Lines without the cell (a district never consolidated) get no bar.
            for (int r = 0; r < w.run().memberLineCount(); ++r) members += shownText(w, r, "N5").isEmpty() ? 0 : 1;
            // showChart is replaced to read the chart in place of showing it. The bar count and
            // the y of the first point of the indicator line are recorded.
            w.showChart = [&](arrays::TfCompareChart& chart) {
                bars = chart.bars() ? static_cast<int>(chart.bars()->count()) : 0;
                if (chart.indicatorLine()) drawn = chart.indicatorLine()->points().value(0).y();
            };
            w.btnChart->click();
        };
        demo.trigger(M::AnalyticTable);
        EXPECT_GT(members, 0);
        EXPECT_EQ(bars, members);
        ASSERT_TRUE(drawn.has_value());
        // The line must be at the indicator's value, or at the region's own stored N5 when there
        // is no indicator.
        EXPECT_NEAR(*drawn, c.line.value_or(svodCell(demo, c.entry)), 0.006);
    }
}

TEST(TfCompare, SettingsButtonOpensTheGeneralTab) {
    ArraysDemo demo;
    demo.openTable(360, "010101", "год", demo.year);
    // The launcher's modal display is replaced, so the test only records which tab the dialog
    // opens on.
    auto& settings = settings::SettingsLauncher::install(demo.main());
    QString shownTab;
    settings.setShowModal([&](settings::TFConfig& dialog) {
        shownTab = dialog.PageControl1->tabText(dialog.PageControl1->currentIndex());
    });
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        EXPECT_EQ(w.BtnConfig->toolTip(), "Настройки программы");
        w.BtnConfig->click();
    };
    demo.trigger(M::AnalyticTable);
    EXPECT_EQ(shownTab, "Общие");
}

// VEXO_ARRAY_SCREENSHOTS=<folder>: the window after a run of a district, as a picture to look at.
TEST(TfCompare, Screenshot) {
    const QString folder = qEnvironmentVariable("VEXO_ARRAY_SCREENSHOTS");
    // The test is skipped unless a folder is given.
    if (folder.isEmpty()) GTEST_SKIP() << "VEXO_ARRAY_SCREENSHOTS not set";
    ArraysDemo demo({kIndicator});
    demo.openTable(360, "010101", "год", demo.year);
    demo.consolidate(360, "010100", "год");
    demo.drive = [&](ArrayWindow& base) {
        TfCompare& w = compare(base);
        // A fixed size makes pictures from different runs comparable.
        w.resize(1100, 700);
        chooseColumn(w, 5);
        demo.runArray(w, "010100", "Весь год");
        // Pending events are processed so the grid and labels are painted before the grab.
        QApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(folder + "/tf_compare.png"));
    };
    demo.trigger(M::AnalyticTable);
}

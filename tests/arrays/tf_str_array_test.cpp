// The row array window: its launch from "&Анализ" and the window worked
// through its controls on copies of the demo database (offscreen).
#include "array_window_fixture.h"
#include "office_test_support.h"

#include "arrays/array_texts.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "settings/codifier_grid.h"
#include "workspace/grid/data_grid.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using arrays::ArrayWindow;
using arrays::TfStrArray;
using consolidation::RunMode;
using M = workspace::MenuItem;

TEST(StrArrayLaunch, ChecksBeforeTheWindowOpens) {
    struct Case {
        const char* name;
        int table;
        M item;
        bool rights;
        QStringList messages;
        bool opens;
        RunMode mode;
    } cases[] = {
        {"fixed rows, current table", 1, M::RowArrayTable, true, {}, true, RunMode::CurrentTable},
        {"fixed rows, group of tables", 1, M::RowArrayGroup, true, {}, true, RunMode::TableGroup},
        {"single-row table", 3, M::RowArrayTable, true,
         {"Для данной таблицы функция строчного массива не имеет смысла, т.к. таблица однострочная!"}, false,
         RunMode::CurrentTable},
        {"a list table", 5, M::RowArrayTable, true,
         {"Для данной таблицы функция строчного массива не имеет смысла!"}, false, RunMode::CurrentTable},
        {"no right to the table", 1, M::RowArrayTable, false, {"У Вас нет прав на работу с выбранной таблицей."},
         false, RunMode::CurrentTable},
    };
    // One demo serves every case, so each case reopens its table and clears the messages and the
    // launch counter before triggering. The rights case comes last, and the rights it changes are
    // not put back afterwards.
    ArraysDemo demo;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        demo.openTable(c.table, "010101", "I", demo.year);
        if (!c.rights) {
            // Makes the user a non-administrator who cannot see or edit everything. The visible
            // and editable lists are set to "4;", and the expected message shows this refuses
            // table 1.
            startup::UserRights& rights = demo.main().rights();
            rights.userName = "oper";
            rights.administrator = rights.seeAll = rights.editAll = false;
            rights.visibleList = "4;";
            rights.editableList = "4;";
        }
        demo.dialogs.messages.clear();
        demo.launched = 0;
        RunMode mode = RunMode::CurrentTable;
        QString caption, form;
        // Each case replaces the callback. It only records what the window shows, so mode, caption
        // and form are compared only for cases expected to open the window.
        demo.drive = [&](ArrayWindow& w) {
            mode = w.mode();
            caption = w.windowTitle();
            form = w.lblF->text();
        };
        demo.main().mainMenu().action(c.item)->trigger();
        // Lets queued events run, so the launch and any message dialogs have finished before the
        // checks read them.
        QApplication::processEvents();
        EXPECT_EQ(demo.dialogs.texts(), c.messages);
        EXPECT_EQ(demo.launched, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(mode, c.mode);
            EXPECT_EQ(caption, "Формирование строчного массива");
            EXPECT_EQ(form, "Форма: 0120000");
        }
    }
}

TEST(StrArrayLaunch, TheWorkspaceIsGivenBackAfterTheWindow) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    data::TfDM& dm = demo.dm;
    // Starts as true, so a callback that never ran also fails the check that the period was
    // unfiltered during the window.
    bool filteredDuring = true;
    demo.drive = [&](ArrayWindow& w) {
        filteredDuring = dm.period->isFiltered();
        // While the window is open the period dataset is unfiltered. The institution pick then
        // moves the codifier. After the window closes, the filter, the plain codifier query, table
        // 1 as current table and the open year table must all be back.
        demo.pickLpu(*w.DBGrid2, "019901");
    };
    demo.trigger(M::RowArrayTable);
    EXPECT_FALSE(filteredDuring);
    EXPECT_TRUE(dm.period->isFiltered());
    EXPECT_EQ(dm.lpu->selectSql(), "select * from kodif order by c");
    EXPECT_EQ(demo.main().currentTableInfo()->ntbl.trimmed(), "1");
    EXPECT_TRUE(dm.tblYear->isOpen());
}

TEST(TfStrArray, RowOfAZoneThenClosingTakesItsLines) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    // Builds a consolidation of zone 019901 for period I, so the row array has institution lines
    // and a zone total to show.
    demo.consolidate(1, "019901", "I");
    qint64 run = 0;
    int lines = 0;
    QStringList fields;
    QString lastCode;
    demo.drive = [&](ArrayWindow& base) {
        auto& w = static_cast<TfStrArray&>(base);
        ASSERT_GT(w.CB1->count(), 3);
        EXPECT_TRUE(w.CB1->itemText(0).endsWith("(001)")) << w.CB1->itemText(0);
        // Index 2 picks the row coded 003, as the last five characters of the row heading confirm.
        w.CB1->setCurrentIndex(2);
        EXPECT_EQ(w.rowHeading().right(5), "(003)");
        demo.runArray(w, "019901", "I квартал");
        // The run number is the autoinc key that the window's lines carry in temp. While the
        // window is open, more than one such line must exist.
        run = w.run().runNumber();
        EXPECT_GT(consolidation::queryColumn(demo.dm, "select count(*) from temp where autoinc=" + QString::number(run))
                      .value(0)
                      .toInt(),
                  1);
        // A grid without a data source gives -1, which then fails the check that there is more
        // than one line.
        lines = w.DBGrid1->dataSource() ? w.DBGrid1->dataSource()->recordCount() : -1;
        fields = shownFields(w);
        w.DBGrid1->dataSource()->last();
        // The test expects the last line to carry the zone's own code 019901, after the
        // institution lines.
        lastCode = w.DBGrid1->dataSource()->text("LPU").trimmed();
        EXPECT_FALSE(w.Gauge->isVisible());
        EXPECT_EQ(w.btnClose->text(), "Закрыть");
        EXPECT_TRUE(w.btnToHtml->isEnabled());
    };
    demo.trigger(M::RowArrayTable);
    ASSERT_GT(run, 0);
    EXPECT_GT(lines, 1);
    EXPECT_EQ(lastCode, "019901");
    EXPECT_FALSE(fields.contains("PERIOD_"));
    EXPECT_FALSE(fields.contains("GOD"));
    EXPECT_TRUE(fields.contains("LPU_"));
    // Closing took the window's lines, in its own transaction and for everybody else.
    const QString count = "select count(*) from temp where autoinc=" + QString::number(run);
    // Zero lines must be seen both through the module's query and through demo.stored.
    EXPECT_EQ(consolidation::queryColumn(demo.dm, count).value(0), "0");
    EXPECT_EQ(demo.stored(count.toStdString()), "0");
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
}

// The list above may show consolidations only; the lines still name their institutions.
TEST(TfStrArray, InstitutionsAreNamedWhenTheListShowsConsolidationsOnly) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.consolidate(1, "019901", "I");
    int lines = 0;
    QStringList unnamed;
    demo.drive = [&](ArrayWindow& base) {
        auto& w = static_cast<TfStrArray&>(base);
        // Unticking cbShowLpu limits the list to consolidations. Every line of the result must
        // still have a non-empty lpu_ name. The code of any unnamed line is collected for the
        // failure message.
        w.cbShowLpu->setChecked(false);
        demo.runArray(w, "019901", "I квартал");
        data::Dataset* d = w.DBGrid1->dataSource();
        ASSERT_NE(d, nullptr);
        for (d->first(); !d->eof(); d->next()) {
            ++lines;
            if (d->text("lpu_").trimmed().isEmpty()) unnamed << d->text("LPU");
        }
    };
    demo.trigger(M::RowArrayTable);
    EXPECT_GT(lines, 1);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
}

TEST(TfStrArray, PressingStopKeepsTheLinesAndTheCodifier) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    // A line under run number -9, which no run of this window uses, must still be in temp after
    // the stop.
    demo.run("insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", tipsvoda) values (-9, 1, '010101', 'I  ', 2000, '003', 0)");
    int shown = -1;
    QString record, select;
    demo.drive = [&](ArrayWindow& base) {
        auto& w = static_cast<TfStrArray&>(base);
        const auto original = w.run().hooks.stopRequested;
        int asked = 0;
        // Wraps the run's stop hook. On its fourth call it clicks the close button, which reads
        // "Прервать" during a run, and then still returns the original hook's answer, so the stop
        // is noticed on that same call.
        w.run().hooks.stopRequested = [&, original] {
            if (++asked == 4) w.btnClose->click();  // "Прервать"
            return original();
        };
        select = demo.dm.lpu->selectSql();
        demo.runArray(w, "019901", "I квартал");
        // After the stop, the grid is expected to hold 3 lines with the zone's code current. The
        // codifier select must match the one read before the run.
        shown = w.DBGrid1->dataSource() ? w.DBGrid1->dataSource()->recordCount() : -1;
        record = w.currentCode();
        EXPECT_TRUE(w.isVisible()) << "the stop closes nothing";
        EXPECT_EQ(demo.dm.lpu->selectSql(), select);
    };
    demo.trigger(M::RowArrayTable);
    EXPECT_EQ(demo.dialogs.texts(), QStringList{"Формирование свода прервано оператором!"});
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(record, "019901");
    EXPECT_EQ(demo.stored("select count(*) from temp where autoinc=-9"), "1");
}

// VEXO_ARRAY_SCREENSHOTS=<folder>: the window after a run, as a picture to look at.
TEST(TfStrArray, Screenshot) {
    const QString folder = qEnvironmentVariable("VEXO_ARRAY_SCREENSHOTS");
    // The test is skipped unless the variable names a folder. The folder is created if it is
    // missing.
    if (folder.isEmpty()) GTEST_SKIP() << "VEXO_ARRAY_SCREENSHOTS not set";
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.consolidate(1, "019901", "I");
    demo.drive = [&](ArrayWindow& base) {
        auto& w = static_cast<TfStrArray&>(base);
        w.resize(1100, 700);
        w.CB1->setCurrentIndex(2);
        demo.runArray(w, "019901", "I квартал");
        // Processes events so the resized window and the run's results are laid out before grab
        // renders them.
        QApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(w.grab().save(folder + "/tf_str_array.png"));
    };
    demo.trigger(M::RowArrayTable);
    // The main window's grid with the numbered captions.
    demo.main().resize(1100, 700);
    QApplication::processEvents();
    EXPECT_TRUE(demo.main().grab().save(folder + "/main_table1.png"));
}

TEST(TfStrArray, ExportsReadBackByTheOffice) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.consolidate(1, "019901", "I");
    QString firstName, firstBeds, totalBeds;
    demo.drive = [&](ArrayWindow& base) {
        auto& w = static_cast<TfStrArray&>(base);
        w.CB1->setCurrentIndex(2);
        demo.runArray(w, "019901", "I квартал");
        // Reads the first shown line's name and its n3 value, and the last line's n3 value,
        // through shownText by row index.
        firstName = shownText(w, 0, "lpu_");
        firstBeds = shownText(w, 0, "n3");
        totalBeds = shownText(w, w.DBGrid1->dataSource()->recordCount() - 1, "n3");
        // Clicks each export button in turn. Each must be visible and enabled, and no export may
        // raise a dialog.
        for (QPushButton* b : {w.btnToWord, w.btnToExcel, w.btnToHtml}) {
            ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
            b->click();
        }
    };
    demo.trigger(M::RowArrayTable);
    EXPECT_TRUE(demo.dialogs.texts().isEmpty()) << demo.dialogs.texts().join("|");
    ASSERT_FALSE(firstBeds.isEmpty());
    const QString folder = demo.folder();
    // The office turns temp.rtf into text. The heading must name the organisation, the form, the
    // zone with its code, the period with the year and the chosen row, one per line.
    const auto texts = convertToText({folder + "temp.rtf"}, folder + "txt");
    const QString heading = "РИВЕНТА\nФ.12 т.1000. Коечный фонд и движение больных\nТерритория: Северная зона (019901)\n"
                            "Отчетный период: I квартал, " + QString::number(demo.year) + " год\nСтрока: хирургические (003)";
    EXPECT_TRUE(texts[0].contains(heading)) << texts[0].left(400).toStdString();
    EXPECT_TRUE(texts[0].contains(firstName));
    // The total line is set in bold.
    const auto html = convertWithOffice({folder + "temp.rtf"}, folder + "html", "html:XHTML Writer File:UTF8");
    // The last <tr> of the HTML is taken as the total line and must mention the zone.
    const QString lastRow = html[0].mid(html[0].lastIndexOf("<tr"));
    EXPECT_TRUE(lastRow.contains("Северная зона")) << lastRow.left(300).toStdString();
    // The office names the style of the text: its rule says bold.
    const QRegularExpression span(QStringLiteral("<span class=\"([^\"]+)\""));
    const QString style = span.match(lastRow).captured(1);
    ASSERT_FALSE(style.isEmpty());
    const auto bold = [&](const QString& cls) {
        // Builds a pattern of the form .class { body } and checks the captured body for "bold". A
        // class with no rule captures nothing and so counts as not bold.
        const QRegularExpression rule(QStringLiteral("\\.") + cls + QStringLiteral("\\s*\\{([^}]*)\\}"));
        return rule.match(html[0]).captured(1).contains("bold");
    };
    EXPECT_TRUE(bold(style)) << style.toStdString();
    // The first institution's row is found as the last <tr> that starts before its name. Its style
    // must not be bold.
    const QString firstRow = html[0].mid(html[0].lastIndexOf("<tr", html[0].indexOf(firstName)));
    EXPECT_FALSE(bold(span.match(firstRow).captured(1)));
    const auto csv = convertWithOffice({folder + "tempStr.xlsx"}, folder + "csv",
                                       "csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true");
    const auto rows = csvRows(csv[0]);
    // More than seven rows are required so that the indexed reads of rows 3 and 6 and the last row
    // stay within the list.
    ASSERT_GT(rows.size(), 7u);
    EXPECT_EQ(rows[3].value(0), "Строка: хирургические (003)");
    EXPECT_EQ(rows[6].value(0), firstName);
    EXPECT_EQ(rows.back().value(0), "Северная зона");
    // The web page is declared and written in Windows-1251.
    QFile page(folder + "temp.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray bytes = page.readAll();
    EXPECT_TRUE(bytes.toLower().contains("windows-1251"));
    EXPECT_TRUE(bytes.contains(QByteArray("\xD2\xE5\xF0\xF0\xE8\xF2\xEE\xF0\xE8\xFF")));  // "Территория" in 1251
    // The UTF-8 bytes of the same word must be absent, so the page text is not written in UTF-8
    // despite the source being Unicode.
    EXPECT_FALSE(bytes.contains(QStringLiteral("Территория").toUtf8()));
}

TEST(TfStrArray, TickedColumnsDecideTheNumberedColumnsShown) {
    ArraysDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    struct Case {
        const char* name;
        std::function<void(TfStrArray&)> tick;
        QStringList shown, hidden;
    } cases[] = {
        {"all ticked", [](TfStrArray& w) { w.btnMarkAll->click(); }, {"LPU_", "N3", "N4", "N15"}, {"PERIOD_", "GOD"}},
        {"none ticked", [](TfStrArray& w) { w.btnUnmarkAll->click(); }, {"LPU_"}, {"N3", "N4", "N15", "PERIOD_", "GOD"}},
        {"column 4 only",
         [](TfStrArray& w) {
             // Clears every tick, then ticks only item 1, whose text ends in column number 4. So
             // N4 shows while N3 and N15 do not.
             w.btnUnmarkAll->click();
             w.lb1->item(1)->setCheckState(Qt::Checked);
         },
         {"LPU_", "N4"}, {"N3", "N15"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList fields;
        demo.drive = [&](ArrayWindow& base) {
            auto& w = static_cast<TfStrArray&>(base);
            ASSERT_GT(w.lb1->count(), 2);
            // Item texts join the heading levels with "|" and end with the column number. Item 1
            // carries 4, matching field N4.
            EXPECT_EQ(w.lb1->item(1)->text(), "Число коек|на конец периода|всего|4");
            // The tick change happens before runArray, because the shown fields are taken from the
            // run's result.
            c.tick(w);
            demo.runArray(w, "019901", "I квартал");
            fields = shownFields(w);
            // Fewer than ten columns fill the window.
            EXPECT_EQ(w.DBGrid1->autoFitColWidths(), fields.size() < 10 || demo.main().DBGridEh1->autoFitColWidths());
        };
        demo.trigger(M::RowArrayTable);
        for (const QString& f : c.shown) EXPECT_TRUE(fields.contains(f)) << f;
        for (const QString& f : c.hidden) EXPECT_FALSE(fields.contains(f)) << f;
    }
}

TEST(StrArrayLaunch, WithoutSummaryTablesTheParentItemTakesTheCurrentTable) {
    // The demo starts by deleting every TBLNAMES row, which leaves no summary tables. The parent
    // RowArray item must then launch exactly once, in CurrentTable mode.
    ArraysDemo demo({"delete from TBLNAMES"});
    demo.openTable(1, "010101", "I", demo.year);
    std::vector<RunMode> modes;
    demo.drive = [&](ArrayWindow& w) { modes.push_back(w.mode()); };
    demo.trigger(M::RowArray);
    EXPECT_EQ(modes, std::vector<RunMode>{RunMode::CurrentTable});
}

TEST(TfStrArray, InTheDerivedThemeTheYearMovesTheMainWindowToo) {
    struct Case {
        int table;
        bool follows;
    } cases[] = {{1, false}, {360, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ArraysDemo demo;
        // Table 360 is opened with the period "год" and table 1 with "I". Each case uses a fresh
        // demo, so the year change of one case cannot carry into the next.
        demo.openTable(c.table, "010101", c.table == 360 ? "год" : "I", demo.year);
        int mainYear = 0;
        demo.drive = [&](ArrayWindow& w) {
            // Moves the window's year spin box back by one, then reads the main window's year.
            // Only table 360 is expected to follow; table 1 keeps demo.year.
            w.RxSEdit1->setValue(demo.year - 1);
            mainYear = demo.main().year();
        };
        demo.trigger(M::RowArrayTable);
        EXPECT_EQ(mainYear, c.follows ? demo.year - 1 : demo.year);
    }
}

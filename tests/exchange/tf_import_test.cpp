// The load window TfImport and its three uses, driven through the controls
// on copies of the demo database (offscreen): what it opens with, the file
// checks, the filters as the controls give them, a load with its counters,
// log and journal, "Остановить", and the automatic update at start-up.
#include "data/data_module.h"
#include "exchange/import_texts.h"
#include "exchange/tf_choice_tbl.h"
#include "exchange_files.h"
#include "import_window_fixture.h"
#include "settings/codifier_grid.h"
#include "ui/wait_window.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

using test::ImportDemo;
using M = workspace::MenuItem;
namespace texts = vexo::exchange::texts;

// Drives the load window on copies of the demo database through ImportDemo. Each test opens a
// table, sets demo.drive to a callback that gets the TfImport window, and triggers one of the
// three menu items. Dialog answers are queued in order on demo.dialogs, and demo.stored queries
// the database after the window closes. Input files are built from test::row fragments by
// tableOneRows and writeData. year gives the demo's year as text, for row fields and SQL.
std::string year(const ImportDemo& demo) { return std::to_string(demo.year); }

// Rows of table 1 (quarterly) for the first quarter of the demo's year.
std::string tableOneRows(const ImportDemo& demo, const std::string& lpu, const std::string& n1) {
    // Two rows, 001 and 002, with the same institution, table, period and year, so both fall under
    // one stored combination.
    return test::row("TBL", {{"NTBL", "1"}, {"LPU", lpu}, {"PERIOD", "I"}, {"GOD", year(demo)}, {"ROW", "001"},
                             {"TIPSVODA", "0"}, {"N1", n1}}) +
           test::row("TBL", {{"NTBL", "1"}, {"LPU", lpu}, {"PERIOD", "I"}, {"GOD", year(demo)}, {"ROW", "002"},
                             {"TIPSVODA", "0"}, {"N1", n1}});
}

// The folder and name are joined without a separator, so demo.folder() is expected to end with
// one, as it does again for "upg" below.
QString writeData(ImportDemo& demo, const std::string& rows, const char* name = "in.xml") {
    const QString path = demo.folder() + name;
    test::writeFile(path.toStdString(), test::dataDocument(rows));
    return path;
}

// One window class serves the three items: the two data items show cbAll ticked with the filter
// panel hidden, and the references item shows neither. references() tells the two modes apart.
TEST(ImportWindow, OpensForEachOfItsUses) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfImport& w) {
        EXPECT_EQ(w.windowTitle(), texts::kDataCaption);
        EXPECT_EQ(w.minimumSize(), QSize(402, 500));
        EXPECT_EQ(w.btnLoad->text(), "Загрузить");
        EXPECT_TRUE(w.btnLoad->isDefault());
        EXPECT_EQ(w.btnLoad->toolTip(), "Загружает данные из выбранного файла");
        EXPECT_EQ(w.btnLog->text(), "Журнал");
        EXPECT_EQ(w.btnLog->toolTip(), "Открывает журнал прошлых загрузок");
        EXPECT_EQ(w.btnClose->text(), "Закрыть");
        EXPECT_EQ(w.btnClose->toolTip(), "Закрывает окно загрузки");
        EXPECT_EQ(w.lblResults->text(), "Результаты загрузки:");
        // All three counters start at zero before any load.
        for (QLabel* counter : {w.lblAdded, w.lblUpdated, w.lblErrors}) EXPECT_EQ(counter->text(), "0");
        EXPECT_EQ(w.lblAdded->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        EXPECT_EQ(w.lblErrors->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_EQ(w.ProgressBar1->value(), 0);
        EXPECT_TRUE(w.Memo1->isReadOnly());
        EXPECT_TRUE(w.edFile->text().isEmpty());
        EXPECT_TRUE(w.cbAll->isVisible());
        EXPECT_TRUE(w.cbAll->isChecked());
        EXPECT_EQ(w.cbAll->text(), "Загрузить все");
        EXPECT_FALSE(w.pnlFilter->isVisible());
        EXPECT_FALSE(w.references());
    };
    demo.trigger(M::ImportData);
    demo.trigger(M::ToolImportData);
    demo.drive = [&](TfImport& w) {
        EXPECT_EQ(w.windowTitle(), texts::kReferenceCaption);
        EXPECT_TRUE(w.references());
        EXPECT_FALSE(w.cbAll->isVisible());
        EXPECT_FALSE(w.pnlFilter->isVisible());
    };
    demo.trigger(M::ImportRefs);
    // One launch per trigger, three in all.
    EXPECT_EQ(demo.launched, 3);
}

// A name of spaces counts as empty and gives focus back to edFile. A name that does not exist is
// reported by its native path before anything is logged or journaled.
TEST(ImportWindow, AFileIsAskedForAndMustExist) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfImport& w) {
        w.edFile->setText("   ");
        w.btnLoad->click();
        EXPECT_EQ(demo.dialogs.texts().value(0), "Укажите имя файла для загрузки!");
        EXPECT_TRUE(w.edFile->hasFocus());
        const QString missing = demo.folder() + "none.xml";
        demo.loadFile(w, missing);
        EXPECT_EQ(demo.dialogs.texts().value(1), "Файл \"" + QDir::toNativeSeparators(missing) + "\" не существует!");
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());  // nothing started
        EXPECT_FALSE(QFile::exists(demo.journal()));
        // The file dialog: its title and its two filters.
        demo.chosenFile = demo.folder() + "picked.xml";
        w.btnFile->click();
        // Each file dialog is recorded as its title and filter string joined by "|".
        EXPECT_EQ(demo.fileDialogs, QStringList{"Выберите файл для загрузки|Файлы выгрузки (*.xml);;Все файлы (*.*)"});
        EXPECT_EQ(w.edFile->text(), QDir::toNativeSeparators(demo.chosenFile));
    };
    demo.trigger(M::ImportData);
}

// The file holds two rows for 010101, which is stored already, two rows for 010199, which is new,
// and one row with N1 "x". That makes 5 rows: 2 updated after one "Yes", 2 added and 1 error. The
// update question is asked once for the combination, not once per row, and then "Сохранить
// изменения?" is asked at the end.
TEST(ImportWindow, ALoadShowsItsCountersLogAndJournalAndAsksOncePerCombination) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    const QString file = writeData(demo, tableOneRows(demo, "010101", "7") + tableOneRows(demo, "010199", "1") +
                                             test::row("TBL", {{"NTBL", "1"}, {"N1", "x"}}));
    demo.dialogs.answer(ui::Answer::Yes);  // 010101 is stored already
    demo.dialogs.answer(ui::Answer::Ok);   // keep it
    demo.drive = [&](TfImport& w) {
        demo.loadFile(w, file);
        EXPECT_EQ(w.lblResults->text(), "Результаты загрузки (всего записей: 5):");
        EXPECT_EQ(w.lblAdded->text(), "2");
        EXPECT_EQ(w.lblUpdated->text(), "2");
        EXPECT_EQ(w.lblErrors->text(), "1");
        EXPECT_EQ(w.ProgressBar1->value(), 0);  // reset at the end
        EXPECT_EQ(w.btnLoad->text(), "Загрузить");
        EXPECT_TRUE(w.btnClose->isEnabled());
        EXPECT_TRUE(w.finishedLoad());
        const QStringList log = w.Memo1->toPlainText().split('\n');
        EXPECT_TRUE(log.first().endsWith(": Идет загрузка данных. Ждите..."));
        EXPECT_TRUE(log.contains("Добавлено записей: 2"));
        EXPECT_TRUE(log.contains("Обновлено записей: 2"));
        EXPECT_TRUE(log.contains("Ошибочных записей: 1"));
        EXPECT_EQ(log.last(), "ИЗМЕНЕНИЯ СОХРАНЕНЫ.");
        EXPECT_TRUE(log.contains(texts::kNotNumber.arg("N1", "x")));
    };
    demo.trigger(M::ImportData);
    const QStringList asked = demo.dialogs.texts();
    ASSERT_EQ(asked.size(), 2);
    // The question joins its lines with "\r".
    EXPECT_TRUE(asked[0].startsWith(
        "Территория: Областная клиническая больница\rТаблица: Ф.12 т.1000. Коечный фонд и движение больных\r")) << asked[0];
    EXPECT_TRUE(asked[0].endsWith(QString("\rПериод: I квартал\rГод: %1\rДанные сведения уже присутствуют в базе. "
                                          "Обновить?")
                                      .arg(demo.year)));
    EXPECT_EQ(asked[1], "Сохранить изменения?");
    // The updated value 7 is stored and read back as "7.00".
    EXPECT_EQ(demo.stored("select N1 from TBL where NTBL = 1 and LPU = '010101' and PERIOD = 'I' and GOD = " +
                          year(demo) + " and \"ROW\" = '001'"),
              "7.00");
    // The journal: the separator, the file, the time, then the result log.
    QFile journal(demo.journal());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(journal.readAll());
    // The path may be written in native or in Qt form, so either beginning is accepted after the
    // 33 asterisks and CRLF.
    EXPECT_TRUE(text.startsWith(QString(33, '*') + "\r\n" + QDir::toNativeSeparators(file) + "\r\n") ||
                text.startsWith(QString(33, '*') + "\r\n" + file + "\r\n"))
        << text.left(300).toStdString();
}

// Five institutions with two rows each are loaded. Pressing "Остановить" when progress reaches 3
// disables the button until the current row ends, so only three rows are added, finishedLoad is
// false, and the save question is still asked.
TEST(ImportWindow, StopTakesEffectAfterTheCurrentRow) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    std::string rows;
    // Institution codes 018810 to 018814, all starting with 0188 for the count at the end.
    for (int i = 0; i < 5; ++i) rows += tableOneRows(demo, "0188" + std::to_string(10 + i), "1");
    const QString file = writeData(demo, rows);
    demo.drive = [&](TfImport& w) {
        // The user presses "Остановить" while the third row is loaded.
        const auto progressed = w.loader().progressed;
        w.loader().progressed = [&, progressed](int value) {
            progressed(value);
            if (value == 3) {
                EXPECT_EQ(w.btnLoad->text(), "Остановить");
                EXPECT_FALSE(w.btnClose->isEnabled());
                w.btnLoad->click();
                EXPECT_FALSE(w.btnLoad->isEnabled());
            }
        };
        demo.loadFile(w, file);
        EXPECT_EQ(w.lblAdded->text(), "3");
        EXPECT_FALSE(w.finishedLoad());
        EXPECT_TRUE(w.Memo1->toPlainText().contains(": Загрузка прервана пользователем!"));
        EXPECT_EQ(w.btnLoad->text(), "Загрузить");
        EXPECT_TRUE(w.btnLoad->isEnabled());
    };
    demo.trigger(M::ImportData);
    EXPECT_EQ(demo.dialogs.texts(), QStringList{"Сохранить изменения?"});
    // Only the rows added before the stop were kept.
    EXPECT_EQ(demo.stored("select count(*) from TBL where LPU starting with '0188'"), "3");
}

TEST(ImportWindow, TheFiltersAreWhatTheControlsSay) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfImport& w) {
        EXPECT_FALSE(w.filters().has_value());  // "Загрузить все"
        w.cbAll->click();
        EXPECT_TRUE(w.pnlFilter->isVisible());
        EXPECT_EQ(w.cbPeriod->currentIndex(), -1);  // no period chosen
        EXPECT_EQ(w.cbPeriod->count(), 27);
        EXPECT_EQ(w.seYear->value(), demo.year);
        EXPECT_EQ(demo.dm.lpu->text("A").trimmed(), "010101");
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::Checked);
        EXPECT_FALSE(w.btnChoice->isEnabled());
        std::optional<ImportFilters> f = w.filters();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->year, QString::number(demo.year));
        EXPECT_TRUE(f->periods.isEmpty());
        EXPECT_EQ(f->institutions, QStringList{"0101"});
        EXPECT_EQ(f->tables, (QStringList{"1", "2", "3"}));  // every table of the theme

        test::DemoMain::pickItem(*w.cbPeriod, "I полугодие");
        demo.pickLpu(*w.DBGrid1, "010300");
        demo.driveChooser = [&](TFChoiceTbl& chooser) {
            chooser.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        };
        w.cbAllTables->click();  // unticking opens the chooser at once
        EXPECT_EQ(w.cbAllTables->checkState(), Qt::PartiallyChecked);
        EXPECT_TRUE(w.btnChoice->isEnabled());
        f = w.filters();
        EXPECT_EQ(f->periods, (QStringList{"I", "II"}));  // a quarterly theme
        EXPECT_EQ(f->institutions, (QStringList{"0301", "0302", "0303", "0304", "0305", "0306", "0307"}));
        // Only table 3 results, so the chooser opened here with none of the other items ticked.
        EXPECT_EQ(f->tables, QStringList{"3"});
        w.cbAll->click();
        EXPECT_FALSE(w.pnlFilter->isVisible());
        EXPECT_FALSE(w.filters().has_value());
    };
    demo.trigger(M::ImportData);
}

// With no journal file, "Журнал" names the missing file. Once an empty file exists, the same
// button opens it.
TEST(ImportWindow, TheJournalButtonOpensImportLog) {
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    demo.drive = [&](TfImport& w) {
        w.btnLog->click();
        EXPECT_EQ(demo.dialogs.texts().value(0),
                  "Файл журнала \"" + QDir::toNativeSeparators(demo.journal()) + "\" не найден!");
        QFile f(demo.journal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        w.btnLog->click();
        EXPECT_EQ(demo.opened.size(), 1);
    };
    demo.trigger(M::ImportData);
}

// The update at start-up: "upg/sprav.xml" loaded without a question, kept
// only whole; the outcome told.
TEST(ImportWindow, TheAutomaticUpdateLoadsTheUpdateFolder) {
    ImportDemo demo;
    QDir().mkpath(demo.folder() + "upg");
    const std::string sprav = (demo.folder() + "upg/sprav.xml").toStdString();
    // Runs the start-up update on the demo's folder. The callback gets the window while a
    // WaitWindow is current, then shows it and calls FormShow by hand so the load runs before
    // check sees the result.
    const auto automatic = [&](const std::function<void(TfImport&)>& check) {
        return applyReferenceUpdate(demo.dm, demo.folder(), [&](TfImport& w) {
            ASSERT_NE(ui::WaitWindow::current(), nullptr);
            EXPECT_EQ(ui::WaitWindow::current()->text(), "Идет обновление справочников программы.    Ждите...");
            EXPECT_TRUE(w.automatic());
            EXPECT_EQ(w.windowTitle(), texts::kReferenceCaption);
            w.show();
            w.FormShow();
            check(w);
        });
    };
    EXPECT_FALSE(automatic([](TfImport&) {}));  // no file: nothing shown

    // A references file with a version header and one SPEC row.
    test::writeFile(sprav, test::document(test::referenceHeader("05.03.2008") + "<DATA>" +
                                          test::row("SPEC", {{"A", "901"}, {"B", "Новая специальность"}}) + "</DATA>"));
    EXPECT_TRUE(automatic([&](TfImport& w) {
        EXPECT_EQ(w.edFile->text(), QDir::toNativeSeparators(demo.folder() + "upg/sprav.xml"));
        EXPECT_TRUE(w.finishedLoad());
    }));
    EXPECT_EQ(demo.dialogs.texts(), QStringList{"Процесс обновление справочников закончен!"});
    EXPECT_EQ(demo.dialogs.messages.back().icon, ui::Icon::Information);
    // A fully accepted update deletes the file and stores the header's version under VersionSpr.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(sprav)));
    EXPECT_EQ(demo.stored("select B from SPEC where A = '901'"), "Новая специальность");
    EXPECT_EQ(demo.stored("select B from NASTR where A = 'VersionSpr'"), "05.03.2008");

    demo.dialogs.messages.clear();
    // Two SPEC rows, one of them with an 80-character name. The message reports one refused row,
    // and nothing from the file is kept: the file stays, 902 is absent and the version is
    // unchanged.
    test::writeFile(sprav, test::document(test::referenceHeader("06.03.2008") + "<DATA>" +
                                          test::row("SPEC", {{"A", "902"}, {"B", "Ещё одна"}}) +
                                          test::row("SPEC", {{"A", "903"}, {"B", std::string(80, 'x')}}) + "</DATA>"));
    automatic([](TfImport&) {});
    ASSERT_EQ(demo.dialogs.texts().size(), 1);
    EXPECT_EQ(demo.dialogs.texts()[0],
              texts::kReferencesRefused.arg(1).arg(QDir::toNativeSeparators(demo.journal())));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(sprav)));
    EXPECT_EQ(demo.stored("select count(*) from SPEC where A = '902'"), "0");
    EXPECT_EQ(demo.stored("select B from NASTR where A = 'VersionSpr'"), "05.03.2008");
}

// Env-var driven: the window after a load with refused rows, as PNG files
// in $VEXO_IMPORT_SCREENSHOTS.
TEST(ImportWindow, Screenshots) {
    const QString folder = qEnvironmentVariable("VEXO_IMPORT_SCREENSHOTS");
    // Without the variable the test is skipped rather than failed.
    if (folder.isEmpty()) GTEST_SKIP() << "set VEXO_IMPORT_SCREENSHOTS to a folder";
    ImportDemo demo;
    demo.openTable(1, "010101", "I", demo.year);
    // Valid rows for 010199 together with a row whose N1 is "1e400" and a UST3 row, so the result
    // shows refused rows.
    const QString file = writeData(
        demo, tableOneRows(demo, "010199", "1") +
                  test::row("TBL", {{"NTBL", "1"}, {"LPU", "010199"}, {"PERIOD", "I"}, {"GOD", year(demo)},
                                    {"ROW", "003"}, {"TIPSVODA", "0"}, {"N1", "1e400"}}) +
                  test::row("UST3", {{"AUTOINC", "1"}, {"A", "hacker"}}));
    const auto save = [&](QWidget& w, const QString& name) {
        // Pending events are processed so layout and painting are done before grab.
        QApplication::processEvents();
        EXPECT_TRUE(w.grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    demo.drive = [&](TfImport& w) {
        demo.loadFile(w, file);
        save(w, "import-errors");
        // Unticking "Загрузить все" shows the filter panel, which is filled before the second
        // picture.
        w.cbAll->click();
        demo.pickLpu(*w.DBGrid1, "010300");
        test::DemoMain::pickItem(*w.cbPeriod, "I квартал");
        save(w, "import-filters");
    };
    demo.trigger(M::ImportData);
    // The references item opens the window in its other mode for the last picture.
    demo.drive = [&](TfImport& w) { save(w, "import-references"); };
    demo.trigger(M::ImportRefs);
}

}  // namespace
}  // namespace vexo::exchange

// The data export with no window, on copies of the demo database: the
// statements it plans, what it refuses before anything is written, the
// replace question, the file, the journal, compositions of any depth and
// the consolidated rows.
#include "data/data_module.h"
#include "demo_copy.h"
#include "exchange/data_export.h"
#include "exchange/export_texts.h"
#include "exchange_test_support.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "test_database.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

// Every planned select ends with this order clause, so the expected strings append it.
const QString kOrder = " order by lpu,ntbl,god,period,\"ROW\"";

// "All tables" of a theme: their numbers, read from the catalogue once.
QString groupClause(const QString& numbers) { return " and ntbl in (" + numbers + ")"; }

// A copy of the demo database and a data module on it; message boxes answered by script.
class DataExportTest : public ::testing::Test {
protected:
    // Each test works on its own copy of the demo in its own folder. setupSql runs on the copy
    // before the module connects, and year keeps the value copyDemo returns.
    explicit DataExportTest(const std::vector<std::string>& setupSql = {}) {
        year = test::copyDemo(dir.path(), setupSql, params);
        dm.connectDatabase(params);
    }
    // The module disconnects in the destructor body, before dir and the copied file are destroyed.
    ~DataExportTest() override { dm.disconnectDatabase(); }

    test::TempDir dir{"vexo-export"};
    fb::ConnectParams params;
    data::TfDM dm;
    test::ScriptedDialogs dialogs;
    int year = 0;

    QString folder() const { return QString::fromStdString(dir.path().string()); }
    QString file(const QString& name) const { return QDir(folder()).filePath(name); }
    QString journal() const { return file("Export.log"); }

    // The base request is institution 010101, first quarter of the demo year, theme and table
    // group 010, with all tables.
    ExportRequest institution(const QString& path) const {
        ExportRequest r;
        r.periodName = "I квартал";
        r.periodicity = "кв";
        r.themeCode = "010";
        r.tableGroup = "010";
        r.year = year;
        r.lpu = "010101";
        r.path = path;
        return r;
    }
    DataExport exporter() {
        DataExport e(dm);
        e.journal = journal();
        // A fixed clock lets the journal's date line be compared exactly.
        e.now = [] { return QDateTime(QDate(2024, 11, 20), QTime(10, 15, 30)); };
        return e;
    }
    qint64 count(const QString& sql) { return dm.scalarInt(sql); }
    // The marker content lets a test check that the file was left untouched.
    void writeOld(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old file");
    }
    // The texts of the row elements of a written file, in order: "TBL", "SVOD".
    static QStringList rowElements(const QString& path) {
        // Latin-1 decoding keeps one character per byte, which is enough to match the ASCII tags
        // of a Windows-1251 file.
        const QString text = QString::fromLatin1(test::fileBytes(path));
        static const QRegularExpression row(QStringLiteral("<(TBL|SVOD)><NTBL>"));
        QStringList out;
        for (auto it = row.globalMatch(text); it.hasNext();) out << it.next().captured(1);
        return out;
    }
};

TEST_F(DataExportTest, PlansTheStatementsOfTheRequest) {
    const QString y = QString::number(year);
    const QString institutionRows =
        "select * from tbl where (tbl.lpu like '__0101')  and  tbl.period='I  ' and god=" + y;
    DataExport e = exporter();

    ExportRequest all = institution(file("a.xml"));
    ExportPlan p = e.plan(all);
    ASSERT_EQ(p.statements.size(), 1u);
    EXPECT_EQ(p.statements[0].table, "Tbl");
    // With all tables, the group's numbers (1, 2, 3 for group 010) are appended after the year,
    // and tablesValue stays empty.
    EXPECT_EQ(p.statements[0].select, institutionRows + groupClause("1,2,3") + kOrder);
    EXPECT_EQ(p.prefix, "I_");
    EXPECT_EQ(p.tablesValue, "");
    EXPECT_EQ(p.territoryText, "Областная клиническая больница (010101)");
    EXPECT_FALSE(p.svodOffered);

    ExportRequest chosen = all;
    chosen.tables = TableChoice::Chosen;
    chosen.chosen = {1, 3};
    chosen.fullNames = true;
    p = e.plan(chosen);
    ASSERT_EQ(p.statements.size(), 1u);
    // A chosen list replaces the group clause and moves in front of the period, as tbl.ntbl=1 or
    // tbl.ntbl=3.
    EXPECT_EQ(p.statements[0].select, "select * from tbl where (tbl.lpu like '__0101')  and (tbl.ntbl=1 or tbl.ntbl=3)"
                                      " and  tbl.period='I  ' and god=" + y + kOrder);
    EXPECT_EQ(p.tablesValue, "1;3");
    // fullNames switches the territory text to the record's full name.
    EXPECT_EQ(p.territoryText, "ГБУЗ «Зелмская областная клиническая больница» (010101)");

    // A district of the derived theme: its own consolidated rows, its
    // members' ones, then the entered rows.
    ExportRequest district = all;
    district.lpu = "010300";
    district.periodName = "Весь год";
    district.periodicity = "гд";
    district.themeCode = "999";
    district.tableGroup = "999";
    district.svod = true;
    p = e.plan(district);
    EXPECT_TRUE(p.svodOffered);
    QStringList members;
    // Members of district 010300 are 0301 to 0307, each matched by like with two wildcard
    // characters in front, e.g. '__0301'.
    for (int m = 1; m <= 7; ++m) members << QStringLiteral("lpu like '__030%1'").arg(m);
    const QString memberList = "(" + members.join(" or ") + ") ";
    ASSERT_EQ(p.statements.size(), 3u);
    EXPECT_EQ(p.statements[0].table, "svod");
    EXPECT_EQ(p.statements[0].select,
              "select * from svod where lpu='010300' and period='год' and god=" + y + groupClause("360,420") + kOrder);
    EXPECT_EQ(p.statements[1].select,
              "select * from svod where " + memberList + " and  svod.period='год' and god=" + y + groupClause("360,420") + kOrder);
    // The tbl statement reuses the member list qualified with tbl., e.g. lpu like '__0301' becomes
    // tbl.lpu like '__0301'.
    EXPECT_EQ(p.statements[2].select, "select * from tbl where " + QString(memberList).replace("lpu like", "tbl.lpu like") +
                                          " and  tbl.period='год' and god=" + y + groupClause("360,420") + kOrder);

    // Chosen tables go into the consolidated rows' statements as well.
    district.tables = TableChoice::Chosen;
    district.chosen = {360};
    p = e.plan(district);
    ASSERT_EQ(p.statements.size(), 3u);
    // In the svod statements the chosen condition uses the svod. form and takes the group clause's
    // place, right after the lpu part in the members' statement.
    EXPECT_EQ(p.statements[0].select,
              "select * from svod where lpu='010300' and period='год' and god=" + y + " and (svod.ntbl=360)" + kOrder);
    EXPECT_EQ(p.statements[1].select,
              "select * from svod where " + memberList + " and (svod.ntbl=360) and  svod.period='год' and god=" + y + kOrder);

    // Not offered outside the derived theme: the box's tick does not count.
    district.themeCode = "040";
    // Theme 040 leaves svod ticked but not offered, so only the tbl statement remains.
    EXPECT_EQ(e.plan(district).statements.size(), 1u);
}

// Refused while the old file is still there: no question, nothing written.
TEST_F(DataExportTest, RefusesBeforeAnythingIsWritten) {
    const QString path = file("old.xml");
    // The old file exists in every case, so a refusal that still asked a question or wrote output
    // would show.
    writeOld(path);
    struct Case {
        const char* what;
        std::function<void(ExportRequest&)> change;
        QString message;
    };
    // Each case changes one field of a valid request and gives the exact text of the single error
    // box, e.g. the tab in the path appears as <9>.
    const Case cases[] = {
        {"a month in a quarterly group", [](ExportRequest& r) { r.periodName = "Январь"; },
         texts::kNoPeriodRows.arg("Январь", "квартал")},
        {"a half-year in a yearly group", [](ExportRequest& r) {
             r.periodName = "I полугодие";
             r.periodicity = "гд";
         }, texts::kNoPeriodRows.arg("I полугодие", "год")},
        {"no table chosen", [](ExportRequest& r) { r.tables = TableChoice::None; }, texts::kNoTableChosen},
        {"no file name", [](ExportRequest& r) { r.path = "  "; }, texts::kNoFileName},
        {"a control character in the path", [&](ExportRequest& r) { r.path = path + "\t"; },
         texts::kControlInPath.arg(path + "<9>")},
        {"an unknown record", [](ExportRequest& r) { r.lpu = "777777"; }, texts::kNoRecord.arg("777777")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        ExportRequest r = institution(path);
        c.change(r);
        // A new exporter per case, with the dialog record cleared just above, so nothing carries
        // from one case to the next.
        const ExportResult result = exporter().run(r);
        EXPECT_EQ(result.outcome, ExportResult::Outcome::Refused);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Error);
        EXPECT_EQ(test::fileBytes(path), "old file");
    }
    // Only the old file remains and no journal was started.
    EXPECT_EQ(test::filesIn(folder()).filter(".xml"), QStringList{"old.xml"});
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(DataExportTest, AnInstitutionsFileWithItsJournalRecord) {
    const QString path = file("I_" + QString::number(year) + "_Областная клиническая больница.xml");
    const ExportResult result = exporter().run(institution(path));
    // This count uses 'I' while the plan uses 'I  '; the database compares CHAR values with
    // trailing blanks ignored, so both select the same rows.
    const qint64 expected = count(QStringLiteral("select count(*) from tbl where lpu='010101' and period='I' and god=%1 "
                                                 "and ntbl in (1, 2, 3)").arg(year));
    ASSERT_GT(expected, 0);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Written);
    EXPECT_EQ(result.rows, expected);
    EXPECT_EQ(dialogs.texts(), QStringList{"Выгружено записей: " + QString::number(expected)});
    EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Information);
    EXPECT_EQ(dialogs.messages[0].caption, "Сообщение");
    // xmllintProblems returns empty text when the file passes the check.
    EXPECT_EQ(test::xmllintProblems(path), "");
    EXPECT_EQ(rowElements(path).size(), expected);
    const QByteArray bytes = test::fileBytes(path);
    // With all tables the header ends in an empty _TABLES_ element, and DATA begins right after it
    // with the first TBL row, of table 1.
    EXPECT_TRUE(bytes.contains(test::cp1251Bytes("<_GOD_>" + QString::number(year) + "</_GOD_><_PERIOD_>I квартал"
                                                 "</_PERIOD_><_LPU_>Областная клиническая больница (010101)</_LPU_>"
                                                 "<_TABLES_/></HEADER><DATA><TBL><NTBL>1</NTBL><LPU>010101</LPU>")));
    // The journal is Windows-1251 with CRLF line ends, opens with 33 asterisks, and takes its time
    // from the fixed clock.
    EXPECT_EQ(QString::fromLatin1(test::fileBytes(journal())),
              QString::fromLatin1(test::cp1251Bytes(
                  QString(33, '*') + "\r\nДата выгрузки: 20.11.2024 10:15:30\r\nФайл: " + path +
                  "\r\nВыгружено записей: " + QString::number(expected) + "\r\nГод: " + QString::number(year) +
                  "\r\nПериод: I квартал\r\nТерритория: Областная клиническая больница (010101)\r\nТаблицы: все\r\n")));
}

TEST_F(DataExportTest, TheReplaceQuestion) {
    const QString path = file("x.xml");
    writeOld(path);
    // Cancel on the replace question leaves the old file and writes no journal; the second run
    // answers Ok and replaces the file.
    dialogs.answer(ui::Answer::Cancel);
    EXPECT_EQ(exporter().run(institution(path)).outcome, ExportResult::Outcome::Cancelled);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Файл " + path + " уже существует. Заменить его?");
    EXPECT_EQ(dialogs.messages[0].caption, "Подтверждение");
    EXPECT_EQ(dialogs.messages[0].buttons, ui::Buttons::OkCancel);
    EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Question);
    EXPECT_EQ(test::fileBytes(path), "old file");
    EXPECT_FALSE(QFile::exists(journal()));

    dialogs.answer(ui::Answer::Ok);
    EXPECT_EQ(exporter().run(institution(path)).outcome, ExportResult::Outcome::Written);
    EXPECT_EQ(test::xmllintProblems(path), "");
    EXPECT_TRUE(QFile::exists(journal()));
}

TEST_F(DataExportTest, NoRowsStillMakeAFileAndARecord) {
    const QString path = file("empty.xml");
    ExportRequest r = institution(path);
    // A year without data still gives a valid file with an empty DATA element and a journal record
    // of zero rows.
    r.year = 2002;
    const ExportResult result = exporter().run(r);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Written);
    EXPECT_EQ(result.rows, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Выгружено записей: 0"});
    EXPECT_TRUE(test::fileBytes(path).endsWith("<DATA></DATA></EGRUL>\r\n"));
    EXPECT_EQ(test::xmllintProblems(path), "");
    EXPECT_TRUE(test::fileBytes(journal()).contains(test::cp1251Bytes("Выгружено записей: 0\r\nГод: 2002\r\n")));
}

TEST_F(DataExportTest, AStopKeepsTheOldFile) {
    const QString path = file("region.xml");
    writeOld(path);
    dialogs.answer(ui::Answer::Ok);
    ExportRequest r = institution(path);
    r.lpu = "011166";
    r.periodName = "Весь год";
    dm.execSql(test::kManyRows, true);
    DataExport e = exporter();
    int calls = 0;
    // The stop hook returns true once the events hook has run, so the export stops at its first
    // check.
    e.letEventsRun = [&] { ++calls; };
    e.stopRequested = [&] { return calls >= 1; };
    const ExportResult result = e.run(r);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Interrupted);
    // Exactly one events call: the stop is noticed right after it, and afterwards the old file is
    // unchanged, no other .xml remains and there is no journal.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialogs.texts().last(), texts::kInterrupted);
    EXPECT_EQ(test::fileBytes(path), "old file");
    EXPECT_EQ(test::filesIn(folder()).filter(".xml"), QStringList{"region.xml"});
    EXPECT_FALSE(QFile::exists(journal()));
}

TEST_F(DataExportTest, ConsolidatedRowsBeforeTheEnteredOnes) {
    const QString y = QString::number(year);
    // The district's own result, a member's result, and one of another district.
    for (const char* lpu : {"010300", "010301", "010400"})
        dm.execSql(QStringLiteral("insert into svod (ntbl, lpu, period, god, \"ROW\", n1) values (360, '%1', 'год', %2, "
                                  "'001', 5)").arg(lpu, y));
    dm.commitRetaining();
    ExportRequest r = institution(file("svod.xml"));
    r.lpu = "010300";
    r.periodName = "Весь год";
    r.periodicity = "гд";
    r.themeCode = "999";
    r.tableGroup = "999";
    r.svod = true;
    const ExportResult result = exporter().run(r);
    ASSERT_EQ(result.outcome, ExportResult::Outcome::Written);
    const qint64 entered = count(QStringLiteral("select count(*) from tbl where lpu starting with '0103' and "
                                                "period='год' and god=%1 and ntbl in (360, 420)").arg(year));
    ASSERT_GT(entered, 0);
    // Two SVOD elements (010300, then 010301) must come before every TBL element.
    QStringList expected{"SVOD", "SVOD"};
    for (qint64 i = 0; i < entered; ++i) expected << "TBL";
    EXPECT_EQ(rowElements(file("svod.xml")), expected);
    EXPECT_EQ(test::xmllintProblems(file("svod.xml")), "");
    const QByteArray bytes = test::fileBytes(file("svod.xml"));
    EXPECT_LT(bytes.indexOf("<LPU>010300</LPU>"), bytes.indexOf("<LPU>010301</LPU>"));
    EXPECT_FALSE(bytes.contains("<LPU>010400</LPU>"));
    // The total counts both svod rows on top of the entered ones.
    EXPECT_EQ(result.rows, entered + 2);
}

// Two more levels above the region, met in an order in which two passes
// over the codifier would stop at the districts.
class DeepComposition : public DataExportTest {
protected:
    // Level 3 (9997) is composed of 1166, and level 4 (9998) of 9997 then 1166; reading 9998 first
    // meets 9997, which must itself be expanded into 1166 before the districts are reached.
    DeepComposition()
        : DataExportTest({"insert into kodif (a, c, b, b1, a3, raion) values ('019997', '9997', 'Уровень 3', "
                          "'Уровень 3', '1166', '99')",
                          "insert into kodif (a, c, b, b1, a3, raion) values ('019998', '9998', 'Уровень 4', "
                          "'Уровень 4', '99971166', '99')"}) {}
};

TEST_F(DeepComposition, EveryInstitutionOfEveryLevelOnce) {
    DataExport e = exporter();
    // members keeps the direct codes in stored order, while expanded reaches down to the
    // institutions.
    const ExportRecord record = e.readRecord("019998", false);
    EXPECT_EQ(record.members, (QStringList{"9997", "1166"}));
    // The expected leaves are read separately: codifier entries without a composition in RAION
    // 01–05, which number 40.
    const QStringList institutions = [&] {
        QStringList out;
        data::Dataset& q = *dm.qTmp;
        // The dataset is closed before its SQL is replaced and again after reading.
        q.close();
        q.setSelectSql("select c from kodif where coalesce(a3, '') = '' and raion in ('01','02','03','04','05') order by c");
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) out << q.valueAt(i, 0).toString().trimmed();
        q.close();
        return out;
    }();
    ASSERT_EQ(institutions.size(), 40);
    QStringList expanded = record.expanded;
    // Comparing sorted lists catches both a missing institution and one listed twice.
    expanded.sort();
    EXPECT_EQ(expanded, institutions);

    const QString path = file("deep.xml");
    ExportRequest r = institution(path);
    r.lpu = "019998";
    const ExportResult result = e.run(r);
    // The whole tree's row count must equal the first-quarter rows of tables 1–3 from those same
    // leaves.
    const qint64 expected = count(QStringLiteral(
        "select count(*) from tbl where period='I' and god=%1 and ntbl in (1, 2, 3) and lpu in (select a from kodif "
        "where coalesce(a3, '') = '' and raion in ('01','02','03','04','05'))").arg(year));
    ASSERT_GT(expected, 0);
    EXPECT_EQ(result.outcome, ExportResult::Outcome::Written);
    EXPECT_EQ(result.rows, expected);
    EXPECT_EQ(rowElements(path).size(), expected);
    EXPECT_EQ(test::xmllintProblems(path), "");
}

}  // namespace
}  // namespace vexo::exchange

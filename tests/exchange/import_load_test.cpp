// Loads of data and reference files: what is updated, inserted, asked,
// skipped, kept and taken back.
#include "data/data_module.h"
#include "data/settings_store.h"
#include "exchange/exchange_catalogue.h"
#include "exchange/import_texts.h"
#include "import_fixture.h"
#include "startup/user_rights.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::test;
using exchange::ImportOutcome;
using exchange::ImportRequest;
namespace texts = vexo::exchange::texts;

namespace {

// Every generated row uses this year, and the question text expects "Год: 2008".
const int kYear = 2008;

// Four rows: three of one combination (table 1, I, 010101), one of another (010102).
std::string fourRows(const std::string& n1) {
    // Keys "001" to "003" share LPU 010101; the fourth uses 010102. A load over stored rows
    // therefore asks two questions.
    return tbl(1, "010101", "I", kYear, "001", {{"N1", n1}}) + tbl(1, "010101", "I", kYear, "002", {{"N1", n1}}) +
           tbl(1, "010101", "I", kYear, "003", {{"N1", n1}}) + tbl(1, "010102", "I", kYear, "001", {{"N1", n1}});
}

}  // namespace

// Row 001 is stored first and updated by the file. Row 002 is new and is inserted.
TEST(ImportLoad, AnExistingRowIsUpdatedOnlyInTheColumnsTheFileGives) {
    ImportFixture f;
    f.db.exec("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", N1, N2, N3, C1) values "
              "(1, '010101', 'I', 2008, '001', 1, 2, 3, 'old')");
    f.db.commit();
    // One Yes answers the single update question for (1, I, 010101). The save question that
    // follows gets its default answer.
    f.dialogs.answer(ui::Answer::Yes);
    const ImportOutcome o = f.load(dataDocument(
        tbl(1, "010101", "I", kYear, "001", {{"N1", ""}, {"N2", "7,5"}, {"C1", "новый"}}) +
        tbl(1, "010101", "I", kYear, "002", {{"N1", "12.50"}, {"N2", ""}, {"D1", "05.03.2008 00:00:00"}})));
    // On failure, the assertion message shows why the load ended.
    ASSERT_TRUE(o.finished) << ImportFixture::failureText(o);
    EXPECT_EQ(f.loader.updated(), 1);
    EXPECT_EQ(f.loader.added(), 1);
    // Empty values set NULL; a column the file leaves out keeps its value.
    EXPECT_EQ(f.there("select coalesce(N1, -1) || '|' || N2 || '|' || N3 || '|' || C1 from TBL where \"ROW\" = '001'"),
              "-1.00|7.50|3.00|новый");
    // The insert names only the columns with values: N2 stays NULL, TIPSVODA as given.
    EXPECT_EQ(f.there("select N1 || '|' || coalesce(N2, -1) || '|' || D1 || '|' || TIPSVODA from TBL where "
                      "\"ROW\" = '002'"),
              "12.50|-1.00|2008-03-05|0");
    // Asked about the stored data once, then whether to keep it (OK, the default).
    EXPECT_EQ(f.dialogs.texts().size(), 2);
    EXPECT_EQ(f.dialogs.texts().back(), texts::kSaveQuestion);
    // Log layout: the waiting line, then the file's HEADER. Near the end come a "....." line, the
    // three counters and the saved line.
    const QStringList log = f.loader.log();
    ASSERT_GE(log.size(), 8);
    EXPECT_TRUE(log[0].endsWith(": Идет загрузка данных. Ждите...")) << log[0];
    EXPECT_TRUE(log[1].startsWith("<HEADER>")) << log[1];
    // mid() returns a one-element list, so a short log fails the comparison instead of indexing
    // past the end.
    EXPECT_EQ(log.mid(log.size() - 6, 1), QStringList{"....."});
    EXPECT_EQ(log.mid(log.size() - 4),
              (QStringList{"Добавлено записей: 1", "Обновлено записей: 1", "Ошибочных записей: 0", texts::kSaved}));
    // A clean, kept load expects three beeps, the same as every hostile case.
    EXPECT_EQ(f.beeps, 3);
}

// The first load finds nothing stored, so it asks only whether to save. The second finds both
// combinations and asks once for each.
TEST(ImportLoad, ASecondLoadUpdatesAndAsksOncePerTableYearPeriodAndInstitution) {
    ImportFixture f;
    ImportOutcome o = f.load(dataDocument(fourRows("1")));
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(f.loader.added(), 4);
    EXPECT_EQ(f.dialogs.texts(), QStringList{texts::kSaveQuestion});  // nothing stored before: no question

    // Cleared so that texts() lists only the second load's questions.
    f.dialogs.messages.clear();
    // Two Yes answers, one for 010101 and one for 010102, each in the order its first row appears.
    f.dialogs.answer(ui::Answer::Yes);
    f.dialogs.answer(ui::Answer::Yes);
    o = f.load(dataDocument(fourRows("2")));
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(f.loader.updated(), 4);
    EXPECT_EQ(f.loader.added(), 0);
    const QStringList asked = f.dialogs.texts();
    ASSERT_EQ(asked.size(), 3);
    // Lines joined by "\r": territory and table names, the period name and the year, then the
    // question.
    EXPECT_EQ(asked[0], "Территория: Больница\rТаблица: Коечный фонд\rПериод: I квартал\rГод: 2008\r"
                        "Данные сведения уже присутствуют в базе. Обновить?");
    EXPECT_EQ(f.dialogs.messages[0].caption, "Запрос");
    EXPECT_EQ(f.dialogs.messages[0].buttons, ui::Buttons::YesNo);
    // The default is No, so an unanswered question would skip its combination.
    EXPECT_EQ(f.dialogs.messages[0].defaultButton, ui::Answer::No);
    EXPECT_TRUE(asked[1].startsWith("Территория: Поликлиника\r"));
    EXPECT_EQ(asked[2], texts::kSaveQuestion);
    // Four rows with N1 = 2 give 8.00, so every row was updated and none were added.
    EXPECT_EQ(f.there("select sum(N1) from TBL"), "8.00");
}

// No for 010101 skips all its rows, including the new row 004. Yes for 010102 updates its single
// row.
TEST(ImportLoad, NoSkipsEveryRowOfItsCombinationAndCountsNone) {
    ImportFixture f;
    f.load(dataDocument(fourRows("1")));
    f.dialogs.messages.clear();
    f.dialogs.answer(ui::Answer::No);   // 010101
    f.dialogs.answer(ui::Answer::Yes);  // 010102
    const ImportOutcome o = f.load(dataDocument(fourRows("2") + tbl(1, "010101", "I", kYear, "004", {{"N1", "2"}})));
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(f.loader.updated(), 1);
    EXPECT_EQ(f.loader.added(), 0);  // the new row of the refused combination is skipped too
    EXPECT_EQ(f.loader.errors(), 0);
    // The three 010101 rows still hold 1 each from the first load.
    EXPECT_EQ(f.there("select sum(N1) from TBL where LPU = '010101'"), "3.00");
    EXPECT_EQ(f.there("select N1 from TBL where LPU = '010102'"), "2.00");
    // Two update questions plus the save question.
    EXPECT_EQ(f.dialogs.texts().size(), 3);
}

TEST(ImportLoad, AnInterruptedLoadKeepsWhatWasLoadedAsksAndJournalsButDoesNotFinish) {
    ImportFixture f;
    int looks = 0;
    // The third call returns true, so the load stops after two rows: the checks come after the
    // file, after row one and after row two.
    f.loader.stopRequested = [&] { return ++looks == 3; };  // after the file, after the first row, after the second
    const ImportOutcome o = f.load(dataDocument(fourRows("1")));
    EXPECT_TRUE(o.interrupted);
    EXPECT_FALSE(o.finished);
    // An interrupted load still asks to save and keeps what it loaded; only finished stays false.
    EXPECT_TRUE(o.saved);
    EXPECT_EQ(f.loader.added(), 2);
    EXPECT_EQ(f.there("select count(*) from TBL"), "2");
    // Joined with "\n" so the interruption line must be followed directly by two dot lines.
    EXPECT_TRUE(f.loader.log().join('\n').contains(texts::kInterrupted + "\n" + texts::kDots + "\n" + texts::kDots));
    EXPECT_EQ(f.dialogs.texts(), QStringList{texts::kSaveQuestion});
    // The journal receives the whole log even when the load does not finish.
    EXPECT_EQ(f.journal, f.loader.log());
}

TEST(ImportLoad, TipSvodaZeroStaysAnyOtherValueGetsANewGeneratorNumber) {
    ImportFixture f;
    // gen_id with step 0 reads the generator without advancing it.
    const qint64 before = f.dm.scalarInt("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database");
    const ImportOutcome o = f.load(dataDocument(tbl(1, "010101", "I", kYear, "001", {}, "0") +
                                                tbl(2, "010101", "I", kYear, "001", {{"C1", "a"}}, "77") +
                                                tbl(2, "010101", "I", kYear, "001", {{"C1", "b"}}, "")));
    ASSERT_TRUE(o.finished) << ImportFixture::failureText(o);
    EXPECT_EQ(f.loader.added(), 3);
    EXPECT_EQ(f.there("select TIPSVODA from TBL where NTBL = 1"), "0");
    // The "77" and empty TIPSVODA rows both get numbers above the generator's earlier value, and
    // the two numbers differ.
    EXPECT_EQ(f.there("select count(distinct TIPSVODA) from TBL where NTBL = 2 and TIPSVODA > " + std::to_string(before)),
              "2");
}

TEST(ImportLoad, AListTableLoadedTwiceReplacesItsRowsWhenTheUserSaysYes) {
    ImportFixture f;
    // Two list rows of table 2 (TIPSVODA 11 and 12) and one summed row of table 1, so each load
    // meets two combinations.
    const auto list = [](const std::string& a, const std::string& b) {
        return dataDocument(tbl(2, "010101", "I", kYear, "001", {{"C1", a}}, "11") +
                            tbl(2, "010101", "I", kYear, "001", {{"C1", b}}, "12") +
                            tbl(1, "010101", "I", kYear, "001", {{"N1", "1"}}));
    };
    f.load(list("Иванов", "Петров"));
    EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 2"), "2");

    // No: the list stays as it was.
    f.dialogs.messages.clear();
    // The first answer goes to the list's combination and the second to table 1. The save question
    // takes its default.
    f.dialogs.answer(ui::Answer::No);
    f.dialogs.answer(ui::Answer::Yes);
    f.load(list("Сидоров", "Козлов"));
    // list() over the sorted subquery joins the names with commas. The old names are unchanged
    // after No.
    EXPECT_EQ(f.there("select list(C1) from (select C1 from TBL where NTBL = 2 order by C1)"), "Иванов,Петров");
    EXPECT_EQ(f.dialogs.texts().size(), 3);  // once for the list, once for table 1, then the saving

    // Yes: the file's rows replace the list, not add to it.
    f.dialogs.messages.clear();
    f.dialogs.answer(ui::Answer::Yes);
    f.dialogs.answer(ui::Answer::Yes);
    const ImportOutcome o = f.load(list("Сидоров", "Козлов"));
    ASSERT_TRUE(o.finished);
    // Only the new names remain, sorted, so Yes replaced the list rather than appending to it.
    EXPECT_EQ(f.there("select list(C1) from (select C1 from TBL where NTBL = 2 order by C1)"), "Козлов,Сидоров");
    // The two list rows count as added; the table 1 row is an update of the one already stored.
    EXPECT_EQ(f.loader.added(), 2);
    EXPECT_EQ(f.loader.updated(), 1);
    EXPECT_TRUE(f.dialogs.texts()[0].contains("Таблица: Список врачей\r"));
}

// execSql writes through the workstation's data module without committing. That pending row must
// outlive a cancelled load and be kept with a saved one.
TEST(ImportLoad, CancelTakesBackExactlyTheLoadAndKeepsTheWorkPendingBeforeIt) {
    ImportFixture f;
    f.dm.execSql("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\") values (9, '010101', 'I', 2008, '001')");
    // The table holds no rows of the file's combinations, so no update question comes up and this
    // Cancel answers the save question.
    f.dialogs.answer(ui::Answer::Cancel);
    const ImportOutcome o = f.load(dataDocument(fourRows("1")));
    EXPECT_TRUE(o.finished);
    // A cancelled load still finishes; only saved is false.
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(f.loader.log().back(), texts::kNotSaved);
    EXPECT_EQ(f.here("select count(*) from TBL where NTBL = 1"), 0);
    // here() sees the pending NTBL = 9 row. there() sees nothing committed, then sees it after
    // commitRetaining.
    EXPECT_EQ(f.here("select count(*) from TBL where NTBL = 9"), 1);  // still pending, not committed
    EXPECT_EQ(f.there("select count(*) from TBL"), "0");
    f.dm.commitRetaining();
    EXPECT_EQ(f.there("select count(*) from TBL where NTBL = 9"), "1");
    // OK keeps it, with the work pending before it.
    f.dm.execSql("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\") values (9, '010101', 'I', 2008, '002')");
    // Unscripted, the save question takes its default, which keeps the load.
    ASSERT_TRUE(f.load(dataDocument(fourRows("1"))).saved);
    EXPECT_EQ(f.loader.log().back(), texts::kSaved);
    // Six rows: four from the file plus two NTBL = 9 rows, the second committed together with the
    // load.
    EXPECT_EQ(f.there("select count(*) from TBL"), "6");
}

TEST(ImportLoad, NoPeriodChosenLetsNoDataRowThroughButConsolidatedAndReferenceRows) {
    ImportFixture f;
    ImportRequest request;
    // The second field, empty here, is the list of periods, so no TBL row passes. The SVOD row and
    // the PERIOD reference row still load, giving added 2.
    request.filters = exchange::ImportFilters{"2008", {}, {"0101", "0102"}, {"1", "2"}};
    const ImportOutcome o =
        f.load(dataDocument(fourRows("1") + row("SVOD", tblRow(1, "010100", "I", kYear, "001", {{"N1", "4"}})) +
                            row("PERIOD", {{"A", "01"}, {"B", "Январь"}})),
               request);
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(f.loader.added(), 2);
    EXPECT_EQ(f.loader.errors(), 0);
    EXPECT_EQ(f.there("select count(*) from TBL"), "0");
    EXPECT_EQ(f.there("select N1 from SVOD"), "4.00");
    EXPECT_EQ(f.there("select B from PERIOD where A = '01'"), "Январь");
}

TEST(ImportLoad, FiltersAndRightsDecideWhichDataRowsLoad) {
    ImportFixture f;
    startup::UserRights clerk;
    clerk.userName = "clerk";
    // seeAll with editableList "1;" lets table 2 pass the filters but still keeps it out as not
    // editable.
    clerk.seeAll = true;
    clerk.editableList = "1;";
    struct Case {
        std::string row;
        bool loads;
    } cases[] = {
        {tbl(1, "010101", "I", kYear, "001"), true},
        {tbl(1, "010101", "I  ", kYear, "002"), true},  // codes compared without trailing blanks
        {tbl(1, "010102", "II", kYear, "001"), true},
        {tbl(1, "010101", "III", kYear, "001"), false},  // period
        {tbl(1, "010101", "I", 2007, "001"), false},     // year
        {tbl(1, "010201", "I", kYear, "001"), false},    // institution: characters 3-6
        {tbl(1, "990101", "I", kYear, "003"), true},
        {tbl(3, "010101", "I", kYear, "001"), false},    // table not chosen
        {tbl(2, "010101", "I", kYear, "001"), false},    // chosen, but the user may not edit it
    };
    std::string rows;
    for (const Case& c : cases) rows += c.row;
    ImportRequest request;
    // Year, periods, institution codes and table numbers.
    request.filters = exchange::ImportFilters{"2008", {"I", "II"}, {"0101", "0102"}, {"1", "2"}};
    request.rights = &clerk;
    ASSERT_TRUE(f.load(dataDocument(rows), request).finished);
    EXPECT_EQ(f.loader.errors(), 0);
    EXPECT_EQ(f.there("select list(NTBL || '/' || trim(LPU) || '/' || trim(PERIOD) || '/' || GOD || '/' || \"ROW\", ' ') "
                      "from (select * from TBL order by \"ROW\", LPU, PERIOD)"),
              "1/010101/I/2008/001 1/010102/II/2008/001 1/010101/I/2008/002 1/990101/I/2008/003");
}

TEST(ImportLoad, ServerRefusalsOfARowAreExplainedAndTheOtherRowsLoad) {
    ImportFixture f;
    // The foreign key makes LPU 999999 fail on the server. The test expects the KODIF row with C
    // "0101" to break the unique index.
    f.db.exec("alter table TBL add constraint FK_TBL_LPU foreign key (LPU) references KODIF (A)");
    f.db.exec("create unique index UX_KODIF_C on KODIF (C)");
    f.db.commit();
    const ImportOutcome o = f.load(dataDocument(tbl(1, "010101", "I", kYear, "001") + tbl(1, "999999", "I", kYear, "001") +
                                                row("KODIF", {{"A", "010199"}, {"C", "0101"}, {"B", "Дубль"},
                                                              {"B1", ""}, {"A3", ""}, {"RAION", "01"}})));
    ASSERT_TRUE(o.finished);
    // Only the 010101 row is added; each refused row counts as one error.
    EXPECT_EQ(f.loader.added(), 1);
    EXPECT_EQ(f.loader.errors(), 2);
    const QStringList& log = f.loader.log();
    // Each refused row writes a block: rule, heading with the table, the row's XML, an
    // explanation, then the server's message naming the constraint.
    const qsizetype first = log.indexOf(texts::kErrorRule);
    ASSERT_GE(first, 0);
    EXPECT_EQ(log[first + 1], "ОШИБКА при загрузке в таблицу \"TBL\"");
    EXPECT_TRUE(log[first + 2].startsWith("<TBL><NTBL>1</NTBL><LPU>999999</LPU>")) << log[first + 2];
    EXPECT_EQ(log[first + 3], texts::kForeignKey);
    EXPECT_TRUE(log[first + 4].contains("FK_TBL_LPU")) << log[first + 4];
    // Searching from first + 1 finds the next block, not the same one.
    const qsizetype second = log.indexOf(texts::kErrorRule, first + 1);
    ASSERT_GE(second, 0);
    EXPECT_EQ(log[second + 1], "ОШИБКА при загрузке в таблицу \"KODIF\"");
    EXPECT_EQ(log[second + 3], "Попытка запомнить дублирующее значение (для уникального индекса).");
    EXPECT_TRUE(log[second + 4].contains("UX_KODIF_C")) << log[second + 4];
}

TEST(ImportLoad, AnEmptyRequiredTextLoadsAsEmptyText) {
    ImportFixture f;
    const ImportOutcome o = f.load(dataDocument(row("KODIF", {{"A", "010103"}, {"C", "0103"}, {"B", "ФАП"}, {"B1", ""},
                                                              {"A3", ""}, {"RAION", "01"}})));
    ASSERT_TRUE(o.finished);
    EXPECT_EQ(f.loader.errors(), 0);
    // '[' || B1 || ']' would be null if B1 were null, so "[]" shows B1 is stored as empty text.
    // A3, given empty, comes back null.
    EXPECT_EQ(f.there("select '[' || B1 || ']' || coalesce(A3, 'null') from KODIF where A = '010103'"), "[]null");
}

TEST(ImportLoad, AKeptLoadRaisesTheGeneratorPastTheLargestIdentifierAndNeverBack) {
    ImportFixture f;
    const auto columns = [](int id) {
        return row("COLUMNS", {{"AUTOINC", std::to_string(id)}, {"TBL", "1"}, {"ENG", "N1"}, {"RUS", "Всего"},
                               {"NEXT", std::to_string(id)}, {"GOD", "0"}});
    };
    // Loading 500 and then 420 leaves the generator at 500, the largest value, not the last one.
    ASSERT_TRUE(f.load(dataDocument(columns(500) + columns(420))).saved);
    EXPECT_EQ(f.there("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"), "500");
    // After this call and a load of 700, the generator reads 1500: a value already past the file's
    // largest is not lowered.
    f.dm.nextId(1000);
    ASSERT_TRUE(f.load(dataDocument(columns(700))).saved);
    EXPECT_EQ(f.there("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"), "1500");
    // A load taken back leaves it alone.
    f.dialogs.answer(ui::Answer::Cancel);
    f.load(dataDocument(columns(9000)));
    EXPECT_EQ(f.there("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"), "1500");
}

// An automatic reference load from upg/sprav.xml. The first file is kept with no questions and
// then deleted. The second has one bad row, and the whole file is taken back.
TEST(ImportLoad, TheAutomaticUpdateKeepsAGoodFileAndTakesBackABadOneWhole) {
    ImportFixture f;
    std::filesystem::create_directories(f.folder.path() / "upg");
    const std::filesystem::path sprav = f.folder.path() / "upg" / "sprav.xml";
    ImportRequest request;
    request.references = true;
    request.automatic = true;

    writeFile(sprav, document(referenceHeader("05.03.2008") + "<DATA>" + row("PERIOD", {{"A", "01"}, {"B", "Январь"}}) +
                              row("PERIOD", {{"A", "I"}, {"B", "I квартал"}}) + "</DATA>"));
    ImportOutcome o = f.loadFile(sprav, request);
    EXPECT_TRUE(o.finished);
    EXPECT_TRUE(o.saved);
    // An automatic load shows no dialogs, not even the save question.
    EXPECT_TRUE(f.dialogs.messages.isEmpty());  // nothing asked
    EXPECT_EQ(f.there("select count(*) from PERIOD"), "2");
    // A kept reference file stores its header date as the VersionSpr setting.
    EXPECT_EQ(f.there("select B from NASTR where A = 'VersionSpr'"), "05.03.2008");
    EXPECT_FALSE(std::filesystem::exists(sprav));

    writeFile(sprav, document(referenceHeader("06.03.2008") + "<DATA>" + row("PERIOD", {{"A", "02"}, {"B", "Февраль"}}) +
                              row("PERIOD", {{"A", "03"}, {"B", std::string(60, 'x')}}) + "</DATA>"));
    o = f.loadFile(sprav, request);
    EXPECT_TRUE(o.finished);
    EXPECT_FALSE(o.saved);
    EXPECT_EQ(f.loader.errors(), 1);
    // here() counts pending work too. After commitRetaining, there() confirms that nothing of the
    // bad file was committed.
    EXPECT_EQ(f.here("select count(*) from PERIOD"), 2);  // nothing of it left pending either
    f.dm.commitRetaining();
    EXPECT_EQ(f.there("select count(*) from PERIOD"), "2");
    EXPECT_EQ(f.there("select B from NASTR where A = 'VersionSpr'"), "05.03.2008");
    // The refused file stays in place, while the kept one was removed.
    EXPECT_TRUE(std::filesystem::exists(sprav));
}

TEST(ImportLoad, AManualReferenceLoadStoresTheVersionWhenKept) {
    ImportFixture f;
    ImportRequest request;
    request.references = true;
    f.load(document(referenceHeader("07.03.2008") + "<DATA>" + row("SPEC", {{"A", "001"}, {"B", "Терапия"}}) +
                    "</DATA>"),
           request);
    // The save question takes its default, and the manual load writes the version just as the
    // automatic one does.
    EXPECT_EQ(f.there("select B from NASTR where A = 'VersionSpr'"), "07.03.2008");
    EXPECT_EQ(f.there("select B from SPEC where A = '001'"), "Терапия");
}

// Keys come from the catalogue: a view takes its table's key, a table
// without one is keyed by "ID"; names reach the statements as the catalogue
// spells them, quoted ("ROWS" the table, "ROWS" the column of CELLS).
TEST(ImportLoad, TheCatalogueGivesKeysAndTheSpellingOfNames) {
    ImportFixture f;
    f.db.exec("create table NOKEY (ID integer, NAME varchar(10))");
    f.db.exec("create view V_KODIF as select A, B from KODIF");
    f.db.commit();
    exchange::TableCatalogue catalogue(f.dm.transaction());
    // NOKEY has no declared key; the catalogue keys it by its ID column.
    const exchange::CatalogueTable* noKey = catalogue.table("NOKEY");
    ASSERT_NE(noKey, nullptr);
    ASSERT_EQ(noKey->keys.size(), 1u);
    EXPECT_EQ(noKey->columns[static_cast<size_t>(noKey->keys[0])].name, "ID");
    const exchange::CatalogueTable* view = catalogue.table("V_KODIF");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->keys.size(), 1u);
    // The view takes the key column A of the table behind it.
    EXPECT_EQ(view->columns[static_cast<size_t>(view->keys[0])].name, "A");
    const exchange::CatalogueTable* tbl = catalogue.table("TBL");
    ASSERT_NE(tbl, nullptr);
    QStringList keys;
    for (int k : tbl->keys) keys << tbl->columns[static_cast<size_t>(k)].name;
    // The order of TBL's key; the duplicate-key message of the hostile test lists the columns in
    // this same order.
    EXPECT_EQ(keys, (QStringList{"NTBL", "GOD", "PERIOD", "LPU", "ROW", "TIPSVODA"}));
    EXPECT_EQ(catalogue.table("NOSUCH"), nullptr);
    // A name with extra characters is not found, just like an unknown name.
    EXPECT_EQ(catalogue.table("TBL; DROP"), nullptr);

    ImportRequest request;
    request.references = true;
    // Lower-case "cells" and its columns match CELLS and its quoted "ROWS" column. The view and
    // the key-less table are refused with kNotAllowed.
    const ImportOutcome o = f.load(
        document(referenceHeader() + "<DATA>" +
                 row("ROWS", {{"TBL", "1"}, {"A", "001"}, {"B", "Всего"}, {"C", "1"}, {"GOD", "0"}}) +
                 row("cells", {{"autoinc", "77"}, {"tblname", "001"}, {"rows", "1,2"}, {"col", "N1"}}) +
                 row("V_KODIF", {{"A", "010101"}, {"B", "x"}}) + row("NOKEY", {{"ID", "1"}, {"NAME", "x"}}) +
                 "</DATA>"),
        request);
    ASSERT_TRUE(o.finished) << ImportFixture::failureText(o);
    // Only the ROWS and cells rows load; V_KODIF and NOKEY do not.
    EXPECT_EQ(f.loader.added(), 2);
    EXPECT_EQ(f.there("select B from \"ROWS\" where TBL = 1 and A = '001'"), "Всего");
    // The text "1,2" arrives in the column named "ROWS" unchanged.
    EXPECT_EQ(f.there("select \"ROWS\" from CELLS where AUTOINC = 77"), "1,2");
    EXPECT_TRUE(f.loader.log().contains(texts::kNotAllowed.arg("V_KODIF")));
    EXPECT_TRUE(f.loader.log().contains(texts::kNotAllowed.arg("NOKEY")));
}

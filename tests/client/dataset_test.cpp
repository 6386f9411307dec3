/*
 * Exercises data::Dataset and the TfDM data module on a connected test database. Covered are
 * client-keyed append, edit, post and remove, server defaults, self-numbering list rows, generated
 * identifiers, the period and territory filters, refresh after another connection's changes, bound
 * select parameters and lookups. Bad numbers and characters missing from Windows-1251 must be
 * refused. Results are read back through m.dm.scalarText, m.count or a second attachment, so the
 * checks see what the server holds rather than the dataset's rows. DatasetModel is checked to
 * follow the dataset it wraps.
 */
#include "connected_module.h"
#include "data/data_module.h"
#include "data/dataset_model.h"
#include "data/text_codec.h"
#include "fb/error.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "ui/app_error.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vexo;

namespace {

using Module = test::ConnectedModule;

// Parses at scale 2, so "-0.50" keeps both decimals.
fb::Numeric num(const char* text) {
    fb::Numeric n;
    fb::Numeric::parse(text, 2, n);
    return n;
}

}  // namespace

TEST(Dataset, DataRowRoundTripByClientKey) {
    Module m;
    data::Dataset& t = *m.dm.tblYear;
    t.setSelectSql("select * from TBL");
    t.open();
    t.append();
    t.setValue("NTBL", 5);
    t.setValue("LPU", "010101");
    t.setValue("PERIOD", "I");
    t.setValue("GOD", 2024);
    t.setValue("ROW", "001");
    t.setValue("TIPSVODA", 0);
    t.setValue("N1", "1234567890123456.78");  // beyond a double's exact range
    t.setValue("C1", "Главный врач О'Нил");
    t.post();
    // Read back as text, so the check sees the server's decimal rather than a rounded double.
    EXPECT_EQ(m.dm.scalarText("select N1 from TBL"), "1234567890123456.78");
    EXPECT_EQ(m.dm.scalarText("select C1 from TBL"), "Главный врач О'Нил");

    t.edit();
    t.setValue("N2", QVariant::fromValue(num("-0.50")));
    // An empty QVariant writes null.
    t.setValue("N1", QVariant());
    t.post();
    EXPECT_EQ(m.dm.scalarText("select N2 from TBL"), "-0.50");
    EXPECT_EQ(m.count("select count(*) from TBL where N1 is null"), 1);

    // Another row of the same key but another period, then delete only that one.
    t.append();
    for (auto [f, v] : {std::pair{"NTBL", QVariant(5)}, {"LPU", "010101"}, {"PERIOD", "II"}, {"GOD", 2024},
                        {"ROW", "001"}, {"TIPSVODA", 0}})
        t.setValue(f, v);
    t.post();
    EXPECT_EQ(m.count("select count(*) from TBL"), 2);
    // locate finds the new row by period alone; remove then deletes only that row, so the delete's
    // key includes PERIOD.
    ASSERT_TRUE(t.locate(QStringList{"PERIOD"}, QVariantList{"II"}));
    EXPECT_EQ(t.text("PERIOD"), "II");
    t.remove();
    EXPECT_EQ(m.count("select count(*) from TBL"), 1);
    EXPECT_EQ(m.dm.scalarText("select PERIOD from TBL"), "I");
    t.open();
    EXPECT_EQ(t.recordCount(), 1);
    // After reopening, N2 comes back as fb::Numeric and prints with both decimals.
    EXPECT_EQ(QString::fromStdString(t.value("N2").value<fb::Numeric>().toString()), "-0.50");
}

TEST(Dataset, ARowKeyedByAServerDefaultCanBeEditedAfterItsInsert) {
    Module m;
    data::Dataset& t = *m.dm.tblYear;
    t.setSelectSql("select * from TBL");
    t.open();
    t.append();
    for (auto [f, v] : {std::pair{"NTBL", QVariant(3)}, {"LPU", "010101"}, {"PERIOD", "I"}, {"GOD", 2024}, {"ROW", "001"}})
        t.setValue(f, v);
    t.post();  // TIPSVODA comes from the column's default
    // The dataset holds the default 0 after the insert, which is what lets the next post match the
    // row it updates.
    EXPECT_EQ(t.asInt("TIPSVODA"), 0);
    t.setValue("N1", 5);
    t.post();
    // N1 is stored with two decimals.
    EXPECT_EQ(m.dm.scalarText("select N1 from TBL"), "5.00");
}

TEST(Dataset, ListTableRowsNumberThemselves) {
    Module m;
    // Under this kind each new SVOD row gets its own TIPSVODA, so two rows that agree on all other
    // key fields can coexist.
    m.dm.setCurrentTableKind("свод:список");
    data::Dataset& s = *m.dm.svod;
    s.setSelectSql("select * from SVOD");
    s.open();
    for (int i = 0; i < 2; ++i) {
        s.append();
        for (auto [f, v] : {std::pair{"NTBL", QVariant(7)}, {"LPU", "011166"}, {"PERIOD", "год"}, {"GOD", 2024},
                            {"ROW", "001"}})
            s.setValue(f, v);
        s.post();
    }
    m.dm.commitRetaining();
    // Two distinct values, and neither of them 0.
    EXPECT_EQ(m.count("select count(distinct TIPSVODA) from SVOD"), 2);
    EXPECT_EQ(m.count("select count(*) from SVOD where TIPSVODA = 0"), 0);
    // Editing one of them touches that row only.
    s.first();
    s.setValue("N1", 9);
    s.post();
    // Only one row changed, so the edit found its row through that row's own TIPSVODA.
    EXPECT_EQ(m.count("select count(*) from SVOD where N1 = 9"), 1);

    // Under this kind TIPSVODA stays 0.
    m.dm.setCurrentTableKind("свод:_сумма");
    s.append();
    for (auto [f, v] : {std::pair{"NTBL", QVariant(8)}, {"LPU", "011166"}, {"PERIOD", "год"}, {"GOD", 2024},
                        {"ROW", "001"}})
        s.setValue(f, v);
    s.post();
    EXPECT_EQ(m.count("select TIPSVODA from SVOD where NTBL = 8"), 0);
}

TEST(Dataset, IdentifiersAndDisplayOrderOfNewRows) {
    Module m;
    data::Dataset& c = *m.dm.columns;
    c.open();
    for (const char* eng : {"n1", "n2"}) {
        c.append();
        c.setValue("TBL", 5);
        c.setValue("ENG", eng);
        c.setValue("RUS", eng);
        c.post();
    }
    // Each new row's NEXT is set to its own AUTOINC, so a later row sorts last by NEXT.
    EXPECT_EQ(m.count("select count(*) from COLUMNS where NEXT = AUTOINC"), 2);
    EXPECT_EQ(m.dm.scalarText("select ENG from COLUMNS order by NEXT desc rows 1"), "n2");
}

TEST(Dataset, PeriodAndTerritoryFilters) {
    Module m;
    m.db.runScript(
        "insert into PERIOD (A, B) values ('I', 'I квартал');\n"
        "insert into PERIOD (A, B) values ('102', 'Январь - Февраль');\n"
        "insert into PERIOD (A, B) values ('1-3', '1-3 кварталы');\n"
        "insert into PERIOD (A, B) values ('01', 'Январь');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010101', '0101', 'ЦРБ', 'ЦРБ', null, '01');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010100', '0100', 'Район', 'Район', '', '01');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('011166', '1166', 'Область', 'Область', '0101', '11');\n");
    m.dm.openAll();
    m.dm.setPeriodFilter(true);
    // The period filter keeps two of the four periods.
    EXPECT_EQ(m.dm.period->recordCount(), 2);
    m.dm.setPeriodFilter(false);
    EXPECT_EQ(m.dm.period->recordCount(), 4);

    // Expected LPU row counts by filter mode over the three KODIF rows.
    struct Case {
        int mode;
        int expected;
    } cases[] = {{0, 2}, {1, 1}, {2, 3}};
    m.dm.setLpuFiltered(true);
    for (const Case& c : cases) {
        m.dm.setLpuFilterMode(c.mode);
        EXPECT_EQ(m.dm.lpu->recordCount(), c.expected) << c.mode;
    }
    // Names behind codes come from the rows, not from a query per cell.
    m.dm.setLpuFilterMode(2);
    // An unknown code looks up as an invalid QVariant.
    EXPECT_EQ(m.dm.lpu->lookup("A", "011166", "B").toString(), "Область");
    EXPECT_FALSE(m.dm.lpu->lookup("A", "999999", "B").isValid());
}

TEST(Dataset, RefreshKeepsTheRowAndTellsOnlyWhatChanged) {
    Module m;
    m.db.runScript(
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010101', '0101', 'ЦРБ №1', 'ЦРБ', null, '01');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010102', '0102', 'ЦРБ №2', 'ЦРБ', null, '01');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010103', '0103', 'ЦРБ №3', 'ЦРБ', null, '01');\n"
        "insert into KODIF (A, C, B, B1, A3, RAION) values ('010100', '0100', 'Свод', 'Свод', '0101', '01');\n");
    m.db.commit();
    data::Dataset& lpu = *m.dm.lpu;
    lpu.open();
    // Mode 0 hides 010100, so three of the four rows are visible, and 010102's change is told as
    // row 1.
    m.dm.setLpuFilterMode(0);  // institutions only
    m.dm.setLpuFiltered(true);
    ASSERT_TRUE(lpu.locate("A", "010102"));

    // Changes another workstation makes, one after the other.
    struct Case {
        const char* sql;
        bool reset;               // the rows came back otherwise: views start over
        std::vector<int> changed;  // visible rows told about otherwise
        int count;
    };
    // Each step commits on the direct connection and then refreshes: a changed visible row reports
    // its row number, a change to a hidden row reports nothing, and a row that leaves or joins the
    // filter resets the model instead.
    const Case cases[] = {
        {"", false, {}, 3},
        {"update KODIF set B = 'ЦРБ №2 (новая)' where A = '010102'", false, {1}, 3},
        {"update KODIF set B = 'Свод района' where A = '010100'", false, {}, 3},  // a hidden row
        {"update KODIF set A3 = '0103' where A = '010103'", true, {}, 2},         // leaves the filter
        {"insert into KODIF (A, C, B, B1, RAION) values ('010104', '0104', 'ЦРБ №4', 'ЦРБ', '01')", true, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // The first case changes nothing, so a plain refresh must emit nothing.
        if (*c.sql) {
            m.db.exec(c.sql);
            m.db.commit();
        }
        // The spies are made anew in each case, so their counts belong to one refresh only.
        QSignalSpy resets(&lpu, &data::Dataset::modelReset);
        QSignalSpy changes(&lpu, &data::Dataset::rowChanged);
        lpu.refresh();
        EXPECT_EQ(resets.count() > 0, c.reset);
        std::vector<int> told;
        for (const QList<QVariant>& args : changes) told.push_back(args.at(0).toInt());
        EXPECT_EQ(told, c.changed);
        EXPECT_EQ(lpu.recordCount(), c.count);
        EXPECT_EQ(lpu.text("A"), "010102");  // the current row stays
        EXPECT_TRUE(lpu.isFiltered());
    }
    // The new name is seen both through the current row and through lookup.
    EXPECT_EQ(lpu.text("B").trimmed(), "ЦРБ №2 (новая)");
    EXPECT_EQ(lpu.lookup("A", "010102", "B").toString().trimmed(), "ЦРБ №2 (новая)");
}

TEST(Dataset, SelectParametersServeEveryOpenAndRefreshUntilTheSelectChanges) {
    Module m;
    m.db.runScript(
        "insert into POKAZ (A1, A2) values ('00000004', 'a');\n"
        "insert into POKAZ (A1, A2) values ('00000005', 'b');\n"
        "insert into POKAZ (A1, A2) values ('00000006', 'c');\n");
    m.db.commit();
    data::Dataset& p = *m.dm.POKAZ;
    // The two values bind to the ? marks; 00000004 falls outside the range.
    p.setSelectSql("select * from POKAZ where A1 between ? and ? order by A1", {"00000005", "00000009"});
    p.open();
    EXPECT_EQ(p.recordCount(), 2);
    m.db.exec("insert into POKAZ (A1, A2) values ('00000007', 'd')");
    m.db.commit();
    // refresh reuses the bound values, so the new 00000007 appears.
    p.refresh();
    EXPECT_EQ(p.recordCount(), 3);
    // A select without parameters drops the old values.
    p.setSelectSql("select * from POKAZ");
    p.open();
    // All four rows, with no range applied.
    EXPECT_EQ(p.recordCount(), 4);
}

TEST(DataModule, NextIdentifierRestoresTheQueryText) {
    Module m;
    m.dm.tmpQuery->setSelectSql("select 1 from rdb$database");
    // nextId(5) returning a + 5 after nextId(1) returned a shows that each call advances the
    // generator by its argument and returns the new value.
    const qint64 a = m.dm.nextId(1);
    EXPECT_EQ(m.dm.nextId(5), a + 5);
    EXPECT_EQ(m.dm.tmpQuery->selectSql(), "select 1 from rdb$database");
    // With the generator dropped nextId throws, and the query text is still put back.
    m.db.runScript("drop generator GEN_COLUMNS_ID;");
    EXPECT_THROW(m.dm.nextId(1), fb::Error);
    EXPECT_EQ(m.dm.tmpQuery->selectSql(), "select 1 from rdb$database");
}

TEST(DataModule, DatasetsByNameAndTheUnknownOne) {
    Module m;
    test::ScriptedDialogs dialogs;
    // Names match regardless of case.
    EXPECT_EQ(m.dm.findDatasetByName("SPRDATE3"), m.dm.dataset("sprDate3"));
    EXPECT_EQ(m.dm.findDatasetByName("dolgn"), m.dm.DOLGN);
    // An unknown name gives nullptr and shows one warning.
    EXPECT_EQ(m.dm.findDatasetByName("nope"), nullptr);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Ошибка в генераторе таблиц: неизвестный справочник!");
    EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Warning);
    // Pins the number of datasets the module registers at 57.
    EXPECT_EQ(m.dm.datasets().size(), 23u + 32u + 2u);
}

TEST(DataModule, AReferenceCodeInTwoGroupsIsEditedInItsOwnGroup) {
    Module m;
    m.db.runScript(
        "insert into SPRDATE (A, B, GR) values ('1', 'Да', 'YesNo');\n"
        "insert into SPRDATE (A, B, GR) values ('1', 'Врачи', 'personal');\n");
    // Code 1 exists in two groups; an edit through the YesNo dataset must update only its own
    // group's row.
    data::Dataset& yes = *m.dm.dataset("YesNo");
    yes.open();
    yes.setValue("B", "Да, конечно");
    yes.post();
    EXPECT_EQ(m.dm.scalarText("select B from SPRDATE where GR = 'personal'"), "Врачи");
    EXPECT_EQ(m.dm.scalarText("select B from SPRDATE where GR = 'YesNo'"), "Да, конечно");
}

TEST(Dataset, PostedRowsAreCommittedForOthers) {
    Module m;
    data::Dataset& t = *m.dm.tblYear;
    t.setSelectSql("select * from TBL");
    t.open();
    t.append();
    for (auto [f, v] : {std::pair{"NTBL", QVariant(1)}, {"LPU", "010101"}, {"PERIOD", "I"}, {"GOD", 2024},
                        {"ROW", "001"}, {"TIPSVODA", 0}, {"N3", 17}})
        t.setValue(f, v);
    t.post();
    // A second attachment sees the row, so post committed it.
    fb::Attachment other = m.db.connectAgain();
    fb::Transaction tr(other);
    fb::Statement st(tr, "select N3 from TBL");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toText(), "17.00");
}

TEST(Dataset, BadNumbersAreRefusedWithARussianText) {
    Module m;
    data::Dataset& t = *m.dm.tblYear;
    t.setSelectSql("select * from TBL");
    t.open();
    t.append();
    try {
        // Two decimal commas make the text no number; the AppError quotes it.
        t.setValue("N1", "12,3,4");
        FAIL();
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), "«12,3,4» не является допустимым числом.");
    }
    // cancel drops the appended row.
    t.cancel();
    EXPECT_EQ(t.recordCount(), 0);
}

TEST(DatasetModel, FollowsTheDataset) {
    Module m;
    data::Dataset& g = *m.dm.grpName;
    g.open();
    data::DatasetModel model(&g);
    // Columns A and B shown under Russian headers.
    model.setColumns({"A", "B"}, {"Код", "Тема"});
    EXPECT_EQ(model.rowCount(), 0);
    g.append();
    g.setValue("A", "100");
    g.setValue("B", "Квартальные");
    g.setValue("PERIOD", "кв");
    g.post();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::DisplayRole).toString(), "Квартальные");
    // setData goes into the current edit, and the following post stores it.
    EXPECT_TRUE(model.setData(model.index(0, 1), "Квартальные формы", Qt::EditRole));
    g.post();
    EXPECT_EQ(m.dm.scalarText("select B from GRPNAME"), "Квартальные формы");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Тема");
}

// Lookups answer with the row of the code asked for, whatever rows were
// inserted, cancelled or removed since the first lookup.
TEST(Dataset, LookupsFollowInsertsCancelsAndRemovals) {
    Module m;
    m.db.runScript(
        "insert into SPRDATE (GR, A, B) values ('organ', '10', 'A');\n"
        "insert into SPRDATE (GR, A, B) values ('organ', '20', 'B3');\n"
        "insert into SPRDATE (GR, A, B) values ('organ', '30', 'C');\n");
    m.db.commit();
    data::Dataset& d = *m.dm.dataset("organ");
    d.setSelectSql("select * from SPRDATE where GR = 'organ' order by A");
    d.open();
    const auto b3 = [&] { return d.lookup("A", "20", "B").toString(); };
    EXPECT_EQ(b3(), "B3");
    d.first();
    // insert places the new row before the current first row, moving the other rows' positions.
    d.insert();  // a new row ahead of the others
    d.setValue("GR", "organ");
    d.setValue("A", "05");
    d.setValue("B", "NEW");
    EXPECT_EQ(b3(), "B3");
    d.cancel();
    EXPECT_EQ(b3(), "B3");
    d.first();
    d.remove();  // row 10 goes
    EXPECT_EQ(b3(), "B3");
    // The removed code looks up as an empty string.
    EXPECT_EQ(d.lookup("A", "10", "B").toString(), "");
}

// A row another workstation deleted (or gave another key) meanwhile cannot
// be deleted without a word, as it cannot be updated.
TEST(Dataset, DeletingARowThatIsGoneSaysSo) {
    Module m;
    data::Dataset& g = *m.dm.grpName;
    m.db.runScript("insert into GRPNAME (A, B, PERIOD) values ('100', 'Квартальные', 'кв');\n");
    m.db.commit();
    g.open();
    ASSERT_EQ(g.recordCount(), 1);
    fb::Attachment other = m.db.connectAgain();
    // The key changes under the dataset, so its delete finds no row.
    test::runCommitted(other, "update GRPNAME set A = '101' where A = '100'");
    try {
        g.remove();
        FAIL() << "a vanished row deleted without a word";
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), "Запись не найдена: возможно, её изменил или удалил другой пользователь.");
    }
    // The failed remove keeps the local row, and the server row survives under its new key.
    EXPECT_EQ(g.recordCount(), 1);
    EXPECT_EQ(test::readCommitted(other, "select B from GRPNAME where A = '101'"), "Квартальные");
}

// A character Windows-1251 cannot hold is refused, naming it; nothing
// changed is stored.
TEST(Dataset, CharactersWithoutAWindows1251FormAreRefused) {
    Module m;
    data::Dataset& g = *m.dm.grpName;
    g.open();
    g.append();
    g.setValue("A", "100");
    g.setValue("PERIOD", "кв");
    // Each text is refused; the message names its first character that Windows-1251 lacks, with
    // the code point in lowercase hex, and quotes the whole text.
    struct Case {
        const char* text;
        const char* named;
    } cases[] = {
        {"Café ✓ 5", "«é» (U+00e9)"},
        {"Отчёт ✓", "«✓» (U+2713)"},
        {"Отчёт 📈", "«📈» (U+1f4c8)"},
    };
    for (const Case& c : cases) {
        try {
            g.setValue("B", QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text;
        } catch (const AppError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Символ ") + QString::fromUtf8(c.named))) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(c.text))) << e.text().toStdString();
        }
    }
    g.setValue("B", QStringLiteral("Отчёт №5 «годовой» – итог"));  // all of it in Windows-1251
    g.post();
    // The accepted text comes back exactly.
    EXPECT_EQ(m.dm.scalarText("select B from GRPNAME"), "Отчёт №5 «годовой» – итог");
    bool exact = true;
    // toCp1251 itself does not throw: it puts ? in place of the character and clears exact.
    EXPECT_EQ(data::toCp1251(QStringLiteral("a✓b"), &exact), "a?b");
    EXPECT_FALSE(exact);
}

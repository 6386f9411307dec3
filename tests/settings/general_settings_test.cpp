// "Общие" and "Вид" without the window: what they start from, what closing
// writes, the consolidation lists, the quarter names and the counter.
#include "connected_module.h"
#include "demo_main.h"
#include "qstring_print.h"
#include "settings/general_settings.h"
#include "ui/app_error.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::settings;
using vexo::test::DemoMain;

namespace {

std::string nastr(DemoMain& demo, const char* key) {
    return demo.stored(std::string("select B from NASTR where A = '") + key + "'");
}

}  // namespace

// Missing keys show the workspace's defaults, and closing untouched writes nothing.
TEST(GeneralSettings, MissingKeysStartFromTheDefaultsAndAreNotWritten) {
    DemoMain demo({"delete from NASTR where A in ('ShowNstr', 'ShowPerLpu', 'MedVersion', 'KodZelmObl', 'KodRF')"});
    GeneralSettings g(demo.dm);
    EXPECT_TRUE(g.values.showNstr);
    EXPECT_TRUE(g.values.showPerLpu);
    EXPECT_TRUE(g.values.medVersion);
    const auto list = g.consolidations(false);
    EXPECT_TRUE(GeneralSettings::selected(list, g.values.kodZelmObl).has_value());  // "011166"
    EXPECT_TRUE(GeneralSettings::selected(list, g.values.kodRF).has_value());       // "019988"
    const std::string rows = demo.stored("select count(*) from NASTR");
    const workspace::WorkspaceSettings now = g.save();
    EXPECT_TRUE(now.showNstr && now.showPerLpu && now.medVersion);
    for (const char* key : {"ShowNstr", "ShowPerLpu", "MedVersion", "KodZelmObl", "KodRF"}) EXPECT_EQ(nastr(demo, key), "none") << key;
    EXPECT_EQ(demo.stored("select count(*) from NASTR"), rows);
}

// Only what this user changed is written: another workstation's change stays.
TEST(GeneralSettings, OnlyTheChangedKeysAreWritten) {
    DemoMain demo;
    GeneralSettings g(demo.dm);
    demo.run("update NASTR set B = 'Y' where A = 'ExpEmpty'");  // B, meanwhile
    g.values.showNstr = false;
    g.values.cellsColor = 255;
    const workspace::WorkspaceSettings now = g.save();
    EXPECT_EQ(nastr(demo, "ShowNstr"), "N");
    EXPECT_EQ(nastr(demo, "CellsColor"), "255");
    EXPECT_EQ(nastr(demo, "ExpEmpty"), "Y");
    EXPECT_TRUE(now.expEmpty);  // and the program runs with it
    EXPECT_FALSE(now.showNstr);
}

TEST(GeneralSettings, OpenOfficeIsOneAndTakesTheTemplates) {
    DemoMain demo({"update NASTR set B = 'N' where A = 'DotUsed'"});
    GeneralSettings g(demo.dm);
    EXPECT_FALSE(g.values.dotUsed);
    g.chooseOpenOffice(true);
    g.save();
    EXPECT_EQ(nastr(demo, "rgMS_OO"), "1");
    EXPECT_EQ(nastr(demo, "DotUsed"), "Y");
}

// Each visit lists each consolidation once; a code that is no consolidation selects nothing.
TEST(GeneralSettings, ConsolidationListsAndTheirChoice) {
    DemoMain demo;
    GeneralSettings g(demo.dm);
    const auto first = g.consolidations(false);
    const auto again = g.consolidations(true);
    ASSERT_EQ(first.size(), again.size());
    QStringList codes;
    for (const auto& e : first) codes << e.code;
    EXPECT_EQ(codes.removeDuplicates(), 0);
    EXPECT_TRUE(codes.contains("011166"));
    EXPECT_FALSE(codes.contains("010101"));
    EXPECT_FALSE(GeneralSettings::selected(first, "010101").has_value());
    const auto at = GeneralSettings::selected(again, "011166");
    ASSERT_TRUE(at.has_value());
    EXPECT_NE(again[size_t(*at)].name, first[size_t(*at)].name);  // full names from B1
    g.chooseRegion("019901");
    EXPECT_EQ(nastr(demo, "KodZelmObl"), "019901");
    EXPECT_EQ(g.values.kodZelmObl, "019901");
}

// The quarters are renamed all four or none.
TEST(GeneralSettings, QuartersAreRenamedAllOrNone) {
    DemoMain demo;
    GeneralSettings g(demo.dm);
    g.renameQuarters(true);
    EXPECT_EQ(demo.stored("select B from PERIOD where A = 'I'"), "За 3 месяца");
    EXPECT_EQ(demo.stored("select B from PERIOD where A = 'IV'"), "За 12 месяцев");
    g.renameQuarters(false);
    EXPECT_EQ(demo.stored("select B from PERIOD where A = 'III'"), "III квартал");

    DemoMain failing({"create exception NO_THIRD 'третий квартал не переименовать'",
                      "create trigger PERIOD_NO_THIRD for PERIOD before update as begin "
                      "if (new.A = 'III') then exception NO_THIRD; end"});
    GeneralSettings f(failing.dm);
    EXPECT_ANY_THROW(f.renameQuarters(true));
    failing.dm.commitRetaining();  // the next unrelated commit must not carry a half rename
    EXPECT_EQ(failing.stored("select B from PERIOD where A = 'I'"), "I квартал");
    EXPECT_EQ(failing.stored("select B from PERIOD where A = 'II'"), "II квартал");
}

// "Max + 1" counts every table the counter feeds; a counter below what is in use is refused.
TEST(GeneralSettings, TheCounterNeverHandsOutAnIdentifierInUse) {
    {
        test::ConnectedModule fresh(true);
        fresh.dm.execSql("delete from NASTR", true);
        GeneralSettings g(fresh.dm);
        EXPECT_EQ(g.maxPlusOne(), 1);
    }
    DemoMain demo({"update TBL set TIPSVODA = 2000000000 where NTBL = 5 and TIPSVODA = "
                   "(select max(TIPSVODA) from TBL where NTBL = 5)"});
    GeneralSettings g(demo.dm);
    EXPECT_EQ(g.maxPlusOne(), 2000000001);
    EXPECT_THROW(g.setCounter(2000000000 - 1), AppError);
    EXPECT_THROW(g.setCounter(qint64(2147483647) + 1), AppError);
    g.setCounter(2000000001);
    EXPECT_EQ(g.counter(), 2000000001);
}

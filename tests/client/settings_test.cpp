#include "data/data_module.h"
#include "connected_module.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "scripted_dialogs.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {

struct Module : test::ConnectedModule {
    Module() : ConnectedModule(true) {}
};

}  // namespace

TEST(Settings, MissingKeysAndCaseSensitiveKeys) {
    Module m;
    data::SettingsStore s(m.dm);
    EXPECT_FALSE(s.read("LPUDefa"));
    EXPECT_EQ(s.read("LPUDefa", "000000"), "000000");
    s.write("LPUDefa", "010101");
    EXPECT_EQ(s.read("LPUDefa"), QString("010101"));
    EXPECT_FALSE(s.read("lpudefa"));  // another key
    s.write("lpudefa", "x");
    EXPECT_EQ(s.read("LPUDefa"), QString("010101"));
    s.write("LPUDefa", "010102");
    EXPECT_EQ(m.dm.scalarInt("select count(*) from NASTR where A = 'LPUDefa'"), 1);  // a key occurs once
}

TEST(Settings, AnotherComputerSeesAWrittenValue) {
    Module m;
    data::SettingsStore s(m.dm);
    s.write("ShowNstr", "N");
    fb::Attachment other = m.db.connectAgain();
    fb::Transaction tr(other);
    fb::Statement st(tr, "select B from NASTR where A = 'ShowNstr'");
    st.execute();
    ASSERT_TRUE(st.fetch());
    EXPECT_EQ(st.value(0).toText(), "N");
    EXPECT_NE(m.dm.nastr->value("AUTOINC").toLongLong(), 0);  // identifier from the generator
}

TEST(Settings, ASeriesOfWritesPostsAsItMoves) {
    Module m;
    data::SettingsStore s(m.dm);
    s.write("ShowNstr", "N", true);
    s.write("ShowPerLpu", "N", false);
    s.write("ColorCells", "Y", false);  // moving away posts ShowPerLpu
    EXPECT_EQ(m.dm.scalarText("select B from NASTR where A = 'ShowPerLpu'"), "N");
    EXPECT_EQ(s.read("NazvPer", "0"), "0");  // the read ending the series posts ColorCells
    EXPECT_EQ(m.dm.scalarText("select B from NASTR where A = 'ColorCells'"), "Y");
}

// Two workstations on one database: each reads and writes the rows the
// server holds at that moment, not the ones it fetched earlier.
TEST(Settings, TwoWorkstationsShareTheRowsOfTheMoment) {
    Module m;
    data::TfDM second;
    second.connectDatabase(m.db.params());
    second.openAll();
    data::SettingsStore here(m.dm);
    data::SettingsStore there(second);
    const auto rowsOf = [&](const char* key) {
        return m.dm.scalarInt("select count(*) from NASTR where A = " + data::sqlQuote(key));
    };

    // A value written there is read here at once.
    here.write("LPUDefa", "010101");
    EXPECT_EQ(there.read("LPUDefa"), QString("010101"));
    there.write("LPUDefa", "020202");
    EXPECT_EQ(here.read("LPUDefa"), QString("020202"));
    EXPECT_EQ(here.read("LPUDefa", "000000"), "020202");

    // A key created there after this side last looked is updated, not added twice.
    EXPECT_FALSE(here.read("rgMS_OO"));
    there.write("rgMS_OO", "1");
    EXPECT_EQ(here.read("rgMS_OO"), QString("1"));
    here.write("rgMS_OO", "0");
    EXPECT_EQ(rowsOf("rgMS_OO"), 1);
    EXPECT_EQ(there.read("rgMS_OO"), QString("0"));
    EXPECT_FALSE(here.read("LPUyn"));
    there.write("LPUyn", "1");
    here.write("LPUyn", "0", false);  // left pending: the next read posts it
    EXPECT_EQ(here.read("LPUyn"), QString("0"));
    EXPECT_EQ(rowsOf("LPUyn"), 1);

    // A series of writes without posting still posts as it moves on, and the
    // other workstation sees each one once it is posted.
    here.write("ShowNstr", "N", true);
    here.write("ShowPerLpu", "N", false);
    EXPECT_FALSE(there.read("ShowPerLpu"));  // still in edit here
    here.write("ColorCells", "Y", false);    // moving on posts ShowPerLpu
    EXPECT_EQ(there.read("ShowPerLpu"), QString("N"));
    EXPECT_FALSE(there.read("ColorCells"));
    EXPECT_EQ(here.read("NazvPer", "0"), "0");  // the read ending the series posts ColorCells
    EXPECT_EQ(there.read("ColorCells"), QString("Y"));
    for (const char* key : {"LPUDefa", "ShowNstr", "ShowPerLpu", "ColorCells"}) EXPECT_EQ(rowsOf(key), 1) << key;
}

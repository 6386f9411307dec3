// vexo_mkdb as a command: what it refuses, what it leaves behind, and that
// it builds the same data every time.

#include "demo_database.h"
#include "fb/statement.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vexo;
using namespace vexo::test;
namespace fs = std::filesystem;

namespace {

// Reads the file as raw bytes, so the content can be compared exactly after the builder refused to
// touch it or failed while replacing it.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The embedded engine is selected before attaching, so a file the builder just wrote can be opened
// directly by its path.
fb::Attachment attachFile(const fs::path& file) {
    useEmbeddedEngine();
    fb::ConnectParams params;
    params.database = file.string();
    return fb::Attachment::attach(params);
}

// Every entered row, in key order, as one text.
std::string dataFingerprint(fb::Attachment& db) {
    // The list holds the key columns, the text, code and date columns and N1..N30, so a difference
    // in any entered value changes the fingerprint.
    std::string columns = "NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA, C1, C2, S1, S2, S3, D1";
    for (int k = 1; k <= 30; ++k) columns += ", N" + std::to_string(k);
    std::string out;
    // Ordering by the full key makes the text independent of insertion order, so two builds
    // compare equal only when their rows do.
    for (const auto& row : queryRows(db, "select " + columns + " from TBL order by NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA")) {
        // NULL is written as "~" and every value ends with "|", so a NULL and an empty text, or
        // values shifted between columns, give different texts.
        for (const fb::Value& v : row) out += (v.isNull() ? std::string("~") : v.toText()) + "|";
        out += "\n";
    }
    return out;
}

}  // namespace

TEST(BuilderCommand, MistakesInTheCommandLineAreRefused) {
    const fs::path folder = DemoDatabase::scratchFolder("usage");
    struct Case {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "no output file"},
        {{(folder / "a.gdb").string(), "--colour"}, "unknown option"},
        {{(folder / "a.gdb").string(), (folder / "b.gdb").string()}, "more than one output"},
        {{(folder / "a.gdb").string(), "--source"}, "--source needs a folder"},
        {{(folder / "a.gdb").string(), "--year"}, "--year needs a year"},
        {{(folder / "a.gdb").string(), "--year", "24"}, "--year needs a year"},
        {{(folder / "a.gdb").string(), "--year", "1999"}, "--year needs a year"},
        {{(folder / "a.gdb").string(), "--large-region", "--schema-only"}, "--large-region needs the demo"},
    };
    // Each refused command must exit with code 2 and name its problem. The "24" and "1999" cases
    // show that --year rejects short and early years as well as a missing one.
    for (const Case& c : cases) {
        const ProcessResult r = runBuilder(c.args);
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // No refused command may create anything, not even the first output file it names.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(BuilderCommand, AnExistingFileIsReplacedOnlyWithForce) {
    const fs::path folder = DemoDatabase::scratchFolder("existing");
    const fs::path target = folder / "vexo.gdb";
    // A placeholder that is not a database, so a replaced file can be told from a kept one by its
    // content alone.
    std::ofstream(target) << "someone's database";

    const ProcessResult refused = runBuilder({target.string(), "--schema-only"});
    // Without --force the builder exits with 3 and leaves the existing file byte for byte as it
    // was.
    EXPECT_EQ(refused.exitCode, 3) << refused.output;
    EXPECT_EQ(readFile(target), "someone's database");

    const ProcessResult forced = runBuilder({target.string(), "--schema-only", "--force"});
    ASSERT_EQ(forced.exitCode, 0) << forced.output;
    fb::Attachment db = attachFile(target);
    // The Version setting shows the forced run produced a real schema rather than only removing
    // the old file.
    EXPECT_EQ(textOf(queryValue(db, "select B from NASTR where A = 'Version'")), "3.78");
}

TEST(BuilderCommand, SchemaOnlyLeavesOutTheDemo) {
    const fs::path target = DemoDatabase::scratchFolder("schema") / "empty.gdb";
    const ProcessResult r = runBuilder({target.string(), "--schema-only"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("demo/"), std::string::npos) << r.output;
    fb::Attachment db = attachFile(target);
    for (const char* table : {"TBL", "KODIF", "TBLNAME", "COLUMNS", "POKAZ", "PERIOD"})
        EXPECT_EQ(queryValue(db, std::string("select count(*) from ") + table).toInt64(), 0) << table;
    EXPECT_EQ(queryValue(db, "select count(*) from NASTR").toInt64(), 1);
    EXPECT_EQ(queryValue(db, "select count(*) from rdb$procedures where rdb$procedure_name = 'UPDATESVOD'").toInt64(), 1);
}

TEST(BuilderCommand, TheBuiltFileWritesSynchronously) {
    // Writes are cached only while the file is being built.
    fb::Attachment db = DemoDatabase::attach();
    // A value of 1 in MON$FORCED_WRITES means the finished file has forced writes on.
    EXPECT_EQ(queryValue(db, "select MON$FORCED_WRITES from MON$DATABASE").toInt64(), 1);
}

TEST(BuilderCommand, AFailedBuildLeavesNoFileBehind) {
    // A copy of the scripts whose last demo script breaks half-way through the demo.
    const fs::path source = DemoDatabase::scratchFolder("broken-source");
    // The whole script tree is copied, so only the copy is damaged. The appended insert into a
    // missing table makes the last demo script fail after the earlier scripts have run.
    fs::copy(databaseSourceDir(), source, fs::copy_options::recursive);
    std::ofstream(source / "demo" / "settings_users.sql", std::ios::app) << "\nINSERT INTO NO_SUCH_TABLE VALUES (1);\n";
    const fs::path folder = DemoDatabase::scratchFolder("broken");
    const fs::path target = folder / "vexo.gdb";

    const ProcessResult r = runBuilder({target.string(), "--source", source.string()});
    // Exit code 1 marks a failing script, unlike the usage (2) and existing-file (3) refusals
    // above.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("settings_users.sql"), std::string::npos) << "the failing script is named";
    EXPECT_TRUE(fs::is_empty(folder)) << "neither the database nor its temporary file may stay";

    // Replacing an existing file fails the same way and keeps the old file.
    std::ofstream(target) << "previous build";
    // With --force a failed build must leave exactly one entry in the folder: the old file with
    // its content.
    const ProcessResult again = runBuilder({target.string(), "--force", "--source", source.string()});
    EXPECT_EQ(again.exitCode, 1) << again.output;
    EXPECT_EQ(readFile(target), "previous build");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(BuilderCommand, EveryBuildEntersTheSameData) {
    const fs::path second = DemoDatabase::scratchFolder("second") / "vexo.gdb";
    // A second full build is made next to the shared demo database, and their fingerprints are
    // then compared.
    const ProcessResult r = runBuilder({second.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    fb::Attachment first = DemoDatabase::attach();
    fb::Attachment other = attachFile(second);
    const std::string a = dataFingerprint(first), b = dataFingerprint(other);
    // The size bound keeps two empty or near-empty fingerprints from passing as equal.
    EXPECT_GT(a.size(), 100000u);
    EXPECT_TRUE(a == b) << "the demo data differs between two builds";
}

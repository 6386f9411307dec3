/*
 * Builds the demo database once per test program and gives tests connections and query helpers for
 * it. The builder program runs into a temporary folder that is shared with every scratch folder.
 * Each attach opens a new connection to that one file. The query helpers open a fresh snapshot
 * transaction per call and convert the SQL and any string parameters from UTF-8 to Windows-1251
 * before executing. Fetched text stays in Windows-1251 until textOf turns it back into trimmed
 * UTF-8.
 */
#include "demo_database.h"

#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/win1251.h"
#include "test_database.h"

#include <memory>
#include <mutex>
#include <stdexcept>

namespace vexo::test {

namespace fs = std::filesystem;

namespace {

// A function-local static, so the folder is made on first use and kept until static destruction at
// program end; the demo file and all scratch folders live under it.
TempDir& folder() {
    static TempDir dir("vexo-demo");
    return dir;
}

}  // namespace

ProcessResult runBuilder(const std::vector<std::string>& args) {
    // The builder's path goes first as argv[0] and the caller's arguments follow unchanged, e.g.
    // {target} becomes {VEXO_MKDB_PATH, target}.
    std::vector<std::string> argv = {VEXO_MKDB_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

const fs::path& DemoDatabase::file() {
    static fs::path path;
    static std::once_flag once;
    // call_once makes concurrent first callers wait for a single build; if the lambda throws, the
    // flag stays unset and the next call tries the build again.
    std::call_once(once, [] {
        useEmbeddedEngine();
        const fs::path target = folder().path() / "vexo.gdb";
        const ProcessResult built = runBuilder({target.string()});
        // A nonzero exit leaves path empty and carries the builder's captured output in the
        // exception text.
        if (built.exitCode != 0) throw std::runtime_error("vexo_mkdb failed:\n" + built.output);
        // Assigned only after a successful build, so the returned reference never names a
        // half-built file.
        path = target;
    });
    return path;
}

fb::Attachment DemoDatabase::attach() {
    fb::ConnectParams params;
    // Going through file() here triggers the one-time build on the first attach.
    params.database = file().string();
    return fb::Attachment::attach(params);
}

fs::path DemoDatabase::scratchFolder(const std::string& name) {
    const fs::path dir = folder().path() / name;
    // Removing first means a name reused within one run starts empty instead of holding an earlier
    // caller's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<std::vector<fb::Value>> queryRows(fb::Attachment& db, const std::string& sqlUtf8,
                                              const std::vector<fb::Value>& params) {
    fb::Transaction tr(db, fb::TransactionOptions{false, false, fb::Isolation::Snapshot});
    fb::Statement st(tr, fb::utf8ToWin1251(sqlUtf8));
    // Works on a copy so the caller's values keep their UTF-8 strings; only string values are
    // recoded, and numbers pass unchanged.
    std::vector<fb::Value> converted = params;
    for (fb::Value& v : converted)
        if (v.is<std::string>()) v = fb::utf8ToWin1251(v.get<std::string>());
    st.execute(converted);
    std::vector<std::vector<fb::Value>> rows;
    while (st.fetch()) rows.push_back(st.row());
    return rows;
}

fb::Value queryValue(fb::Attachment& db, const std::string& sqlUtf8, const std::vector<fb::Value>& params) {
    const auto rows = queryRows(db, sqlUtf8, params);
    // Only an empty result throws; a first column that is NULL comes back as a NULL value, and
    // front() on the row assumes at least one column.
    if (rows.empty()) throw std::runtime_error("no row: " + sqlUtf8);
    return rows.front().front();
}

int demoLastYear(fb::Attachment& db) {
    // Only rows of table 1 decide the year; the narrowing cast assumes the year fits in an int.
    return static_cast<int>(queryValue(db, "select max(GOD) from TBL where NTBL = 1").toInt64());
}

std::string textOf(const fb::Value& v) {
    std::string s = v.isNull() ? std::string() : fb::win1251ToUtf8(v.toText());
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace vexo::test

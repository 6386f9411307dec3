/*
 * Provides the test databases and the temp folders behind them. Each database first calls
 * useEmbeddedEngine, which prepares one private engine root per process, only once. TestDatabase
 * then creates the file, runs the schema scripts and keeps one started transaction. exec, scalar,
 * rows and text all run through that transaction, and each converts its SQL from UTF-8 to
 * Windows-1251. readCommitted and runCommitted instead take another attachment and open a short
 * transaction per call, committed before they return.
 */
#include "test_database.h"

#include "fb/embedded_engine.h"
#include "fb/script.h"
#include "fb/win1251.h"

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace vexo::test {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern string itself becomes the name
    // of the created folder: <temp>/<prefix>- followed by six generated characters.
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(path_, ec);
}

namespace {
// Kept for the whole process, so the engine root outlives every database that uses it.
std::unique_ptr<TempDir> g_root;
}

void useEmbeddedEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        // One private root per test process: parallel test runs never share a half-written one.
        g_root = std::make_unique<TempDir>("vexo-fbroot");
        fb::prepareEmbeddedEngine({g_root->path(), VEXO_UDF_DIR});
    });
}

fs::path embeddedRoot() {
    useEmbeddedEngine();
    return g_root->path();
}

fs::path databaseSourceDir() { return VEXO_DATABASE_SOURCE_DIR; }

std::vector<std::string> schemaScripts() {
    std::ifstream in(databaseSourceDir() / "schema-scripts.txt");
    if (!in) throw std::runtime_error("database/schema-scripts.txt missing");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        // Trailing CR and blanks are trimmed first, so CRLF files and padded lines give the bare
        // script name. Empty lines and lines starting with '#' are skipped.
        if (!line.empty() && line.front() != '#') names.push_back(line);
    }
    return names;
}

TestDatabase::TestDatabase(const std::vector<std::string>& scripts, const std::string& server) {
    useEmbeddedEngine();
    dir_ = std::make_unique<TempDir>("vexo-db");
    const std::string file = (dir_->path() / "test.fdb").string();
    if (!server.empty()) {
        // The server process must be able to write there.
        fs::permissions(dir_->path(), fs::perms::all, fs::perm_options::add);
        params_.database = server + ":" + file;
        params_.password = "vexotest";
    } else {
        params_.database = file;
    }
    attachment_ = std::make_unique<fb::Attachment>(fb::Attachment::create(params_));
    for (const std::string& script : scripts) fb::runScriptFile(*attachment_, databaseSourceDir() / script);
    transaction_ = std::make_unique<fb::Transaction>(*attachment_);
    // This one transaction stays open for the object's life. commit() and runScript commit it with
    // retaining rather than ending it.
    transaction_->start();
}

TestDatabase::~TestDatabase() {
    try {
        // The transaction goes before the drop. A failure of either is swallowed, and dir_ still
        // removes the folder.
        transaction_.reset();
        if (attachment_ && attachment_->isAttached()) attachment_->drop();
    } catch (...) {
        // Another connection still open: the folder goes anyway.
    }
}

fb::Attachment TestDatabase::connectAgain() const { return fb::Attachment::attach(params_); }

void TestDatabase::exec(const std::string& sqlUtf8, const std::vector<fb::Value>& params) {
    fb::Statement st(*transaction_, fb::utf8ToWin1251(sqlUtf8));
    st.execute(params);
}

fb::Value TestDatabase::scalar(const std::string& sqlUtf8, const std::vector<fb::Value>& params) {
    fb::Statement st(*transaction_, fb::utf8ToWin1251(sqlUtf8));
    st.execute(params);
    // A query with no row throws, with the SQL in the message. The statement is closed before the
    // value is returned.
    if (!st.fetch()) throw std::runtime_error("no row: " + sqlUtf8);
    fb::Value v = st.value(0);
    st.close();
    return v;
}

std::vector<std::vector<fb::Value>> TestDatabase::rows(const std::string& sqlUtf8,
                                                       const std::vector<fb::Value>& params) {
    fb::Statement st(*transaction_, fb::utf8ToWin1251(sqlUtf8));
    st.execute(params);
    std::vector<std::vector<fb::Value>> out;
    while (st.fetch()) out.push_back(st.row());
    return out;
}

std::string TestDatabase::text(const std::string& sqlUtf8, const std::vector<fb::Value>& params) {
    return utf8(scalar(sqlUtf8, params));
}

void TestDatabase::runScript(const std::string& scriptUtf8) {
    // Work done through the shared transaction is committed first, so the script sees it.
    transaction_->commitRetaining();
    fb::runScript(*attachment_, fb::utf8ToWin1251(scriptUtf8), "test script");
}

std::string readCommitted(fb::Attachment& other, const std::string& sqlUtf8) {
    fb::Transaction tr(other);
    tr.start();
    std::string text;
    {
        fb::Statement st(tr, fb::utf8ToWin1251(sqlUtf8));
        st.execute();
        // No row and a null first column both give the text "none".
        text = st.fetch() && !st.value(0).isNull() ? utf8(st.value(0)) : "none";
    }
    tr.commit();
    return text;
}

void runCommitted(fb::Attachment& other, const std::string& sqlUtf8) {
    fb::Transaction tr(other);
    tr.start();
    {
        fb::Statement st(tr, fb::utf8ToWin1251(sqlUtf8));
        st.execute();
    }
    tr.commit();
}

std::string utf8(const fb::Value& value) { return fb::win1251ToUtf8(value.toText()); }

std::string cp1251(const std::string& utf8Text) { return fb::utf8ToWin1251(utf8Text); }

}  // namespace vexo::test

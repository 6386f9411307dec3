/*
 * Copies the demo database into the folder, points the parameters at the copy, commits each setup
 * statement through a separate attachment, and returns the highest year stored for table 1.
 */
#include "demo_copy.h"

#include "test_database.h"

namespace vexo::test {

int copyDemo(const std::filesystem::path& folder, const std::vector<std::string>& setupSql, fb::ConnectParams& params) {
    useEmbeddedEngine();
    const std::filesystem::path copy = folder / "vexo.gdb";
    std::filesystem::copy_file(VEXO_DEMO_DATABASE, copy);
    params.database = copy.string();
    fb::Attachment other = fb::Attachment::attach(params);
    for (const std::string& sql : setupSql) runCommitted(other, sql);
    const int year = std::stoi(readCommitted(other, "select max(GOD) from TBL where NTBL = 1"));
    other.detach();
    return year;
}

}  // namespace vexo::test

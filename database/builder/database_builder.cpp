#include "database_builder.h"

#include "demo_data.h"
#include "demo_data_writer.h"
#include "fb/attachment.h"
#include "fb/script.h"
#include "large_region.h"
#include "large_region_writer.h"
#include "script_manifest.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace vexo::builder {

namespace fs = std::filesystem;

namespace {

// The reporting year of today, by the local calendar.
int lastYearToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return demo::demoLastYearOn(local.tm_year + 1900, local.tm_mon + 1);
}

fs::path temporaryName(const fs::path& output) {
    return output.parent_path() / ("." + output.filename().string() + "." + std::to_string(::getpid()) + ".building");
}

// Rows entered so far: on one line rewritten in place, or else a line every
// 5 000 rows and at most about ten lines in all.
demo::WriteProgress progressTo(std::ostream& log, const char* what, bool onOneLine) {
    return [&log, what, onOneLine](std::size_t done, std::size_t total) {
        const int percent = static_cast<int>(done * 100 / total);
        const std::size_t step = std::max<std::size_t>(5000, total / 10000 * 1000);
        if (onOneLine) {
            log << "\r  " << what << ": " << done << " / " << total << " rows (" << percent << "%)" << std::flush;
        } else if (done == total || done % step == 0) {
            log << "  " << what << ": " << done << " / " << total << " rows (" << percent << "%)\n";
        }
    };
}

void runScripts(fb::Attachment& db, const fs::path& folder, const std::string& manifest, std::ostream& log) {
    for (const std::string& script : readScriptManifest(folder / manifest)) {
        log << "  " << (folder.filename() / script).string() << "\n" << std::flush;
        fb::runScriptFile(db, folder / script);
    }
}

// Keeps the partly built file until the build is done; removes it otherwise.
class PartialDatabase {
public:
    explicit PartialDatabase(fs::path file) : file_(std::move(file)) {}
    ~PartialDatabase() {
        if (kept_) return;
        try {
            if (db_.isAttached()) db_.drop();
        } catch (...) {
            // The file is removed below all the same.
        }
        std::error_code ec;
        fs::remove(file_, ec);
    }
    PartialDatabase(const PartialDatabase&) = delete;
    PartialDatabase& operator=(const PartialDatabase&) = delete;

    // Writes are cached while building: a failed build is thrown away
    // anyway, and synchronous writes cost most of the time of a large one.
    fb::Attachment& create() {
        db_ = fb::Attachment::create(params(false));
        return db_;
    }
    // Closes the file, turns synchronous writes back on, as every database
    // has them, and moves the file to its final name.
    void keepAs(const fs::path& output) {
        db_.detach();
        db_ = fb::Attachment::attach(params(true));
        db_.detach();
        fs::rename(file_, output);
        kept_ = true;
    }

private:
    fb::ConnectParams params(bool forcedWrites) const {
        fb::ConnectParams params;
        params.database = file_.string();
        params.forcedWrites = forcedWrites;
        return params;
    }

    fs::path file_;
    fb::Attachment db_;
    bool kept_ = false;
};

}  // namespace

void buildDatabase(const BuildOptions& options, std::ostream& log, bool progressOnOneLine) {
    const auto started = std::chrono::steady_clock::now();
    const fs::path output = fs::absolute(options.output);
    if (fs::exists(output) && !options.force)
        throw OutputExists(output.string() + " exists; give --force to replace it");
    fs::create_directories(output.parent_path());

    const fs::path partial = temporaryName(output);
    std::error_code ec;
    fs::remove(partial, ec);
    PartialDatabase building(partial);
    log << "Building " << output.string() << (options.schemaOnly ? " (schema only)" : "") << "\n";
    fb::Attachment& db = building.create();

    runScripts(db, options.source, "schema-scripts.txt", log);
    if (!options.schemaOnly) {
        runScripts(db, options.source / "demo", "demo-scripts.txt", log);
        const demo::DemoData data = demo::generateDemoData(options.lastYear > 0 ? options.lastYear : lastYearToday());
        log << "  demo data for " << data.firstYear() << " and " << data.lastYear() << "\n";
        demo::writeDemoData(db, data, progressTo(log, "entering data", progressOnOneLine));
        if (progressOnOneLine) log << "\n";
        if (options.largeRegion) {
            log << "  large region: " << demo::region::kInstitutions << " institutions, tables " << demo::region::kTable
                << " and " << demo::region::kCombinedTable << ", " << data.lastYear() << "\n";
            demo::region::writeLargeRegion(db, data.lastYear(), progressTo(log, "entering the region", progressOnOneLine));
            if (progressOnOneLine) log << "\n";
        }
    }
    building.keepAs(output);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char summary[160];
    std::snprintf(summary, sizeof summary, "Done: %.1f MB in %.1f s\n",
                  static_cast<double>(fs::file_size(output)) / (1024.0 * 1024.0), seconds);
    log << summary;
}

}  // namespace vexo::builder

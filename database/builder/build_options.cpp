/*
 * Turns the builder's command line into BuildOptions in one pass; options may come in any order,
 * and the single bare argument is the output file. The first mistake stops the pass, puts the
 * reason into error and returns nothing. The folder defaults are given by the caller and replaced
 * only by --source or --udf-dir.
 */
#include "build_options.h"

namespace vexo::builder {

std::optional<BuildOptions> parseBuildOptions(const std::vector<std::string>& args,
                                              const std::filesystem::path& defaultSource,
                                              const std::filesystem::path& defaultUdfDir, std::string& error) {
    BuildOptions options;
    options.source = defaultSource;
    options.udfDir = defaultUdfDir;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--schema-only") {
            options.schemaOnly = true;
        } else if (a == "--force") {
            options.force = true;
        } else if (a == "--large-region") {
            options.largeRegion = true;
        } else if (a == "--source" || a == "--udf-dir") {
            // A folder option as the last argument has no value; otherwise the next argument is
            // consumed as the folder.
            if (i + 1 == args.size()) {
                error = a + " needs a folder";
                return std::nullopt;
            }
            (a == "--source" ? options.source : options.udfDir) = args[++i];
        } else if (a == "--year") {
            // A missing value becomes an empty string, which then fails the length test.
            const std::string value = i + 1 < args.size() ? args[++i] : std::string();
            // Exactly four digits and at least 2000: "199" fails on length and "1999" on the
            // minimum; the digit check comes before std::stoi, so stoi always gets a plain number.
            if (value.size() != 4 || value.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(value) < 2000) {
                error = "--year needs a year from 2000 on";
                return std::nullopt;
            }
            options.lastYear = std::stoi(value);
        } else if (a.rfind("--", 0) == 0) {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (options.output.empty()) {
            options.output = a;
        } else {
            error = "more than one output file given";
            return std::nullopt;
        }
    }
    if (options.output.empty()) {
        error = "no output file given";
        return std::nullopt;
    }
    // The large region is written with the demo data, which --schema-only leaves out.
    if (options.largeRegion && options.schemaOnly) {
        error = "--large-region needs the demo: not with --schema-only";
        return std::nullopt;
    }
    return options;
}

// Help text printed to the user; it lists the same options that parseBuildOptions accepts.
std::string usageText() {
    return "usage: vexo_mkdb <output.gdb> [--schema-only] [--force] [--source <database folder>]\n"
           "                 [--udf-dir <folder of VexoUdf>] [--year <yyyy>] [--large-region]\n"
           "  Builds the database file: the schema scripts of schema-scripts.txt, then (unless\n"
           "  --schema-only) the demo scripts of demo/demo-scripts.txt and the demo data.\n"
           "  An existing file is replaced only with --force. Procedures that call the server\n"
           "  library compile only when the engine can load VexoUdf from --udf-dir.\n"
           "  The demo data covers two years, the last one --year or else the reporting year of\n"
           "  the day of the build (the year before in January); one year builds the same file.\n"
           "  --large-region adds a generated region for timing and tests, never delivered:\n"
           "  1 000 institutions in 20 districts and 4 zones, and a 60 x 30 quarterly table\n"
           "  (number 100) reported by all of them for the four quarters of the last year;\n"
           "  table 101 of the same shape has start, end and average columns, and some\n"
           "  institutions miss some of its quarters.\n";
}

}  // namespace vexo::builder

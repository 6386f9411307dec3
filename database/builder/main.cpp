// vexo_mkdb: builds the delivered database, with or without the demo content.

#include "build_options.h"
#include "database_builder.h"
#include "engine_root.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unistd.h>

// Exit codes: 2 for bad arguments, followed by the usage text; 3 when the output already exists; 1
// for any other failure; 0 on success.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = vexo::builder::parseBuildOptions(args, VEXO_DATABASE_SOURCE_DIR, VEXO_UDF_DIR, error);
    if (!options) {
        std::cerr << "vexo_mkdb: " << error << "\n" << vexo::builder::usageText();
        return 2;
    }
    try {
        // The engine root is constructed from the UDF directory before the build and stays alive
        // until buildDatabase returns.
        vexo::builder::EngineRoot root(options->udfDir);
        // The last argument tells the builder whether standard output is a terminal.
        vexo::builder::buildDatabase(*options, std::cout, ::isatty(STDOUT_FILENO) != 0);
        return 0;
    } catch (const vexo::builder::OutputExists& e) {
        std::cerr << "vexo_mkdb: " << e.what() << "\n";
        return 3;
    } catch (const std::exception& e) {
        std::cerr << "\nvexo_mkdb: build failed: " << e.what() << "\n";
        return 1;
    }
}

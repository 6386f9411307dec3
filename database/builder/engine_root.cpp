#include "engine_root.h"

#include "fb/embedded_engine.h"

#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace vexo::builder {

namespace fs = std::filesystem;

EngineRoot::EngineRoot(const fs::path& udfDir) {
    std::string pattern = (fs::temp_directory_path() / "vexo-mkdb-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    // Nothing of the library is called while building, but the engine loads it to
    // compile a procedure that uses one of its functions.
    fb::prepareEmbeddedEngine({path_, udfDir.empty() ? path_ / "udf" : fs::absolute(udfDir)});
}

EngineRoot::~EngineRoot() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace vexo::builder

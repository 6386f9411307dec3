#pragma once

#include <filesystem>

namespace vexo::builder {

// A private root for the embedded engine, removed when the program ends, so
// the build never depends on the machine's Firebird configuration.
class EngineRoot {
public:
    explicit EngineRoot(const std::filesystem::path& udfDir);
    ~EngineRoot();
    EngineRoot(const EngineRoot&) = delete;
    EngineRoot& operator=(const EngineRoot&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace vexo::builder

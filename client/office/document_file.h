#pragma once

#include <QString>

#include <string_view>

namespace vexo::office {

// Writes a document's bytes under a fresh name; a file left half-written is
// removed. Throws OfficeError naming the file. No sync to disk: an export is
// a copy to look at, and syncing megabytes costs more than writing them.
void writeDocumentFile(const QString& path, std::string_view bytes);

}  // namespace vexo::office

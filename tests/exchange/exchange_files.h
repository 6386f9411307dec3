#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vexo::test {

// Exchange files made by hand for the reader's and the loader's tests. Text
// is given in UTF-8 and written in the encoding the declaration names.

using Fields = std::vector<std::pair<std::string, std::string>>;

// <TABLE><NAME>value</NAME>...</TABLE>, values escaped as XML text.
std::string row(const std::string& table, const Fields& fields);

// A data file's HEADER, and a reference file's (with VERSION_SPR).
std::string dataHeader();
std::string referenceHeader(const std::string& version = "05.03.2008");

// The declaration line, CR LF, and EGRUL holding `body`.
std::string document(const std::string& body, const std::string& encoding = "windows-1251");
// A data file: the header and DATA with `rows`.
std::string dataDocument(const std::string& rows, const std::string& encoding = "windows-1251");

// Writes `utf8` converted to `encoding` (no conversion for "utf-8"); bytes
// given as "\\xNN" stay bytes in the file, so a test can spoil one.
void writeFile(const std::filesystem::path& path, const std::string& utf8, const std::string& encoding = "windows-1251");
// Bytes as they are.
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vexo::test

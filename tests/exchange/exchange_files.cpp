/*
 * Builds exchange XML documents as strings for the tests and writes them to disk. row escapes
 * field values, document wraps a body in the declaration and the EGRUL root, and dataDocument puts
 * a data header and DATA inside it. writeFile converts the UTF-8 text to the encoding through
 * iconv first, and only then replaces each "\xNN" with its byte. This lets a byte the encoding
 * lacks reach the file even though the conversion has already succeeded.
 */
#include "exchange_files.h"

#include <iconv.h>

#include <fstream>
#include <stdexcept>

namespace vexo::test {

namespace {

// Only element text is written, so quotes stay as they are. A CR becomes &#13; because XML
// line-end handling would turn a literal CR LF into LF; the reference keeps the CR.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '\r') out += "&#13;";
        else out += c;
    }
    return out;
}

// Allows four output bytes per input byte plus 16, so one iconv call converts the whole text. It
// throws if no converter exists for the encoding or if a character has no form in it.
std::string convert(const std::string& utf8, const std::string& encoding) {
    iconv_t cd = iconv_open(encoding.c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no iconv for " + encoding);
    std::string out(utf8.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(utf8.data());
    size_t left = utf8.size();
    char* dst = out.data();
    size_t room = out.size();
    const size_t rc = iconv(cd, &src, &left, &dst, &room);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) throw std::runtime_error("text has no form in " + encoding);
    // Whatever is left of room was never written, so cutting it off leaves exactly the converted
    // bytes.
    out.resize(out.size() - room);
    return out;
}

// "\xNN" written in the text stands for that byte.
std::string withBytes(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Four characters are needed, the backslash, x and two hex digits: "\x98" adds one byte,
        // and i moves past the remaining three. The escape is found only where the converted text
        // keeps ASCII as single bytes, as windows-1251, KOI8-R and UTF-8 do.
        if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// Tag names go in unescaped and only values are escaped; an empty value gives an open and a close
// tag with nothing between them.
std::string row(const std::string& table, const Fields& fields) {
    std::string out = "<" + table + ">";
    for (const auto& [name, value] : fields) out += "<" + name + ">" + escaped(value) + "</" + name + ">";
    return out + "</" + table + ">";
}

std::string dataHeader() {
    return "<HEADER><SENDER>Ривента версии 3.78</SENDER><_GOD_>2008</_GOD_><_PERIOD_>I квартал</_PERIOD_>"
           "<_LPU_>Областная клиническая больница (010101)</_LPU_><_TABLES_></_TABLES_></HEADER>";
}

std::string referenceHeader(const std::string& version) {
    return "<HEADER><SENDER>Ривента версии 3.78 [справочники]</SENDER><VERSION_SPR>" + version +
           "</VERSION_SPR></HEADER>";
}

std::string document(const std::string& body, const std::string& encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\r\n<EGRUL>" + body + "</EGRUL>";
}

std::string dataDocument(const std::string& rows, const std::string& encoding) {
    return document(dataHeader() + "<DATA>" + rows + "</DATA>", encoding);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void writeFile(const std::filesystem::path& path, const std::string& utf8, const std::string& encoding) {
    // Only these two spellings skip iconv; any other name, "utf8" for one, goes through a
    // conversion.
    const bool plain = encoding == "utf-8" || encoding == "UTF-8";
    // The spoiled bytes are put in after the conversion.
    std::string text = plain ? utf8 : convert(utf8, encoding);
    writeBytes(path, withBytes(text));
}

}  // namespace vexo::test

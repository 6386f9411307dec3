/*
 * Serializes a pugixml document into a QByteArray: the prolog bytes come first, then ByteWriter
 * appends each UTF-8 chunk that pugixml's save hands it.
 */
#include "xml_bytes.h"

#include <cstring>

namespace vexo::office {

namespace {

class ByteWriter : public pugi::xml_writer {
public:
    explicit ByteWriter(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size)); }

private:
    QByteArray& out_;
};

}  // namespace

QByteArray xmlBytes(const pugi::xml_document& doc, unsigned flags, const char* prolog) {
    QByteArray out(prolog, static_cast<qsizetype>(std::strlen(prolog)));
    ByteWriter writer(out);
    // The indent string is empty; the flags decide the rest of the output layout.
    doc.save(writer, "", flags, pugi::encoding_utf8);
    return out;
}

}  // namespace vexo::office

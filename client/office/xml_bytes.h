#pragma once

#include <QByteArray>

#include <pugixml.hpp>

namespace vexo::office {

// A parsed part written back as UTF-8 bytes, without indentation; `prolog`
// goes first (an XML declaration the document itself does not hold).
QByteArray xmlBytes(const pugi::xml_document& doc, unsigned flags, const char* prolog = "");

}  // namespace vexo::office

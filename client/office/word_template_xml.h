#pragma once

#include "zip_package.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <string>

namespace vexo::office::wordxml {

// One XML part of a package, parsed so that what is not edited reads back
// the same; written back only when something in it changed.
struct XmlPart {
    QString name;
    pugi::xml_document doc;
    bool changed = false;

    pugi::xml_node root() const { return doc.document_element(); }
};

// Throws OfficeError naming `file` when the part is missing or no XML.
std::unique_ptr<XmlPart> loadPart(const ZipPackage& package, const QString& part, const QString& file);
// Puts a changed part back into the package; an unchanged one stays as read.
void storePart(ZipPackage& package, const XmlPart& part);

// The prefix bound to `uri` on `root`, else `usual` (what every known
// writer uses).
std::string prefixOf(pugi::xml_node root, const char* uri, const char* usual);
inline std::string qualified(const std::string& prefix, const char* local) {
    return prefix.empty() ? std::string(local) : prefix + ':' + local;
}
// The name without its prefix.
const char* localName(const char* name);

QString textOf(pugi::xml_node node);
void setText(pugi::xml_node node, const QString& text);
// An integer attribute, `fallback` when absent or no number.
int intAttribute(pugi::xml_node element, const std::string& name, int fallback);
// Sets a count attribute, dropping it when it equals its default.
void setCount(pugi::xml_node element, const std::string& name, int value, int byDefault);
// True when some text node below `node` holds characters.
bool holdsText(pugi::xml_node node);
// Removes, on `node` and below it, every attribute named so: a name with a
// prefix ("xml:id") matches exactly, one without matches any prefix.
void stripAttributes(pugi::xml_node node, std::initializer_list<const char*> localNames);

}  // namespace vexo::office::wordxml

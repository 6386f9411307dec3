#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <string>

namespace vexo::office {
class ZipPackage;
}

// What both spreadsheet families need of their XML parts.
namespace vexo::office::sheetxml {

// Parses a part of the package; throws OfficeError naming the file and part.
void parsePart(pugi::xml_document& doc, const ZipPackage& package, const QString& part, const QString& file);
QByteArray serialize(const pugi::xml_document& doc);

inline std::string utf8(const QString& s) { return s.toStdString(); }
inline QString text(const char* s) { return QString::fromUtf8(s); }

// The shortest text that reads back as the same number ("12.5", "-3").
QString numberText(double value);
// The number with exactly `decimals` decimals ("12.50").
QString fixedText(double value, int decimals);
// Without the characters XML 1.0 cannot hold.
QString xmlSafe(const QString& s);

// An element's content independent of the order of its attributes and of
// "true"/"1": equal looks compare equal. `ignored` names an attribute left
// out at the top (a style's own name).
std::string canonical(const pugi::xml_node& node, const char* ignored = nullptr);

int intAttribute(const pugi::xml_node& node, const char* name, int fallback);
// Sets a repeat count, leaving the attribute out for one.
void setRepeat(pugi::xml_node node, const char* name, int count);
// The first child named `name`, appended when there is none.
pugi::xml_node ensureChild(pugi::xml_node parent, const char* name);
// The child named `name`, created in its place among the children listed in
// `order` (the schema's sequence) when there is none.
pugi::xml_node ensureChildInOrder(pugi::xml_node parent, const std::string& name, const std::initializer_list<std::string>& order);

}  // namespace vexo::office::sheetxml

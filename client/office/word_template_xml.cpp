/*
 * Loads and saves XML parts of a zip package with pugixml and gives small helpers for names, text
 * and attributes. loadPart parses a part with the options below and wraps it in an XmlPart.
 * storePart writes it back only when its changed flag is set, unformatted and without a
 * declaration. The helpers resolve namespace prefixes, read and write node text as UTF-8, read and
 * write integer attributes, and remove attributes through a whole subtree.
 */
#include "word_template_xml.h"

#include "office_error.h"
#include "xml_bytes.h"

#include <cstring>

namespace vexo::office::wordxml {

namespace {

// Whitespace text, comments and processing instructions are kept and
// attribute values are not normalised, so a saved part says what it said.
constexpr unsigned kParse = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_declaration |
                            pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments | pugi::parse_ws_pcdata;

}  // namespace

std::unique_ptr<XmlPart> loadPart(const ZipPackage& package, const QString& part, const QString& file) {
    // A missing part throws OfficeError naming the document file.
    if (!package.has(part)) throw OfficeError(file, QStringLiteral("в документе нет части ") + part);
    auto p = std::make_unique<XmlPart>();
    p->name = part;
    const QByteArray& bytes = package.part(part);
    const pugi::xml_parse_result result = p->doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParse);
    // A parse failure and a document with no root element both throw, and the message carries the
    // parse offset.
    if (!result || !p->root())
        throw OfficeError(file, QStringLiteral("часть %1 повреждена (ошибка XML в позиции %2)").arg(part).arg(result.offset));
    return p;
}

void storePart(ZipPackage& package, const XmlPart& part) {
    // An unchanged part is not rewritten, so its bytes stay as loaded.
    if (!part.changed) return;
    package.setPart(part.name, xmlBytes(part.doc, pugi::format_raw | pugi::format_no_declaration));
}

std::string prefixOf(pugi::xml_node root, const char* uri, const char* usual) {
    for (const pugi::xml_attribute a : root.attributes()) {
        // Any root attribute whose value is the URI is examined: "xmlns:w" gives "w" and a default
        // "xmlns" gives an empty prefix. When none declares it, usual is returned.
        if (std::strcmp(a.value(), uri) != 0) continue;
        const char* name = a.name();
        if (std::strncmp(name, "xmlns:", 6) == 0) return name + 6;
        if (std::strcmp(name, "xmlns") == 0) return {};
    }
    return usual;
}

const char* localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    // A name without a colon comes back whole.
    return colon ? colon + 1 : name;
}

QString textOf(pugi::xml_node node) { return QString::fromUtf8(node.value()); }

void setText(pugi::xml_node node, const QString& text) { node.set_value(text.toUtf8().constData()); }

int intAttribute(pugi::xml_node element, const std::string& name, int fallback) {
    const pugi::xml_attribute a = element.attribute(name.c_str());
    if (!a) return fallback;
    bool ok = false;
    // Surrounding blanks are trimmed, so " 12 " reads as 12, while "x" gives the fallback.
    const int v = QString::fromUtf8(a.value()).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

void setCount(pugi::xml_node element, const std::string& name, int value, int byDefault) {
    // A value equal to the default removes the attribute instead of writing it.
    if (value == byDefault) {
        element.remove_attribute(name.c_str());
        return;
    }
    pugi::xml_attribute a = element.attribute(name.c_str());
    if (!a) a = element.append_attribute(name.c_str());
    a.set_value(value);
}

bool holdsText(pugi::xml_node node) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        // Only non-empty character data counts, and whitespace-only text is non-empty.
        if ((c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) && *c.value()) return true;
        if (c.type() == pugi::node_element && holdsText(c)) return true;
    }
    return false;
}

void stripAttributes(pugi::xml_node node, std::initializer_list<const char*> localNames) {
    for (pugi::xml_attribute a = node.first_attribute(); a;) {
        // The next attribute is taken before a may be removed, since removal ends a's place in the
        // list.
        const pugi::xml_attribute next = a.next_attribute();
        for (const char* n : localNames)
            if (std::strcmp(std::strchr(n, ':') ? a.name() : localName(a.name()), n) == 0) {
                node.remove_attribute(a);
                break;
            }
        a = next;
    }
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) stripAttributes(c, localNames);
}

}  // namespace vexo::office::wordxml

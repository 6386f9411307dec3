/*
 * Shared XML helpers for the spreadsheet code. They parse a package part with pugixml, keeping a
 * text that is only whitespace, and write it back with an XML declaration. They format numbers
 * without a negative zero and strip characters XML 1.0 cannot hold. They build an
 * order-independent text of an element for comparing looks, and read, set or create attributes and
 * children. The functions share no state; each works only on the nodes or values passed in.
 */
#include "spreadsheet_template_xml.h"

#include "office_error.h"
#include "xml_bytes.h"
#include "zip_package.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace vexo::office::sheetxml {

namespace {

// Whitespace kept where it is a text's only content (a cell holding " "),
// dropped between elements.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;

}  // namespace

void parsePart(pugi::xml_document& doc, const ZipPackage& package, const QString& part, const QString& file) {
    const QByteArray& bytes = package.part(part);
    // parse_declaration keeps a declaration as the first child node, which serialize checks to
    // decide whether to add one.
    const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions);
    // result.offset is the byte position in the part where parsing stopped.
    if (!result)
        throw OfficeError(file, QStringLiteral("часть %1 повреждена (ошибка XML в позиции %2)").arg(part).arg(result.offset));
}

QByteArray serialize(const pugi::xml_document& doc) {
    // A part that was read with its own declaration keeps it as parsed; any other part gets the
    // standard UTF-8 standalone declaration prepended.
    if (doc.first_child().type() == pugi::node_declaration) return xmlBytes(doc, pugi::format_raw);
    return xmlBytes(doc, pugi::format_raw | pugi::format_no_declaration,
                    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

QString numberText(double value) {
    // The comparison is also true for -0.0, and assigning 0 turns it into positive zero, so
    // to_chars writes "0".
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    // Without a format, to_chars writes the shortest form that reads back as the same double.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, r.ptr - buffer);
}

QString fixedText(double value, int decimals) {
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    QString s = QString::fromLatin1(buffer, r.ptr - buffer);
    // A result made only of a minus sign, zeros and a point loses its sign: -0.004 with 2 decimals
    // gives "-0.00" (size 5, three zeros plus one point equal 5 − 1), returned as "0.00".
    if (s.startsWith('-') && s.count('0') + s.count('.') == s.size() - 1) s.remove(0, 1);  // "-0.00"
    return s;
}

QString xmlSafe(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        // Control characters below 0x20 other than tab, newline and carriage return are dropped,
        // as are U+FFFE and U+FFFF.
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') continue;
        if (u == 0xFFFE || u == 0xFFFF) continue;
        // A high surrogate is copied only together with the low surrogate right after it. A lone
        // half of either kind is dropped.
        if (c.isHighSurrogate()) {
            if (i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
                out += c;
                out += s[++i];
            }
            continue;
        }
        if (c.isLowSurrogate()) continue;
        out += c;
    }
    return out;
}

std::string canonical(const pugi::xml_node& node, const char* ignored) {
    std::vector<std::pair<std::string, std::string>> attributes;
    for (pugi::xml_attribute a : node.attributes()) {
        if (ignored && std::strcmp(a.name(), ignored) == 0) continue;
        std::string v = a.value();
        // Booleans are normalized so that "true" and "1", or "false" and "0", compare equal.
        if (v == "true") v = "1";
        if (v == "false") v = "0";
        attributes.emplace_back(a.name(), v);
    }
    // Sorting the pairs by name makes the attributes' original order irrelevant.
    std::sort(attributes.begin(), attributes.end());
    std::string out = "<" + std::string(node.name());
    for (const auto& [n, v] : attributes) out += " " + n + "=\"" + v + "\"";
    out += ">";
    // Children are canonicalized without `ignored`, so it only applies to the top element; text
    // children contribute their raw value.
    for (pugi::xml_node child : node.children()) out += child.type() == pugi::node_element ? canonical(child) : child.value();
    return out + "</>";
}

int intAttribute(const pugi::xml_node& node, const char* name, int fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    // Both a missing attribute and a value as_int cannot read give `fallback`.
    return a ? a.as_int(fallback) : fallback;
}

void setRepeat(pugi::xml_node node, const char* name, int count) {
    // A count of one or less removes the attribute, since its absence means one.
    if (count <= 1) {
        node.remove_attribute(name);
        return;
    }
    pugi::xml_attribute a = node.attribute(name);
    if (!a) a = node.append_attribute(name);
    a.set_value(count);
}

pugi::xml_node ensureChild(pugi::xml_node parent, const char* name) {
    pugi::xml_node child = parent.child(name);
    return child ? child : parent.append_child(name);
}

// It inserts after the last child of the nearest earlier listed kind that is present. Failing
// that, it goes before the first child of a later kind, and otherwise is appended. With order
// {a,b,c}, adding "b" to a parent holding only c puts it before c.
pugi::xml_node ensureChildInOrder(pugi::xml_node parent, const std::string& name, const std::initializer_list<std::string>& order) {
    if (pugi::xml_node existing = parent.child(name.c_str())) return existing;
    std::vector<std::string> names(order);
    const auto at = std::find(names.begin(), names.end(), name);
    const auto index = at - names.begin();
    for (auto k = index - 1; k >= 0; --k) {
        pugi::xml_node last;
        for (pugi::xml_node n = parent.child(names[k].c_str()); n; n = n.next_sibling(names[k].c_str())) last = n;
        if (last) return parent.insert_child_after(name.c_str(), last);
    }
    for (auto k = index + 1; k < static_cast<decltype(k)>(names.size()); ++k)
        if (pugi::xml_node later = parent.child(names[k].c_str())) return parent.insert_child_before(name.c_str(), later);
    return parent.append_child(name.c_str());
}

}  // namespace vexo::office::sheetxml

/*
 * Keeps the cell styles of one OpenDocument spreadsheet and derives new automatic ones from them.
 * attach must come first: it records every style name in use, the automatic and common cell
 * styles, and the default cell style. numberStyle, borderedStyle and boldStyle each describe one
 * change and hand it to derive, which copies or creates a style, applies the change, and reuses an
 * equal existing style rather than adding a duplicate. isBold resolves a style's font weight
 * through its parents.
 */
#include "spreadsheet_template_odf_styles.h"

#include "spreadsheet_template_xml.h"

#include <cstdlib>
#include <cstring>

namespace vexo::office {

namespace {

// The thin line of a bordered cell.
const char* const kThinLine = "0.5pt solid #000000";

bool isCellStyle(const pugi::xml_node& n) {
    return std::strcmp(n.name(), "style:style") == 0 && std::strcmp(n.attribute("style:family").value(), "table-cell") == 0;
}

// "bold" or a numeric weight of 600 or more. "normal", an empty value and other words read as 0
// through atoi, so they are not bold.
bool heavy(const char* weight) {
    if (std::strcmp(weight, "bold") == 0) return true;
    return std::atoi(weight) >= 600;
}

}  // namespace

// Every style name from both documents goes into names_, so generated names never collide.
// Existing automatic cell styles are keyed by their canonical content with the name left out, so
// derive can find an equal one.
void OdfCellStyles::attach(pugi::xml_document& content, const pugi::xml_document& common) {
    pugi::xml_node root = content.document_element();
    automatic_ = root.child("office:automatic-styles");
    if (!automatic_) {
        // Before the body, after the fonts and scripts.
        const pugi::xml_node body = root.child("office:body");
        automatic_ = body ? root.insert_child_before("office:automatic-styles", body) : root.append_child("office:automatic-styles");
    }
    for (pugi::xml_node n : automatic_.children()) {
        if (const char* name = n.attribute("style:name").value(); *name) names_.insert(name);
        if (isCellStyle(n)) {
            automaticCells_[n.attribute("style:name").value()] = n;
            byContent_.emplace(sheetxml::canonical(n, "style:name"), n.attribute("style:name").value());
        }
    }
    const pugi::xml_node commonRoot = common.document_element();
    for (const char* holder : {"office:styles", "office:automatic-styles", "office:master-styles"})
        for (pugi::xml_node n : commonRoot.child(holder).children()) {
            if (const char* name = n.attribute("style:name").value(); *name) names_.insert(name);
            if (std::strcmp(holder, "office:styles") == 0 && isCellStyle(n)) commonCells_[n.attribute("style:name").value()] = n;
            if (std::strcmp(n.name(), "style:default-style") == 0 &&
                std::strcmp(n.attribute("style:family").value(), "table-cell") == 0)
                defaultCell_ = n;
        }
}

// One counter serves all stems. If "vexo-ce1" is already taken, the loop tries "vexo-ce2", and so
// on.
std::string OdfCellStyles::uniqueName(const char* stem) {
    std::string name;
    do name = stem + std::to_string(++counter_);
    while (names_.count(name));
    names_.insert(name);
    return name;
}

// The properties element of a style, made in the schema's order.
pugi::xml_node OdfCellStyles::properties(pugi::xml_node style, const char* kind) {
    return sheetxml::ensureChildInOrder(style, kind,
                                        {"style:table-cell-properties", "style:paragraph-properties", "style:text-properties",
                                         "style:map"});
}

// Results are memoized per (base, change) pair. An automatic base is copied, because it cannot be
// a parent; a common base becomes the parent. If the changed style equals an existing one by
// content, the copy is removed and that style's name is returned.
std::string OdfCellStyles::derive(const std::string& base, const std::string& change,
                                  const std::function<void(pugi::xml_node)>& apply) {
    const auto key = std::make_pair(base, change);
    if (const auto it = derived_.find(key); it != derived_.end()) return it->second;
    pugi::xml_node style;
    if (const auto a = automaticCells_.find(base); a != automaticCells_.end()) {
        style = automatic_.append_copy(a->second);
    } else {
        style = automatic_.append_child("style:style");
        style.append_attribute("style:name");
        style.append_attribute("style:family") = "table-cell";
        // An automatic style cannot be a parent; a common one can.
        const std::string parent = !base.empty() ? base : commonCells_.count("Default") ? "Default" : "";
        if (!parent.empty()) style.append_attribute("style:parent-style-name") = parent.c_str();
    }
    apply(style);
    std::string name;
    // The name is excluded from the comparison because the new style has no real name yet.
    const std::string content = sheetxml::canonical(style, "style:name");
    if (const auto same = byContent_.find(content); same != byContent_.end()) {
        automatic_.remove_child(style);
        name = same->second;
    } else {
        name = uniqueName("vexo-ce");
        style.attribute("style:name") = name.c_str();
        automaticCells_[name] = style;
        byContent_.emplace(content, name);
    }
    derived_[key] = name;
    return name;
}

// One number style per decimal count. Example: decimals 2 fixes exactly two places and at least
// one integer digit, so 0.5 shows as 0.50.
std::string OdfCellStyles::dataStyle(int decimals) {
    if (const auto it = dataStyles_.find(decimals); it != dataStyles_.end()) return it->second;
    const std::string name = uniqueName("vexo-N");
    // Data styles go before the cell styles that use them.
    pugi::xml_node style = automatic_.prepend_child("number:number-style");
    style.append_attribute("style:name") = name.c_str();
    pugi::xml_node number = style.append_child("number:number");
    number.append_attribute("number:decimal-places") = decimals;
    number.append_attribute("number:min-decimal-places") = decimals;
    number.append_attribute("number:min-integer-digits") = 1;
    dataStyles_[decimals] = name;
    return name;
}

std::string OdfCellStyles::numberStyle(const std::string& base, int decimals) {
    const std::string data = dataStyle(decimals);
    // The change key includes the decimal count, so bases with 2 and 3 decimals derive separate
    // styles.
    return derive(base, "number" + std::to_string(decimals), [&](pugi::xml_node style) {
        if (!style.attribute("style:data-style-name")) style.append_attribute("style:data-style-name");
        style.attribute("style:data-style-name") = data.c_str();
    });
}

std::string OdfCellStyles::borderedStyle(const std::string& base) {
    // The per-side borders are removed so that the single fo:border applies to all four sides.
    return derive(base, "border", [&](pugi::xml_node style) {
        pugi::xml_node p = properties(style, "style:table-cell-properties");
        for (const char* side : {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"})
            p.remove_attribute(side);
        if (!p.attribute("fo:border")) p.append_attribute("fo:border");
        p.attribute("fo:border") = kThinLine;
    });
}

std::string OdfCellStyles::boldStyle(const std::string& base) {
    return derive(base, "bold", [&](pugi::xml_node style) {
        pugi::xml_node p = properties(style, "style:text-properties");
        // The weight is set for Western, Asian and complex scripts alike.
        for (const char* a : {"fo:font-weight", "style:font-weight-asian", "style:font-weight-complex"}) {
            if (!p.attribute(a)) p.append_attribute(a);
            p.attribute(a) = "bold";
        }
    });
}

// An empty style means "Default". Only common styles are followed as parents, since automatic ones
// cannot be parents. If no level sets a weight, the default cell style decides, and without one
// the result is false.
bool OdfCellStyles::isBold(const std::string& style) const {
    std::string name = style.empty() ? std::string("Default") : style;
    pugi::xml_node node;
    if (const auto a = automaticCells_.find(name); a != automaticCells_.end()) node = a->second;
    else if (const auto c = commonCells_.find(name); c != commonCells_.end()) node = c->second;
    // Up the parents to the defaults; a cycle in a broken file ends the walk.
    for (int depth = 0; node && depth < 32; ++depth) {
        const pugi::xml_attribute weight = node.child("style:text-properties").attribute("fo:font-weight");
        if (weight) return heavy(weight.value());
        const auto parent = commonCells_.find(node.attribute("style:parent-style-name").value());
        node = parent == commonCells_.end() ? pugi::xml_node() : parent->second;
    }
    return heavy(defaultCell_.child("style:text-properties").attribute("fo:font-weight").value());
}

}  // namespace vexo::office

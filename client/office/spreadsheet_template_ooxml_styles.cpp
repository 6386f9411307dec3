/*
 * Adds number-format, thin-border and bold variants of cell formats to a workbook's style sheet
 * while keeping the rest of each format. attach() records the root's namespace prefix and creates
 * any missing fonts, fills, borders and cellXfs collections with a default first entry. index()
 * then lists the xf, font and border nodes and maps each one's canonical text to its position.
 * Each public call clones the base entry and changes one attribute or child. keepUnique() keeps
 * the clone or deletes it in favour of an equal entry. Per-base caches return the same index on
 * repeat calls without touching the XML.
 */
#include "spreadsheet_template_ooxml_styles.h"

#include "spreadsheet_template_xml.h"

#include <algorithm>
#include <cstring>

namespace vexo::office {

namespace {

// The four sides set to thin, in the order they are written inside a border.
const char* const kThinSides[] = {"left", "right", "top", "bottom"};

// An element such as <b/> with no val counts as on; val "0" or "false" turns it off, and any other
// value is on.
bool truthy(const pugi::xml_node& node) {
    const pugi::xml_attribute val = node.attribute("val");
    if (!val) return true;
    const char* v = val.value();
    return std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0;
}

void setCount(pugi::xml_node collection, size_t count) {
    // Removing then prepending moves count to the first attribute and replaces any stale value.
    collection.remove_attribute("count");
    collection.prepend_attribute("count").set_value(count);
}

}  // namespace

// A full minimal style sheet: one font, the none and gray125 fills, one empty border, one cell
// style format and one cell format. Index 0 therefore resolves in every collection.
const char* OoxmlStyles::emptyStyleSheet() {
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>)";
}

void OoxmlStyles::attach(pugi::xml_node styleSheet) {
    root_ = styleSheet;
    const std::string rootName = styleSheet.name();
    const auto colon = rootName.find(':');
    // A prefixed root such as "x:styleSheet" gives prefix "x:". name() prepends it to every
    // element looked up or created, so a prefixed document stays consistently prefixed.
    prefix_ = colon == std::string::npos ? std::string() : rootName.substr(0, colon + 1);
    // The collections in schema order, passed to ensureChildInOrder so that a created collection
    // lands ahead of the ones that follow it.
    const std::initializer_list<std::string> order = {name("numFmts"), name("fonts"), name("fills"), name("borders"),
                                                      name("cellStyleXfs"), name("cellXfs"), name("cellStyles"),
                                                      name("dxfs"), name("tableStyles"), name("colors"), name("extLst")};
    // A workbook written by a minimal producer may lack the collections a
    // format points into: each gets its default first entry.
    const auto collection = [&](const char* local, const char* item, const char* firstItem) {
        pugi::xml_node node = root_.child(name(local).c_str());
        if (!node) {
            node = sheetxml::ensureChildInOrder(root_, name(local), order);
            changed_ = true;
        }
        // The snippets are parsed without a prefix and renamed after copying. Only each item and
        // its direct children are renamed, which covers these one-level snippets.
        if (!node.child(name(item).c_str())) {
            pugi::xml_document scratch;
            scratch.load_string(firstItem);
            for (pugi::xml_node n = scratch.first_child(); n; n = n.next_sibling()) {
                pugi::xml_node copy = node.append_copy(n);
                copy.set_name(name(copy.name()).c_str());
                for (pugi::xml_node child : copy.children()) child.set_name(name(child.name()).c_str());
            }
            changed_ = true;
        }
        return node;
    };
    fontsNode_ = collection("fonts", "font", R"(<font><sz val="11"/><name val="Calibri"/></font>)");
    // The fills node is not kept, because nothing here edits fills. They are only ensured so that
    // fillId 0 resolves.
    collection("fills", "fill", R"(<fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>)");
    bordersNode_ = collection("borders", "border", "<border><left/><right/><top/><bottom/><diagonal/></border>");
    cellXfs_ = collection("cellXfs", "xf", R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>)");
    // numFmts is not created here; numberFormat creates it when a custom code is first needed.
    numFmts_ = root_.child(name("numFmts").c_str());
    index();
}

void OoxmlStyles::index() {
    xfs_.clear();
    fonts_.clear();
    borders_.clear();
    // Only elements with the prefixed item name are listed, so position i in each vector is the id
    // that formats use.
    for (pugi::xml_node n = cellXfs_.child(name("xf").c_str()); n; n = n.next_sibling(name("xf").c_str())) xfs_.push_back(n);
    for (pugi::xml_node n = fontsNode_.child(name("font").c_str()); n; n = n.next_sibling(name("font").c_str())) fonts_.push_back(n);
    for (pugi::xml_node n = bordersNode_.child(name("border").c_str()); n; n = n.next_sibling(name("border").c_str()))
        borders_.push_back(n);
    const auto learn = [](const std::vector<pugi::xml_node>& list, std::map<std::string, int>& known) {
        known.clear();
        // emplace keeps the first index for duplicate content, so among equal entries the lowest
        // id is the one reused.
        for (size_t i = 0; i < list.size(); ++i) known.emplace(sheetxml::canonical(list[i]), static_cast<int>(i));
    };
    learn(xfs_, knownXfs_);
    learn(fonts_, knownFonts_);
    learn(borders_, knownBorders_);
}

int OoxmlStyles::keepUnique(pugi::xml_node parent, pugi::xml_node added, std::vector<pugi::xml_node>& list,
                            std::map<std::string, int>& known) {
    // The candidate index is list.size(), the position the appended node takes. With three fonts,
    // a clone equal to font 1 is removed and 1 is returned; otherwise 3 is returned and count
    // becomes 4.
    const auto [at, isNew] = known.emplace(sheetxml::canonical(added), static_cast<int>(list.size()));
    if (!isNew) {
        parent.remove_child(added);
        return at->second;
    }
    list.push_back(added);
    setCount(parent, list.size());
    changed_ = true;
    return at->second;
}

pugi::xml_node OoxmlStyles::xf(int index) const {
    // An out-of-range index falls back to format 0. With no formats the result is a null node,
    // whose attributes read as 0.
    if (index < 0 || index >= static_cast<int>(xfs_.size())) index = 0;
    return xfs_.empty() ? pugi::xml_node() : xfs_[static_cast<size_t>(index)];
}

int OoxmlStyles::cloneXf(int base, const char* attribute, int value, const char* applyAttribute) {
    // The whole base is copied, so every other attribute and child survives. The apply flag is
    // forced to "1" so the changed aspect takes effect.
    pugi::xml_node copy = cellXfs_.append_copy(xf(base));
    if (!copy.attribute(attribute)) copy.append_attribute(attribute);
    copy.attribute(attribute).set_value(value);
    if (!copy.attribute(applyAttribute)) copy.append_attribute(applyAttribute);
    copy.attribute(applyAttribute).set_value("1");
    return keepUnique(cellXfs_, copy, xfs_, knownXfs_);
}

int OoxmlStyles::numberFormat(int decimals) {
    // Zero or negative decimals use built-in id 1 and two decimals use id 2. Other counts get a
    // custom code, e.g. 3 gives "0.000".
    if (decimals <= 0) return 1;  // built in: "0"
    if (decimals == 2) return 2;  // built in: "0.00"
    const std::string code = "0." + std::string(static_cast<size_t>(decimals), '0');
    // A custom format with the same code is reused. Otherwise the new id is one above the highest
    // seen and at least 164: existing ids 164 and 170 give 171.
    int maxId = 163;  // custom formats begin at 164
    const std::string numFmt = name("numFmt");
    if (numFmts_) {
        for (pugi::xml_node n = numFmts_.child(numFmt.c_str()); n; n = n.next_sibling(numFmt.c_str())) {
            const int id = n.attribute("numFmtId").as_int();
            if (code == n.attribute("formatCode").value()) return id;
            maxId = std::max(maxId, id);
        }
    } else {
        // Prepending puts numFmts first, matching its place at the head of the collection order.
        numFmts_ = root_.prepend_child(name("numFmts").c_str());
    }
    pugi::xml_node n = numFmts_.append_child(numFmt.c_str());
    n.append_attribute("numFmtId").set_value(maxId + 1);
    n.append_attribute("formatCode").set_value(code.c_str());
    int count = 0;
    // The count is recounted from the children rather than incremented, so a missing or wrong
    // count is corrected.
    for (pugi::xml_node k = numFmts_.child(numFmt.c_str()); k; k = k.next_sibling(numFmt.c_str())) ++count;
    setCount(numFmts_, static_cast<size_t>(count));
    changed_ = true;
    return maxId + 1;
}

int OoxmlStyles::numberStyle(int base, int decimals) {
    const auto key = std::make_pair(base, decimals);
    if (const auto it = numberXf_.find(key); it != numberXf_.end()) return it->second;
    const int format = numberFormat(decimals);
    // A base that already uses the format is returned as it is, and no clone is made.
    const int result = xf(base).attribute("numFmtId").as_int() == format ? base : cloneXf(base, "numFmtId", format, "applyNumberFormat");
    numberXf_[key] = result;
    return result;
}

int OoxmlStyles::thinBorder(int borderId) {
    if (const auto it = thinBorderOf_.find(borderId); it != thinBorderOf_.end()) return it->second;
    // A missing or out-of-range border id gives a null base. allThin then starts false, so a new
    // border is built; an existing border is reused only when all four sides are already thin.
    const pugi::xml_node base = borderId >= 0 && borderId < static_cast<int>(borders_.size()) ? borders_[static_cast<size_t>(borderId)]
                                                                                           : pugi::xml_node();
    bool allThin = static_cast<bool>(base);
    for (const char* side : kThinSides)
        if (std::strcmp(base.child(name(side).c_str()).attribute("style").value(), "thin") != 0) allThin = false;
    int result = borderId;
    if (!allThin) {
        // Sides in the schema's order; diagonals and inner lines stay as they were.
        pugi::xml_node border = bordersNode_.append_child(name("border").c_str());
        // The base border's attributes are carried over to the new border; a null base has none.
        for (pugi::xml_attribute a : base.attributes()) border.append_attribute(a.name()).set_value(a.value());
        for (const char* side : kThinSides) {
            pugi::xml_node s = border.append_child(name(side).c_str());
            s.append_attribute("style").set_value("thin");
            s.append_child(name("color").c_str()).append_attribute("indexed").set_value(64);
        }
        // Diagonal, vertical and horizontal are copied after the sides. An empty diagonal is added
        // when the base has none, while vertical and horizontal appear only if present.
        for (const char* kept : {"diagonal", "vertical", "horizontal"}) {
            if (const pugi::xml_node k = base.child(name(kept).c_str()))
                border.append_copy(k);
            else if (std::strcmp(kept, "diagonal") == 0)
                border.append_child(name(kept).c_str());
        }
        result = keepUnique(bordersNode_, border, borders_, knownBorders_);
    }
    // The cache is keyed by the id as passed, including out-of-range ids.
    thinBorderOf_[borderId] = result;
    return result;
}

int OoxmlStyles::borderedStyle(int base) {
    if (const auto it = borderedXf_.find(base); it != borderedXf_.end()) return it->second;
    // The format's borderId, read as 0 when absent.
    const int borderId = xf(base).attribute("borderId").as_int();
    const int border = thinBorder(borderId);
    const int result = border == borderId ? base : cloneXf(base, "borderId", border, "applyBorder");
    borderedXf_[base] = result;
    return result;
}

int OoxmlStyles::boldFont(int fontId) {
    if (const auto it = boldFontOf_.find(fontId); it != boldFontOf_.end()) return it->second;
    // Out-of-range ids use font 0, which attach() guarantees exists.
    if (fontId < 0 || fontId >= static_cast<int>(fonts_.size())) fontId = 0;
    const pugi::xml_node base = fonts_[static_cast<size_t>(fontId)];
    const pugi::xml_node b = base.child(name("b").c_str());
    int result = fontId;
    if (!b || !truthy(b)) {
        pugi::xml_node font = fontsNode_.append_copy(base);
        while (pugi::xml_node old = font.child(name("b").c_str())) font.remove_child(old);
        font.prepend_child(name("b").c_str());
        result = keepUnique(fontsNode_, font, fonts_, knownFonts_);
    }
    boldFontOf_[fontId] = result;
    return result;
}

int OoxmlStyles::boldStyle(int base) {
    if (const auto it = boldXf_.find(base); it != boldXf_.end()) return it->second;
    const int fontId = xf(base).attribute("fontId").as_int();
    const int font = boldFont(fontId);
    const int result = font == fontId ? base : cloneXf(base, "fontId", font, "applyFont");
    boldXf_[base] = result;
    return result;
}

bool OoxmlStyles::isBold(int base) const {
    const int fontId = xf(base).attribute("fontId").as_int();
    // An out-of-range font id counts as not bold here, rather than falling back to font 0 as
    // boldFont does.
    if (fontId < 0 || fontId >= static_cast<int>(fonts_.size())) return false;
    const pugi::xml_node b = fonts_[static_cast<size_t>(fontId)].child(name("b").c_str());
    return b && truthy(b);
}

}  // namespace vexo::office

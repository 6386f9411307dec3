#pragma once

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace vexo::office {

// The cell styles of an OpenDocument spreadsheet. A changed look of a cell
// is an automatic style of content.xml derived from the cell's own: a copy
// of it when that is automatic too, else a style whose parent it is, so all
// the template gave the cell stays. A derived style equal to an automatic
// style already there is not added again.
class OdfCellStyles {
public:
    // `content` is changed (styles added); `common` (styles.xml) is only read
    // and may be empty.
    void attach(pugi::xml_document& content, const pugi::xml_document& common);

    // The empty name stands for a cell without a style of its own.
    std::string numberStyle(const std::string& base, int decimals);
    std::string borderedStyle(const std::string& base);
    std::string boldStyle(const std::string& base);
    bool isBold(const std::string& style) const;

private:
    std::string derive(const std::string& base, const std::string& change, const std::function<void(pugi::xml_node)>& apply);
    std::string dataStyle(int decimals);
    std::string uniqueName(const char* stem);
    pugi::xml_node properties(pugi::xml_node style, const char* kind);

    pugi::xml_node automatic_;
    std::map<std::string, pugi::xml_node> automaticCells_, commonCells_;
    pugi::xml_node defaultCell_;
    std::set<std::string> names_;
    std::map<std::string, std::string> byContent_;
    std::map<std::pair<std::string, std::string>, std::string> derived_;
    std::map<int, std::string> dataStyles_;
    int counter_ = 0;
};

}  // namespace vexo::office

#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vexo::office {

// The cell formats of an Office Open XML workbook (xl/styles.xml). A changed
// look of a cell is a format cloned from the cell's own, so everything else
// the template gave the cell stays; a clone equal to a format the workbook
// already has is not added again.
class OoxmlStyles {
public:
    // The workbook's styles; missing collections are created.
    void attach(pugi::xml_node styleSheet);
    // A style sheet for a workbook that has none.
    static const char* emptyStyleSheet();

    int numberStyle(int xf, int decimals);
    int borderedStyle(int xf);
    int boldStyle(int xf);
    bool isBold(int xf) const;

    bool changed() const { return changed_; }

private:
    std::string name(const char* local) const { return prefix_ + local; }
    pugi::xml_node xf(int index) const;
    int cloneXf(int base, const char* attribute, int value, const char* applyAttribute);
    // The index of `added` (just appended to `parent`), or of an equal entry
    // already there, in which case `added` is removed again.
    int keepUnique(pugi::xml_node parent, pugi::xml_node added, std::vector<pugi::xml_node>& list,
                   std::map<std::string, int>& known);
    int numberFormat(int decimals);
    int thinBorder(int borderId);
    int boldFont(int fontId);
    void index();

    std::string prefix_;
    pugi::xml_node root_, numFmts_, fontsNode_, bordersNode_, cellXfs_;
    std::vector<pugi::xml_node> xfs_, fonts_, borders_;
    std::map<std::pair<int, int>, int> numberXf_;
    std::map<int, int> borderedXf_, boldXf_, thinBorderOf_, boldFontOf_;
    std::map<std::string, int> knownXfs_, knownFonts_, knownBorders_;  // by content
    bool changed_ = false;
};

}  // namespace vexo::office

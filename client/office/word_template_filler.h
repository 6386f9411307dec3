#pragma once

#include "word_template.h"
#include "word_template_text.h"
#include "word_template_xml.h"
#include "zip_package.h"

#include <memory>
#include <utility>
#include <vector>

namespace vexo::office {

// What both families share: markers replaced in every part that shows
// text, and the cursor that walks the start table as Word's next-cell step
// does. Each family supplies its parts and its table primitives.
//
// The cursor holds the current row and its cells, so a step is constant
// work however long the table grows.
class TemplateFiller : public WordTemplate {
public:
    bool replaceAll(const QString& marker, const QString& value) override;
    bool findStart() override;
    void deleteColumnAfterStart() override;
    void write(const QString& value) override;
    void nextCell() override;
    void deleteCurrentRow() override;
    int tableRowCount() const override;

protected:
    explicit TemplateFiller(QString path) : path_(std::move(path)) {}

    // The main text first, then headers and footers.
    virtual std::vector<wordxml::XmlPart*> markerParts() = 0;
    virtual wordxml::XmlPart& body() = 0;
    virtual const wordtext::TextDialect& dialectOf(const wordxml::XmlPart& part) const = 0;

    virtual bool isTable(pugi::xml_node node) const = 0;
    virtual bool isRow(pugi::xml_node node) const = 0;
    virtual bool isCell(pugi::xml_node node) const = 0;
    // For an element that groups rows (header rows, a content control):
    // the element whose children hold them; null for any other.
    virtual pugi::xml_node groupContent(pugi::xml_node node) const = 0;
    // Rows of a table as a reader counts them.
    virtual int rowCount(pugi::xml_node table) const { return static_cast<int>(rowsOf(table).size()); }
    // The cells of a row a reader sees, merged-over ones left out.
    virtual std::vector<pugi::xml_node> cellsOf(pugi::xml_node row) const = 0;
    // Makes the row a single row of single cells before the cursor stands in it.
    virtual void enterRow(pugi::xml_node) {}
    // A new row after `last`, shaped like it, its cells empty.
    virtual pugi::xml_node appendRowLike(pugi::xml_node last) = 0;
    // Replaces what the cell holds by `value`, formatted as its first character was.
    virtual void setCellText(pugi::xml_node cell, const QString& value) = 0;
    virtual void removeRow(pugi::xml_node table, pugi::xml_node row) = 0;
    // The grid columns a cell covers: first and count.
    virtual std::pair<int, int> gridColumns(pugi::xml_node cell) const = 0;
    virtual void deleteGridColumn(pugi::xml_node table, int column) = 0;

    pugi::xml_node cellAround(pugi::xml_node node) const { return nearest(node, &TemplateFiller::isCell); }
    pugi::xml_node rowOf(pugi::xml_node cell) const { return nearest(cell, &TemplateFiller::isRow); }
    pugi::xml_node tableOf(pugi::xml_node cell) const { return nearest(cell, &TemplateFiller::isTable); }
    // The rows of a table in order, grouped ones included; one element may
    // stand for several equal rows.
    std::vector<pugi::xml_node> rowsOf(pugi::xml_node table) const;
    // The row after `row` in its table, or null.
    pugi::xml_node nextRow(pugi::xml_node row) const;

    const QString& path() const { return path_; }
    // Before the body is written: the shape kept for added rows leaves it.
    void dropRowShape();

private:
    pugi::xml_node nearest(pugi::xml_node node, bool (TemplateFiller::*is)(pugi::xml_node) const) const;
    pugi::xml_node firstRowIn(pugi::xml_node group) const;
    void collectRows(pugi::xml_node parent, std::vector<pugi::xml_node>& out) const;

    pugi::xml_node cell() const { return index_ < cells_.size() ? cells_[index_] : pugi::xml_node(); }
    // Puts the cursor on `cell` of `row`; false when the row shows no such cell.
    bool standIn(pugi::xml_node row, pugi::xml_node cell);
    // The cell after the cursor's without moving or appending; null at the table's end.
    pugi::xml_node peekNext() const;
    void forgetCursor();

    QString path_;
    pugi::xml_node table_;
    pugi::xml_node startCell_;
    pugi::xml_node row_;
    std::vector<pugi::xml_node> cells_;  // of row_
    size_t index_ = 0;
    bool markerPending_ = false;  // "[начало]" still stands in the start cell
    bool fresh_ = false;          // the cursor just stepped in: a write replaces the cell's text
    pugi::xml_node lastAdded_;  // the row the last step past the end added
    pugi::xml_node rowShape_;   // its shape, emptied, for the rows after it
};

// The families, once the package has told which one it is.
std::unique_ptr<WordTemplate> openOoxmlTemplate(const QString& path, ZipPackage package);
std::unique_ptr<WordTemplate> openOdfTemplate(const QString& path, ZipPackage package);

}  // namespace vexo::office

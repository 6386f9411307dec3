// The OpenDocument side of SpreadsheetTemplate: the first table of
// content.xml with its runs of repeated rows and cells indexed once; a run
// is split where a cell inside it is written, so the rest keeps its look.
#include "office_error.h"
#include "spreadsheet_template_families.h"
#include "spreadsheet_template_odf_styles.h"
#include "spreadsheet_template_refs.h"
#include "spreadsheet_template_xml.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vexo::office {

namespace {

using sheetxml::utf8;

// MIME type of a saved template. save picks this or kDocumentType from the target path's suffix
// and writes the same value both to the mimetype part and to the manifest's root entry.
const char* const kTemplateType = "application/vnd.oasis.opendocument.spreadsheet-template";
const char* const kDocumentType = "application/vnd.oasis.opendocument.spreadsheet";

// Compares the qualified name exactly, prefix included, so an element must use the prefix written
// here to match.
bool named(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }
// A covered cell lies hidden under a merge but still takes a column, so indexing and column
// deletion count it like any other cell.
bool isCell(const pugi::xml_node& n) { return named(n, "table:table-cell") || named(n, "table:covered-table-cell"); }
// Wrappers that can hold rows. indexRows recurses into them, so rows inside a header block or a
// group keep their place in the sheet's numbering.
bool isRowHolder(const pugi::xml_node& n) {
    return named(n, "table:table-header-rows") || named(n, "table:table-rows") || named(n, "table:table-row-group");
}
bool isColumnHolder(const pugi::xml_node& n) {
    return named(n, "table:table-header-columns") || named(n, "table:table-columns") ||
           named(n, "table:table-column-group");
}

// The repeat count of a run. It is never below 1: a missing, zero or negative attribute all give
// 1, so every node moves the running position forward.
int repeatOf(const pugi::xml_node& n, const char* attribute) { return std::max(1, sheetxml::intAttribute(n, attribute, 1)); }

// The attributes that make a cell's value; a written cell loses them all.
const char* const kValueAttributes[] = {"office:value-type",   "office:value",      "office:date-value",
                                        "office:time-value",   "office:boolean-value", "office:string-value",
                                        "office:currency",     "calcext:value-type", "table:formula"};

// Attributes that hold lists of ranges.
const char* const kRangeLists[] = {"table:print-ranges", "table:cell-range-address", "table:target-range-address",
                                   "calcext:target-range-address"};

// Namespaces of what the filler writes into content.xml.
const char* const kNamespaces[][2] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"xmlns:calcext", "urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0"}};

// The text of a paragraph: blanks, tabs and breaks are elements.
void collectText(const pugi::xml_node& node, QString& out) {
    // Text nodes are appended as they are. A text:s with text:c="3" gives three spaces, and one
    // without text:c gives a single space. Unknown elements such as spans are walked into, but
    // annotations and notes are skipped so their text stays out of the cell's value.
    for (pugi::xml_node n : node.children()) {
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
            out += sheetxml::text(n.value());
        } else if (named(n, "text:s")) {
            out += QString(repeatOf(n, "text:c"), ' ');
        } else if (named(n, "text:tab")) {
            out += '\t';
        } else if (named(n, "text:line-break")) {
            out += '\n';
        } else if (n.type() == pugi::node_element && !named(n, "office:annotation") && !named(n, "text:note")) {
            collectText(n, out);
        }
    }
}

// One line as a paragraph; a reader collapses runs of blanks and drops
// leading and trailing ones, so those are written as counted spaces.
void appendParagraph(pugi::xml_node cell, const QString& line) {
    // Trace "a  b": at the blank run i=1 and j=3. The blank follows a word and precedes one, so "a
    // " goes into the text and the one blank left becomes a bare text:s, then "b" follows. For "
    // x" at the line start, both blanks become text:s with text:c="2".
    pugi::xml_node p = cell.append_child("text:p");
    QString run;
    // Pending plain text is written before each element is appended, so text and elements keep the
    // order they had in the line.
    const auto flush = [&] {
        if (!run.isEmpty()) p.append_child(pugi::node_pcdata).set_value(utf8(run).c_str());
        run.clear();
    };
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] == '\t') {
            flush();
            p.append_child("text:tab");
            ++i;
            continue;
        }
        if (line[i] != ' ') {
            run += line[i++];
            continue;
        }
        qsizetype j = i;
        while (j < line.size() && line[j] == ' ') ++j;
        int blanks = static_cast<int>(j - i);
        // A single plain blank is used only between two non-blank characters. A blank at the start
        // or end of the line, or right after a tab, is written only through text:s.
        if (i > 0 && j < line.size() && line[i - 1] != '\t') {
            run += ' ';  // one plain blank between words
            --blanks;
        }
        if (blanks > 0) {
            flush();
            pugi::xml_node s = p.append_child("text:s");
            // text:c is left out for one blank because a reader takes its absence as 1, just as
            // repeatOf does.
            if (blanks > 1) s.append_attribute("text:c") = blanks;
        }
        i = j;
    }
    flush();
}

// SpreadsheetTemplate over the first table of content.xml. rows_ maps 1-based first rows to row
// runs, and each run lazily maps first columns to cell runs. Every write goes through isolateCell,
// which first splits the surrounding runs so that only the addressed cell changes.
class OdfSpreadsheet final : public SpreadsheetTemplate {
public:
    OdfSpreadsheet(ZipPackage package, QString path);

    Family family() const override { return Family::OpenDocument; }
    void setText(int row, int column, const QString& value) override;
    void setNumber(int row, int column, double value, int decimals) override;
    void clear(int row, int column) override;
    QString text(int row, int column) const override;
    void setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn) override;
    void setBold(int row, int column) override;
    bool isBold(int row, int column) const override;
    void deleteColumn(int column) override;
    void setActiveCell(int row, int column) override;
    void save(const QString& path) override;

private:
    // A run of equal cells (or one) in a row, by its first column.
    struct CellRun {
        // The first table:table-cell or table:covered-table-cell of the run. The run's map key is
        // its first column.
        pugi::xml_node node;
        int count;
    };
    using CellIndex = std::map<int, CellRun>;
    // A run of equal rows (or one), by its first row; its cells indexed when
    // first asked for.
    struct RowRun {
        pugi::xml_node node;
        int count;
        // Null until cellAt or isolateCell indexes the row. It is shared, so copies of a RowRun
        // made in isolateRow keep one index. deleteColumn resets it because the cells move.
        std::shared_ptr<CellIndex> cells;
    };

    void indexRows();
    void indexColumns();
    static void indexCells(RowRun& row);
    const RowRun* rowAt(int row) const;
    const CellRun* cellAt(int row, int column) const;
    RowRun& isolateRow(int row);
    pugi::xml_node isolateCell(int row, int column);
    pugi::xml_node newRowNode(int repeat);
    std::string styleOf(int row, int column) const;
    std::string effectiveStyle(const pugi::xml_node& rowNode, const pugi::xml_node& cell, int column) const;
    void setStyle(pugi::xml_node cell, const std::string& style, const pugi::xml_node& rowNode, int column);
    void clearValue(pugi::xml_node cell);
    void deleteColumnFromRow(pugi::xml_node row, int column);
    void deleteColumnDefinition(int column);
    void dropColumnFromReferences(int column);
    void coverColumns(int columns);

    ZipPackage package_;
    QString path_;
    pugi::xml_document content_, styles_, settings_;
    OdfCellStyles cellStyles_;
    // The first table:table of the body; the other sheets are left untouched except for reference
    // rewriting.
    pugi::xml_node table_;
    QString sheetName_;
    // Keyed by first row. The runs are contiguous from row 1 because indexRows assigns positions
    // back to back.
    std::map<int, RowRun> rows_;
    int rowEnd_ = 1;  // first row after the table's rows
    // Column definitions (table:table-column) by first column. effectiveStyle reads their default
    // cell styles from here.
    std::map<int, CellRun> columns_;
    // The first column after the defined columns. coverColumns compares widestColumn_ against it.
    int columnEnd_ = 1;
    // The highest column any write isolated. save uses it so that written cells have column
    // definitions.
    int widestColumn_ = 0;
    // Set only when setActiveCell changes an item, so save rewrites settings.xml only then.
    bool settingsChanged_ = false;
};

// Parses content.xml, and styles.xml if the package has one; otherwise styles_ stays empty and the
// style lookups find nothing in it. Throws OfficeError when the body has no table. The namespace
// declarations and the style registry are set up before the indexes are built.
OdfSpreadsheet::OdfSpreadsheet(ZipPackage package, QString path) : package_(std::move(package)), path_(std::move(path)) {
    sheetxml::parsePart(content_, package_, QStringLiteral("content.xml"), path_);
    if (package_.has(QStringLiteral("styles.xml"))) sheetxml::parsePart(styles_, package_, QStringLiteral("styles.xml"), path_);
    pugi::xml_node root = content_.document_element();
    table_ = root.child("office:body").child("office:spreadsheet").child("table:table");
    if (!table_) throw OfficeError(path_, QStringLiteral("в книге нет листа"));
    sheetName_ = sheetxml::text(table_.attribute("table:name").value());
    // Declarations are added only where the root lacks them, so prefixes the file already binds
    // stay as they are while the prefixes used by written elements and attributes are declared.
    for (const auto& [attribute, uri] : kNamespaces)
        if (!root.attribute(attribute)) root.append_attribute(attribute) = uri;
    cellStyles_.attach(content_, styles_);
    indexRows();
    indexColumns();
}

// The generic lambda takes itself as a parameter so it can recurse. Example: a row repeated 3
// times followed by a single row gives keys 1 and 4, and rowEnd_ becomes 5.
void OdfSpreadsheet::indexRows() {
    rows_.clear();
    int next = 1;
    const auto walk = [&](pugi::xml_node holder, auto& self) -> void {
        for (pugi::xml_node n : holder.children()) {
            if (named(n, "table:table-row")) {
                const int count = repeatOf(n, "table:number-rows-repeated");
                rows_[next] = {n, count, nullptr};
                next += count;
            } else if (isRowHolder(n)) {
                self(n, self);
            }
        }
    };
    walk(table_, walk);
    rowEnd_ = next;
}

void OdfSpreadsheet::indexColumns() {
    columns_.clear();
    int next = 1;
    const auto walk = [&](pugi::xml_node holder, auto& self) -> void {
        for (pugi::xml_node n : holder.children()) {
            if (named(n, "table:table-column")) {
                const int count = repeatOf(n, "table:number-columns-repeated");
                columns_[next] = {n, count};
                next += count;
            } else if (isColumnHolder(n)) {
                self(n, self);
            }
        }
    };
    walk(table_, walk);
    columnEnd_ = next;
}

// Only the row's direct children are counted. Example: a cell repeated 2 times, then a covered
// cell, then one more cell gives keys 1, 3 and 4.
void OdfSpreadsheet::indexCells(RowRun& row) {
    row.cells = std::make_shared<CellIndex>();
    int next = 1;
    for (pugi::xml_node n : row.node.children()) {
        if (!isCell(n)) continue;
        const int count = repeatOf(n, "table:number-columns-repeated");
        (*row.cells)[next] = {n, count};
        next += count;
    }
}

// upper_bound followed by a step back finds the last run starting at or before row. Example: with
// runs at 1 (3 rows) and 4 (1 row), row 3 steps back from key 4 to run 1, and 3 < 1+3 holds. Rows
// before the first run, or at rowEnd_ and beyond, give null.
const OdfSpreadsheet::RowRun* OdfSpreadsheet::rowAt(int row) const {
    auto it = rows_.upper_bound(row);
    if (it == rows_.begin()) return nullptr;
    --it;
    return row < it->first + it->second.count ? &it->second : nullptr;
}

// Finds the cell run covering a column the same way rowAt finds the row run. Null when the row is
// absent or the column lies past the row's last cell.
const OdfSpreadsheet::CellRun* OdfSpreadsheet::cellAt(int row, int column) const {
    const RowRun* r = rowAt(row);
    if (!r) return nullptr;
    if (!r->cells) indexCells(const_cast<RowRun&>(*r));  // an index only, built on first use
    auto it = r->cells->upper_bound(column);
    if (it == r->cells->begin()) return nullptr;
    --it;
    return column < it->first + it->second.count ? &it->second : nullptr;
}

// Creates a row element carrying the given repeat, without indexing it; the callers add it to
// rows_.
pugi::xml_node OdfSpreadsheet::newRowNode(int repeat) {
    // After the last row, outside any header or group that holds it.
    pugi::xml_node after;
    // The new row goes after the top-level ancestor of the last row, so it does not land inside a
    // header block or group. Without rows, it goes after the last column definition, or first in
    // the table.
    if (!rows_.empty()) {
        after = rows_.rbegin()->second.node;
        while (after.parent() != table_) after = after.parent();
    } else {
        for (pugi::xml_node n : table_.children())
            if (named(n, "table:table-column") || isColumnHolder(n)) after = n;
    }
    pugi::xml_node row = after ? table_.insert_child_after("table:table-row", after) : table_.prepend_child("table:table-row");
    sheetxml::setRepeat(row, "table:number-rows-repeated", repeat);
    return row;
}

// Returns a run of exactly one row at the given position. Past rowEnd_ it first appends a gap run
// to keep rows_ contiguous. Inside a run of 5 starting at row 2, row 4 leaves copies for rows 2–3
// and 5–6, and the original node becomes row 4.
OdfSpreadsheet::RowRun& OdfSpreadsheet::isolateRow(int row) {
    if (row >= rowEnd_) {
        if (row > rowEnd_) {
            pugi::xml_node gap = newRowNode(row - rowEnd_);
            gap.append_child("table:table-cell");  // a row holds at least one cell
            rows_[rowEnd_] = {gap, row - rowEnd_, nullptr};
        }
        // A freshly made row has no cells, so it gets an empty index directly instead of being
        // indexed later.
        rows_[row] = {newRowNode(1), 1, std::make_shared<CellIndex>()};
        rowEnd_ = row + 1;
        return rows_[row];
    }
    auto it = std::prev(rows_.upper_bound(row));
    const int first = it->first;
    // The run is copied before erase because erasing the iterator destroys the value it points to.
    RowRun run = it->second;
    if (run.count == 1) return it->second;
    const int before = row - first, after = first + run.count - 1 - row;
    pugi::xml_node parent = run.node.parent();
    rows_.erase(it);
    if (before > 0) {
        // The copies carry the row's cells and attributes, so the split-off rows look as before.
        // They start unindexed, while the isolated row keeps its index because its node is
        // unchanged.
        pugi::xml_node copy = parent.insert_copy_before(run.node, run.node);
        sheetxml::setRepeat(copy, "table:number-rows-repeated", before);
        rows_[first] = {copy, before, nullptr};
    }
    if (after > 0) {
        pugi::xml_node copy = parent.insert_copy_after(run.node, run.node);
        sheetxml::setRepeat(copy, "table:number-rows-repeated", after);
        rows_[row + 1] = {copy, after, nullptr};
    }
    sheetxml::setRepeat(run.node, "table:number-rows-repeated", 1);
    run.count = 1;
    return rows_[row] = run;
}

// Does for cells within the isolated row what isolateRow does for rows. Example: if the row's
// cells cover columns 1–3 and column 6 is asked for, a gap cell repeated 2 times goes at 4 and a
// new single cell at 6.
pugi::xml_node OdfSpreadsheet::isolateCell(int row, int column) {
    RowRun& r = isolateRow(row);
    if (!r.cells) indexCells(r);
    CellIndex& cells = *r.cells;
    // end is the first column past the row's last cell, or 1 for a row with no cells.
    const int end = cells.empty() ? 1 : cells.rbegin()->first + cells.rbegin()->second.count;
    widestColumn_ = std::max(widestColumn_, column);
    if (column >= end) {
        if (column > end) {
            pugi::xml_node gap = r.node.append_child("table:table-cell");
            sheetxml::setRepeat(gap, "table:number-columns-repeated", column - end);
            cells[end] = {gap, column - end};
        }
        pugi::xml_node cell = r.node.append_child("table:table-cell");
        cells[column] = {cell, 1};
        return cell;
    }
    auto it = std::prev(cells.upper_bound(column));
    const int first = it->first;
    const CellRun run = it->second;
    // A cell that is already single is returned as it is, with no copying.
    if (run.count == 1) return run.node;
    const int before = column - first, after = first + run.count - 1 - column;
    cells.erase(it);
    if (before > 0) {
        pugi::xml_node copy = r.node.insert_copy_before(run.node, run.node);
        sheetxml::setRepeat(copy, "table:number-columns-repeated", before);
        cells[first] = {copy, before};
    }
    if (after > 0) {
        pugi::xml_node copy = r.node.insert_copy_after(run.node, run.node);
        sheetxml::setRepeat(copy, "table:number-columns-repeated", after);
        cells[column + 1] = {copy, after};
    }
    sheetxml::setRepeat(run.node, "table:number-columns-repeated", 1);
    cells[column] = {run.node, 1};
    return run.node;
}

// The style a cell shows: its own, else its row's default, else its column's.
std::string OdfSpreadsheet::effectiveStyle(const pugi::xml_node& rowNode, const pugi::xml_node& cell, int column) const {
    if (const char* own = cell.attribute("table:style-name").value(); *own) return own;
    if (const char* ofRow = rowNode.attribute("table:default-cell-style-name").value(); *ofRow) return ofRow;
    auto it = columns_.upper_bound(column);
    if (it != columns_.begin()) {
        --it;
        if (column < it->first + it->second.count) return it->second.node.attribute("table:default-cell-style-name").value();
    }
    return {};
}

std::string OdfSpreadsheet::styleOf(int row, int column) const {
    const RowRun* r = rowAt(row);
    const CellRun* c = cellAt(row, column);
    return effectiveStyle(r ? r->node : pugi::xml_node(), c ? c->node : pugi::xml_node(), column);
}

void OdfSpreadsheet::setStyle(pugi::xml_node cell, const std::string& style, const pugi::xml_node& rowNode, int column) {
    // Nothing is written when the cell already shows the style through its row or column. Deriving
    // the same style again therefore adds no attribute.
    if (style == effectiveStyle(rowNode, cell, column)) return;
    if (!cell.attribute("table:style-name")) cell.append_attribute("table:style-name");
    cell.attribute("table:style-name") = style.c_str();
}

// Removes every value attribute and the cell's paragraphs. The next sibling is saved before each
// removal, because a removed node can no longer lead to its sibling.
void OdfSpreadsheet::clearValue(pugi::xml_node cell) {
    for (const char* a : kValueAttributes) cell.remove_attribute(a);
    for (pugi::xml_node n = cell.first_child(); n;) {
        const pugi::xml_node next = n.next_sibling();
        // Comments and pictures anchored in the cell stay.
        if (!named(n, "office:annotation") && !named(n, "draw:frame") && !named(n, "draw:custom-shape")) cell.remove_child(n);
        n = next;
    }
}

// Text that xmlSafe leaves empty ends as a blank cell, since the old value was already cleared.
// Each line becomes its own paragraph, and text() joins paragraphs with newlines, so multi-line
// text reads back the same.
void OdfSpreadsheet::setText(int row, int column, const QString& value) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = isolateCell(row, column);
    clearValue(cell);
    const QString safe = sheetxml::xmlSafe(value);
    if (safe.isEmpty()) return;
    cell.append_attribute("office:value-type") = "string";
    cell.append_attribute("calcext:value-type") = "string";
    for (const QString& line : safe.split('\n')) appendParagraph(cell, line);
}

// office:value holds the full number, and the paragraph holds the display text rounded to
// decimals; negative decimals count as 0. NaN and infinity leave the cell cleared. rowAt cannot be
// null here because isolateCell has just made the row.
void OdfSpreadsheet::setNumber(int row, int column, double value, int decimals) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = isolateCell(row, column);
    clearValue(cell);
    if (!std::isfinite(value)) return;  // no number a sheet can show
    decimals = std::max(decimals, 0);
    cell.append_attribute("office:value-type") = "float";
    cell.append_attribute("office:value") = utf8(sheetxml::numberText(value)).c_str();
    cell.append_attribute("calcext:value-type") = "float";
    cell.append_child("text:p").text().set(utf8(sheetxml::fixedText(value, decimals)).c_str());
    const RowRun& r = *rowAt(row);
    // The new style is derived from what the cell shows now, so its borders and weight stay while
    // its data style changes.
    setStyle(cell, cellStyles_.numberStyle(effectiveStyle(r.node, cell, column), decimals), r.node, column);
}

// A position with no cell holds no value, so it returns before isolateCell adds rows or splits
// runs.
void OdfSpreadsheet::clear(int row, int column) {
    checkCellAddress(path_, row, column);
    if (!cellAt(row, column)) return;
    clearValue(isolateCell(row, column));
}

// Numeric types give office:value as it is stored, not the rounded paragraph text. A cell of any
// other type gives its paragraphs and headings joined by newlines, and a position with no cell
// gives an empty string.
QString OdfSpreadsheet::text(int row, int column) const {
    const CellRun* c = cellAt(row, column);
    if (!c) return {};
    const char* type = c->node.attribute("office:value-type").value();
    if (std::strcmp(type, "float") == 0 || std::strcmp(type, "percentage") == 0 || std::strcmp(type, "currency") == 0)
        return sheetxml::text(c->node.attribute("office:value").value());
    QStringList paragraphs;
    for (pugi::xml_node p : c->node.children())
        if (named(p, "text:p") || named(p, "text:h")) {
            QString line;
            collectText(p, line);
            paragraphs << line;
        }
    return paragraphs.join('\n');
}

// Every cell of the block is isolated, so runs crossing it are split into single cells. rowAt is
// read after isolateCell, when the row surely exists.
void OdfSpreadsheet::setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    checkBlock(path_, firstRow, firstColumn, lastRow, lastColumn);
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            pugi::xml_node cell = isolateCell(r, c);
            const pugi::xml_node rowNode = rowAt(r)->node;
            setStyle(cell, cellStyles_.borderedStyle(effectiveStyle(rowNode, cell, c)), rowNode, c);
        }
}

void OdfSpreadsheet::setBold(int row, int column) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = isolateCell(row, column);
    const pugi::xml_node rowNode = rowAt(row)->node;
    setStyle(cell, cellStyles_.boldStyle(effectiveStyle(rowNode, cell, column)), rowNode, column);
}

// Reads through styleOf, which looks up runs without splitting them, so a query changes no XML.
bool OdfSpreadsheet::isBold(int row, int column) const {
    checkCellAddress(path_, row, column);
    return cellStyles_.isBold(styleOf(row, column));
}

// The cell at `column` leaves the row; a merge across it narrows.
void OdfSpreadsheet::deleteColumnFromRow(pugi::xml_node row, int column) {
    int at = 1;
    pugi::xml_node anchor;  // the last merge start seen
    int anchorColumn = 0;
    for (pugi::xml_node n = row.first_child(); n; n = n.next_sibling()) {
        if (!isCell(n)) continue;
        const int count = repeatOf(n, "table:number-columns-repeated");
        if (named(n, "table:table-cell") && n.attribute("table:number-columns-spanned")) {
            anchor = n;
            anchorColumn = at;
        }
        if (column < at + count) {
            const int span = anchor ? repeatOf(anchor, "table:number-columns-spanned") : 1;
            // Only a merge that really reaches the deleted column loses one column of span.
            if (anchor && anchor != n && column < anchorColumn + span)
                sheetxml::setRepeat(anchor, "table:number-columns-spanned", span - 1);  // a cell inside the merge
            // Within a repeated run, one fewer repeat removes the column; no node is removed.
            if (count > 1) {
                sheetxml::setRepeat(n, "table:number-columns-repeated", count - 1);
                return;
            }
            if (n == anchor && span > 1) {
                // The merge's first cell goes: the next covered cell starts it.
                for (pugi::xml_node next = n.next_sibling(); next; next = next.next_sibling()) {
                    if (!named(next, "table:covered-table-cell")) continue;
                    const int repeat = repeatOf(next, "table:number-columns-repeated");
                    pugi::xml_node start = next;
                    if (repeat > 1) {
                        start = row.insert_copy_before(next, next);
                        sheetxml::setRepeat(start, "table:number-columns-repeated", 1);
                        sheetxml::setRepeat(next, "table:number-columns-repeated", repeat - 1);
                    }
                    start.set_name("table:table-cell");
                    sheetxml::setRepeat(start, "table:number-columns-spanned", span - 1);
                    if (const pugi::xml_attribute rows = n.attribute("table:number-rows-spanned"))
                        start.append_attribute("table:number-rows-spanned") = rows.value();
                    if (const pugi::xml_attribute style = n.attribute("table:style-name"); style && !start.attribute("table:style-name"))
                        start.append_attribute("table:style-name") = style.value();
                    break;
                }
            }
            row.remove_child(n);
            // A row must keep one cell, so an empty one is added when the last one goes.
            if (!row.find_child(isCell)) row.append_child("table:table-cell");
            return;
        }
        at += count;
    }
}

// Shrinks a repeated definition, or removes a single one together with any wrapper left holding no
// column. A column without a definition changes nothing. Ends by re-indexing because positions
// shift.
void OdfSpreadsheet::deleteColumnDefinition(int column) {
    auto it = columns_.upper_bound(column);
    if (it == columns_.begin()) return;
    --it;
    if (column >= it->first + it->second.count) return;
    pugi::xml_node node = it->second.node;
    if (it->second.count > 1) {
        sheetxml::setRepeat(node, "table:number-columns-repeated", it->second.count - 1);
    } else {
        pugi::xml_node parent = node.parent();
        parent.remove_child(node);
        while (parent != table_ && !parent.find_child([](const pugi::xml_node& n) { return named(n, "table:table-column") || isColumnHolder(n); })) {
            pugi::xml_node up = parent.parent();
            up.remove_child(parent);
            parent = up;
        }
    }
    indexColumns();
}

// Each row run's node is processed once, since the repeated rows of a run share it. Cell indexes
// are dropped because every key past the column moves.
void OdfSpreadsheet::deleteColumn(int column) {
    checkCellAddress(path_, 1, column);
    deleteColumnDefinition(column);
    for (auto& [first, run] : rows_) {
        deleteColumnFromRow(run.node, column);
        run.cells.reset();
    }
    dropColumnFromReferences(column);
    if (widestColumn_ >= column) --widestColumn_;
}

// Formulas, print ranges, named and database ranges of the whole document
// that point into the table.
void OdfSpreadsheet::dropColumnFromReferences(int column) {
    // References to other sheets go through unchanged. References on this sheet are decided by
    // sheetrefs::dropColumn.
    const auto drop = [column](sheetrefs::RefRange& ref, bool onSheet) { return !onSheet || sheetrefs::dropColumn(ref, column); };
    // inTable is true only inside table_, so formulas there are rewritten as belonging to this
    // sheet. Entering any other table:table resets it to false.
    const auto visit = [&](pugi::xml_node node, bool inTable, auto& self) -> void {
        for (pugi::xml_attribute a : node.attributes()) {
            if (std::strcmp(a.name(), "table:formula") == 0 || std::strcmp(a.name(), "table:expression") == 0) {
                a = utf8(sheetrefs::rewriteOdfFormula(sheetxml::text(a.value()), sheetName_, inTable, drop)).c_str();
                continue;
            }
            for (const char* list : kRangeLists)
                if (std::strcmp(a.name(), list) == 0) {
                    const QString kept = sheetrefs::rewriteOdfRangeList(sheetxml::text(a.value()), sheetName_, drop);
                    // When rewriting leaves no range, the attribute keeps its old text.
                    if (!kept.isEmpty()) a = utf8(kept).c_str();
                }
        }
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) {
                const bool table = named(child, "table:table") ? child == table_ : inTable;
                self(child, table, self);
            }
    };
    visit(content_.document_element().child("office:body"), false, visit);
}

// Files without settings.xml are left alone. The part is parsed on the first call only. The cursor
// items are 0-based, so row 1, column 1 is written as 0, 0.
void OdfSpreadsheet::setActiveCell(int row, int column) {
    checkCellAddress(path_, row, column);
    if (!package_.has(QStringLiteral("settings.xml"))) return;
    if (!settings_.document_element()) sheetxml::parsePart(settings_, package_, QStringLiteral("settings.xml"), path_);
    // The view keeps a cursor per table; a file without one is left as it is.
    const std::string sheet = utf8(sheetName_);
    for (pugi::xpath_node active : settings_.select_nodes("//config:config-item[@config:name='ActiveTable']")) {
        active.node().text() = sheet.c_str();
        settingsChanged_ = true;
    }
    for (pugi::xpath_node tables : settings_.select_nodes("//config:config-item-map-named[@config:name='Tables']"))
        for (pugi::xml_node entry : tables.node().children("config:config-item-map-entry")) {
            if (sheet != entry.attribute("config:name").value()) continue;
            for (pugi::xml_node item : entry.children("config:config-item")) {
                const char* name = item.attribute("config:name").value();
                if (std::strcmp(name, "CursorPositionX") == 0) item.text() = column - 1;
                else if (std::strcmp(name, "CursorPositionY") == 0) item.text() = row - 1;
                else continue;
                settingsChanged_ = true;
            }
        }
}

// Cells written right of the table's columns get columns of their own.
void OdfSpreadsheet::coverColumns(int columns) {
    if (columns < columnEnd_) return;
    pugi::xml_node after;
    for (pugi::xml_node n : table_.children())
        if (named(n, "table:table-column") || isColumnHolder(n)) after = n;
    pugi::xml_node added = after ? table_.insert_child_after("table:table-column", after) : table_.prepend_child("table:table-column");
    sheetxml::setRepeat(added, "table:number-columns-repeated", columns - columnEnd_ + 1);
    indexColumns();
}

// coverColumns runs before content.xml is serialized so the added columns are saved. The manifest
// root entry gets the same media type as the mimetype part. path_ still names the opened file in
// parse errors.
void OdfSpreadsheet::save(const QString& path) {
    coverColumns(widestColumn_);
    package_.setPart(QStringLiteral("content.xml"), sheetxml::serialize(content_));
    if (settingsChanged_) package_.setPart(QStringLiteral("settings.xml"), sheetxml::serialize(settings_));
    const char* type = savedAsTemplate(path) ? kTemplateType : kDocumentType;
    package_.setPart(QStringLiteral("mimetype"), QByteArray(type));
    if (package_.has(QStringLiteral("META-INF/manifest.xml"))) {
        pugi::xml_document manifest;
        sheetxml::parsePart(manifest, package_, QStringLiteral("META-INF/manifest.xml"), path_);
        for (pugi::xml_node entry : manifest.document_element().children())
            if (std::strcmp(entry.attribute("manifest:full-path").value(), "/") == 0) {
                if (!entry.attribute("manifest:media-type")) entry.append_attribute("manifest:media-type");
                entry.attribute("manifest:media-type") = type;
            }
        package_.setPart(QStringLiteral("META-INF/manifest.xml"), sheetxml::serialize(manifest));
    }
    package_.write(path);
}

}  // namespace

// The OpenDocument side of SpreadsheetTemplate::open. It takes over the package, and the
// constructor throws OfficeError for a file without a table.
std::unique_ptr<SpreadsheetTemplate> openOpenDocumentSpreadsheet(ZipPackage package, const QString& path) {
    return std::make_unique<OdfSpreadsheet>(std::move(package), path);
}

}  // namespace vexo::office

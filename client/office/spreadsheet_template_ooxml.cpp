// The Office Open XML side of SpreadsheetTemplate: the first worksheet's
// rows and cells indexed once, values written as shared strings or numbers,
// looks as cloned cell formats, everything serialised at save.
#include "office_error.h"
#include "spreadsheet_template_families.h"
#include "spreadsheet_template_ooxml_parts.h"
#include "spreadsheet_template_ooxml_styles.h"
#include "spreadsheet_template_refs.h"
#include "spreadsheet_template_xml.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace vexo::office {

namespace {

using sheetxml::utf8;

// The children of a worksheet in the schema's order.
const std::initializer_list<std::string> kWorksheetOrder = {
    "sheetPr",       "dimension",      "sheetViews",     "sheetFormatPr",   "cols",           "sheetData",
    "sheetCalcPr",   "sheetProtection", "protectedRanges", "scenarios",     "autoFilter",     "sortState",
    "dataConsolidate", "customSheetViews", "mergeCells", "phoneticPr",      "conditionalFormatting",
    "dataValidations", "hyperlinks",   "printOptions",   "pageMargins",     "pageSetup",      "headerFooter"};

// Elements of a worksheet that hold ranges of it.
const char* const kRanged[] = {"mergeCell",  "conditionalFormatting", "dataValidation", "hyperlink",
                               "autoFilter", "ignoredError",          "protectedRange"};

// Only the literal values "1" and "true" count as set; a missing attribute or any other spelling,
// such as "TRUE" or "0", gives false.
bool truthy(const pugi::xml_attribute& a) {
    return a && (std::strcmp(a.value(), "1") == 0 || std::strcmp(a.value(), "true") == 0);
}

// Strips the namespace prefix up to the first colon, so "x:row" gives "row"; a name without a
// colon comes back whole.
const char* localName(const pugi::xml_node& node) {
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Shared strings escape characters XML cannot carry as "_xHHHH_".
QString decodeEscapes(const QString& s) {
    // Without "_x" there can be no escape, so the input comes back unchanged and nothing is
    // copied.
    if (!s.contains(QStringLiteral("_x"))) return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // An escape is exactly seven characters, "_x", four hex digits, "_"; the check `i + 6 <
        // s.size()` makes sure the closing underscore exists before it is read.
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            bool ok = false;
            // If the four characters are not hex, `ok` stays false and the underscore falls
            // through to be copied as plain text.
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Skips the rest of the escape; with the loop's increment, "_x000D_" at position 0
                // resumes at position 7.
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// A written text that itself looks like an escape keeps its underscore.
QString encodeEscapes(const QString& s) {
    // Only an underscore that starts a valid-looking escape is replaced, by "_x005F_". For
    // example, "_x0041_" becomes "_x005F_x0041_", which decodeEscapes turns back into "_x0041_"
    // instead of "A".
    if (!s.contains(QStringLiteral("_x"))) return s;
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        bool hex = s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_';
        // `hex` is reused as the success flag of the conversion, so it drops to false when the
        // four characters are not hex digits.
        if (hex) s.mid(i + 2, 4).toUShort(&hex, 16);
        out += hex ? QStringLiteral("_x005F_") : QString(s[i]);
    }
    return out;
}

// Edits the first worksheet of the package in memory. `rows_` mirrors the `<row>` and `<c>` nodes
// of `sheet_`, so every change to the DOM must keep that map in step. Shared strings, styles and
// the workbook part are written back only at save.
class OoxmlSpreadsheet final : public SpreadsheetTemplate {
public:
    OoxmlSpreadsheet(ZipPackage package, QString path);

    Family family() const override { return Family::OfficeOpenXml; }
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
    // `cells` maps column numbers to the `<c>` nodes of this row, ordered as they appear in the
    // DOM.
    struct Row {
        pugi::xml_node node;
        std::map<int, pugi::xml_node> cells;
    };
    // An inclusive column span taken from a `<col>` element. Only spans whose style index is not
    // zero are kept.
    struct ColumnStyle {
        int first, last, style;
    };

    // Adds the worksheet root's namespace prefix, colon included, so that lookups also match
    // documents written with prefixed elements.
    std::string n(const char* local) const { return prefix_ + local; }
    void indexSheet();
    void expandSharedFormulas();
    void readSharedStrings();
    void readColumnStyles();
    pugi::xml_node cellAt(int row, int column) const;
    Row& ensureRow(int row);
    pugi::xml_node ensureCell(int row, int column);
    int baseStyle(const Row* row, int column) const;
    int styleOf(int row, int column) const;
    void setStyle(pugi::xml_node cell, int style);
    void clearValue(pugi::xml_node cell);
    void appendValue(pugi::xml_node cell, const char* element, const QString& value);
    int sharedString(const QString& value);
    void dropColumnFromRanges(int column);
    void dropColumnFromOtherSheets(int column);
    void updateDimension();
    void forgetFormulaResults();
    int sharedStringUses() const;

    ZipPackage package_;
    QString path_;
    ooxml::Parts parts_;
    QString sheetPart_, sheetName_;
    pugi::xml_document sheet_, strings_, stylesXml_;
    QString stringsPart_, stylesPart_;
    OoxmlStyles styles_;
    std::string prefix_;
    pugi::xml_node sheetData_;
    // Ordered by row number, in the same order as the `<row>` nodes under `sheetData_`. ensureRow
    // relies on this to insert new rows in place.
    std::map<int, Row> rows_;
    std::vector<ColumnStyle> columnStyles_;
    // Position in this vector is the shared-string index that cells store. It holds rich entries
    // too, so the indices line up with the part.
    std::vector<QString> sst_;
    QHash<QString, int> sstIndex_;  // plain entries, for reuse
    // Set once a string has been appended, so save writes the part even if it did not exist at
    // open.
    bool stringsChanged_ = false;
    int usesAtOpen_ = 0;  // of shared strings on this sheet
    // Any edit of cells sets this; save then drops the cached formula results.
    bool cellsChanged_ = false;
};

// `parts_` is built from `package_` and `path_` in the initialiser list. That works because both
// members are declared before it.
OoxmlSpreadsheet::OoxmlSpreadsheet(ZipPackage package, QString path)
    : package_(std::move(package)), path_(std::move(path)), parts_(package_, path_) {
    sheetPart_ = parts_.sheets().front().part;
    sheetName_ = parts_.sheets().front().name;
    sheetxml::parsePart(sheet_, package_, sheetPart_, path_);
    // The prefix keeps its colon: "x:worksheet" gives "x:", and an unprefixed root gives an empty
    // prefix.
    const std::string rootName = sheet_.document_element().name();
    const auto colon = rootName.find(':');
    prefix_ = colon == std::string::npos ? std::string() : rootName.substr(0, colon + 1);
    // Any other root element, for example a chart sheet, makes the constructor throw an
    // OfficeError.
    if (std::strcmp(localName(sheet_.document_element()), "worksheet") != 0)
        throw OfficeError(path_, QStringLiteral("первый лист книги не является таблицей"));

    stylesPart_ = parts_.partOfType(ooxml::kRelStyles);
    // With no styles part, a new one is registered and filled from the empty style sheet. save
    // writes it because the package does not hold that part yet.
    if (stylesPart_.isEmpty() || !package_.has(stylesPart_)) {
        stylesPart_ = parts_.addWorkbookPart(QStringLiteral("styles.xml"), ooxml::kRelStyles, ooxml::kTypeStyles);
        stylesXml_.load_string(OoxmlStyles::emptyStyleSheet());
    } else {
        sheetxml::parsePart(stylesXml_, package_, stylesPart_, path_);
    }
    styles_.attach(stylesXml_.document_element());
    readSharedStrings();
    indexSheet();
    readColumnStyles();
}

// If the part is missing, `stringsPart_` is left empty. sharedString treats that as the signal to
// create the part on the first write.
void OoxmlSpreadsheet::readSharedStrings() {
    stringsPart_ = parts_.partOfType(ooxml::kRelSharedStrings);
    if (stringsPart_.isEmpty() || !package_.has(stringsPart_)) {
        stringsPart_.clear();
        return;
    }
    sheetxml::parsePart(strings_, package_, stringsPart_, path_);
    // Only `si` elements take an index, counted in document order.
    for (pugi::xml_node si : strings_.document_element().children()) {
        if (std::strcmp(localName(si), "si") != 0) continue;
        // Plain text, or the runs of a rich one; phonetic hints are no text.
        QString value;
        bool plain = true;
        for (pugi::xml_node part : si.children()) {
            const char* kind = localName(part);
            if (std::strcmp(kind, "t") == 0) {
                value += sheetxml::text(part.child_value());
            } else if (std::strcmp(kind, "r") == 0) {
                plain = false;
                for (pugi::xml_node t : part.children())
                    if (std::strcmp(localName(t), "t") == 0) value += sheetxml::text(t.child_value());
            }
        }
        value = decodeEscapes(value);
        // Rich entries stay in `sst_` so the indices stay right, but they are left out of
        // `sstIndex_`. Writing the same text therefore adds a new plain entry. Among duplicate
        // plain texts, the first index is the one reused.
        if (plain && !sstIndex_.contains(value)) sstIndex_.insert(value, static_cast<int>(sst_.size()));
        sst_.push_back(value);
    }
}

void OoxmlSpreadsheet::indexSheet() {
    pugi::xml_node root = sheet_.document_element();
    sheetData_ = root.child(n("sheetData").c_str());
    // A worksheet without `sheetData` gets one, placed at its schema position among the existing
    // children.
    if (!sheetData_) sheetData_ = sheetxml::ensureChildInOrder(root, n("sheetData"), kWorksheetOrder);
    int rowNumber = 0;
    bool shared = false;
    for (pugi::xml_node r = sheetData_.child(n("row").c_str()); r; r = r.next_sibling(n("row").c_str())) {
        // Producers may leave the numbers out: then they count on.
        rowNumber = sheetxml::intAttribute(r, "r", rowNumber + 1);
        if (!r.attribute("r")) r.append_attribute("r") = rowNumber;
        r.remove_attribute("spans");  // a hint only, stale once cells move
        Row& row = rows_[rowNumber];
        row.node = r;
        int columnNumber = 0;
        for (pugi::xml_node c = r.child(n("c").c_str()); c; c = c.next_sibling(n("c").c_str())) {
            int cr = 0, cc = 0;
            // A cell whose reference is missing or does not parse takes the column after the
            // previous cell: after B5 it becomes C5. Its `r` is then written, replacing any
            // unreadable value.
            if (sheetrefs::parseCell(sheetxml::text(c.attribute("r").value()), cr, cc)) {
                columnNumber = cc;
            } else {
                ++columnNumber;
                if (!c.attribute("r")) c.append_attribute("r");
                c.attribute("r") = utf8(sheetrefs::cellName(rowNumber, columnNumber)).c_str();
            }
            // If two nodes claim the same column, the later one replaces the earlier in the map.
            row.cells[columnNumber] = c;
            if (std::strcmp(c.child(n("f").c_str()).attribute("t").value(), "shared") == 0) shared = true;
        }
    }
    if (shared) expandSharedFormulas();
    // This count of shared-string cells at open is the baseline save uses to adjust the part's
    // total `count`.
    usesAtOpen_ = sharedStringUses();
}

// A shared formula is written once and meant for a block of cells; each cell
// gets its own copy so that cells can be overwritten or moved one by one.
void OoxmlSpreadsheet::expandSharedFormulas() {
    struct Master {
        int row, column;
        QString formula;
    };
    std::map<std::string, Master> masters;
    for (auto& [r, row] : rows_)
        for (auto& [c, cell] : row.cells) {
            const pugi::xml_node f = cell.child(n("f").c_str());
            // The master of a group is the cell whose shared formula carries `ref` and a non-empty
            // text. It is keyed by the group's `si`.
            if (std::strcmp(f.attribute("t").value(), "shared") == 0 && f.attribute("ref") && *f.child_value())
                masters[f.attribute("si").value()] = {r, c, sheetxml::text(f.child_value())};
        }
    for (auto& [r, row] : rows_)
        for (auto& [c, cell] : row.cells) {
            pugi::xml_node f = cell.child(n("f").c_str());
            if (std::strcmp(f.attribute("t").value(), "shared") != 0) continue;
            const auto m = masters.find(f.attribute("si").value());
            if (m != masters.end()) {
                // The cell's offset from the master is handed to moveRelative for each reference.
                // A master at row 2, column 3 and a cell at row 5, column 4 give dr = 3 and dc =
                // 1.
                const int dr = r - m->second.row, dc = c - m->second.column;
                const QString moved = sheetrefs::rewriteA1Formula(
                    m->second.formula, sheetName_, true,
                    [&](sheetrefs::RefRange& ref, bool) { return sheetrefs::moveRelative(ref, dr, dc); });
                f.text().set(utf8(moved).c_str());
            }
            // The sharing attributes are removed from every member, the master included. A member
            // whose master was not found keeps only the text it already had.
            f.remove_attribute("t");
            f.remove_attribute("si");
            f.remove_attribute("ref");
        }
    // The formula texts changed, so save will discard the stored results.
    cellsChanged_ = true;
}

// Columns without a style, or with style 0, are not recorded, because baseStyle would return 0 for
// them anyway.
void OoxmlSpreadsheet::readColumnStyles() {
    columnStyles_.clear();
    const pugi::xml_node cols = sheet_.document_element().child(n("cols").c_str());
    for (pugi::xml_node col = cols.child(n("col").c_str()); col; col = col.next_sibling(n("col").c_str()))
        if (const int style = sheetxml::intAttribute(col, "style", 0))
            columnStyles_.push_back({col.attribute("min").as_int(), col.attribute("max").as_int(), style});
}

// Returns a null node for a cell not present in the index; it never creates one.
pugi::xml_node OoxmlSpreadsheet::cellAt(int row, int column) const {
    const auto r = rows_.find(row);
    if (r == rows_.end()) return {};
    const auto c = r->second.cells.find(column);
    return c == r->second.cells.end() ? pugi::xml_node() : c->second;
}

OoxmlSpreadsheet::Row& OoxmlSpreadsheet::ensureRow(int row) {
    // lower_bound finds the first row at or after `row`. A new row goes just before it in the DOM,
    // keeping the rows ascending, or at the end when none follows.
    auto it = rows_.lower_bound(row);
    if (it != rows_.end() && it->first == row) return it->second;
    pugi::xml_node node = it != rows_.end() ? sheetData_.insert_child_before(n("row").c_str(), it->second.node)
                                            : sheetData_.append_child(n("row").c_str());
    node.append_attribute("r") = row;
    it = rows_.emplace_hint(it, row, Row{node, {}});
    return it->second;
}

pugi::xml_node OoxmlSpreadsheet::ensureCell(int row, int column) {
    Row& r = ensureRow(row);
    // The new cell goes before the next higher column, otherwise before `extLst`, which must stay
    // last in the row, otherwise at the end.
    auto it = r.cells.lower_bound(column);
    if (it != r.cells.end() && it->first == column) return it->second;
    pugi::xml_node cell;
    if (it != r.cells.end())
        cell = r.node.insert_child_before(n("c").c_str(), it->second);
    else if (const pugi::xml_node ext = r.node.child(n("extLst").c_str()))
        cell = r.node.insert_child_before(n("c").c_str(), ext);
    else
        cell = r.node.append_child(n("c").c_str());
    cell.append_attribute("r") = utf8(sheetrefs::cellName(row, column)).c_str();
    // A cell the template did not write shows the look of its row or column.
    if (const int style = baseStyle(&r, column)) cell.append_attribute("s") = style;
    r.cells.emplace_hint(it, column, cell);
    // Creating a cell counts as a change even when no value is written yet.
    cellsChanged_ = true;
    return cell;
}

// A row's style applies only when its `customFormat` is true. Otherwise the first column span that
// covers the column wins. Style 0 is the default when neither matches.
int OoxmlSpreadsheet::baseStyle(const Row* row, int column) const {
    if (row && truthy(row->node.attribute("customFormat"))) return sheetxml::intAttribute(row->node, "s", 0);
    for (const ColumnStyle& c : columnStyles_)
        if (column >= c.first && column <= c.last) return c.style;
    return 0;
}

int OoxmlSpreadsheet::styleOf(int row, int column) const {
    // An existing cell's own `s` decides, even when it is absent and so reads as 0. Row and column
    // styles only apply to cells that do not exist.
    if (const pugi::xml_node cell = cellAt(row, column)) return sheetxml::intAttribute(cell, "s", 0);
    const auto r = rows_.find(row);
    return baseStyle(r == rows_.end() ? nullptr : &r->second, column);
}

void OoxmlSpreadsheet::setStyle(pugi::xml_node cell, int style) {
    // Index 0 is the default format, so it is written by leaving the attribute out.
    if (style == 0) {
        cell.remove_attribute("s");
        return;
    }
    if (!cell.attribute("s")) cell.append_attribute("s");
    cell.attribute("s") = style;
}

// Removes every formula, value and inline string, plus the type. The style attribute `s` is kept,
// so the cell keeps its look.
void OoxmlSpreadsheet::clearValue(pugi::xml_node cell) {
    for (const char* kind : {"f", "v", "is"})
        while (pugi::xml_node child = cell.child(n(kind).c_str())) cell.remove_child(child);
    cell.remove_attribute("t");
    cellsChanged_ = true;
}

void OoxmlSpreadsheet::appendValue(pugi::xml_node cell, const char* element, const QString& value) {
    const pugi::xml_node ext = cell.child(n("extLst").c_str());
    // The value goes before the cell's `extLst`, if it has one, to keep the extension last.
    pugi::xml_node v = ext ? cell.insert_child_before(n(element).c_str(), ext) : cell.append_child(n(element).c_str());
    v.text().set(utf8(value).c_str());
}

// Reuses the index of an equal plain entry. Otherwise it appends a new `si` and returns its index.
int OoxmlSpreadsheet::sharedString(const QString& value) {
    if (const auto it = sstIndex_.constFind(value); it != sstIndex_.constEnd()) return it.value();
    // The first new string in a workbook without shared strings registers the part and starts it
    // from an empty `sst` root.
    if (stringsPart_.isEmpty()) {
        stringsPart_ = parts_.addWorkbookPart(QStringLiteral("sharedStrings.xml"), ooxml::kRelSharedStrings,
                                              ooxml::kTypeSharedStrings);
        strings_.load_string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"/>)",
                             pugi::parse_default | pugi::parse_declaration);
    }
    const std::string rootName = strings_.document_element().name();
    // New entries use the prefix of the `sst` root, which may differ from the worksheet's.
    const std::string sstPrefix = rootName.substr(0, rootName.find(':') == std::string::npos ? 0 : rootName.find(':') + 1);
    pugi::xml_node t = strings_.document_element().append_child((sstPrefix + "si").c_str()).append_child((sstPrefix + "t").c_str());
    // Leading or trailing whitespace, or a line break, needs `xml:space="preserve"` or a reader
    // may trim it.
    if (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace() || value.contains('\n')))
        t.append_attribute("xml:space") = "preserve";
    // Only the part holds the escaped form; `sst_` and `sstIndex_` keep the text as given, the
    // same form readSharedStrings stores after decoding.
    t.text().set(utf8(encodeEscapes(value)).c_str());
    const int index = static_cast<int>(sst_.size());
    sst_.push_back(value);
    sstIndex_.insert(value, index);
    stringsChanged_ = true;
    return index;
}

void OoxmlSpreadsheet::setText(int row, int column, const QString& value) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = ensureCell(row, column);
    clearValue(cell);
    // If the text is empty after xmlSafe, the cell stays: cleared, without a value, but with its
    // style.
    const QString safe = sheetxml::xmlSafe(value);
    if (safe.isEmpty()) return;
    cell.append_attribute("t") = "s";
    appendValue(cell, "v", QString::number(sharedString(safe)));
}

void OoxmlSpreadsheet::setNumber(int row, int column, double value, int decimals) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = ensureCell(row, column);
    clearValue(cell);
    // Infinity or NaN leaves the cell cleared and its style untouched.
    if (!std::isfinite(value)) return;  // no number a sheet can show
    appendValue(cell, "v", sheetxml::numberText(value));
    // The number format is derived from the cell's current style, which ensureCell may have just
    // taken from its row or column. A negative `decimals` counts as 0.
    setStyle(cell, styles_.numberStyle(sheetxml::intAttribute(cell, "s", 0), std::max(decimals, 0)));
}

void OoxmlSpreadsheet::clear(int row, int column) {
    checkCellAddress(path_, row, column);
    // A cell that does not exist is not created just to be emptied.
    if (const pugi::xml_node cell = cellAt(row, column)) clearValue(cell);
}

QString OoxmlSpreadsheet::text(int row, int column) const {
    const pugi::xml_node cell = cellAt(row, column);
    if (!cell) return {};
    const char* type = cell.attribute("t").value();
    // An inline string is read from its plain `t` children and the `t` children of its runs, then
    // unescaped like a shared string.
    if (std::strcmp(type, "inlineStr") == 0) {
        QString out;
        for (pugi::xml_node t : cell.child(n("is").c_str()).children()) {
            if (std::strcmp(localName(t), "t") == 0) out += sheetxml::text(t.child_value());
            if (std::strcmp(localName(t), "r") == 0)
                for (pugi::xml_node rt : t.children())
                    if (std::strcmp(localName(rt), "t") == 0) out += sheetxml::text(rt.child_value());
        }
        return decodeEscapes(out);
    }
    const QString v = sheetxml::text(cell.child(n("v").c_str()).child_value());
    if (std::strcmp(type, "s") == 0) {
        bool ok = false;
        const int index = v.toInt(&ok);
        // A non-numeric or out-of-range index gives an empty text.
        return ok && index >= 0 && index < static_cast<int>(sst_.size()) ? sst_[static_cast<size_t>(index)] : QString();
    }
    // Any other type returns the stored value text as it is, for numbers, booleans and cached
    // formula results alike.
    return v;
}

void OoxmlSpreadsheet::setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    checkBlock(path_, firstRow, firstColumn, lastRow, lastColumn);
    // Every cell of the block is created if missing, so each one can carry its own bordered style.
    for (int r = firstRow; r <= lastRow; ++r)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            pugi::xml_node cell = ensureCell(r, c);
            setStyle(cell, styles_.borderedStyle(sheetxml::intAttribute(cell, "s", 0)));
        }
}

void OoxmlSpreadsheet::setBold(int row, int column) {
    checkCellAddress(path_, row, column);
    pugi::xml_node cell = ensureCell(row, column);
    setStyle(cell, styles_.boldStyle(sheetxml::intAttribute(cell, "s", 0)));
}

bool OoxmlSpreadsheet::isBold(int row, int column) const {
    checkCellAddress(path_, row, column);
    // Reads through styleOf, so asking never creates a cell.
    return styles_.isBold(styleOf(row, column));
}

void OoxmlSpreadsheet::deleteColumn(int column) {
    // Row 1 is a placeholder here, so that only the column gets checked.
    checkCellAddress(path_, 1, column);
    // References into other sheets pass through without calling dropColumn. Only references into
    // this sheet are handed to it.
    const auto drop = [column](sheetrefs::RefRange& ref, bool onSheet) { return !onSheet || sheetrefs::dropColumn(ref, column); };
    for (auto& [r, row] : rows_) {
        std::map<int, pugi::xml_node> moved;
        for (auto& [c, cell] : row.cells) {
            // A cell in the deleted column leaves the DOM. Cells to its right are renamed one
            // column to the left.
            if (c == column) {
                row.node.remove_child(cell);
                continue;
            }
            const int to = c > column ? c - 1 : c;
            if (to != c) cell.attribute("r") = utf8(sheetrefs::cellName(r, to)).c_str();
            if (pugi::xml_node f = cell.child(n("f").c_str())) {
                f.text().set(utf8(sheetrefs::rewriteA1Formula(sheetxml::text(f.child_value()), sheetName_, true, drop)).c_str());
                if (f.attribute("ref"))
                    f.attribute("ref") = utf8(sheetrefs::rewriteA1RangeList(sheetxml::text(f.attribute("ref").value()), drop)).c_str();
            }
            // The old columns ascend and the mapping keeps their order, so each entry can be
            // placed at the end.
            moved.emplace_hint(moved.end(), to, cell);
        }
        row.cells = std::move(moved);
    }
    pugi::xml_node cols = sheet_.document_element().child(n("cols").c_str());
    for (pugi::xml_node col = cols.child(n("col").c_str()); col;) {
        const pugi::xml_node next = col.next_sibling(n("col").c_str());
        const int first = col.attribute("min").as_int(), last = col.attribute("max").as_int();
        // Examples for deleting column 3: span 3..3 is removed; 5..6 becomes 4..5; 2..4 and 3..5
        // each lose one at the end and become 2..3 and 3..4.
        if (first == column && last == column) {
            cols.remove_child(col);
        } else if (first > column) {
            col.attribute("min") = first - 1;
            col.attribute("max") = last - 1;
        } else if (last >= column) {
            col.attribute("max") = last - 1;
        }
        col = next;
    }
    // A `cols` element left without any `col` is removed.
    if (cols && !cols.child(n("col").c_str())) sheet_.document_element().remove_child(cols);
    // Column spans changed, so the cached styles are rebuilt from the DOM.
    readColumnStyles();
    dropColumnFromRanges(column);
    dropColumnFromOtherSheets(column);
    cellsChanged_ = true;
}

// Merged cells, conditional formats, validations, links and the filter hold
// ranges of the sheet; a range left as one cell is no merge any more.
void OoxmlSpreadsheet::dropColumnFromRanges(int column) {
    const auto drop = [column](sheetrefs::RefRange& ref, bool) { return sheetrefs::dropColumn(ref, column); };
    // A merge survives only if dropColumn keeps it and it still spans more than one cell. Deleting
    // column C from B1:C1 drops the merge.
    const auto dropMerge = [column](sheetrefs::RefRange& ref, bool) {
        return sheetrefs::dropColumn(ref, column) && ref.isRange &&
               (ref.first.column != ref.last.column || ref.first.row != ref.last.row);
    };
    std::vector<pugi::xml_node> gone;
    for (pugi::xml_node holder : sheet_.document_element().children()) {
        // The cells and their formulas have already been handled above.
        if (holder == sheetData_) continue;
        // The lambda is passed to itself so it can recurse into nested elements, such as the
        // `cfRule` formulas inside a `conditionalFormatting`.
        const auto visit = [&](pugi::xml_node node, auto& self) -> void {
            const char* kind = localName(node);
            for (const char* ranged : kRanged) {
                if (std::strcmp(kind, ranged) != 0) continue;
                // Elements carry their ranges in `sqref` where that attribute exists, otherwise in
                // `ref`.
                const char* attribute = node.attribute("sqref") ? "sqref" : "ref";
                const QString list = sheetrefs::rewriteA1RangeList(
                    sheetxml::text(node.attribute(attribute).value()),
                    std::strcmp(kind, "mergeCell") == 0 ? sheetrefs::RefChange(dropMerge) : sheetrefs::RefChange(drop));
                // Elements left without any range are collected and removed after the walk, so the
                // tree is not changed while it is being traversed.
                if (list.isEmpty())
                    gone.push_back(node);
                else
                    node.attribute(attribute) = utf8(list).c_str();
            }
            // Formulas inside conditional formats and validations are rewritten like cell
            // formulas.
            if (std::strcmp(kind, "formula") == 0 || std::strcmp(kind, "formula1") == 0 || std::strcmp(kind, "formula2") == 0)
                node.text().set(utf8(sheetrefs::rewriteA1Formula(sheetxml::text(node.child_value()), sheetName_, true,
                                                                 [&](sheetrefs::RefRange& ref, bool onSheet) {
                                                                     return !onSheet || sheetrefs::dropColumn(ref, column);
                                                                 }))
                                    .c_str());
            for (pugi::xml_node child : node.children())
                if (child.type() == pugi::node_element) self(child, self);
        };
        visit(holder, visit);
    }
    for (pugi::xml_node node : gone) {
        pugi::xml_node parent = node.parent();
        parent.remove_child(node);
        // A container's `count` is set to the number of children it has left.
        if (pugi::xml_attribute count = parent.attribute("count")) count = static_cast<int>(std::distance(parent.begin(), parent.end()));
        // A container directly under the worksheet that is now empty, such as `mergeCells` after
        // its last merge, goes too.
        if (!parent.first_child() && parent.parent() == sheet_.document_element()) parent.parent().remove_child(parent);
    }
    // Names of the workbook: print areas, titles, the user's names.
    pugi::xml_node names = parts_.workbookXml().document_element().child(n("definedNames").c_str());
    // Only names whose text actually changes mark the workbook part for writing.
    for (pugi::xml_node name : names.children()) {
        const QString before = sheetxml::text(name.child_value());
        const QString after = sheetrefs::rewriteA1Formula(before, sheetName_, false, [&](sheetrefs::RefRange& ref, bool onSheet) {
            return !onSheet || sheetrefs::dropColumn(ref, column);
        });
        if (after != before) {
            name.text().set(utf8(after).c_str());
            parts_.markWorkbookChanged();
        }
    }
}

// Formulas of the other sheets that point into this one.
void OoxmlSpreadsheet::dropColumnFromOtherSheets(int column) {
    const auto& sheets = parts_.sheets();
    // Index 0 is the edited sheet itself, so the loop starts at the second sheet.
    for (size_t i = 1; i < sheets.size(); ++i) {
        // Parts that are missing, or whose content has no "<", are skipped without parsing.
        if (!package_.has(sheets[i].part) || !package_.part(sheets[i].part).contains("<")) continue;
        pugi::xml_document other;
        sheetxml::parsePart(other, package_, sheets[i].part, path_);
        bool changed = false;
        // Matches formula elements by local name, whatever prefix the other sheet uses.
        for (pugi::xpath_node f : other.select_nodes("//*[local-name()='f']")) {
            const QString before = sheetxml::text(f.node().child_value());
            const QString after = sheetrefs::rewriteA1Formula(before, sheetName_, false, [&](sheetrefs::RefRange& ref, bool onSheet) {
                return !onSheet || sheetrefs::dropColumn(ref, column);
            });
            if (after != before) {
                f.node().text().set(utf8(after).c_str());
                changed = true;
            }
        }
        // A sheet is serialised back only when at least one of its formulas changed.
        if (changed) package_.setPart(sheets[i].part, sheetxml::serialize(other));
    }
}

void OoxmlSpreadsheet::setActiveCell(int row, int column) {
    checkCellAddress(path_, row, column);
    const std::string ref = utf8(sheetrefs::cellName(row, column));
    // The first `sheetView` is used. If there is none, one is created for workbook view 0.
    pugi::xml_node views = sheetxml::ensureChildInOrder(sheet_.document_element(), n("sheetViews"), kWorksheetOrder);
    pugi::xml_node view = views.child(n("sheetView").c_str());
    if (!view) {
        view = views.append_child(n("sheetView").c_str());
        view.append_attribute("workbookViewId") = 0;
    }
    if (!view.child(n("selection").c_str())) {
        const pugi::xml_node pane = view.child(n("pane").c_str());
        // A new selection goes right after the `pane`, or first in the view, and takes over the
        // pane's `activePane`.
        pugi::xml_node selection = pane ? view.insert_child_after(n("selection").c_str(), pane)
                                        : view.prepend_child(n("selection").c_str());
        if (pane && pane.attribute("activePane")) selection.append_attribute("pane") = pane.attribute("activePane").value();
    }
    // Every existing selection, one per pane, is set to the same single cell, with `activeCellId`
    // 0 and `sqref` equal to that cell.
    for (pugi::xml_node s = view.child(n("selection").c_str()); s; s = s.next_sibling(n("selection").c_str())) {
        for (const char* a : {"activeCell", "activeCellId", "sqref"})
            if (!s.attribute(a)) s.append_attribute(a);
        s.attribute("activeCell") = ref.c_str();
        s.attribute("activeCellId") = 0;
        s.attribute("sqref") = ref.c_str();
    }
}

// Counts only this sheet's cells of type "s". save combines this count with the part's stored
// `count`.
int OoxmlSpreadsheet::sharedStringUses() const {
    int uses = 0;
    for (const auto& [r, row] : rows_)
        for (const auto& [c, cell] : row.cells)
            if (std::strcmp(cell.attribute("t").value(), "s") == 0) ++uses;
    return uses;
}

void OoxmlSpreadsheet::updateDimension() {
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
    for (const auto& [r, row] : rows_) {
        // Rows without cells do not widen the range. The columns are the smallest first column and
        // the largest last column over all the rows that have cells.
        if (row.cells.empty()) continue;
        if (!firstRow) firstRow = r;
        lastRow = r;
        const int a = row.cells.begin()->first, b = row.cells.rbegin()->first;
        if (!firstColumn || a < firstColumn) firstColumn = a;
        if (b > lastColumn) lastColumn = b;
    }
    // A sheet with no cells is recorded as A1. A single cell gets a reference without a colon;
    // cells spanning rows 2 to 5 and columns 1 to 3 give cellName(2, 1) + ":" + cellName(5, 3).
    QString ref = QStringLiteral("A1");
    if (firstRow) {
        ref = sheetrefs::cellName(firstRow, firstColumn);
        if (lastRow != firstRow || lastColumn != firstColumn) ref += ':' + sheetrefs::cellName(lastRow, lastColumn);
    }
    pugi::xml_node dimension = sheetxml::ensureChildInOrder(sheet_.document_element(), n("dimension"), kWorksheetOrder);
    if (!dimension.attribute("ref")) dimension.append_attribute("ref");
    dimension.attribute("ref") = utf8(ref).c_str();
}

// The results a formula cell keeps are those of the template's values: a
// reader would show them as they are. Without them, and with the workbook
// asking for it, the reader calculates anew; the calculation chain lists
// formula cells by address and is rebuilt by the reader as well.
void OoxmlSpreadsheet::forgetFormulaResults() {
    for (auto& [r, row] : rows_)
        for (auto& [c, cell] : row.cells) {
            // Cells without a formula keep their values.
            if (!cell.child(n("f").c_str())) continue;
            while (pugi::xml_node v = cell.child(n("v").c_str())) cell.remove_child(v);
            // The type belongs to the removed result, so it goes too.
            cell.remove_attribute("t");
        }
    parts_.removeWorkbookPart(ooxml::kRelCalcChain);
    pugi::xml_node book = parts_.workbookXml().document_element();
    const std::string name = book.name();
    const std::string prefix = name.substr(0, name.find(':') == std::string::npos ? 0 : name.find(':') + 1);
    // `calcPr` is created at its schema place among the workbook's children if it is missing. It
    // uses the workbook root's own prefix.
    pugi::xml_node calc = sheetxml::ensureChildInOrder(
        book, prefix + "calcPr",
        {prefix + "fileVersion", prefix + "fileSharing", prefix + "workbookPr", prefix + "workbookProtection",
         prefix + "bookViews", prefix + "sheets", prefix + "functionGroups", prefix + "externalReferences",
         prefix + "definedNames", prefix + "calcPr", prefix + "oleSize", prefix + "customWorkbookViews",
         prefix + "pivotCaches", prefix + "smartTagPr", prefix + "smartTagTypes", prefix + "webPublishing",
         prefix + "fileRecoveryPr", prefix + "webPublishObjects", prefix + "extLst"});
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
    parts_.markWorkbookChanged();
}

void OoxmlSpreadsheet::save(const QString& path) {
    // Formula results must be dropped before the sheet is serialised in the next steps.
    if (cellsChanged_) forgetFormulaResults();
    updateDimension();
    package_.setPart(sheetPart_, sheetxml::serialize(sheet_));
    if (stringsChanged_ || !stringsPart_.isEmpty()) {
        // Every use of a shared string counts, those of other sheets too.
        pugi::xml_node sst = strings_.document_element();
        if (sst) {
            const int uses = sharedStringUses();
            // The stored total keeps every other sheet's uses. For example, a count of 100 with 10
            // uses at open and 12 now gives 102. Updating `usesAtOpen_` keeps a second save from
            // counting the change twice.
            const int count = sst.attribute("count") ? sst.attribute("count").as_int() - usesAtOpen_ + uses : uses;
            usesAtOpen_ = uses;
            for (const char* a : {"count", "uniqueCount"})
                if (!sst.attribute(a)) sst.append_attribute(a);
            // The total never falls below this sheet's own uses, even when the stored count was
            // smaller than it should be.
            sst.attribute("count") = std::max(count, uses);
            sst.attribute("uniqueCount") = static_cast<int>(sst_.size());
            package_.setPart(stringsPart_, sheetxml::serialize(strings_));
        }
    }
    // The styles part is written when styles were added, or when it was newly created and so is
    // not in the package yet.
    if (styles_.changed() || !package_.has(stylesPart_)) package_.setPart(stylesPart_, sheetxml::serialize(stylesXml_));
    parts_.setWorkbookKind(savedAsTemplate(path));
    // The workbook parts are stored into the package before it is written to `path`.
    parts_.store();
    package_.write(path);
}

}  // namespace

// Opening does all the parsing and indexing, so a bad package fails here with an OfficeError, not
// later during edits.
std::unique_ptr<SpreadsheetTemplate> openOfficeOpenXmlSpreadsheet(ZipPackage package, const QString& path) {
    return std::make_unique<OoxmlSpreadsheet>(std::move(package), path);
}

}  // namespace vexo::office

/*
 * The marker replacement and table cursor shared by both word-processor families, built on table
 * primitives each family subclass supplies. findStart finds the paragraph holding "[начало]" and
 * puts the cursor (row_, cells_, index_) on its cell. write replaces that marker once, then fills
 * the current cell. nextCell steps right, into the next row, or past the end appends a row made
 * from a kept shape. deleteCurrentRow and deleteColumnAfterStart change the table and clear the
 * cached cells before nodes go. dropRowShape must run before the body is written, because the
 * shape stays as an extra top-level node of the document.
 */
#include "word_template_filler.h"

#include "office_error.h"

#include <algorithm>

namespace vexo::office {

namespace {

const QString kStart = QStringLiteral("[начало]");

bool isBelow(pugi::xml_node node, pugi::xml_node ancestor) {
    for (pugi::xml_node n = node; n; n = n.parent())
        if (n == ancestor) return true;
    return false;
}

}  // namespace

bool TemplateFiller::replaceAll(const QString& marker, const QString& value) {
    // The value is converted once and used for every part.
    const QString typed = wordtext::typedText(value);
    int count = 0;
    for (wordxml::XmlPart* part : markerParts()) {
        const wordtext::TextDialect& dialect = dialectOf(*part);
        int inPart = 0;
        for (pugi::xml_node p : dialect.paragraphs(part->root())) inPart += wordtext::replaceIn(dialect, p, marker, typed);
        // Only parts where at least one replacement happened are marked changed.
        if (inPart > 0) part->changed = true;
        count += inPart;
    }
    // The start marker replaced by hand leaves nothing for the first write.
    if (count > 0 && markerPending_ && marker.compare(kStart, Qt::CaseInsensitive) == 0) markerPending_ = false;
    return count > 0;
}

bool TemplateFiller::findStart() {
    forgetCursor();
    const wordtext::TextDialect& dialect = dialectOf(body());
    for (pugi::xml_node p : dialect.paragraphs(body().root())) {
        if (!wordtext::contains(dialect, p, kStart)) continue;
        // cellAround climbs the parents to the nearest cell. A marker outside any table throws
        // instead of returning false.
        pugi::xml_node cell = cellAround(p);
        if (!cell) throw OfficeError(path_, QStringLiteral("метка «[начало]» стоит не в ячейке таблицы"));
        table_ = tableOf(cell);
        // standIn fails when cellsOf leaves the cell out, i.e. another cell merges over it.
        if (!standIn(rowOf(cell), cell))
            throw OfficeError(path_, QStringLiteral("метка «[начало]» стоит в закрытой объединением ячейке"));
        startCell_ = cell;
        // The marker stays in the text; the first write replaces it.
        markerPending_ = true;
        return true;
    }
    return false;
}

void TemplateFiller::deleteColumnAfterStart() {
    if (!startCell_) return;
    // As Word: from the start cell one step on, and that cell's column goes.
    if (!standIn(rowOf(startCell_), startCell_)) return;
    pugi::xml_node next = peekNext();
    if (!next) return;
    // A cell goes when its grid span lies wholly inside the next cell's span. If the next cell
    // covers columns 2–3 (first 2, count 2), a cell at 2 with span 1 goes, while one at 1 with
    // span 3 stays.
    const auto [first, count] = gridColumns(next);
    const auto goes = [&, first = first, count = count](pugi::xml_node cell) {
        const auto [f, n] = gridColumns(cell);
        return f >= first && f + n <= first + count;
    };
    const bool startGoes = goes(startCell_);
    const bool pending = markerPending_;
    pugi::xml_node start = startCell_;
    // The cursor's nodes may go: it is set again afterwards.
    row_ = {};
    cells_.clear();
    // Deleting from the right keeps the numbers of the columns still to delete valid.
    for (int i = count - 1; i >= 0; --i) deleteGridColumn(table_, first + i);
    body().changed = true;
    // If the start cell survived, the cursor is set on it again. If it went with its marker, the
    // search runs again, which forgets the cursor and may find nothing. Otherwise the cursor is
    // dropped.
    if (!startGoes) {
        standIn(rowOf(start), start);
    } else if (pending) {
        findStart();
    } else {
        forgetCursor();
    }
}

void TemplateFiller::write(const QString& typed) {
    const QString value = wordtext::typedText(typed);
    if (markerPending_) {
        // As Word's search: the marker is found wherever the cursor stands.
        markerPending_ = false;
        const wordtext::TextDialect& dialect = dialectOf(body());
        for (pugi::xml_node p : dialect.paragraphs(startCell_))
            if (wordtext::replaceIn(dialect, p, kStart, value, 1) > 0) {
                standIn(rowOf(startCell_), startCell_);
                fresh_ = false;
                body().changed = true;
                return;
            }
    }
    pugi::xml_node at = cell();
    // An empty value changes nothing and leaves fresh_ set, so a later write to the same cell
    // still replaces its text.
    if (!at || value.isEmpty()) return;
    // A freshly entered cell has its text replaced. Later writes append to its end, falling back
    // to replacement when appendAtEnd returns false.
    if (fresh_ || !wordtext::appendAtEnd(dialectOf(body()), at, value)) setCellText(at, value);
    fresh_ = false;
    body().changed = true;
}

void TemplateFiller::nextCell() {
    if (!row_) return;
    if (index_ + 1 < cells_.size()) {
        ++index_;
        fresh_ = true;
        return;
    }
    pugi::xml_node last = row_;
    // Rows showing no cells are skipped, though each one still passes through enterRow.
    for (pugi::xml_node row = nextRow(row_); row; row = nextRow(row)) {
        enterRow(row);
        std::vector<pugi::xml_node> cells = cellsOf(row);
        if (!cells.empty()) {
            row_ = row;
            cells_ = std::move(cells);
            index_ = 0;
            fresh_ = true;
            return;
        }
        last = row;
    }
    // Past the last cell: a new row, as Word's next-cell step adds one. Rows
    // added one after another share one shape: it is made once and copied.
    // The shape waits at the end of the same document, so that its copies
    // share the names read from the part instead of allocating their own.
    pugi::xml_node added;
    // The kept shape is copied only when the last row is the one the previous step added.
    // Otherwise a row is built from `last` and a copy of it replaces the kept shape.
    if (lastAdded_ && last == lastAdded_ && rowShape_) {
        added = last.parent().insert_copy_after(rowShape_, last);
    } else {
        added = appendRowLike(last);
        dropRowShape();
        rowShape_ = body().doc.append_copy(added);
    }
    lastAdded_ = added;
    body().changed = true;
    std::vector<pugi::xml_node> cells = cellsOf(added);
    // If the new row shows no cells, the cursor stays where it was.
    if (cells.empty()) return;
    row_ = added;
    cells_ = std::move(cells);
    index_ = 0;
    fresh_ = true;
}

void TemplateFiller::deleteCurrentRow() {
    if (!row_) return;
    pugi::xml_node row = row_;
    // Cleared so that the next append builds a new shape from the new last row.
    lastAdded_ = {};
    // A start cell inside the deleted row takes its pending marker with it.
    if (startCell_ && isBelow(startCell_, row)) {
        startCell_ = {};
        markerPending_ = false;
    }
    row_ = {};
    cells_.clear();
    index_ = 0;
    fresh_ = false;
    if (rowCount(table_) == 1) {
        // As Word: the last row takes its table with it.
        table_.parent().remove_child(table_);
        table_ = {};
    } else {
        removeRow(table_, row);
    }
    body().changed = true;
}

// Zero once the table itself has been deleted.
int TemplateFiller::tableRowCount() const { return table_ ? rowCount(table_) : 0; }

std::vector<pugi::xml_node> TemplateFiller::rowsOf(pugi::xml_node table) const {
    std::vector<pugi::xml_node> out;
    collectRows(table, out);
    return out;
}

// The recursion into group elements keeps grouped rows in document order among the plain ones.
void TemplateFiller::collectRows(pugi::xml_node parent, std::vector<pugi::xml_node>& out) const {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (isRow(c))
            out.push_back(c);
        else if (pugi::xml_node group = groupContent(c))
            collectRows(group, out);
    }
}

pugi::xml_node TemplateFiller::firstRowIn(pugi::xml_node group) const {
    for (pugi::xml_node c = group.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (isRow(c)) return c;
        if (pugi::xml_node inner = groupContent(c))
            if (pugi::xml_node row = firstRowIn(inner)) return row;
    }
    return {};
}

pugi::xml_node TemplateFiller::nextRow(pugi::xml_node row) const {
    pugi::xml_node n = row;
    while (true) {
        pugi::xml_node sibling = n.next_sibling();
        if (!sibling) {
            // Out of a group: on after it, but never out of the table.
            n = n.parent();
            // Climbing stops at the table element, so rows of an enclosing table are never
            // reached.
            if (!n || isTable(n)) return {};
            continue;
        }
        n = sibling;
        if (n.type() != pugi::node_element) continue;
        if (isRow(n)) return n;
        if (pugi::xml_node group = groupContent(n))
            if (pugi::xml_node first = firstRowIn(group)) return first;
    }
}

pugi::xml_node TemplateFiller::nearest(pugi::xml_node node, bool (TemplateFiller::*is)(pugi::xml_node) const) const {
    for (pugi::xml_node n = node; n; n = n.parent())
        if (n.type() == pugi::node_element && (this->*is)(n)) return n;
    return {};
}

bool TemplateFiller::standIn(pugi::xml_node row, pugi::xml_node cell) {
    if (row != row_ || cells_.empty()) {
        // The row is normalized before its cells are read, and only when the cursor moves to
        // another row or has no cells cached.
        enterRow(row);
        cells_ = cellsOf(row);
        row_ = row;
    }
    const auto at = std::find(cells_.begin(), cells_.end(), cell);
    // When the cell is missing, index_ equals cells_.size(), so cell() returns null.
    index_ = static_cast<size_t>(at - cells_.begin());
    fresh_ = false;
    return at != cells_.end();
}

pugi::xml_node TemplateFiller::peekNext() const {
    if (index_ + 1 < cells_.size()) return cells_[index_ + 1];
    // The same walk as nextCell, without enterRow or appending, so nothing changes.
    for (pugi::xml_node row = nextRow(row_); row; row = nextRow(row)) {
        const std::vector<pugi::xml_node> cells = cellsOf(row);
        if (!cells.empty()) return cells.front();
    }
    return {};
}

void TemplateFiller::dropRowShape() {
    // The shape is a child of the document node itself, outside the body's root element.
    if (rowShape_) body().doc.remove_child(rowShape_);
    rowShape_ = {};
}

void TemplateFiller::forgetCursor() {
    table_ = startCell_ = row_ = lastAdded_ = {};
    cells_.clear();
    index_ = 0;
    markerPending_ = fresh_ = false;
}

}  // namespace vexo::office

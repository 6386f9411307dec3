#pragma once

#include <QString>

#include <memory>

namespace vexo::office {

// A word-processor template filled in place: Office Open XML (.dotx, .docx)
// or OpenDocument (.ott, .odt), told by the package's content. Markers are
// found wherever they stand, also when the editor split them across runs
// (spans); what replaces them takes the formatting of the marker's first
// character.
//
// The table holding "[начало]" is filled cell by cell: the first value
// replaces the marker, each later one goes into the next cell to the right,
// then row by row; a step past the last cell of the table appends a row
// shaped like the last one (its cells emptied).
class WordTemplate {
public:
    enum class Family { OfficeOpenXml, OpenDocument };

    // Throws OfficeError when the file is no readable template.
    static std::unique_ptr<WordTemplate> open(const QString& path);
    virtual ~WordTemplate() = default;

    virtual Family family() const = 0;

    // Replaces every occurrence in the body, tables, headers and footers;
    // false when there was none.
    virtual bool replaceAll(const QString& marker, const QString& value) = 0;

    // The start marker "[начало]"; false when the document has none (nothing
    // is then filled).
    virtual bool findStart() = 0;
    // Deletes the whole column of the table that holds the cell right of the
    // start cell (the row-number column of a form).
    virtual void deleteColumnAfterStart() = 0;
    // The next value at the cursor: the first replaces the marker.
    virtual void write(const QString& value) = 0;
    // One cell to the right, to the first cell of the next row at the end of
    // a row; past the last row a new row is appended.
    virtual void nextCell() = 0;
    // Deletes the table row the cursor stands in (the row the last step appended).
    virtual void deleteCurrentRow() = 0;
    // Number of rows of the start table.
    virtual int tableRowCount() const = 0;

    // Writes the document (a .dotx becomes a .docx, an .ott an .odt by the
    // saved path's suffix). Throws OfficeError.
    virtual void save(const QString& path) = 0;
};

}  // namespace vexo::office

#pragma once

#include <QString>

#include <memory>

namespace vexo::office {

// A spreadsheet template filled by cell address: Office Open XML (.xltx,
// .xlsx) or OpenDocument (.ots, .ods), told by the package's content. Rows
// and columns count from 1 on the first sheet. A written cell keeps the
// style it had in the template.
class SpreadsheetTemplate {
public:
    enum class Family { OfficeOpenXml, OpenDocument };

    // Throws OfficeError when the file is no readable workbook.
    static std::unique_ptr<SpreadsheetTemplate> open(const QString& path);
    virtual ~SpreadsheetTemplate() = default;

    virtual Family family() const = 0;

    virtual void setText(int row, int column, const QString& text) = 0;
    virtual void setNumber(int row, int column, double value, int decimals) = 0;
    virtual void clear(int row, int column) = 0;
    // The text a cell holds (a number as written); empty for an empty cell.
    virtual QString text(int row, int column) const = 0;

    // Thin continuous borders round every cell of the block.
    virtual void setBorders(int firstRow, int firstColumn, int lastRow, int lastColumn) = 0;
    virtual void setBold(int row, int column) = 0;
    virtual bool isBold(int row, int column) const = 0;
    // Deletes a whole column; those right of it move one to the left.
    virtual void deleteColumn(int column) = 0;
    // The cell the document opens at.
    virtual void setActiveCell(int row, int column) = 0;

    // Writes the workbook (a template becomes a workbook by the saved path's
    // suffix). Throws OfficeError.
    virtual void save(const QString& path) = 0;
};

}  // namespace vexo::office

#pragma once

#include "spreadsheet_template.h"
#include "zip_package.h"

#include <QString>

#include <memory>

// The two families behind SpreadsheetTemplate::open.
namespace vexo::office {

std::unique_ptr<SpreadsheetTemplate> openOfficeOpenXmlSpreadsheet(ZipPackage package, const QString& path);
std::unique_ptr<SpreadsheetTemplate> openOpenDocumentSpreadsheet(ZipPackage package, const QString& path);

// Throws OfficeError naming the file when the cell lies outside a sheet.
void checkCellAddress(const QString& path, int row, int column);
// Orders the corners of a block and checks them.
void checkBlock(const QString& path, int& firstRow, int& firstColumn, int& lastRow, int& lastColumn);
// True when the saved file is to stay a template (by its suffix).
bool savedAsTemplate(const QString& path);

}  // namespace vexo::office

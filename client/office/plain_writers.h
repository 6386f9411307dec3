#pragma once

#include "document_table.h"

#include <QString>

namespace vexo::office {

// The template-free dumps of a table. Each throws OfficeError naming the
// file when it cannot be written.

// Rich text, Windows-1251, A4: the headings as paragraphs, then the table
// with its captions; the last row bold when asked.
void writeRtf(const DocumentTable& table, const QString& path);

// A web page declared and written in Windows-1251: `firstLine` above the
// headings, the table with borders. Every text is escaped.
void writeHtml(const DocumentTable& table, const QString& path, const QString& firstLine);

// A spreadsheet workbook (.xlsx): the captions, then the rows; numbers as
// numbers with their decimals.
void writeXlsx(const DocumentTable& table, const QString& path);

}  // namespace vexo::office

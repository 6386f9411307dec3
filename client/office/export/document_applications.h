#pragma once

#include "office/grid_export.h"

#include <QString>

namespace vexo::office {

// The desktop's programs for exported documents: the default handler of a
// kind of document, or LibreOffice for OpenDocument.
enum class DocumentKind { WordProcessor, Spreadsheet, WebPage };

// Whether a program for the kind is there: a default handler of the
// format (Microsoft formats, pages) or LibreOffice (OpenDocument).
bool applicationInstalled(DocumentKind kind, OfficeFamily family);
// Opens a document with its program, not waiting for it: OpenDocument files
// with LibreOffice, the rest with the desktop's handler; false when none
// could be started.
bool openWithApplication(const QString& path);

// "На Вашем компьютере не установлена программа …" for the kind and family.
QString notInstalledText(DocumentKind kind, OfficeFamily family);

}  // namespace vexo::office

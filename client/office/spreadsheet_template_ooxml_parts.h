#pragma once

#include "zip_package.h"

#include <QString>

#include <pugixml.hpp>

#include <vector>

// The package structure of an Office Open XML workbook: which part is the
// workbook, its sheets, shared strings and styles, found through the
// relationships as a reader must (names differ between producers).
namespace vexo::office::ooxml {

inline const char* const kRelSharedStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline const char* const kRelStyles = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline const char* const kRelCalcChain = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
inline const char* const kTypeSharedStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline const char* const kTypeStyles = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

struct SheetEntry {
    QString name;
    QString part;  // "xl/worksheets/sheet1.xml"
};

class Parts {
public:
    // Reads the relationships and content types; throws OfficeError naming
    // `file` when the package has no workbook or no first sheet.
    Parts(ZipPackage& package, const QString& file);

    const QString& workbookPart() const { return workbook_; }
    const std::vector<SheetEntry>& sheets() const { return sheets_; }
    // Empty when the workbook has none.
    QString partOfType(const char* relationshipType) const;

    // A new part owned by the workbook: its relationship and content type.
    QString addWorkbookPart(const QString& fileName, const char* relationshipType, const char* contentType);
    void removeWorkbookPart(const char* relationshipType);

    // The workbook's content type for a saved file (a template, a workbook).
    void setWorkbookKind(bool asTemplate);

    // The changed structure parts back into the package.
    void store();

    pugi::xml_document& workbookXml() { return workbookXml_; }
    void markWorkbookChanged() { workbookChanged_ = true; }

private:
    ZipPackage& package_;
    QString file_;
    QString workbook_;
    QString workbookRels_;
    std::vector<SheetEntry> sheets_;
    pugi::xml_document types_, rels_, workbookXml_;
    bool typesChanged_ = false, relsChanged_ = false, workbookChanged_ = false;
};

}  // namespace vexo::office::ooxml

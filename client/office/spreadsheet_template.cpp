/*
 * Opens a spreadsheet template by looking inside its zip package rather than at its suffix, and
 * passes the package on to the opener of the family it belongs to. Also holds the cell and block
 * address checks that both families throw from, and the suffix test that tells whether a saved
 * path is a template.
 */
#include "spreadsheet_template.h"

#include "office_error.h"
#include "spreadsheet_template_families.h"
#include "spreadsheet_template_refs.h"

#include <QFileInfo>

#include <utility>

namespace vexo::office {

namespace {

const QByteArray kOdfSpreadsheet = "application/vnd.oasis.opendocument.spreadsheet";

// The media type an OpenDocument package declares: the "mimetype" part, or
// the manifest's entry for the root when a producer left that part out.
QByteArray odfMediaType(const ZipPackage& package) {
    // The mimetype part is trimmed, so a trailing newline or space still matches.
    if (package.has(QStringLiteral("mimetype"))) return package.part(QStringLiteral("mimetype")).trimmed();
    if (!package.has(QStringLiteral("META-INF/manifest.xml"))) return {};
    const QByteArray& manifest = package.part(QStringLiteral("META-INF/manifest.xml"));
    // The root entry is found by its full path; its element runs from the preceding "<" to the
    // next ">".
    const qsizetype root = manifest.indexOf("full-path=\"/\"");
    if (root < 0) return {};
    const qsizetype start = manifest.lastIndexOf('<', root);
    const qsizetype end = manifest.indexOf('>', root);
    const QByteArray entry = manifest.mid(start, end - start);
    const qsizetype type = entry.indexOf("media-type=\"");
    if (type < 0) return {};
    // 12 is the length of the text media-type=" that precedes the value.
    const qsizetype from = type + 12;
    return entry.mid(from, entry.indexOf('"', from) - from);
}

bool isOfficeOpenXmlWorkbook(const ZipPackage& package) {
    if (!package.has(QStringLiteral("[Content_Types].xml"))) return false;
    const QByteArray& types = package.part(QStringLiteral("[Content_Types].xml"));
    // Workbook, template, and their macro-enabled kinds.
    return types.contains("spreadsheetml.sheet.main+xml") || types.contains("spreadsheetml.template.main+xml") ||
           types.contains("ms-excel.sheet.macroEnabled.main+xml") ||
           types.contains("ms-excel.template.macroEnabled.main+xml");
}

}  // namespace

std::unique_ptr<SpreadsheetTemplate> SpreadsheetTemplate::open(const QString& path) {
    ZipPackage package = ZipPackage::read(path);
    // Office Open XML is tested first; any other package falls through to the OpenDocument test.
    if (isOfficeOpenXmlWorkbook(package)) return openOfficeOpenXmlSpreadsheet(std::move(package), path);
    const QByteArray media = odfMediaType(package);
    // Both the spreadsheet type and its template type are accepted; any other package, such as a
    // text document, is refused.
    if (media == kOdfSpreadsheet || media == kOdfSpreadsheet + "-template")
        return openOpenDocumentSpreadsheet(std::move(package), path);
    throw OfficeError(path, QStringLiteral("файл не является книгой электронной таблицы"));
}

void checkCellAddress(const QString& path, int row, int column) {
    // Rows and columns count from 1, up to the sheet limits in sheetrefs.
    if (row < 1 || row > sheetrefs::kMaxRow || column < 1 || column > sheetrefs::kMaxColumn)
        throw OfficeError(path, QStringLiteral("ячейка вне листа: строка %1, столбец %2").arg(row).arg(column));
}

void checkBlock(const QString& path, int& firstRow, int& firstColumn, int& lastRow, int& lastColumn) {
    // The corners are passed by reference and put in order, so callers may give them either way
    // round and then use the ordered block.
    if (firstRow > lastRow) std::swap(firstRow, lastRow);
    if (firstColumn > lastColumn) std::swap(firstColumn, lastColumn);
    checkCellAddress(path, firstRow, firstColumn);
    checkCellAddress(path, lastRow, lastColumn);
}

bool savedAsTemplate(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is lower-cased first, so ".XLTX" counts as a template too.
    return suffix == QStringLiteral("xltx") || suffix == QStringLiteral("xltm") || suffix == QStringLiteral("ots");
}

}  // namespace vexo::office

/*
 * Builds the heading texts of a time array's exported document and writes the grid as a temporary
 * rich-text or web file, which the desktop then opens. exportTimeArray chooses the format and file
 * name. The writer functions build one office::DocumentTable from the grid's selection through
 * strArrayTable, give it its title and headings, and hand it to the RTF or HTML writer. A write
 * error stops the export with a warning.
 */
#include "time_array_export.h"

#include "office/export/grid_snapshot_reader.h"
#include "office/office_error.h"
#include "office/plain_writers.h"
#include "str_array_export.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

namespace vexo::arrays {

namespace {
// Gives the name followed by the code in brackets, so a name "X" with code "0100" reads
// "Территория: X (0100)".
QString territory(const TimeArrayHeadings& h) {
    return QStringLiteral("Территория: ") + h.territoryName + QStringLiteral(" (") + h.territoryCode +
           QStringLiteral(")");
}
}  // namespace

QStringList TimeArrayHeadings::paragraphs() const {
    QStringList out{QStringLiteral("РИВЕНТА"), tableName, territory(*this),
                    QStringLiteral("Отчетный период: ") + QString::number(year) + QStringLiteral(" год"),
                    QStringLiteral("Строка: ") + rowLabel};
    // Only the territorial array fills the column label, so the row time array gets five
    // paragraphs and the territorial array six.
    if (!columnLabel.isEmpty()) out << QStringLiteral("Графа: ") + columnLabel;
    return out;
}

QString TimeArrayHeadings::webLine() const {
    QString line = QStringLiteral("РИВЕНТА.   ") + tableName + QStringLiteral(";   ") + territory(*this) +
                   QStringLiteral(";  Строка: ") + rowLabel + QStringLiteral(";");
    // The column part carries its own trailing separator, so the line ends with "; " whether the
    // column is present or not.
    if (!columnLabel.isEmpty()) line += QStringLiteral("  Графа: ") + columnLabel + QStringLiteral(";  ");
    return line;
}

void writeTimeArrayRtf(const grid::TDBGridEh& grid, const TimeArrayHeadings& headings, const QString& path) {
    office::DocumentTable t = strArrayTable(office::selectionOf(grid), true);
    t.title = headings.tableName;
    t.headings = headings.paragraphs();
    office::writeRtf(t, path);
}

void writeTimeArrayHtml(const grid::TDBGridEh& grid, const TimeArrayHeadings& headings, const QString& path) {
    office::DocumentTable t = strArrayTable(office::selectionOf(grid), true);
    // The HTML path clears the bold last row that the shared table builder sets; the RTF path
    // keeps it.
    t.lastRowBold = false;
    t.title = headings.tableName;
    // The headings go into the page as the single web line, not as t.headings.
    office::writeHtml(t, path, headings.webLine());
}

QString lockedDocumentText(const QString& fileName, const QString& application) {
    return QStringLiteral("Проблема при создании файла ") + fileName + QStringLiteral(". Скорее всего этот файл открыт в ") +
           application + QStringLiteral(". Закройте его и повторите процедуру экспорта!");
}

void exportTimeArray(workspace::TfMain& main, const grid::TDBGridEh& grid, const TimeArrayHeadings& headings,
                     bool word) {
    // The name is fixed per format, so each export overwrites the previous temporary file of the
    // same kind.
    const QString name = word ? QStringLiteral("temp.rtf") : QStringLiteral("temp.htm");
    const QString path = main.programFolder() + name;
    try {
        if (word)
            writeTimeArrayRtf(grid, headings, path);
        else
            writeTimeArrayHtml(grid, headings, path);
    } catch (const office::OfficeError&) {
        // Shows the warning and returns before opening, because the file on disk was not written.
        ui::showWarning(lockedDocumentText(name), ui::kCaptionAttention);
        return;
    }
    // Only a failed rich-text opening is reported; a web page that fails to open gives no message.
    if (!main.openDocument(path) && word)
        ui::showWarning(QStringLiteral("На Вашем компьютере не установлена программа Microsoft Word"));
}

}  // namespace vexo::arrays

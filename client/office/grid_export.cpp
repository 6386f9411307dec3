/*
 * Turns grid snapshots into document files for one GridExportJob. Word and spreadsheet exports
 * either fill a form (WordTemplate, SpreadsheetTemplate) from the full grid, or dump the selection
 * as a plain table through plainTable and the writers. Web pages are always a plain dump. Form
 * fills call stopNow before each row, which runs letEventsRun and polls stopRequested, and they
 * count rowsWritten_. An OfficeError from a writer is rethrown as an ExportRefused that names the
 * file and the program that may have it open.
 */
#include "grid_export.h"

#include "office_error.h"
#include "plain_writers.h"
#include "spreadsheet_template.h"
#include "word_template.h"

#include <QDir>
#include <QFileInfo>

namespace vexo::office {

const QString GridExport::kFilePrefix = QStringLiteral("export-");

namespace {

const QString kStart = QStringLiteral("[начало]");
const QString kNoTemplate =
    QStringLiteral("К данной таблице отсутствует файл-шаблон. Воспользуйтесь экспортом в Calc либо в IE!");

bool readable(const QString& path) {
    const QFileInfo f(path);
    return f.isFile() && f.isReadable();
}

ExportRefused noAccess(const QString& path) {
    return ExportRefused(QStringLiteral("Нет доступа к файлу ") + QDir::toNativeSeparators(path), ExportRefused::Icon::Error);
}

// A document that cannot be written: the message names the file.
ExportRefused cannotWrite(const QString& path, const QString& application) {
    return ExportRefused(QStringLiteral("Проблема при создании файла ") + QFileInfo(path).fileName() +
                             QStringLiteral(". Скорее всего этот файл открыт в ") + application +
                             QStringLiteral(". Закройте его и повторите процедуру экспорта!"),
                         ExportRefused::Icon::Warning);
}

}  // namespace

// The captions are the column titles. Each cell's kind and number come from spreadsheetCell, but
// its text is replaced by the grid's shown text. With numbersWithComma, columns whose decimals are
// >= 0 get '.' turned into ',', so "12.50" becomes "12,50".
DocumentTable plainTable(const GridSnapshot& selection, const QStringList& headings, bool numbersWithComma) {
    DocumentTable t;
    t.headings = headings;
    for (const SnapshotColumn& c : selection.columns) t.captions << c.title;
    for (int r = 0; r < selection.rowCount(); ++r) {
        std::vector<DocumentCell> row;
        for (int c = 0; c < selection.columnCount(); ++c) {
            const SnapshotColumn& column = selection.columns[static_cast<size_t>(c)];
            DocumentCell cell = spreadsheetCell(column, selection.cell(r, c));
            // What the grid shows, in every dump.
            cell.shown = selection.cell(r, c).shown;
            if (numbersWithComma && column.decimals >= 0) cell.shown.replace('.', ',');
            row.push_back(std::move(cell));
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

QString GridExport::newFileName(const QString& kind, const QString& suffix) const {
    // The name follows the pattern export-<kind>-<table>-<stamp>.<suffix> inside outputFolder, for
    // example export-word-12-<yyyyMMdd-HHmmss-zzz>.rtf.
    return QDir(job_.outputFolder)
        .filePath(kFilePrefix + kind + "-" + QString::number(job_.tableNumber) + "-" +
                  job_.stamp.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + "." + suffix);
}

bool GridExport::stopNow() {
    // Once stopped_ is set it stays set until the next toWordProcessor or toSpreadsheet resets it,
    // so later calls keep returning true.
    if (letEventsRun) letEventsRun();
    if (stopRequested && stopRequested()) stopped_ = true;
    return stopped_;
}

QString GridExport::toWordProcessor(const GridSnapshot& grid, const GridSnapshot& selection) {
    stopped_ = false;
    rowsWritten_ = 0;
    // OpenDocument has no plain Word path: the base file must be readable and a form must exist,
    // or the user is told to use Calc or IE.
    if (job_.family == OfficeFamily::OpenDocument) {
        if (!readable(job_.wordBase)) throw noAccess(job_.wordBase);
        if (job_.wordTemplate.isEmpty()) throw ExportRefused(kNoTemplate, ExportRefused::Icon::Error);
    }
    // Without a form, the selection becomes an RTF file; with one, the form is filled from the
    // full grid.
    return job_.wordTemplate.isEmpty() ? wordWithoutTemplate(selection) : wordFromTemplate(grid);
}

QString GridExport::wordWithoutTemplate(const GridSnapshot& selection) {
    DocumentTable t = plainTable(selection,
                                 {QStringLiteral("РИВЕНТА"), job_.title, territoryLine(job_.institutionName),
                                  periodLine(job_.periodName, job_.year)},
                                 true);
    t.title = job_.title;
    t.lastRowBold = true;
    const QString path = newFileName(QStringLiteral("word"), QStringLiteral("rtf"));
    try {
        writeRtf(t, path);
    } catch (const OfficeError&) {
        throw cannotWrite(path, QStringLiteral("MS Word"));
    }
    return path;
}

QString GridExport::wordFromTemplate(const GridSnapshot& grid) {
    const std::unique_ptr<WordTemplate> doc = WordTemplate::open(job_.wordTemplate);
    // A marker that does not apply is blanked, not left in the form.
    doc->replaceAll(QStringLiteral("[лпу]"), job_.institutionShown ? job_.institutionName : QStringLiteral(" "));
    doc->replaceAll(QStringLiteral("[отчетный период]"), periodMarkerText(job_.periodName, job_.year));
    doc->replaceAll(QStringLiteral("[состав свода]"), compositionMarkerText(job_.composition));

    // Columns come from exportedColumns for the word processor; rows come from exportedRows, which
    // filters by onlyNonEmpty.
    const std::vector<int> columns =
        exportedColumns(grid, job_.kind, ExportTarget::WordProcessor, job_.showRowNumbers);
    const std::vector<int> rows = exportedRows(grid, job_.onlyNonEmpty);
    // Without the start marker no table cells are written, but the markers are still replaced and
    // the document is saved.
    const bool hasStart = doc->findStart();
    // The form's row-number column goes when its values are not written.
    bool rowNumbersLeftOut = false;
    // This ends true only when the grid has a ROW_A column (any case) and that column is not among
    // the exported ones. Only then, with fixed rows and row numbers off, is the form's column
    // after the start deleted.
    for (const SnapshotColumn& c : grid.columns)
        if (c.field.compare(QStringLiteral("ROW_A"), Qt::CaseInsensitive) == 0) rowNumbersLeftOut = true;
    for (int c : columns)
        if (grid.columns[static_cast<size_t>(c)].field.compare(QStringLiteral("ROW_A"), Qt::CaseInsensitive) == 0)
            rowNumbersLeftOut = false;
    if (hasStart && job_.fixedRows && !job_.showRowNumbers && rowNumbersLeftOut) doc->deleteColumnAfterStart();

    bool startTaken = false;
    if (hasStart) {
        for (int r : rows) {
            if (stopNow()) break;
            for (int c : columns) {
                // An empty optional writes nothing, but the cursor still moves to the next cell so
                // the columns stay aligned.
                const auto text = wordProcessorText(grid.columns[static_cast<size_t>(c)], grid.cell(r, c));
                // The first cell takes the marker's place even when nothing is written into it.
                if (text || !startTaken) doc->write(text.value_or(QString()));
                startTaken = true;
                doc->nextCell();
            }
            ++rowsWritten_;
        }
        // When anything was placed, the row where the cursor ended is deleted. When nothing was
        // placed (no rows, no columns, or a stop before the first row), the marker spot gets a
        // blank.
        if (startTaken)
            doc->deleteCurrentRow();
        else
            doc->write(QStringLiteral(" "));
    }
    const QString path = newFileName(QStringLiteral("word"),
                                     job_.family == OfficeFamily::OpenDocument ? QStringLiteral("odt") : QStringLiteral("docx"));
    try {
        doc->save(path);
    } catch (const OfficeError&) {
        throw cannotWrite(path, job_.family == OfficeFamily::OpenDocument ? QStringLiteral("OpenOffice Writer")
                                                                          : QStringLiteral("MS Word"));
    }
    return path;
}

QString GridExport::toSpreadsheet(const GridSnapshot& grid, const GridSnapshot& selection) {
    stopped_ = false;
    rowsWritten_ = 0;
    // A sheet form wins for both families. OpenDocument without a form fills the base workbook
    // with the title in A1. Only the Microsoft formats without a form dump the selection to xlsx.
    if (!job_.sheetTemplate.isEmpty()) return sheetFromTemplate(grid, job_.sheetTemplate, false);
    if (job_.family == OfficeFamily::OpenDocument) {
        if (!readable(job_.sheetBase)) throw noAccess(job_.sheetBase);
        return sheetFromTemplate(grid, job_.sheetBase, true);
    }
    return sheetWithoutTemplate(selection);
}

QString GridExport::sheetWithoutTemplate(const GridSnapshot& selection) {
    DocumentTable t = plainTable(selection, {}, false);
    t.title = job_.title;
    const QString path = newFileName(QStringLiteral("sheet"), QStringLiteral("xlsx"));
    try {
        writeXlsx(t, path);
    } catch (const OfficeError&) {
        throw cannotWrite(path, QStringLiteral("MS Excel"));
    }
    return path;
}

QString GridExport::sheetFromTemplate(const GridSnapshot& grid, const QString& workbook, bool titleInA1) {
    // Data starts at row 10. Column 1 of rows 1, 3 and 4 holds the title, territory and period.
    constexpr int kFirstRow = 10;
    const std::vector<int> columns = exportedColumns(grid, job_.kind, ExportTarget::Spreadsheet, job_.showRowNumbers);
    const std::vector<int> rows = exportedRows(grid, job_.onlyNonEmpty);
    const std::unique_ptr<SpreadsheetTemplate> book = SpreadsheetTemplate::open(workbook);
    if (titleInA1) book->setText(1, 1, job_.title);
    if (job_.institutionShown || job_.origin == ExportOrigin::Consolidation)
        book->setText(3, 1, territoryLine(job_.institutionName));
    book->setText(4, 1, periodLine(job_.periodName, job_.year));
    if (!job_.signatures && !job_.composition.isEmpty()) {
        // Placed one row below the full data block, counted from rows.size() even if the export
        // stops early: with 5 rows, the data fills rows 10..14, row 15 stays empty, the heading
        // goes in row 16 and the lines start at row 17.
        const int at = static_cast<int>(rows.size()) + 11;
        book->setText(at, 1, QStringLiteral("Состав свода:"));
        const QStringList lines = job_.composition.split('\n');
        for (int i = 0; i < lines.size(); ++i) book->setText(at + 1 + i, 1, lines[i]);
    }
    int r = kFirstRow;
    for (int row : rows) {
        if (stopNow()) break;
        int c = 1;
        for (int column : columns) {
            const DocumentCell cell = spreadsheetCell(grid.columns[static_cast<size_t>(column)], grid.cell(row, column));
            // Only Number and Text cells are written; cells of other kinds leave the form cell as
            // it was.
            if (cell.kind == DocumentCell::Kind::Number)
                book->setNumber(r, c, cell.number, cell.decimals);
            else if (cell.kind == DocumentCell::Kind::Text)
                book->setText(r, c, cell.shown);
            ++c;
        }
        ++r;
        ++rowsWritten_;
    }
    // Borders frame the rows actually written: 3 rows over 4 columns give (10,1)-(12,4).
    if (rowsWritten_ > 0 && !columns.empty())
        book->setBorders(kFirstRow, 1, kFirstRow + rowsWritten_ - 1, static_cast<int>(columns.size()));
    // Column B holds the row numbers: it goes when they are not to be shown.
    const bool rowNumbersInB =
        columns.size() > 1 &&
        grid.columns[static_cast<size_t>(columns[1])].field.compare(QStringLiteral("ROW_A"), Qt::CaseInsensitive) == 0;
    // Only the second exported column, which lands in column B, is checked. It is removed only
    // without signatures, with fixed rows and with row numbers off, after writing and bordering,
    // so the later columns shift left.
    if (!job_.signatures && job_.fixedRows && !job_.showRowNumbers && rowNumbersInB) book->deleteColumn(2);
    // Runs after any column deletion, so rule->column refers to the final layout. Each non-empty
    // cell in the rule's rows that does not start with a space is made bold, so text that begins
    // with a space stays plain.
    if (const auto rule = parseBoldRule(job_.isBold))
        for (int row = rule->firstRow; row <= rule->lastRow; ++row) {
            const QString text = book->text(row, rule->column);
            if (!text.isEmpty() && !text.startsWith(' ')) book->setBold(row, rule->column);
        }
    book->setActiveCell(kFirstRow, 1);
    const QString path = newFileName(QStringLiteral("sheet"),
                                     job_.family == OfficeFamily::OpenDocument ? QStringLiteral("ods") : QStringLiteral("xlsx"));
    try {
        book->save(path);
    } catch (const OfficeError&) {
        throw cannotWrite(path, job_.family == OfficeFamily::OpenDocument ? QStringLiteral("OpenOffice Calc")
                                                                          : QStringLiteral("MS Excel"));
    }
    return path;
}

QString GridExport::toWebPage(const GridSnapshot& selection) {
    // The web page is built from the selection whatever the family. Its first line combines the
    // title, the institution name and code, and the period.
    DocumentTable t = plainTable(selection, {}, false);
    t.title = job_.title;
    const QString path = newFileName(QStringLiteral("page"), QStringLiteral("htm"));
    try {
        writeHtml(t, path,
                  webPageFirstLine(job_.title, job_.institutionName, job_.institutionCode, job_.periodName, job_.year));
    } catch (const OfficeError&) {
        throw cannotWrite(path, QStringLiteral("Internet Explorer"));
    }
    return path;
}

}  // namespace vexo::office

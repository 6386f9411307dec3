// A large table into a spreadsheet: 999 rows of 30 columns (a text column,
// then numbers with two decimals) filled into the demo forms of both office
// families the way a grid export does it (headings, values, borders, the
// row-number column deleted, the bold rule, the active cell, saved), and the
// template-free workbook. Against them, bare writes of the same table with
// the same libraries: the sheet built straight into the form's package with
// pugixml and libzip, and libxlsxwriter with no formats at all.
#include "office/document_table.h"
#include "office/plain_writers.h"
#include "office/spreadsheet_template.h"
#include "office/zip_package.h"
#include "process_memory.h"
#include "test_database.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <sstream>

using namespace vexo;
using namespace vexo::office;

namespace {

// kFirstRow is the first data row in the coordinates that SpreadsheetTemplate takes and in the
// bare OOXML cell references. The two heading texts go to rows 3 and 4 above it.
constexpr int kRows = 999;
constexpr int kColumns = 30;
constexpr int kFirstRow = 10;

const QString kForms = QStringLiteral(VEXO_DEMO_FORMS);

// The integer remainder is divided as a double, giving multiples of 0.25 below 250. For example, r
// = 1, c = 2 gives (31 + 14) % 1000 / 4.0 = 11.25.
double valueAt(int r, int c) { return (r * 31 + c * 7) % 1000 / 4.0; }
// Rows 0, 10, 20 and so on are named "Итого N" with no leading space, and all the others start
// with two spaces. fillForm uses that leading space to pick the bold rows.
QString nameAt(int r) { return (r % 10 == 0 ? QStringLiteral("Итого ") : QStringLiteral("  строка ")) + QString::number(r); }

QString out(const test::TempDir& dir, const char* name) { return QString::fromStdString((dir.path() / name).string()); }

// The form is opened anew in each iteration, so opening, filling, editing and saving are all
// inside the timed loop. RSS is sampled once before and once after all iterations.
void fillForm(benchmark::State& state, const QString& form, const char* saved) {
    test::TempDir dir("vexo-bench");
    const long before = test::residentKb();
    for (auto _ : state) {
        auto book = SpreadsheetTemplate::open(form);
        book->setText(3, 1, QStringLiteral("Территория: Центральная районная больница"));
        book->setText(4, 1, QStringLiteral("Отчетный период: I квартал, 2024 год"));
        for (int r = 0; r < kRows; ++r) {
            book->setText(kFirstRow + r, 1, nameAt(r));
            for (int c = 2; c <= kColumns; ++c) book->setNumber(kFirstRow + r, c, valueAt(r, c), 2);
        }
        // The border range covers the whole data block: rows kFirstRow to kFirstRow + 998 and
        // columns 1 to 30.
        book->setBorders(kFirstRow, 1, kFirstRow + kRows - 1, kColumns);
        // The deletion comes after the values and borders, so it runs with the full 999 × 30 block
        // in place.
        book->deleteColumn(2);
        for (int r = kFirstRow; r < kFirstRow + kRows; ++r)
            if (!book->text(r, 1).startsWith(' ')) book->setBold(r, 1);
        book->setActiveCell(kFirstRow, 1);
        book->save(out(dir, saved));
    }
    // The count is taken before the deletion: 999 × 30 = 29 970 cells.
    state.counters["cells"] = kRows * kColumns;
    // The value is the resident-size difference across all ten iterations, in megabytes.
    state.counters["RSS_growth_MB"] = static_cast<double>(test::residentKb() - before) / 1024.0;
}

void BM_FillXltx(benchmark::State& state) { fillForm(state, kForms + "/Xlts/1.xltx", "filled.xlsx"); }
void BM_FillOts(benchmark::State& state) { fillForm(state, kForms + "/Xlts/1.ots", "filled.ods"); }
BENCHMARK(BM_FillXltx)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FillOts)->Unit(benchmark::kMillisecond)->Iterations(10);

// The writes alone, without opening and saving.
void BM_FillXltxCellsOnly(benchmark::State& state) {
    for (auto _ : state) {
        // Opening the form and resetting the book are both paused, so the timed part is only the
        // 999 rows of writes and the border call.
        state.PauseTiming();
        auto book = SpreadsheetTemplate::open(kForms + "/Xlts/1.xltx");
        state.ResumeTiming();
        for (int r = 0; r < kRows; ++r) {
            book->setText(kFirstRow + r, 1, nameAt(r));
            for (int c = 2; c <= kColumns; ++c) book->setNumber(kFirstRow + r, c, valueAt(r, c), 2);
        }
        book->setBorders(kFirstRow, 1, kFirstRow + kRows - 1, kColumns);
        state.PauseTiming();
        book.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillXltxCellsOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

// The same values straight into the form's sheet part: no index, no styles.
void BM_BareOoxmlPackage(benchmark::State& state) {
    test::TempDir dir("vexo-bench");
    for (auto _ : state) {
        ZipPackage package = ZipPackage::read(kForms + "/Xlts/1.xltx");
        pugi::xml_document sheet;
        const QByteArray& bytes = package.part("xl/worksheets/sheet1.xml");
        sheet.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        // New rows are appended after any rows the form's sheetData already holds. Texts go in as
        // inline strings, with no shared-string index and no style attributes.
        pugi::xml_node data = sheet.document_element().child("sheetData");
        for (int r = 0; r < kRows; ++r) {
            pugi::xml_node row = data.append_child("row");
            row.append_attribute("r") = kFirstRow + r;
            pugi::xml_node text = row.append_child("c");
            text.append_attribute("r") = ("A" + std::to_string(kFirstRow + r)).c_str();
            text.append_attribute("t") = "inlineStr";
            text.append_child("is").append_child("t").text() = nameAt(r).toStdString().c_str();
            for (int c = 2; c <= kColumns; ++c) {
                pugi::xml_node cell = row.append_child("c");
                // Columns up to 26 get one letter ('A' + c − 1, so c = 2 gives "B"). Columns 27 to
                // 30 get "AA" to "AD"; for example, c = 30 gives 'A' + 3 = 'D'.
                const char letters[3] = {c <= 26 ? char('A' + c - 1) : 'A', c <= 26 ? '\0' : char('A' + c - 27), '\0'};
                cell.append_attribute("r") = (std::string(letters) + std::to_string(kFirstRow + r)).c_str();
                cell.append_child("v").text() = valueAt(r, c);
            }
        }
        std::ostringstream xml;
        // format_raw saves without indentation or line breaks, so the part stays as small as the
        // data allows.
        sheet.save(xml, "", pugi::format_raw);
        package.setPart("xl/worksheets/sheet1.xml", QByteArray::fromStdString(xml.str()));
        package.write(out(dir, "bare.xlsx"));
    }
}
BENCHMARK(BM_BareOoxmlPackage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareOdfPackage(benchmark::State& state) {
    test::TempDir dir("vexo-bench");
    for (auto _ : state) {
        ZipPackage package = ZipPackage::read(kForms + "/Xlts/1.ots");
        pugi::xml_document content;
        const QByteArray& bytes = package.part("content.xml");
        content.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        // Rows are appended after the template table's own rows. Each number is written twice: as
        // the office:value attribute and as the paragraph text.
        pugi::xml_node table = content.document_element().child("office:body").child("office:spreadsheet").child("table:table");
        for (int r = 0; r < kRows; ++r) {
            pugi::xml_node row = table.append_child("table:table-row");
            pugi::xml_node text = row.append_child("table:table-cell");
            text.append_attribute("office:value-type") = "string";
            text.append_child("text:p").text() = nameAt(r).toStdString().c_str();
            for (int c = 2; c <= kColumns; ++c) {
                pugi::xml_node cell = row.append_child("table:table-cell");
                cell.append_attribute("office:value-type") = "float";
                cell.append_attribute("office:value") = valueAt(r, c);
                cell.append_child("text:p").text() = valueAt(r, c);
            }
        }
        std::ostringstream xml;
        content.save(xml, "", pugi::format_raw);
        package.setPart("content.xml", QByteArray::fromStdString(xml.str()));
        package.write(out(dir, "bare.ods"));
    }
}
BENCHMARK(BM_BareOdfPackage)->Unit(benchmark::kMillisecond)->Iterations(10);

// The template-free table has 30 captions and one text cell plus 29 number cells per row. Unlike
// the rich-text bench, the shown text keeps QString::number's point as the decimal mark.
DocumentTable bigTable() {
    DocumentTable t;
    t.title = QStringLiteral("Штаты");
    t.headings = {QStringLiteral("Территория: Центральная районная больница")};
    t.captions << QStringLiteral("Наименование");
    for (int c = 2; c <= kColumns; ++c) t.captions << QStringLiteral("Должности|графа %1").arg(c);
    for (int r = 0; r < kRows; ++r) {
        std::vector<DocumentCell> row{DocumentCell::text(nameAt(r))};
        for (int c = 2; c <= kColumns; ++c)
            row.push_back(DocumentCell::numberOf(valueAt(r, c), 2, QString::number(valueAt(r, c), 'f', 2)));
        t.rows.push_back(std::move(row));
    }
    return t;
}

// The table is built once, outside the loop, so each iteration times only the writing of the whole
// workbook.
void BM_WriteXlsx(benchmark::State& state) {
    test::TempDir dir("vexo-bench");
    const DocumentTable t = bigTable();
    for (auto _ : state) writeXlsx(t, out(dir, "dump.xlsx"));
}
BENCHMARK(BM_WriteXlsx)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BareXlsxwriter(benchmark::State& state) {
    test::TempDir dir("vexo-bench");
    const std::string path = (dir.path() / "bare-dump.xlsx").string();
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (int r = 0; r < kRows; ++r) {
            // Rows and columns are zero-based here, and input column c goes to column c − 1, so
            // the names sit in column 0 with numbers from column 1. No cell has a format.
            worksheet_write_string(sheet, static_cast<lxw_row_t>(r), 0, nameAt(r).toStdString().c_str(), nullptr);
            for (int c = 2; c <= kColumns; ++c)
                worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c - 1), valueAt(r, c), nullptr);
        }
        // workbook_close writes the file and frees the workbook and its sheet, so nothing from one
        // iteration survives into the next.
        workbook_close(book);
    }
}
BENCHMARK(BM_BareXlsxwriter)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

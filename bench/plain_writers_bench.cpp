// A 999-row, 30-column table written as rich text and as a web page by the
// document layer, against a bare write of the same cells (the same text
// conversion, no escaping, no layout).
#include "data/text_codec.h"
#include "office/plain_writers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace vexo;
using namespace vexo::office;

namespace {

// kColumns sizes both the table and the bare RTF row definition, which relies on every row having
// exactly kColumns cells, as bigTable builds them.
constexpr int kRows = 999, kColumns = 30;

// Column 0 holds a text cell and columns 1 to 29 hold numbers with two decimals whose shown text
// uses a comma. For example, row 2, column 3 gives (62 + 21) % 1000 + 0.25 = 83.25, shown as
// "83,25".
DocumentTable bigTable() {
    DocumentTable t;
    t.title = "Ф.12 т.1000. Коечный фонд и движение больных";
    t.headings = {"РИВЕНТА", t.title, "Территория: Областная клиническая больница", "Отчетный период: I квартал, 2026 год"};
    for (int c = 0; c < kColumns; ++c) t.captions << QString("Графа %1|всего").arg(c + 1);
    for (int r = 0; r < kRows; ++r) {
        std::vector<DocumentCell> row;
        row.push_back(DocumentCell::text(QString("Профиль коек № %1").arg(r)));
        for (int c = 1; c < kColumns; ++c) {
            const double v = (r * 31 + c * 7) % 1000 + 0.25;
            row.push_back(DocumentCell::numberOf(v, 2, QString::number(v, 'f', 2).replace('.', ',')));
        }
        t.rows.push_back(std::move(row));
    }
    // The bare writers never read lastRowBold, so only the document layer's output carries it.
    t.lastRowBold = true;
    return t;
}

// The function-local static builds the 999 rows once, on the first call, and all four benchmarks
// share them.
const DocumentTable& table() {
    static const DocumentTable t = bigTable();
    return t;
}

// One temporary directory serves the whole run, and every iteration writes the same file name in
// it, replacing the file from the previous iteration.
QString out(const char* name) {
    static QTemporaryDir dir;
    return dir.filePath(name);
}

// The bytes are written as given, with no conversion here. Callers pass text that toCp1251 has
// already converted.
void writeBytes(const QString& path, const std::string& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), qint64(bytes.size()));
}

void RichText(benchmark::State& state) {
    for (auto _ : state) writeRtf(table(), out("t.rtf"));
}

void RichTextBare(benchmark::State& state) {
    for (auto _ : state) {
        // The same row definitions with their borders, the text as raw code-page bytes.
        QString definition = "\\trowd\\trgaph60\\trleft0";
        for (int c = 0; c < kColumns; ++c)
            definition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                          QString::number((c + 1) * 300);
        // The declared code page 1251 matches the bytes that toCp1251 produces at the end of the
        // iteration.
        QString text = "{\\rtf1\\ansi\\ansicpg1251\n";
        for (const auto& row : table().rows) {
            text += definition;
            // Every cell, including the text column, is right-aligned by \qr and takes its shown
            // text unchanged.
            for (const DocumentCell& cell : row) text += "\\pard\\intbl\\qr " + cell.shown + "\\cell\n";
            text += "\\row\n";
        }
        text += "}";
        writeBytes(out("bare.rtf"), data::toCp1251(text));
    }
}

void WebPage(benchmark::State& state) {
    for (auto _ : state) writeHtml(table(), out("t.htm"), "РИВЕНТА.   Ф.12");
}

void WebPageBare(benchmark::State& state) {
    for (auto _ : state) {
        // The declared charset matches the bytes that toCp1251 produces for the page.
        QString page = "<html><head><meta charset=\"windows-1251\"></head><body><table>\n";
        for (const auto& row : table().rows) {
            page += "<tr>";
            for (const DocumentCell& cell : row) page += "<td>" + cell.shown + "</td>";
            page += "</tr>\n";
        }
        page += "</table></body></html>\n";
        writeBytes(out("bare.htm"), data::toCp1251(page));
    }
}

}  // namespace

BENCHMARK(RichText)->Unit(benchmark::kMillisecond);
BENCHMARK(RichTextBare)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPage)->Unit(benchmark::kMillisecond);
BENCHMARK(WebPageBare)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

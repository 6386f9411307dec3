// Filling a word-processor form of 30 columns with 999 rows cell by cell,
// as the grid export does (markers replaced, each value written and the
// cursor stepped on, the last added row deleted), for both families:
// the cursor's work alone and the whole round from opening the template to
// the saved document. Against it, a bare write of the same table with the
// same libraries (pugixml copies the form's start row for every row and sets
// its texts, libzip writes the package): the floor any filler stands on.
#include "office/word_template.h"
#include "office/zip_package.h"
#include "word_fixtures.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <memory>
#include <vector>

using namespace vexo;
using Family = office::WordTemplate::Family;

namespace {

constexpr int kRows = 999;
constexpr int kColumns = 30;

struct Forms {
    QTemporaryDir dir;
    QString ooxml = dir.filePath("form.dotx");
    QString odf = dir.filePath("form.ott");
    QString out = dir.filePath("out");
    // Numbers as the grid shows them, made once.
    std::vector<QString> values;

    Forms() {
        const auto head = [](const char* p) {
            return QString("<%1>Территория: [лпу]</%1><%1>Отчетный период: [отчетный период]</%1><%1>[состав свода]</%1>").arg(p);
        };
        test::WordPieces word;
        word.body = head("w:p").replace("<w:p>", "<w:p><w:r><w:t>").replace("</w:p>", "</w:t></w:r></w:p>") +
                    test::ooxmlStartTable(kColumns);
        test::writeOoxmlPackage(ooxml, word);
        test::WordPieces text;
        text.body = head("text:p") + test::odfStartTable(kColumns);
        test::writeOdfPackage(odf, text);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) values.push_back(QString::number((r + 1) * 100 + c) + ",5");
    }
    const QString& path(Family f) const { return f == Family::OfficeOpenXml ? ooxml : odf; }
    QString target(Family f) const { return out + (f == Family::OfficeOpenXml ? ".docx" : ".odt"); }
};

Forms& forms() {
    static Forms f;
    return f;
}

void fill(office::WordTemplate& doc) {
    doc.replaceAll(QStringLiteral("[лпу]"), QStringLiteral("Центральная районная больница"));
    doc.replaceAll(QStringLiteral("[отчетный период]"), QStringLiteral("I квартал, 2024 год. "));
    doc.replaceAll(QStringLiteral("[состав свода]"), QStringLiteral(" "));
    if (!doc.findStart()) throw std::runtime_error("no start marker");
    for (const QString& v : forms().values) {
        doc.write(v);
        doc.nextCell();
    }
    doc.deleteCurrentRow();
}

Family familyOf(const benchmark::State& state) { return state.range(0) == 0 ? Family::OfficeOpenXml : Family::OpenDocument; }

void label(benchmark::State& state) {
    state.SetLabel(familyOf(state) == Family::OfficeOpenXml ? "docx" : "odt");
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}

// The cursor's work: markers, 29 970 writes and steps, the row deleted.
void BM_FillCells(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = office::WordTemplate::open(forms().path(familyOf(state)));
        state.ResumeTiming();
        fill(*doc);
        state.PauseTiming();
        if (doc->tableRowCount() != kRows + 1) state.SkipWithError("rows lost");
        doc.reset();
        state.ResumeTiming();
    }
    label(state);
}
BENCHMARK(BM_FillCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opened, filled and saved: what the user waits for.
void BM_FillAndSave(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = office::WordTemplate::open(forms().path(familyOf(state)));
        fill(*doc);
        doc->save(forms().target(familyOf(state)));
    }
    label(state);
}
BENCHMARK(BM_FillAndSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

class Bytes : public pugi::xml_writer {
public:
    QByteArray out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), static_cast<qsizetype>(size)); }
};

// The same table built straight into the parsed part and saved.
void BM_BareTable(benchmark::State& state) {
    const bool word = familyOf(state) == Family::OfficeOpenXml;
    const QString partName = word ? "word/document.xml" : "content.xml";
    for (auto _ : state) {
        office::ZipPackage package = office::ZipPackage::read(forms().path(familyOf(state)));
        const QByteArray& bytes = package.part(partName);
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        pugi::xml_node table = doc.select_node(word ? "//w:tbl" : "//table:table").node();
        // Every row a copy of the form's start row, its text set: the same
        // document the filler makes, with nothing but the writes.
        pugi::xml_node start = table.last_child();
        pugi::xml_node at = start;
        size_t i = 0;
        for (int r = 0; r < kRows; ++r) {
            pugi::xml_node row = table.insert_copy_after(start, at);
            at = row;
            for (pugi::xml_node cell = row.first_child(); cell; cell = cell.next_sibling(), ++i) {
                const QByteArray text = forms().values[i].toUtf8();
                pugi::xml_node holder = word ? cell.child("w:p").child("w:r").child("w:t") : cell.child("text:p");
                holder.text().set(text.constData());
            }
        }
        table.remove_child(start);
        Bytes out;
        doc.save(out, "", pugi::format_raw);
        package.setPart(partName, std::move(out.out));
        package.write(forms().target(familyOf(state)));
    }
    label(state);
}
BENCHMARK(BM_BareTable)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

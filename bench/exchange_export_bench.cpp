// The data export of 100 000 TBL rows of one institution (100 tables of
// 1 000 rows, every numeric column filled, some text and date columns) on the
// embedded engine, into a data file. Timed against its floor: the same
// select, prepared bare, every row fetched and decoded and nothing written.
// Rounds turn the order; the median round of each is reported, with the
// process's peak resident size before and after the exports.
#include "data/data_module.h"
#include "exchange/data_export.h"
#include "fb/statement.h"
#include "data/text_codec.h"
#include "bench_support.h"
#include "process_memory.h"
#include "scripted_dialogs.h"
#include "test_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexo;

namespace {

// The fill script's loop bounds (100 tables, 1 000 rows each) must match these; main throws unless
// the stored count equals their product, 100 × 1 000 = 100 000.
constexpr int kTables = 100;
constexpr int kRowsPerTable = 1000;
// With five rounds and the order flipping on odd rounds, rounds 0, 2 and 4 time the bare select
// first and rounds 1 and 3 the export first.
constexpr int kRounds = 5;

// Peak resident size of the process in KB (VmHWM).
long peakKb() {
    // Reads the Linux process status file; where it cannot be opened the loop never runs and 0
    // comes back.
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    // Tokens are read one at a time; any key other than VmHWM: has the rest of its line skipped,
    // so its number and unit are never taken for a key.
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            return value;
        }
        status.ignore(1 << 16, '\n');
    }
    // 0 also when no VmHWM: line is present.
    return 0;
}

// Wall-clock seconds of one call, on steady_clock so a change of the system clock cannot skew a
// round.
double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes every row for institution '010101', period 'I  ' and year 2024, which the export request
// in main asks for; c1 carries <, > and & in every row.
const char* const kFill =
    "execute block as\n"
    "declare t integer = 1; declare r integer;\n"
    "begin\n"
    "  insert into grpname (a, b, period) values ('010', 'Квартальные', 'кв');\n"
    "  insert into kodif (a, c, b, b1, a3, raion) values ('010101', '0101', 'Областная больница',\n"
    "    'Областная клиническая больница', '', '01');\n"
    "  while (t <= 100) do begin\n"
    "    insert into tblname (tblname, formkod, tblkod, ntbl, b, vidsvoda, kolrow)\n"
    "      values ('010', '0120000', lpad(:t, 6, '0'), :t, 'Таблица ' || :t, 'свод:_сумма', '999');\n"
    "    r = 1;\n"
    "    while (r <= 1000) do begin\n"
    "      insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda,\n"
    "        n1, n2, n3, n4, n5, n6, n7, n8, n9, n10, n11, n12, n13, n14, n15,\n"
    "        n16, n17, n18, n19, n20, n21, n22, n23, n24, n25, n26, n27, n28, n29, n30, c1, c2, s1, d1)\n"
    "      values (:t, '010101', 'I  ', 2024, lpad(:r, 4, '0'), 0,\n"
    "        :r * 1.25, :t + 0.5, 100, :r, -3.75, 12.5, 0.01, 999999.99, :r * 3, 7,\n"
    "        :r, :t, 1.5, 2.25, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,\n"
    "        'Строка ' || :r || ' <итог> & прочее', 'Примечание', '01', '2024-03-05');\n"
    "      r = r + 1;\n"
    "    end\n"
    "    t = t + 1;\n"
    "  end\n"
    "end";

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::TempDir out("vexo-export-bench");
    test::TestDatabase db(test::schemaScripts());
    std::printf("filling %d rows...\n", kTables * kRowsPerTable);
    // The fill is committed before the data module connects, so its own connection sees all the
    // rows.
    const double fill = seconds([&] { db.exec(kFill); });
    db.commit();
    data::TfDM dm;
    dm.connectDatabase(db.params());
    const qint64 stored = dm.scalarInt("select count(*) from tbl");
    std::printf("filled in %.1f s: %lld rows\n", fill, static_cast<long long>(stored));
    if (stored != kTables * kRowsPerTable) throw std::runtime_error("the rows did not all go in");

    test::ScriptedDialogs dialogs;  // "Выгружено записей", the replace question (OK)
    exchange::DataExport exporter(dm);
    exporter.journal = QDir(QString::fromStdString(out.path().string())).filePath("Export.log");
    exchange::ExportRequest request;
    request.periodName = QStringLiteral("I квартал");
    request.periodicity = QStringLiteral("кв");
    request.themeCode = QStringLiteral("010");
    request.tableGroup = QStringLiteral("010");
    request.year = 2024;
    request.lpu = QStringLiteral("010101");
    request.path = QDir(QString::fromStdString(out.path().string())).filePath("I_2024_Областная больница.xml");
    // The floor runs the export's own first planned select, encoded to CP1251, so both timings
    // fetch the same rows.
    const std::string select = data::toCp1251(exporter.plan(request).statements.at(0).select);

    std::vector<double> bare, exported;
    qint64 fetched = 0;
    // VmHWM only ever grows, so after minus before is what the rounds added to the peak.
    const long before = peakKb();
    for (int round = 0; round < kRounds; ++round) {
        const auto timeBare = [&] {
            bare.push_back(seconds([&] {
                fb::Statement st(dm.transaction(), select);
                st.execute();
                // Reset each round, so the check after the loop sees the last bare round's count.
                fetched = 0;
                while (st.fetch()) ++fetched;
            }));
        };
        const auto timeExport = [&] {
            exported.push_back(seconds([&] {
                const auto result = exporter.run(request);
                // A round counts only if the file was written with every stored row; otherwise
                // main ends by the exception.
                if (result.outcome != exchange::ExportResult::Outcome::Written || result.rows != stored)
                    throw std::runtime_error("the export did not write every row");
            }));
        };
        if (round % 2 == 0) {
            timeBare();
            timeExport();
        } else {
            timeExport();
            timeBare();
        }
    }
    const long after = peakKb();
    if (fetched != stored) throw std::runtime_error("the bare select did not fetch every row");
    const double b = bench::median(bare), e = bench::median(exported);
    // Every round writes the same path, so this is the size of the last export's file.
    const qint64 size = QFileInfo(request.path).size();
    std::printf("bare prepared select:  %.3f s  (%.0f rows/s)\n", b, stored / b);
    std::printf("data export:           %.3f s  (%.0f rows/s), %.1f MB written\n", e, stored / e, size / 1048576.0);
    // For example, an export median of 2.0 s against a bare median of 0.5 s prints 4.00 x.
    std::printf("export / bare select:  %.2f x\n", e / b);
    std::printf("peak resident: %.1f MB before the rounds, %.1f MB after (current %.1f MB)\n", before / 1024.0,
                after / 1024.0, test::residentKb() / 1024.0);
    dm.disconnectDatabase();
    return 0;
}

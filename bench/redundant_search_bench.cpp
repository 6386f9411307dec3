// The search for redundant records over 100 000 data rows of one table, 1 000
// of them of an institution the codifier does not hold, on the embedded
// engine: the rows already open as the main window holds them, the search
// walking them, the found rows written to TEMP. Median of the rounds; the
// target is under a second.
#include "bench_support.h"
#include "data/data_module.h"
#include "exchange/redundant_search.h"
#include "test_database.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace vexo;

namespace {

constexpr int kRounds = 5;

// 100 institutions of the codifier, 99 with 1 000 rows of table 1 each, and
// 1 000 rows of institution 9999, which the codifier does not hold.
const char* const kFill =
    "execute block as\n"
    "declare l integer = 1; declare r integer;\n"
    "begin\n"
    "  while (l <= 100) do begin\n"
    "    insert into kodif (a, c, b, b1, a3, raion) values ('01' || lpad(:l, 4, '0'), lpad(:l, 4, '0'),\n"
    "      'Учреждение ' || :l, 'Учреждение ' || :l, null, '01');\n"
    "    l = l + 1;\n"
    "  end\n"
    "  l = 1;\n"
    "  while (l <= 100) do begin\n"
    "    r = 1;\n"
    "    while (r <= 1000) do begin\n"
    "      insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n1)\n"
    "        values (1, iif(:l = 100, '9999', '01' || lpad(:l, 4, '0')), 'I  ', 2024, lpad(:r, 4, '0'), 0, :r);\n"
    "      r = r + 1;\n"
    "    end\n"
    "    l = l + 1;\n"
    "  end\n"
    "end";

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::TestDatabase db(test::schemaScripts());
    std::printf("filling 100000 rows...\n");
    db.exec(kFill);
    db.commit();
    data::TfDM dm;
    dm.connectDatabase(db.params());
    data::Dataset& rows = *dm.tblYear;
    rows.setSelectSql(QStringLiteral("select * from tbl where Ntbl=1 and period='I  ' and tbl.god=2024"));
    const double open = seconds([&] { rows.open(); });
    if (rows.recordCount() != 100000) throw std::runtime_error("the rows did not all go in");
    std::printf("main data set opened in %.3f s: %d rows\n", open, rows.recordCount());

    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        exchange::RedundantSearch search(dm);
        exchange::RedundantSearch::Outcome outcome;
        times.push_back(seconds([&] {
            outcome = search.search(rows, [](int, int) {
                QApplication::processEvents();
                return true;
            });
        }));
        if (outcome.found != 1000) throw std::runtime_error("the search did not find the 1 000 rows");
        search.clear();
    }
    const double t = bench::median(times);
    std::printf("redundant search: %.3f s for 100000 rows, 1000 found (%.0f rows/s); target under 1 s: %s\n", t,
                100000 / t, t < 1.0 ? "met" : "MISSED");
    dm.disconnectDatabase();
    return 0;
}

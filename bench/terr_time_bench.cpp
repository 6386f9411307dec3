// The territorial time array over the large generated region: one entry
// whose composition lists its 1 000 institutions, one cell of a table over
// the twelve months of a year. The region reports quarters; its first ten
// rows are spread over the months of each quarter here (the private copy
// only). Timed in the same run: the array itself (codifier read, the cells
// read, one TEMP line per member written and committed) against a bare
// select of those 12 000 cells. Rounds turn the order; the median is reported.
#include "arrays/terr_time_run.h"
#include "bench_support.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "large_region.h"

#include <QStringList>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexo;
namespace region = vexo::demo::region;

namespace {

constexpr const char* kEntry = "019870";
constexpr const char* kRow = "003";

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::vector<QString> setup() {
    QString fields;
    for (int k = 1; k <= region::kColumns; ++k) fields += QString(",n%1").arg(k);
    std::vector<QString> sql = {
        // A composition of a thousand members does not fit the delivered A3.
        "alter table kodif alter column a3 type varchar(4100)",
    };
    // Month m of quarter q: the quarter's row with the month's code.
    const char* const quarters[] = {"I  ", "II ", "III", "IV "};
    for (int m = 1; m <= 12; ++m)
        sql.push_back("insert into tbl (ntbl,lpu,period,god,\"ROW\",tipsvoda" + fields + ") select ntbl,lpu," +
                      data::sqlQuote(QString("%1 ").arg(m, 2, 10, QChar('0'))) + ",god,\"ROW\",tipsvoda" + fields +
                      " from tbl where ntbl=" + QString::number(region::kTable) + " and period=" +
                      data::sqlQuote(quarters[(m - 1) / 3]) + " and \"ROW\"<='010'");
    QString a3;
    for (int i = 0; i < region::kInstitutions; ++i) a3 += QString::fromStdString(region::institutionCode(i)).mid(2, 4);
    sql.push_back("insert into kodif (a, c, b, b1, a3, raion) values (" + data::sqlQuote(kEntry) + ",'9870'," +
                  data::sqlQuote("Все учреждения") + "," + data::sqlQuote("Все учреждения области") + "," +
                  data::sqlQuote(a3) + ",'98')");
    return sql;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-terr-time-bench", VEXO_REGION_DATABASE, setup());
    data::TfDM& dm = session.dm();
    const int year = static_cast<int>(dm.scalarInt("select max(god) from tbl where ntbl=" + QString::number(region::kTable)));

    arrays::TerrTimeRequest request;
    request.ntbl = region::kTable;
    request.year = year;
    request.periodicity = QStringLiteral("мс");
    request.entry = kEntry;
    request.row = kRow;
    request.field = QStringLiteral("N4");

    // The same cells, selected bare: every institution's value for each month.
    QStringList months;
    for (const auto& p : arrays::terrTimePeriods(request.periodicity)) months << data::sqlQuote(p.code);
    const QString bare = "select lpu, period, n4 from tbl where ntbl=" + QString::number(region::kTable) +
                         " and \"ROW\"=" + data::sqlQuote(kRow) + " and god=" + QString::number(year) +
                         " and period in (" + months.join(',') + ")";

    arrays::TerrTimeRun run(dm);
    std::vector<double> arrayMs, bareMs;
    long long cells = 0;
    int lines = 0;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::function<void()>> steps = {
            [&] {
                const auto start = std::chrono::steady_clock::now();
                const auto result = run.run(request);
                arrayMs.push_back(msSince(start));
                if (result.outcome != arrays::TerrTimeResult::Outcome::Built) throw std::runtime_error("not built");
                lines = result.lines;
            },
            [&] {
                const auto start = std::chrono::steady_clock::now();
                fb::Statement st(dm.transaction(), data::toCp1251(bare));
                st.execute();
                long long n = 0;
                while (st.fetch()) ++n;
                st.close();
                bareMs.push_back(msSince(start));
                cells = n;
            },
        };
        if (r % 2) std::swap(steps[0], steps[1]);
        for (const auto& step : steps) step();
    }
    // The entry itself closes the list: its own line, from SVOD (empty here).
    if (lines != region::kInstitutions + 1 || cells != 12LL * region::kInstitutions)
        throw std::runtime_error("expected a line per institution and twelve cells each, got " +
                                 std::to_string(lines) + " lines, " + std::to_string(cells) + " cells");
    const long long empty = dm.scalarInt("select count(*) from temp where autoinc=" + QString::number(*run.runNumber()) +
                                         " and lpu<>" + data::sqlQuote(kEntry) + " and n13 is null");
    if (empty) throw std::runtime_error("lines without a total");
    run.finish();

    std::printf("territorial time array: %d lines x 12 months, table %d row %s, %d; %d rounds\n", lines,
                region::kTable, kRow, year, rounds);
    std::printf("bare select of the cells  %9.1f ms\n", bench::median(bareMs));
    std::printf("territorial array         %9.1f ms  (%.2f x bare select)\n", bench::median(arrayMs),
                bench::median(arrayMs) / bench::median(bareMs));
    return 0;
}

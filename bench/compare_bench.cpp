// The analytical table of the large region (vexo_mkdb --large-region: 1 000
// institutions, a 60 x 30 quarterly table reported by all of them, and a
// second one whose columns are partly taken at the start or the end of the
// periods or averaged over them). Timed: the analytical table of row 001,
// column 5, "Весь год", over the region's members against an indicator, a new
// run each time, against the bare select that sums the same rows by
// institution; for the second table the member lines combine the quarters by
// the columns' rules, against the same bare select. Rounds turn the order;
// the median round of each is reported.
#include "arrays/compare_run.h"
#include "arrays/indicator_store.h"
#include "bench_support.h"
#include "consolidation/period_table.h"
#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "large_region.h"
#include "scripted_dialogs.h"
#include "workspace/period_rules.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace vexo;
namespace region = vexo::demo::region;

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-compare-bench", VEXO_REGION_DATABASE);
    data::TfDM& dm = session.dm();
    test::ScriptedDialogs dialogs;
    const int year = static_cast<int>(dm.scalarInt(QStringLiteral("select max(GOD) from TBL where NTBL = ") +
                                                   QString::number(region::kTable)));
    consolidation::PeriodItem wholeYear;
    for (const auto& item : consolidation::periodItems(QStringLiteral("кв"), workspace::quarterNames(false)))
        if (item.code == QStringLiteral("год")) wholeYear = item;

    // One indicator a table: every line gets its deviation and percentage.
    arrays::IndicatorStore store(dm.transaction());
    for (int table : {region::kTable, region::kCombinedTable}) {
        arrays::NewIndicator n;
        n.key = {wholeYear.code, year, table, QStringLiteral("001"), QStringLiteral("N5")};
        n.naim = QStringLiteral("Показатель");
        n.obl = 100.0;
        store.add(n);
    }

    QString bare = QStringLiteral("select lpu");
    for (int k = 1; k <= region::kColumns; ++k) bare += QStringLiteral(", sum(n%1)").arg(k);
    bare += QStringLiteral(" from tbl where ntbl=? and god=?") +
            consolidation::tblPeriodCondition(wholeYear.components, false) +
            QStringLiteral(" and \"ROW\"='001' group by lpu");

    arrays::CompareRun run(dm);
    const auto analytical = [&](int table) {
        arrays::CompareRequest r;
        r.ntbl = table;
        r.year = year;
        r.period = wholeYear;
        r.lpu = QString::fromLatin1(region::kRegionCode);
        r.field = QStringLiteral("N5");
        r.medVersion = false;
        arrays::IndicatorState state;
        state.take(store.find({r.period.code, r.year, r.ntbl, r.row, r.field}), r.reference);
        if (run.run(r, state) != arrays::CompareRun::Outcome::Built)
            throw std::runtime_error("the analytical table was not built");
        return run.lineCount();
    };

    std::vector<double> bareSum, tableSum, bareCombined, tableCombined;
    int lines = 0, combinedLines = 0, bareLines = 0;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::runRounds(rounds, {
                                  {&bareSum, [&] { bareLines = bench::rowCount(dm, bare, {region::kTable, year}); }},
                                  {&bareCombined, [&] { bench::rowCount(dm, bare, {region::kCombinedTable, year}); }},
                                  {&tableSum, [&] { lines = analytical(region::kTable); }},
                                  {&tableCombined, [&] { combinedLines = analytical(region::kCombinedTable); }},
                              });
    run.finish();
    // Every institution a line, then the regional indicator's (the region's code ends in "50": no total).
    if (lines != bareLines + 1) throw std::runtime_error("the analytical table has " + std::to_string(lines) + " lines");
    if (!dialogs.messages.isEmpty())
        throw std::runtime_error("unexpected message: " + dialogs.messages.front().text.toStdString());

    std::printf("region %s: %d institutions, row 001, column 5, \"Весь год\", %d; %d rounds\n", region::kRegionCode,
                bareLines, year, rounds);
    std::printf("table %d: bare sum by lpu            %9.1f ms\n", region::kTable, bench::median(bareSum));
    std::printf("table %d: analytical table           %9.1f ms  (%.2f x bare)\n", region::kTable,
                bench::median(tableSum), bench::median(tableSum) / bench::median(bareSum));
    std::printf("table %d: bare sum by lpu            %9.1f ms\n", region::kCombinedTable, bench::median(bareCombined));
    std::printf("table %d: analytical table, combined %9.1f ms  (%.2f x bare; %d lines)\n", region::kCombinedTable,
                bench::median(tableCombined), bench::median(tableCombined) / bench::median(bareCombined),
                combinedLines);
    return 0;
}

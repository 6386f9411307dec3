// The row array of the large region (vexo_mkdb --large-region: 1 000
// institutions, a 60 x 30 quarterly table reported by all of them, and a
// second one whose columns are partly taken at the start or the end of the
// periods or averaged over them). Timed: the row array of row 001 for
// "Весь год" over the region's members, a new run each time, against the bare
// select that sums the same rows by institution; for the second table the
// array combines the quarters by the columns' rules, against the same bare
// select. Rounds turn the order; the median round of each is reported.
#include "arrays/str_array_run.h"
#include "bench_support.h"
#include "consolidation/period_table.h"
#include "data/data_module.h"
#include "data/sql_text.h"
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
    bench::Session session(argc, argv, "vexo-str-array-bench", VEXO_REGION_DATABASE);
    data::TfDM& dm = session.dm();
    test::ScriptedDialogs dialogs;
    const int year = static_cast<int>(dm.scalarInt(QStringLiteral("select max(GOD) from TBL where NTBL = ") +
                                                   QString::number(region::kTable)));
    consolidation::PeriodItem wholeYear;
    for (const auto& item : consolidation::periodItems(QStringLiteral("кв"), workspace::quarterNames(false)))
        if (item.code == QStringLiteral("год")) wholeYear = item;

    QString bare = QStringLiteral("select lpu");
    for (int k = 1; k <= region::kColumns; ++k) bare += QStringLiteral(", sum(n%1)").arg(k);
    bare += QStringLiteral(" from tbl where ntbl=? and god=?") +
            consolidation::tblPeriodCondition(wholeYear.components, false) +
            QStringLiteral(" and \"ROW\"='001' group by lpu");

    arrays::StrArrayRun run(dm);
    const auto array = [&](int table) {
        arrays::StrArrayRequest r;
        r.ntbl = table;
        r.year = year;
        r.period = wholeYear;
        r.lpu = QString::fromLatin1(region::kRegionCode);
        r.row = QStringLiteral("001");
        r.medVersion = false;
        if (run.run(r) != arrays::StrArrayRun::Outcome::Built) throw std::runtime_error("the row array was not built");
        return run.lineCount();
    };

    std::vector<double> bareSum, arraySum, bareCombined, arrayCombined;
    int lines = 0, combinedLines = 0, bareLines = 0;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    bench::runRounds(rounds, {
                                  {&bareSum, [&] { bareLines = bench::rowCount(dm, bare, {region::kTable, year}); }},
                                  {&bareCombined, [&] { bench::rowCount(dm, bare, {region::kCombinedTable, year}); }},
                                  {&arraySum, [&] { lines = array(region::kTable); }},
                                  {&arrayCombined, [&] { combinedLines = array(region::kCombinedTable); }},
                              });
    run.finish();
    // Every institution a line, and the region's own (empty: not consolidated here).
    if (lines != bareLines + 1) throw std::runtime_error("the row array has " + std::to_string(lines) + " lines");

    std::printf("region %s: %d institutions, row 001, \"Весь год\", %d; %d rounds\n", region::kRegionCode, bareLines,
                year, rounds);
    std::printf("table %d: bare sum by lpu      %9.1f ms\n", region::kTable, bench::median(bareSum));
    std::printf("table %d: row array            %9.1f ms  (%.2f x bare)\n", region::kTable, bench::median(arraySum),
                bench::median(arraySum) / bench::median(bareSum));
    std::printf("table %d: bare sum by lpu      %9.1f ms\n", region::kCombinedTable, bench::median(bareCombined));
    std::printf("table %d: row array, combined  %9.1f ms  (%.2f x bare; %d lines)\n", region::kCombinedTable,
                bench::median(arrayCombined), bench::median(arrayCombined) / bench::median(bareCombined), combinedLines);
    return 0;
}

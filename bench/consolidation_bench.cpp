// Consolidation of the large region (vexo_mkdb --large-region: 1 000
// institutions in districts and zones, one 60 x 30 quarterly table reported by
// all of them for the four quarters of one year, and a second one whose
// columns are partly taken at the start or the end of the periods or averaged
// over them, with some quarters missing). Timed: the bare select that sums
// the rows a "Весь год" consolidation of the region sums, with the region's
// composition expanded and written as the consolidation writes its territory
// (one "like" term a member), and the same for the first quarter; under them
// the floor, the same sums selected by table, year and quarters alone (every
// row of the table is the region's); beside them the consolidation run
// itself, a rebuild each time, set against the floor of its rows. The second
// table is consolidated for "Весь год" and "I полугодие", each set against the
// floor of its own rows, and its results are checked against the generated
// figures. Rounds turn the order; the median round of each is reported.
#include "bench_support.h"
#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "large_region.h"
#include "scripted_dialogs.h"
#include "workspace/period_rules.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

using namespace vexo;
namespace region = vexo::demo::region;

namespace {

// What one consolidation run is asked for, as the window's choices give it.
struct Choice {
    QString lpu;         // KODIF.A of the consolidation
    int table = 0;
    QString periodItem;  // the item of the period list: "Весь год" or the first quarter's name
    QString periodCode;  // "год", "I"
    int year = 0;
};

// One rebuild of `choice` as "Сформировать" does it, leaving SVOD filled. The
// question about the stored result is answered "Нет" (build anew).
void consolidationRun(data::TfDM& dm, const Choice& choice) {
    consolidation::RunRequest request;
    const auto table = consolidation::readTable(dm, choice.table);
    if (!table) throw std::runtime_error("no catalogue row of the region's table");
    request.table = *table;
    request.currentTable = choice.table;
    request.periodicity = QStringLiteral("кв");
    for (const auto& item : consolidation::periodItems(request.periodicity, workspace::quarterNames(false)))
        if (item.code == choice.periodCode) request.period = item;
    request.year = choice.year;
    request.lpu = choice.lpu;
    test::ScriptedDialogs dialogs;
    dialogs.answer(ui::Answer::No);
    consolidation::ConsolidationRun run(dm);
    const auto result = run.run(request);
    if (result.outcome != consolidation::RunResult::Outcome::Built)
        throw std::runtime_error("the consolidation was not built: " + result.message.toStdString());
}

std::vector<std::vector<fb::Value>> rows(data::TfDM& dm, const QString& sql, const std::vector<fb::Value>& params = {}) {
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute(params);
    std::vector<std::vector<fb::Value>> out;
    while (st.fetch()) out.push_back(st.row());
    return out;
}

QStringList pieces(const QString& composition) {
    QStringList out;
    const QString text = composition.trimmed();
    for (qsizetype i = 0; i + 4 <= text.size(); i += 4) out << text.mid(i, 4);
    return out;
}

// The members of a consolidation expanded as the window does: two full scans
// of the consolidations in code order, each replacing a member that is a
// consolidation by its own members.
QStringList expandedMembers(data::TfDM& dm, const QString& lpu) {
    const auto own = rows(dm, "select A3 from KODIF where A = ?", {data::toCp1251(lpu)});
    if (own.empty()) throw std::runtime_error("no codifier record " + lpu.toStdString());
    QStringList members = pieces(data::fromCp1251(own[0][0].toText()));
    const auto consolidations = rows(dm, "select C, A3 from KODIF where (A3 is not null) and (A3 <> '') order by C");
    for (int scan = 0; scan < 2; ++scan) {
        for (const auto& record : consolidations) {
            const QString c = data::fromCp1251(record[0].toText()).trimmed();
            if (!members.removeOne(c)) continue;
            members << pieces(data::fromCp1251(record[1].toText()));
        }
    }
    return members;
}

// What a consolidation of the region over `quarters` (0-3) must store for a
// table, by row: N1..N30 in hundredths, from the generated figures. Each
// institution's lines are combined over the quarters it reported by the
// rules of the columns, then added up; an average is rounded to hundredths
// per institution, half away from zero.
std::vector<std::array<std::int64_t, region::kColumns>> expectedRegion(int table, const std::vector<int>& quarters) {
    std::vector<std::array<std::int64_t, region::kColumns>> out(region::kRows);
    for (int i = 0; i < region::kInstitutions; ++i) {
        std::vector<int> present;
        for (int q : quarters)
            if (region::reportsQuarter(table, i, q)) present.push_back(q);
        if (present.empty()) continue;
        const std::string code = region::institutionCode(i);
        std::vector<region::Report> reports;
        for (int q : present) reports.push_back(region::report(code, q, table));
        const auto c = static_cast<std::int64_t>(present.size());
        for (int r = 0; r < region::kRows; ++r) {
            for (int k = 0; k < region::kColumns; ++k) {
                const std::string rule = table == region::kCombinedTable ? region::countAs(k + 1) : "";
                std::int64_t sum = 0;
                for (const auto& report : reports) sum += report[r][k];
                std::int64_t value = sum;
                if (rule == "beg") value = reports.front()[r][k];
                if (rule == "end") value = reports.back()[r][k];
                if (rule == "avg") value = (2 * sum + c) / (2 * c);
                out[r][k] += value;
            }
        }
    }
    return out;
}

// select "ROW", sum(n1) ... sum(n30) over the members, the table, the year
// and the periods; no members: no territory condition at all.
QString bareSum(const QStringList& members, const QStringList& periods) {
    QString sql = "select tbl.\"ROW\"";
    for (int k = 1; k <= region::kColumns; ++k) sql += QString(", sum(tbl.n%1)").arg(k);
    sql += " from tbl where tbl.Ntbl=? and tbl.god=?";
    QStringList periodTerms;
    for (const QString& p : periods) periodTerms << "tbl.period=" + data::sqlQuote(p);
    sql += periodTerms.size() == 1 ? " and " + periodTerms[0] : " and (" + periodTerms.join(" or ") + ")";
    QStringList territory;
    for (const QString& m : members) territory << "tbl.lpu like " + data::sqlQuote("__" + m);
    if (!territory.isEmpty()) sql += " and (" + territory.join(" or ") + ")";
    return sql + " group by tbl.\"ROW\"";
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-consolidation-bench", VEXO_REGION_DATABASE);
    data::TfDM& dm = session.dm();

    const int year = static_cast<int>(rows(dm, "select max(GOD) from TBL where NTBL = ?", {region::kTable})[0][0].toInt64());
    const QStringList members = expandedMembers(dm, region::kRegionCode);
    QStringList quarters;
    for (const char* q : region::kQuarters) quarters << QString::fromLatin1(q);
    const QString wholeYear = bareSum(members, quarters), wholeYearFloor = bareSum({}, quarters);
    const QString firstQuarter = bareSum(members, {quarters[0]}), firstQuarterFloor = bareSum({}, {quarters[0]});
    const QString firstHalfFloor = bareSum({}, {quarters[0], quarters[1]});
    const std::vector<fb::Value> key = {region::kTable, year}, combinedKey = {region::kCombinedTable, year};

    // Each form of a select must give the same sums every time.
    std::map<std::pair<const QString*, int>, std::vector<std::vector<fb::Value>>> results;
    const auto timedSelect = [&](const QString& sql, std::vector<double>& into, const std::vector<fb::Value>& key) {
        const auto start = std::chrono::steady_clock::now();
        auto result = rows(dm, sql, key);
        into.push_back(msSince(start));
        if (result.size() != static_cast<size_t>(region::kRows))
            throw std::runtime_error("a bare sum gave " + std::to_string(result.size()) + " rows");
        std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a[0].toText() < b[0].toText(); });
        const auto [first, fresh] = results.try_emplace(std::make_pair(&sql, static_cast<int>(key[0].toInt64())), result);
        if (!fresh && first->second != result) throw std::runtime_error("a bare sum changed between rounds");
    };
    const Choice yearChoice{region::kRegionCode, region::kTable, "Весь год", "год", year};
    const Choice quarterChoice{region::kRegionCode, region::kTable, "I квартал", "I", year};
    const Choice combinedYear{region::kRegionCode, region::kCombinedTable, "Весь год", "год", year};
    const Choice combinedHalf{region::kRegionCode, region::kCombinedTable, "I полугодие", "Iп", year};
    const auto timedRun = [&](const Choice& choice, std::vector<double>& into) {
        const auto start = std::chrono::steady_clock::now();
        consolidationRun(dm, choice);
        into.push_back(msSince(start));
    };

    std::vector<double> bareYear, bareQuarter, floorYear, floorQuarter, runYear, runQuarter;
    std::vector<double> combinedFloorYear, combinedFloorHalf, combinedRunYear, combinedRunHalf;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    for (int r = 0; r < rounds; ++r) {
        std::vector<std::function<void()>> steps = {
            [&] { timedSelect(wholeYear, bareYear, key); },
            [&] { timedSelect(firstQuarter, bareQuarter, key); },
            [&] { timedSelect(wholeYearFloor, floorYear, key); },
            [&] { timedSelect(firstQuarterFloor, floorQuarter, key); },
            [&] { timedSelect(wholeYearFloor, combinedFloorYear, combinedKey); },
            [&] { timedSelect(firstHalfFloor, combinedFloorHalf, combinedKey); },
        };
        steps.push_back([&] { timedRun(yearChoice, runYear); });
        steps.push_back([&] { timedRun(quarterChoice, runQuarter); });
        steps.push_back([&] { timedRun(combinedYear, combinedRunYear); });
        steps.push_back([&] { timedRun(combinedHalf, combinedRunHalf); });
        if (r % 2) std::reverse(steps.begin(), steps.end());
        for (const auto& step : steps) step();
    }

    const auto result = [&](const QString& sql, int table) { return results.at(std::make_pair(&sql, table)); };
    if (result(wholeYear, region::kTable) != result(wholeYearFloor, region::kTable) ||
        result(firstQuarter, region::kTable) != result(firstQuarterFloor, region::kTable))
        throw std::runtime_error("the region's institutions are not every row of the table");
    // The combined results as the generated figures give them (the last
    // rebuild of each is in SVOD).
    const struct {
        const Choice& choice;
        std::vector<int> quarters;
    } checks[] = {{combinedYear, {0, 1, 2, 3}}, {combinedHalf, {0, 1}}};
    for (const auto& check : checks) {
        const auto expected = expectedRegion(check.choice.table, check.quarters);
        QString sql = "select \"ROW\"";
        for (int k = 1; k <= region::kColumns; ++k) sql += QString(", n%1").arg(k);
        sql += " from svod where ntbl=? and lpu=? and period=? and god=? order by \"ROW\"";
        const auto stored = rows(dm, sql, {check.choice.table, data::toCp1251(check.choice.lpu),
                                           data::toCp1251(consolidation::paddedPeriod(check.choice.periodCode)), year});
        if (stored.size() != static_cast<size_t>(region::kRows))
            throw std::runtime_error("the combined consolidation stored " + std::to_string(stored.size()) + " rows");
        for (int r = 0; r < region::kRows; ++r)
            for (int k = 0; k < region::kColumns; ++k) {
                const fb::Value& cell = stored[static_cast<size_t>(r)][static_cast<size_t>(k) + 1];
                const std::int64_t units = cell.isNull() ? 0 : cell.get<fb::Numeric>().units;
                if (units != expected[static_cast<size_t>(r)][static_cast<size_t>(k)])
                    throw std::runtime_error("the combined consolidation " + check.choice.periodCode.toStdString() +
                                             " differs from the generated figures in row " + std::to_string(r + 1) +
                                             ", n" + std::to_string(k + 1));
            }
    }

    std::printf("region %s: %lld members, table %d, %d; %d rounds\n", region::kRegionCode,
                static_cast<long long>(members.size()), region::kTable, year, rounds);
    const double yearMs = bench::median(bareYear), quarterMs = bench::median(bareQuarter);
    std::printf("bare sum, \"Весь год\" (4 quarters)  %9.1f ms  (territory as one like term a member)\n", yearMs);
    std::printf("bare sum, quarter I                %9.1f ms\n", quarterMs);
    std::printf("floor, \"Весь год\"                  %9.1f ms  (table, year and quarters alone)\n",
                bench::median(floorYear));
    std::printf("floor, quarter I                   %9.1f ms\n", bench::median(floorQuarter));
    // The target is set against the floor: the same rows summed with no
    // territory condition at all.
    std::printf("consolidation, \"Весь год\"          %9.1f ms  (%.2f x floor)\n", bench::median(runYear),
                bench::median(runYear) / bench::median(floorYear));
    std::printf("consolidation, quarter I           %9.1f ms  (%.2f x floor)\n", bench::median(runQuarter),
                bench::median(runQuarter) / bench::median(floorQuarter));
    // Columns with rules of their own over several quarters: the periods each
    // institution reported are found first, and averages are rounded per
    // institution.
    std::printf("table %d (3 beg, 3 end, 3 avg columns):\n", region::kCombinedTable);
    std::printf("floor, \"Весь год\"                  %9.1f ms\n", bench::median(combinedFloorYear));
    std::printf("floor, \"I полугодие\"               %9.1f ms\n", bench::median(combinedFloorHalf));
    std::printf("consolidation, \"Весь год\"          %9.1f ms  (%.2f x floor)\n", bench::median(combinedRunYear),
                bench::median(combinedRunYear) / bench::median(combinedFloorYear));
    std::printf("consolidation, \"I полугодие\"       %9.1f ms  (%.2f x floor)\n", bench::median(combinedRunHalf),
                bench::median(combinedRunHalf) / bench::median(combinedFloorHalf));
    return 0;
}

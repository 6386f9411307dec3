// Control conditions evaluated by KONT on the demo database (embedded engine):
// every condition of every table, for one institution and for all members of a
// district consolidation. Beside it, the floor KONT is measured against: the
// very cells KONT reads, each read by plain indexed selects in a procedure
// (catalogue row, column row, value by key). Both are reported per cell.
#include "fb/attachment.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/win1251.h"
#include "test_database.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexo;

namespace {

struct Call {
    std::string lpu;
    std::string period;
    std::string year;
    std::string number;
};

test::TempDir& folder() {
    static test::TempDir dir("vexo-kont-bench");
    return dir;
}

fb::Attachment attachCopy(const std::string& name) {
    test::useEmbeddedEngine();
    const auto copy = folder().path() / name;
    std::filesystem::copy_file(VEXO_DEMO_DATABASE, copy);
    fb::ConnectParams p;
    p.database = copy.string();
    return fb::Attachment::attach(p);
}

fb::Attachment& demo() {
    static fb::Attachment db = attachCopy("vexo.gdb");
    return db;
}

std::vector<std::vector<fb::Value>> rows(fb::Transaction& tr, const std::string& sql,
                                         const std::vector<fb::Value>& params = {}) {
    fb::Statement st(tr, sql);
    st.execute(params);
    std::vector<std::vector<fb::Value>> out;
    while (st.fetch()) out.push_back(st.row());
    return out;
}

void exec(fb::Transaction& tr, const std::string& sql, const std::vector<fb::Value>& params = {}) {
    fb::Statement st(tr, sql);
    st.execute(params);
}

// The last year of the demo's data.
std::string lastYear(fb::Transaction& tr) { return rows(tr, "select max(GOD) from TBL where NTBL = 1")[0][0].toText(); }

// Every condition number of every table, with a period the institution reported it for in the last year.
std::vector<Call> callsFor(fb::Transaction& tr, const std::vector<std::string>& institutions) {
    std::vector<Call> calls;
    const std::string year = lastYear(tr);
    const auto ranges = rows(tr, "select FORMA, USL1, USL2 from USLK order by AUTOINC");
    for (const std::string& lpu : institutions) {
        for (const auto& r : ranges) {
            const auto period = rows(tr, "select first 1 PERIOD from TBL where NTBL = ? and LPU = ? and GOD = ?",
                                     {std::stoi(r[0].toText()), lpu, std::stoi(year)});
            if (period.empty()) continue;
            for (long n = std::stol(r[1].toText()); n <= std::stol(r[2].toText()); ++n) {
                char number[16];
                std::snprintf(number, sizeof number, "%08ld", n);
                calls.push_back({lpu, period[0][0].toText(), year, number});
            }
        }
    }
    return calls;
}

long runKont(fb::Transaction& tr, const std::vector<Call>& calls) {
    fb::Statement kont(tr, "select * from KONT('one', ?, ?, ?, '', '010', ?)");
    long violations = 0;
    for (const Call& c : calls) {
        kont.execute({c.lpu, c.period, c.year, c.number + "$+$"});
        while (kont.fetch()) ++violations;
    }
    return violations;
}

// The cells KONT reads for these calls: found on a second copy whose
// procedures note every cell they read (the statement that reads a cell is
// marked in the script; which cells a condition reads does not depend on
// their values, so the note changes nothing else).
std::vector<std::vector<fb::Value>> cellsReadBy(const std::vector<std::string>& institutions) {
    static int copies = 0;
    fb::Attachment db = attachCopy("trace" + std::to_string(++copies) + ".gdb");
    {
        fb::Transaction ddl(db);
        exec(ddl,
             "create table BENCH_CELLS (ISSVOD varchar(1), NTBL integer, LPU varchar(8), PERIOD varchar(5), "
             "GOD integer, R varchar(10), FIELD varchar(10))");
        ddl.commit();
    }
    std::ifstream in(test::databaseSourceDir() / "control_procedures.sql", std::ios::binary);
    std::string script((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string marker = "/* The cell: rows of one number add up. */";
    const size_t at = script.find(marker);
    if (at == std::string::npos) throw std::runtime_error("the cell read is not marked in control_procedures.sql");
    script.insert(at + marker.size(),
                  "\nINSERT INTO BENCH_CELLS VALUES (:ISSVOD, :NTBL, :LPU, :CALL_PERIOD, :YR, :R, :FIELD);\n");
    fb::runScript(db, fb::utf8ToWin1251(script), "traced control procedures");
    fb::Transaction tr(db);
    runKont(tr, callsFor(tr, institutions));
    return rows(tr, "select ISSVOD, NTBL, LPU, PERIOD, GOD, R, FIELD from BENCH_CELLS");
}

// The same cells in a table of the timing copy, for the plain reads.
void storeCells(const std::vector<std::vector<fb::Value>>& cells) {
    {
        fb::Transaction ddl(demo());
        exec(ddl, "recreate table BENCH_CELLS (NTBL integer, LPU varchar(8), PERIOD varchar(5), GOD integer, "
                  "R varchar(10), FIELD varchar(10))");
        ddl.commit();
    }
    fb::Transaction tr(demo());
    fb::Statement ins(tr, "insert into BENCH_CELLS values (?, ?, ?, ?, ?, ?)");
    for (const auto& c : cells) ins.execute({c[1], c[2], c[3], c[4], c[5], c[6]});
    tr.commit();
}

// Per cell: the catalogue row of its table, the column's row of the year and
// the value by the table's key.
const char* const kPlainReads =
    "execute block returns (N integer) as "
    "declare T integer; declare L varchar(8); declare P varchar(5); declare G integer; declare R varchar(10); "
    "declare F varchar(10); declare K varchar(7); declare E varchar(10); declare V numeric(18,2); "
    "begin N = 0; "
    "for select NTBL, LPU, PERIOD, GOD, R, FIELD from BENCH_CELLS into :T, :L, :P, :G, :R, :F do begin "
    "  select FORMKOD from TBLNAME where NTBL = :T into :K; "
    "  select first 1 ENG from COLUMNS where TBL = :T and ENG = :F into :E; "
    "  select decode(:E, 'n1', N1, 'n2', N2, 'n3', N3, 'n4', N4, 'n5', N5, 'n6', N6, 'n7', N7, 'n8', N8, "
    "    'n9', N9, 'n10', N10, 'n11', N11, 'n12', N12, 'n13', N13, 'n14', N14, 'n15', N15, 'n16', N16) "
    "    from TBL where NTBL = :T and GOD = :G and PERIOD = :P and LPU = :L and \"ROW\" = :R and TIPSVODA = 0 into :V; "
    "  N = N + 1; "
    "end suspend; end";

std::vector<std::string> districtMembers() {
    fb::Transaction tr(demo());
    std::vector<std::string> members;
    // The institutions of district 01.
    for (const auto& r : rows(tr, "select A from KODIF where RAION = '01' and coalesce(A3, '') = '' order by A"))
        members.push_back(r[0].toText());
    tr.commit();
    return members;
}

void runCalls(benchmark::State& state, const std::vector<std::string>& institutions) {
    const double cells = static_cast<double>(cellsReadBy(institutions).size());
    fb::Transaction tr(demo());
    const std::vector<Call> calls = callsFor(tr, institutions);
    runKont(tr, calls);  // procedures compiled and pages read before timing
    long violations = 0;
    for (auto _ : state) violations = runKont(tr, calls);
    state.counters["conditions"] = static_cast<double>(calls.size());
    state.counters["cells"] = cells;
    state.counters["violations"] = static_cast<double>(violations);
    state.counters["time/cell"] = benchmark::Counter(cells * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["conditions/s"] = benchmark::Counter(
        static_cast<double>(calls.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void plainReads(benchmark::State& state, const std::vector<std::string>& institutions) {
    storeCells(cellsReadBy(institutions));
    fb::Transaction tr(demo());
    fb::Statement reads(tr, kPlainReads);
    double cells = 0;
    for (auto _ : state) {
        reads.execute();
        reads.fetch();
        cells = static_cast<double>(reads.value(0).toInt64());
        reads.close();
    }
    state.counters["cells"] = cells;
    state.counters["time/cell"] = benchmark::Counter(cells * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_KontOneInstitution(benchmark::State& state) { runCalls(state, {"010101"}); }
BENCHMARK(BM_KontOneInstitution)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainReadsOneInstitution(benchmark::State& state) { plainReads(state, {"010101"}); }
BENCHMARK(BM_PlainReadsOneInstitution)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_KontDistrictMembers(benchmark::State& state) { runCalls(state, districtMembers()); }
BENCHMARK(BM_KontDistrictMembers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlainReadsDistrictMembers(benchmark::State& state) { plainReads(state, districtMembers()); }
BENCHMARK(BM_PlainReadsDistrictMembers)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

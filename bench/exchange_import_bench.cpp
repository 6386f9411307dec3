// The load of a data file of 100 000 TBL rows (every column written, as the
// writer writes them: twenty numbers, two texts, a code and a date filled)
// into an empty database on the embedded engine, as F5 loads it with
// "Загрузить все" on and the load kept; beside it the floor, the same rows
// inserted by one prepared statement with their values bound, converted
// beforehand, into another empty database. Rounds turn the order; the median
// round of each is reported with rows per second, their ratio, and the peak
// resident memory the load adds to the process: first with the database's
// writes synchronous, as every database is delivered, then cached.
#include "data/data_module.h"
#include "data/text_codec.h"
#include "exchange/exchange_catalogue.h"
#include "exchange/exchange_loader.h"
#include "exchange/exchange_reader.h"
#include "exchange/prepared_rows.h"
#include "fb/statement.h"
#include "test_database.h"

#include <QCoreApplication>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace vexo;

namespace {

constexpr int kRows = 100000;
constexpr int kTables = 10, kInstitutions = 100, kRowsPerTable = 100;
constexpr int kYear = 2008;

struct Row {
    int ntbl;
    std::string lpu, row;
};

Row rowAt(int i) {
    return {1 + i / (kInstitutions * kRowsPerTable), "01" + std::to_string(1000 + (i / kRowsPerTable) % kInstitutions),
            [&] {
                char b[8];
                std::snprintf(b, sizeof b, "%03d", 1 + i % kRowsPerTable);
                return std::string(b);
            }()};
}

// The value of column N<k> (k = 1..20) of row i, in cents.
std::int64_t cents(int i, int k) { return (static_cast<std::int64_t>(i) * 37 + k * 1013) % 10000000 - 5000; }

std::string decimal(std::int64_t units) {
    const fb::Numeric n{units, 2};
    std::string s = n.toString();
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

// The file as the writer lays it out: one line after the declaration.
void writeFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<EGRUL><HEADER><SENDER>"
        << data::toCp1251(QStringLiteral("Ривента версии 3.78"))
        << "</SENDER><_GOD_>2008</_GOD_><_PERIOD_>I</_PERIOD_><_LPU_>x (010101)</_LPU_><_TABLES_/></HEADER><DATA>";
    const std::string text = data::toCp1251(QStringLiteral("Примечание к строке"));
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowAt(i);
        std::string s = "<TBL><NTBL>" + std::to_string(r.ntbl) + "</NTBL><LPU>" + r.lpu +
                        "</LPU><PERIOD>I  </PERIOD><GOD>2008</GOD><ROW>" + r.row + "</ROW><TIPSVODA>0</TIPSVODA>";
        for (int k = 1; k <= 30; ++k) {
            const std::string n = "N" + std::to_string(k);
            s += k <= 20 ? "<" + n + ">" + decimal(cents(i, k)) + "</" + n + ">" : "<" + n + "/>";
        }
        for (int k = 1; k <= 12; ++k) {
            const std::string c = "C" + std::to_string(k);
            s += k <= 2 ? "<" + c + ">" + text + " " + std::to_string(i) + "</" + c + ">" : "<" + c + "/>";
        }
        for (int k = 1; k <= 22; ++k) s += k == 1 ? "<S1>01</S1>" : "<S" + std::to_string(k) + "/>";
        for (int k = 1; k <= 12; ++k) s += k == 1 ? "<D1>05.03.2008 00:00:00</D1>" : "<D" + std::to_string(k) + "/>";
        out << s << "</TBL>";
    }
    out << "</DATA></EGRUL>";
}

long statusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}

void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

// CPU time of the process (the embedded engine works in it too).
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double lastCpu = 0;

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds();
    work();
    lastCpu = cpuSeconds() - cpu;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every database is delivered with synchronous writes; with cached writes
// the figures are of the work alone, not of a disk other programs share.
bool cachedWrites = false;

// An empty database of the delivered schema.
void connectEmpty(test::TestDatabase& db, data::TfDM& dm) {
    db.commit();
    fb::ConnectParams params = db.params();
    params.forcedWrites = !cachedWrites;
    dm.connectDatabase(params);
}

double loadFile(const std::string& path, long& peakKb) {
    test::TestDatabase db(test::schemaScripts());
    data::TfDM dm;
    connectEmpty(db, dm);
    exchange::ExchangeLoader loader(dm, QString::fromStdString(std::filesystem::path(path).parent_path().string()));
    loader.askSave = [] { return true; };
    loader.writeJournal = {};
    loader.beep = {};
    const long before = statusKb("VmRSS:");
    resetPeak();
    exchange::ImportOutcome outcome;
    const double t = seconds([&] {
        exchange::ImportRequest request;
        request.path = QString::fromStdString(path);
        outcome = loader.load(request);
    });
    peakKb = statusKb("VmHWM:") - before;
    if (!outcome.saved || loader.added() != kRows)
        throw std::runtime_error("the load did not add every row: " + std::to_string(loader.added()));
    if (dm.scalarInt("select count(*) from TBL") != kRows) throw std::runtime_error("rows missing after the load");
    return t;
}

// The part of the load before its first statement: the file read, every
// value converted and checked (the catalogue of an empty database).
double readAndConvert(const std::string& path, double& readOnly) {
    test::TestDatabase db(test::schemaScripts());
    data::TfDM dm;
    connectEmpty(db, dm);
    int rows = 0;
    readOnly = seconds([&] {
        exchange::ExchangeReader(QString::fromStdString(path)).read(false, [&](exchange::ExchangeRow&&) { ++rows; });
    });
    exchange::TableCatalogue catalogue(dm.transaction());
    exchange::PreparedRows prepared(catalogue);
    const double t = seconds([&] {
        exchange::ExchangeReader(QString::fromStdString(path)).read(false, [&](exchange::ExchangeRow&& row) {
            prepared.add(std::move(row));
        });
    });
    if (rows != kRows || prepared.refusedCount() != 0) throw std::runtime_error("the file did not read whole");
    return t;
}

double bareInsert() {
    test::TestDatabase db(test::schemaScripts());
    data::TfDM dm;
    connectEmpty(db, dm);
    std::string sql = "insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", TIPSVODA";
    for (int k = 1; k <= 20; ++k) sql += ", N" + std::to_string(k);
    sql += ", C1, C2, S1, D1) values (?, ?, ?, ?, ?, ?";
    for (int k = 1; k <= 24; ++k) sql += ", ?";
    sql += ")";
    // The values converted beforehand: the floor is the statement alone.
    const std::string text = data::toCp1251(QStringLiteral("Примечание к строке"));
    std::vector<std::vector<fb::Value>> values;
    values.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowAt(i);
        std::vector<fb::Value> v{fb::Value(std::int64_t{r.ntbl}), fb::Value(r.lpu), fb::Value(std::string("I  ")),
                                 fb::Value(std::int64_t{kYear}), fb::Value(r.row), fb::Value(std::int64_t{0})};
        for (int k = 1; k <= 20; ++k) v.emplace_back(fb::Numeric{cents(i, k), 2});
        v.emplace_back(text + " " + std::to_string(i));
        v.emplace_back(text + " " + std::to_string(i));
        v.emplace_back(std::string("01"));
        v.emplace_back(fb::Date{2008, 3, 5});
        values.push_back(std::move(v));
    }
    const double t = seconds([&] {
        fb::Statement st(dm.transaction(), sql);
        for (const auto& v : values) st.execute(v);
        dm.commitRetaining();
    });
    if (dm.scalarInt("select count(*) from TBL") != kRows) throw std::runtime_error("rows missing after the inserts");
    return t;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    test::useEmbeddedEngine();
    test::TempDir folder("vexo-import-bench");
    const std::string path = (folder.path() / "data.xml").string();
    writeFile(path);
    std::printf("file: %d TBL rows, %.1f MB\n", kRows, std::filesystem::file_size(path) / 1048576.0);

    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    for (const bool cached : {false, true}) {
        cachedWrites = cached;
        std::printf("\n%s writes:\n", cached ? "cached" : "synchronous");
        std::vector<double> loads, bares, loadCpus, bareCpus;
        static long peakKb = -1;  // of the first load: the heap grown later is reused
        for (int round = 0; round < rounds; ++round) {
            long peak = 0;
            const auto load = [&] {
                loads.push_back(loadFile(path, peak));
                loadCpus.push_back(lastCpu);
            };
            const auto bare = [&] {
                bares.push_back(bareInsert());
                bareCpus.push_back(lastCpu);
            };
            if (round % 2 == 0) {
                load();
                bare();
            } else {
                bare();
                load();
            }
            if (peakKb < 0) peakKb = peak;
            std::printf("round %d: load %.2f s (cpu %.2f s), bare insert %.2f s (cpu %.2f s)\n", round + 1,
                        loads.back(), loadCpus.back(), bares.back(), bareCpus.back());
        }
        const double load = median(loads), bare = median(bares);
        std::printf("load of the file:   %8.0f rows/s (%.2f s)\n", kRows / load, load);
        std::printf("bare insert:        %8.0f rows/s (%.2f s)\n", kRows / bare, bare);
        std::printf("ratio load / bare:  %8.2f (cpu %.2f)\n", load / bare, median(loadCpus) / median(bareCpus));
        if (!cached) std::printf("peak memory added by the first load of the run: %.1f MB\n", peakKb / 1024.0);
    }
    double readOnly = 0;
    const double converted = readAndConvert(path, readOnly);
    std::printf("\nof the load, before its first statement: reading %.2f s, reading and converting %.2f s\n", readOnly,
                converted);
    return 0;
}

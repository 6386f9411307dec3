// The reference file of the demo database: its eighteen tables written into
// "sprav.xml" as the reference window writes them (file beside the target,
// then renamed; the transaction committed), on the embedded engine. Median of
// the rounds in rows per second; the target is at least 50 000.
#include "bench_support.h"
#include "exchange/reference_export.h"
#include "scripted_dialogs.h"

#include <QFile>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <vector>

using namespace vexo;

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-reference-bench", VEXO_DEMO_DATABASE);
    test::ScriptedDialogs dialogs;  // the closing message
    const QString path = session.folder() + "sprav.xml";
    constexpr int kRounds = 21;
    std::vector<double> times;
    qint64 rows = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(path);  // no replace question
        exchange::ReferenceExport writer(session.dm());
        const auto start = std::chrono::steady_clock::now();
        const exchange::ReferenceResult r = writer.run(exchange::ReferenceKind::References, path, "05.03.2008",
                                                       exchange::referenceStatements());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (r.outcome != exchange::ReferenceResult::Outcome::Written) throw std::runtime_error("nothing written");
        rows = r.rows;
    }
    const double t = bench::median(times);
    std::printf("reference export of the demo: %lld rows in %.4f s: %.0f rows/s; target 50000 rows/s: %s\n",
                static_cast<long long>(rows), t, rows / t, rows / t >= 50000 ? "met" : "MISSED");
    return 0;
}

#pragma once

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "test_database.h"

#include <QApplication>
#include <QSettings>
#include <QString>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

namespace vexo::bench {

// What the timing programs of the windows start from: an offscreen
// application, a temp folder that holds the form-placement store (the user's
// stays untouched) and a private copy of `database`, and the data module
// attached to that copy with its datasets open. `setupSql` (UTF-8) runs and
// is committed before the datasets open.
class Session {
public:
    Session(int& argc, char** argv, const std::string& name, const std::filesystem::path& database,
            const std::vector<QString>& setupSql = {})
        : app_(argc, argv), folder_(name) {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(folder_.path().string()));
        test::useEmbeddedEngine();
        const auto copy = folder_.path() / "vexo.gdb";
        std::filesystem::copy_file(database, copy);
        fb::ConnectParams params;
        params.database = copy.string();
        dm_.connectDatabase(params);
        for (const QString& sql : setupSql) dm_.execSql(sql, true);
        dm_.openAll();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    data::TfDM& dm() { return dm_; }
    QString folder() const { return QString::fromStdString(folder_.path().string()) + "/"; }

private:
    // Set before the application reads it.
    struct Offscreen {
        Offscreen() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    } offscreen_;
    QApplication app_;
    test::TempDir folder_;
    data::TfDM dm_;  // last: detached before the copy goes
};

// One step of a timing round: its milliseconds go into `samples`.
struct TimedStep {
    std::vector<double>* samples;
    std::function<void()> work;
};

// `rounds` rounds of the steps, every other one in reverse order, so that no
// side always runs on what the one before it warmed.
inline void runRounds(int rounds, const std::vector<TimedStep>& steps) {
    for (int r = 0; r < rounds; ++r) {
        std::vector<TimedStep> order = steps;
        if (r % 2) std::reverse(order.begin(), order.end());
        for (const TimedStep& step : order) {
            const auto start = std::chrono::steady_clock::now();
            step.work();
            step.samples->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
}

// The rows a select gives: the bare query a timing is measured against.
inline int rowCount(data::TfDM& dm, const QString& sql, const std::vector<fb::Value>& params) {
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute(params);
    int n = 0;
    while (st.fetch()) ++n;
    return n;
}

// The median round: the timing programs turn the order of their rounds.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The demo's codifier grown large: 1 000 more territories and 100 more
// consolidations of ten members each (UTF-8 SQL).
inline const char* const kLargeCodifier =
    "execute block as\n"
    "declare n integer = 0; declare k integer; declare a3 varchar(222);\n"
    "begin\n"
    "  while (n < 1000) do begin\n"
    "    insert into KODIF (A, C, B, B1, A3, RAION) values ('02' || lpad(:n, 4, '0'), lpad(2000 + :n, 4, '0'),\n"
    "      'Территория ' || (1000 - :n), 'Полное название территории ' || :n, '', '20');\n"
    "    n = n + 1;\n"
    "  end\n"
    "  n = 0;\n"
    "  while (n < 100) do begin\n"
    "    a3 = ''; k = 0;\n"
    "    while (k < 10) do begin a3 = a3 || lpad(2000 + :n * 10 + :k, 4, '0'); k = k + 1; end\n"
    "    insert into KODIF (A, C, B, B1, A3, RAION) values ('03' || lpad(:n, 4, '0'), lpad(3000 + :n, 4, '0'),\n"
    "      'Свод ' || (100 - :n), 'Полное название свода ' || :n, :a3, '30');\n"
    "    n = n + 1;\n"
    "  end\n"
    "end";

}  // namespace vexo::bench

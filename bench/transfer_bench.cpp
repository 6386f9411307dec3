// The copy and the move of a table of 999 rows to another period of the
// same institution, as "&Скопировать" and "&Перенести" run them (one unit,
// the scratch rows of the copy included), beside the floor of each in the
// same run: the same rows inserted one by one through one prepared statement
// (copy), their key updated one by one the same way (move). Rounds turn the
// order of the copy and its floor; the median round of each is reported
// with their ratio. Exits with
// 1 when either transfer takes more than three times its floor.
#include "bench_support.h"

#include "data/text_codec.h"
#include "exchange/data_transfer.h"
#include "fb/statement.h"
#include "startup/user_rights.h"
#include "ui/dialogs.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vexo;

namespace {

constexpr int kRows = 999;
constexpr int kRounds = 9;
constexpr int kYear = 2031;  // a year the demo leaves empty

// Every message answered with its default button.
struct Silent : ui::DialogResponder {
    ui::Answer message(const ui::MessageRequest& r) override { return r.defaultButton; }
    std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
};

const QString kFill = QStringLiteral(
    "execute block as declare i integer = 1; begin "
    "while (i <= 999) do begin "
    "insert into tbl (ntbl, lpu, period, god, \"ROW\", tipsvoda, n3, n4, n5, c1, s1) values "
    "(7, '010101', '01', 2031, lpad(:i, 3, '0'), 0, :i * 1.25, :i * 2, :i + 0.5, 'текст ' || :i, '0' || mod(:i, 9)); "
    "i = i + 1; end end");

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

exchange::TransferRequest request(exchange::TransferMode mode, const QString& fromCode, const QString& fromName,
                                  const QString& toName) {
    exchange::TransferRequest r;
    r.mode = mode;
    r.sourceTable = r.targetTable = 7;
    r.sourceLpu = r.targetLpu = "010101";
    r.sourcePeriodCode = fromCode;
    r.sourcePeriodName = fromName;
    r.sourceYear = r.targetYear = kYear;
    r.targetPeriodName = toName;
    r.periodicity = QStringLiteral("мс");
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-transfer-bench", VEXO_DEMO_DATABASE, {kFill});
    data::TfDM& dm = session.dm();
    Silent silent;
    ui::ScopedResponder answers(&silent);
    startup::UserRights rights;
    rights.setPasswordsOff();
    exchange::DataTransfer transfer(dm, rights);

    // The rows of January as the floors write them, read beforehand.
    std::vector<std::vector<fb::Value>> rows;
    {
        fb::Statement st(dm.transaction(), "select ntbl, lpu, god, \"ROW\", tipsvoda, n3, n4, n5, c1, s1 from tbl "
                                           "where ntbl=7 and lpu='010101' and god=2031 and period='01'");
        st.execute();
        while (st.fetch()) rows.push_back(st.row());
    }
    if (static_cast<int>(rows.size()) != kRows) {
        std::fprintf(stderr, "expected %d rows, found %zu\n", kRows, rows.size());
        return 2;
    }
    const auto clear = [&dm](const char* period) {
        dm.execSql(QStringLiteral("delete from tbl where ntbl=7 and lpu='010101' and god=2031 and period='") + period +
                       "'",
                   true);
    };
    const auto count = [&dm](const char* period) {
        return dm.scalarInt(QStringLiteral("select count(*) from tbl where ntbl=7 and lpu='010101' and god=2031 and "
                                           "period='") + period + "'");
    };

    std::vector<double> copyRounds, bareInsertRounds, moveRounds, bareUpdateRounds;
    const std::vector<std::function<void()>> steps = {
        [&] {  // January copied to February
            clear("02");
            const auto t = std::chrono::steady_clock::now();
            transfer.run(
                request(exchange::TransferMode::Copy, "01", QStringLiteral("Январь"), QStringLiteral("Февраль")));
            copyRounds.push_back(msSince(t));
            if (count("02") != kRows) throw std::runtime_error("copy incomplete");
        },
        [&] {  // the same rows inserted into March one by one
            clear("03");
            const auto t = std::chrono::steady_clock::now();
            fb::Statement st(dm.transaction(),
                             "insert into tbl (ntbl, lpu, god, period, \"ROW\", tipsvoda, n3, n4, n5, c1, s1) "
                             "values (?, ?, ?, '03', ?, ?, ?, ?, ?, ?, ?)");
            for (const auto& row : rows) st.execute(row);
            dm.commitRetaining();
            bareInsertRounds.push_back(msSince(t));
        },
        [&] {  // March moved to April
            clear("04");
            if (count("03") != kRows) throw std::runtime_error("no March rows to move");
            const auto t = std::chrono::steady_clock::now();
            transfer.run(request(exchange::TransferMode::Move, "03", QStringLiteral("Март"), QStringLiteral("Апрель")));
            moveRounds.push_back(msSince(t));
            if (count("04") != kRows || count("03") != 0) throw std::runtime_error("move incomplete");
        },
        [&] {  // April's key set back to March one row at a time
            const auto t = std::chrono::steady_clock::now();
            fb::Statement st(dm.transaction(),
                             "update tbl set period = '03' where ntbl = ? and lpu = ? and god = ? and period = '04' "
                             "and \"ROW\" = ? and tipsvoda = ?");
            for (const auto& row : rows) st.execute({row[0], row[1], row[2], row[3], row[4]});
            dm.commitRetaining();
            bareUpdateRounds.push_back(msSince(t));
            if (count("03") != kRows) throw std::runtime_error("update incomplete");
        },
    };
    try {
        for (int round = 0; round < kRounds; ++round) {
            // Turn the order of the pairs: copy and its floor, move and its floor.
            if (round % 2 == 0) {
                steps[0]();
                steps[1]();
            } else {
                steps[1]();
                steps[0]();
            }
            // The update's floor puts back the rows the move took away: always after it.
            steps[2]();
            steps[3]();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "failed: %s\n", e.what());
        return 2;
    }
    const double copy = bench::median(copyRounds), bareInsert = bench::median(bareInsertRounds);
    const double move = bench::median(moveRounds), bareUpdate = bench::median(bareUpdateRounds);
    std::printf("rows %d, rounds %d (median)\n", kRows, kRounds);
    std::printf("copy through TEMP, one unit:         %8.1f ms\n", copy);
    std::printf("bare prepared insert, row by row:    %8.1f ms   copy / floor %.2f\n", bareInsert, copy / bareInsert);
    std::printf("move, one unit:                      %8.1f ms\n", move);
    std::printf("bare prepared key update, by row:    %8.1f ms   move / floor %.2f\n", bareUpdate, move / bareUpdate);
    const bool ok = copy <= 3 * bareInsert && move <= 3 * bareUpdate;
    std::printf("%s\n", ok ? "within 3x of the floors" : "SLOWER THAN 3x OF A FLOOR");
    return ok ? 0 : 1;
}

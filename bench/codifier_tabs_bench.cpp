// The codifier tabs of the settings dialog on a large codifier: the demo's
// records and 1 000 more territories and 100 more consolidations of ten
// members. Timed: entering "Своды" (filter, composition text, order, grid
// painted) and "Территория", "По алфавиту" there and back, against a bare
// fetch of "select * from kodif" on the same connection; then delete-all of
// the territories and of the consolidations (once: they empty the lists).
// Rounds turn the order; the median round of each is reported.
#include "bench_support.h"
#include "data/data_module.h"
#include "settings/consolidation_tab.h"
#include "settings/territory_tab.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexo;

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-codifier-bench", VEXO_DEMO_DATABASE, {bench::kLargeCodifier});
    data::TfDM& dm = session.dm();
    dm.setLpuFilterMode(0);
    dm.setLpuFiltered(true);

    struct Quiet : ui::DialogResponder {
        ui::Answer message(const ui::MessageRequest&) override { return ui::Answer::Ok; }
        std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    } quiet;
    ui::ScopedResponder responder(&quiet);

    settings::SettingsContext context{dm, true, false};
    settings::TerritoryTab territory(context);
    settings::ConsolidationTab svod(context);
    territory.resize(466, 330);
    svod.resize(466, 330);
    territory.moveToDefault();

    data::Dataset bare("bare", dm.transaction(), "KODIF", {"A"});
    bare.setSelectSql("select * from kodif");

    QElapsedTimer t;
    const auto timed = [&](auto&& work) {
        t.start();
        work();
        QApplication::processEvents();
        return t.nsecsElapsed() / 1e6;
    };
    std::vector<double> bareRounds, svodRounds, territoryRounds, orderRounds;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    for (int r = 0; r < rounds; ++r) {
        const auto fetch = [&] { bareRounds.push_back(timed([&] { bare.open(); })); };
        const auto enterSvod = [&] {
            svod.show();
            svodRounds.push_back(timed([&] { svod.enter(); }));
            svod.leave();
            svod.hide();
        };
        const auto enterTerritory = [&] {
            territory.show();
            territoryRounds.push_back(timed([&] { territory.enter(); }));
            orderRounds.push_back(timed([&] {
                territory.setAlphabeticalOrder(true);
                territory.setAlphabeticalOrder(false);
            }));
            territory.leave();
            territory.hide();
        };
        if (r % 2) {
            fetch();
            enterSvod();
            enterTerritory();
        } else {
            enterTerritory();
            enterSvod();
            fetch();
        }
    }
    const double bareMs = bench::median(bareRounds);
    std::printf("codifier: %d records\n", bare.recordCount());
    std::printf("bare fetch of kodif        %8.2f ms\n", bareMs);
    std::printf("enter \"Своды\"              %8.2f ms  (%.2f x bare)\n", bench::median(svodRounds), bench::median(svodRounds) / bareMs);
    std::printf("enter \"Территория\"         %8.2f ms  (%.2f x bare)\n", bench::median(territoryRounds),
                bench::median(territoryRounds) / bareMs);
    std::printf("\"По алфавиту\" on and off   %8.2f ms  (%.2f x bare)\n", bench::median(orderRounds), bench::median(orderRounds) / bareMs);

    territory.show();
    territory.enter();
    std::printf("delete-all territories     %8.2f ms\n", timed([&] { territory.btnDelAllLpuClick(); }));
    territory.leave();
    svod.show();
    svod.enter();
    std::printf("delete-all consolidations  %8.2f ms\n", timed([&] { svod.btnDelAllSvodClick(); }));
    return 0;
}

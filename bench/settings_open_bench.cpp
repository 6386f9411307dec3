// The settings dialog opened in full mode on a large codifier (the demo's
// records and 1 000 more territories and 100 more consolidations): from the
// press of "&Настройки" until "Общие" is painted with its code lists, then
// the change to "Своды" until it is painted with its composition. Against
// it, a bare fetch of "select * from kodif" on the same connection. Rounds
// turn the order; the median round of each is reported.
#include "bench_support.h"
#include "data/data_module.h"
#include "demo_main.h"
#include "settings/settings_launcher.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vexo;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::DemoMain demo({bench::kLargeCodifier});
    demo.main().rights().userName = "sa";
    settings::SettingsLauncher& launcher = settings::SettingsLauncher::install(demo.main());

    QElapsedTimer t;
    double openMs = 0, svodMs = 0;
    launcher.setShowModal([&](settings::TFConfig& dialog) {
        dialog.show();
        QApplication::processEvents();
        openMs = t.nsecsElapsed() / 1e6;
        t.restart();
        dialog.showTab(QStringLiteral("Своды"));
        QApplication::processEvents();
        svodMs = t.nsecsElapsed() / 1e6;
        dialog.showTab(QStringLiteral("Общие"));  // the next opening starts there again
        dialog.reject();
    });
    data::Dataset bare("bare", demo.dm.transaction(), "KODIF", {"A"});
    bare.setSelectSql("select * from kodif");

    std::vector<double> bareRounds, openRounds, svodRounds;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QAction* settings = demo.main().mainMenu().action(workspace::MenuItem::Settings);
    for (int r = 0; r < rounds; ++r) {
        const auto fetch = [&] {
            bare.close();
            t.start();
            bare.open();
            bareRounds.push_back(t.nsecsElapsed() / 1e6);
        };
        const auto open = [&] {
            t.start();
            settings->trigger();
            // The main window repaints its new selection (its columns are
            // fitted on a second pass) before anything else is timed.
            for (int pass = 0; pass < 3; ++pass) QApplication::processEvents();
            openRounds.push_back(openMs);
            svodRounds.push_back(svodMs);
        };
        if (r % 2) {
            fetch();
            open();
        } else {
            open();
            fetch();
        }
    }
    const double bareMs = bench::median(bareRounds);
    std::printf("codifier: %d records\n", bare.recordCount());
    std::printf("bare fetch of kodif                 %8.2f ms\n", bareMs);
    std::printf("open, \"Общие\" painted               %8.2f ms  (%.2f x bare)\n", bench::median(openRounds), bench::median(openRounds) / bareMs);
    std::printf("then \"Своды\" painted                %8.2f ms  (%.2f x bare)\n", bench::median(svodRounds), bench::median(svodRounds) / bareMs);
    return 0;
}

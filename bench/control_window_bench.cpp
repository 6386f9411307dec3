// The control window's own cost: a form-wide control run ("По всем таблицам
// формы", form 12: tables 1000, 2100 and 3000) for every institution that
// reports it in the second quarter of the demo's last year, driven through the
// real window offscreen: from the press of "Контроль" until the window has
// painted its result (picking the institution is the user's, not timed).
// Against it, the same batches through ControlRun without a window, and the
// bare KONT calls of the numbers those runs reach, on the same connection.
// Rounds turn the order; the median round of each is reported.
#include "bench_support.h"
#include "control/control_launcher.h"
#include "control/control_log.h"
#include "control/tf_check.h"
#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "startup/error_report.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

using namespace vexo;

namespace {

struct Pick {
    QString lpu;
    int row;  // in the window's institution grid
};

}  // namespace

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-control-bench", VEXO_DEMO_DATABASE);
    data::TfDM& dm = session.dm();
    const QString programFolder = session.folder();
    startup::ErrorReport errors(programFolder);
    errors.exitProcess = [](int) {};
    workspace::TfMain main(dm, errors);
    main.setProgramFolder(programFolder);
    const int year = static_cast<int>(dm.scalarInt("select max(GOD) from TBL where NTBL = 1"));
    main.setClock([year] { return QDate(year, 11, 20); });
    main.rights().setPasswordsOff();
    main.show();
    QApplication::processEvents();
    main.showTableAt(1, "010101", "II", year, QString(), QString());

    // The institutions that report form 12 in the period, and the numbers of its tables.
    std::vector<QString> institutions;
    {
        fb::Statement st(dm.transaction(), "select distinct LPU from TBL where NTBL = 1 and PERIOD = 'II ' and GOD = ? order by LPU");
        st.execute({static_cast<std::int64_t>(year)});
        while (st.fetch()) institutions.push_back(data::fromCp1251(st.value(0).toText()).trimmed());
    }
    // The numbers the run reaches: those of the tables that hold data of the institution.
    std::vector<std::pair<QString, long long>> calls;
    for (const QString& lpu : institutions) {
        fb::Statement st(dm.transaction(),
                         "select p.A1 from USLK u join POKAZ p on p.A1 between u.USL1 and u.USL2 "
                         "where u.FORMA in ('001', '002', '003') and exists (select 1 from TBL t where "
                         "t.NTBL = cast(u.FORMA as integer) and t.LPU = ? and t.PERIOD = 'II ' and t.GOD = ?) "
                         "order by u.AUTOINC, p.A1");
        st.execute({data::toCp1251(lpu), static_cast<std::int64_t>(year)});
        while (st.fetch()) calls.emplace_back(lpu, std::stoll(st.value(0).toText()));
    }

    struct Quiet : ui::DialogResponder {
        ui::Answer message(const ui::MessageRequest& r) override { return r.defaultButton; }
        std::optional<QString> input(const ui::InputRequest&) override { return std::nullopt; }
    } quiet;
    ui::ScopedResponder responder(&quiet);

    std::vector<double> windowRounds, plainRounds, bareRounds;
    long long conditionsPerRound = 0;
    auto& launcher = control::ControlLauncher::install(main);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QElapsedTimer t;
    // The window: every institution, one batch each.
    const auto runWindow = [&] {
        launcher.setShowModal([&](control::ControlWindow& w) {
            auto& check = dynamic_cast<control::TfCheck&>(w);
            w.show();
            w.FormShow();
            check.CheckBox2->setChecked(true);
            w.cbPeriod->setCurrentIndex(w.cbPeriod->findText(QStringLiteral("II квартал")));
            QApplication::processEvents();
            qint64 elapsed = 0;
            for (const QString& lpu : institutions) {
                // The user picks the institution (not timed), then starts the run.
                dm.lpu->locate("A", lpu);
                w.dbgLpu->setCurrentIndex(w.dbgLpu->model()->index(dm.lpu->recNo(), 0));
                QApplication::processEvents();
                t.start();
                w.btnCheck->click();
                // The user sees the result.
                QApplication::processEvents();
                elapsed += t.nsecsElapsed();
            }
            windowRounds.push_back(elapsed / 1e6);
            w.close();
        });
        launcher.launchCheck(control::RunMode::Check);
    };
    // The run without its window: the same batches through ControlRun, with the log.
    const auto runPlain = [&] {
        t.start();
        control::ControlRun run(dm, control::RunMode::Check);
        control::ControlLog log(programFolder + "plain.txt");
        run.log = &log;
        log.open();
        for (const QString& lpu : institutions) {
            std::set<long long> processed;
            control::ControlScope scope;
            scope.lpu = lpu;
            scope.periodCode = "II";
            scope.year = year;
            scope.theme = "010";
            for (int table : {1, 2, 3}) run.runTable({table, "0120000", "", "", ""}, scope, true, &processed);
            run.clearViolations();
        }
        log.close();
        plainRounds.push_back(t.nsecsElapsed() / 1e6);
    };
    // Bare KONT: the same numbers for the same institutions.
    const auto runBare = [&] {
        t.start();
        long long made = 0;
        fb::Statement kont(dm.transaction(), "select REFORM_FORMULA, EXT_NUMS, NUMS from KONT(?, ?, ?, ?, ?, ?, ?)");
        for (const auto& [lpu, n] : calls) {
            char nformula[16];
            std::snprintf(nformula, sizeof nformula, "%08lld$-$", n);
            kont.execute({"one", data::toCp1251(lpu), "II ", std::to_string(year), "", "010", nformula});
            while (kont.fetch()) {
            }
            kont.close();
            ++made;
        }
        bareRounds.push_back(t.nsecsElapsed() / 1e6);
        conditionsPerRound = made;
    };
    // One round of each to warm up, then rounds in turning order.
    runWindow();
    runPlain();
    runBare();
    windowRounds.clear();
    plainRounds.clear();
    bareRounds.clear();
    const std::function<void()> kinds[] = {runWindow, runPlain, runBare};
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < 3; ++k) kinds[(round + k) % 3]();
    const double w = bench::median(windowRounds), b = bench::median(bareRounds);
    std::printf("institutions %zu, conditions per round %lld, rounds %d\n", institutions.size(), conditionsPerRound,
                rounds);
    std::printf("window (batch over form 12, log, progress, events): %8.1f ms  %7.0f conditions/s\n", w,
                conditionsPerRound / (w / 1000));
    std::printf("the same run without the window:                    %8.1f ms  %7.0f conditions/s\n", bench::median(plainRounds),
                conditionsPerRound / (bench::median(plainRounds) / 1000));
    std::printf("bare KONT calls of the same numbers:                %8.1f ms  %7.0f conditions/s\n", b,
                conditionsPerRound / (b / 1000));
    std::printf("window overhead: %+.1f %%\n", (w / b - 1) * 100);
    main.close();
    return 0;
}

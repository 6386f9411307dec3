// The two lists over the large generated region (1 000 institutions reporting
// a 60-row quarterly table): the reporting territories of that table for a
// quarter, and the tables one institution has filled. Each list is timed as
// its window reads it (the main window's state, the query, the grid filled)
// and as a whole window opened and shown, against its bare select fetched in
// the same run. Rounds turn the order; the median round of each is reported.
#include "arrays/tf_list_lpu.h"
#include "arrays/tf_list_tbl.h"
#include "bench_support.h"
#include "data/settings_store.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "large_region.h"
#include "scripted_dialogs.h"
#include "startup/error_report.h"
#include "workspace/tf_main.h"

#include <QApplication>
#include <QTableWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace vexo;
namespace region = vexo::demo::region;

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

int count(data::TfDM& dm, const QString& sql) {
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    int n = 0;
    while (st.fetch()) ++n;
    return n;
}

// A window of the kind opened, shown (which reads the list) and freed.
template <class Window>
int openShowAndFree(workspace::TfMain& main) {
    auto* window = new Window(main);
    window->show();
    const int lines = window->DBGrid1->rowCount();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Session session(argc, argv, "vexo-report-lists-bench", VEXO_REGION_DATABASE);
    data::TfDM& dm = session.dm();
    test::ScriptedDialogs dialogs;
    const int year = static_cast<int>(dm.scalarInt(QStringLiteral("select max(GOD) from TBL where NTBL = ") +
                                                   QString::number(region::kTable)));
    const QString institution = QString::fromStdString(region::institutionCode(0));

    startup::ErrorReport errors(session.folder());
    errors.exitProcess = [](int) {};
    workspace::TfMain main(dm, errors);
    main.setProgramFolder(session.folder());
    main.setClock([year] { return QDate(year, 11, 20); });
    main.rights().setPasswordsOff();
    main.show();
    QApplication::processEvents();
    data::SettingsStore(dm).write(QStringLiteral("LPUDefa"), institution, true);
    main.showTableAt(region::kTable, institution, QStringLiteral("I"), year, QString(), QString());
    if (!main.currentTableInfo() || main.currentTableInfo()->ntbl.trimmed().toInt() != region::kTable)
        throw std::runtime_error("the region's table is not open");

    // The lists' own statements as they stand, literals spliced in.
    const QString bareTerritories = QStringLiteral("select distinct kodif.b from tbl,kodif where Ntbl=") +
                                    QString::number(region::kTable) + QStringLiteral(" and period='I  ' and god=") +
                                    QString::number(year) + QStringLiteral(" and kodif.a=tbl.lpu ");
    const QString bareTables =
        QStringLiteral("select distinct tblname.b,tblname.formkod,tblname.tblkod,tblname.ntbl from tbl,tblName where "
                       "tblname.tblName=") +
        QString::number(QString::fromLatin1(region::kTheme).toInt()) +
        QStringLiteral(" and tbl.period='I  ' and tbl.god=") + QString::number(year) +
        QStringLiteral(" and cast(tblname.nTbl as Integer)=tbl.nTbl and tbl.\"ROW\"='001' and tbl.lpu='") + institution +
        QStringLiteral("'");

    arrays::TfListLPU territories(main);
    arrays::TfListTbl tables(main);
    int bareTerritoryLines = 0, territoryLines = 0, bareTableLines = 0, tableLines = 0;
    std::vector<double> bareT, listT, windowT, bareF, listF, windowF;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    for (int r = -1; r < rounds; ++r) {  // round -1 warms up and is not counted
        const auto timed = [r](std::vector<double>& into, const std::function<void()>& work) {
            const auto start = std::chrono::steady_clock::now();
            work();
            if (r >= 0) into.push_back(msSince(start));
        };
        std::vector<std::function<void()>> steps = {
            [&] { timed(bareT, [&] { bareTerritoryLines = count(dm, bareTerritories); }); },
            [&] {
                timed(listT, [&] {
                    territories.FormShow();
                    territoryLines = territories.DBGrid1->rowCount();
                });
            },
            [&] { timed(windowT, [&] { openShowAndFree<arrays::TfListLPU>(main); }); },
            [&] { timed(bareF, [&] { bareTableLines = count(dm, bareTables); }); },
            [&] {
                timed(listF, [&] {
                    tables.FormShow();
                    tableLines = tables.DBGrid1->rowCount();
                });
            },
            [&] { timed(windowF, [&] { openShowAndFree<arrays::TfListTbl>(main); }); },
        };
        if (r % 2) std::reverse(steps.begin(), steps.end());
        for (const auto& step : steps) step();
    }
    // The bare select folds territories of one name; the list does not.
    if (territoryLines != region::kInstitutions)
        throw std::runtime_error("the reporting list has " + std::to_string(territoryLines) + " lines, the bare select " +
                                 std::to_string(bareTerritoryLines));
    if (tableLines != bareTableLines || tableLines == 0)
        throw std::runtime_error("the filled tables list has " + std::to_string(tableLines) + " lines");

    std::printf("table %d, \"I квартал\" %d; %d rounds\n", region::kTable, year, rounds);
    const auto line = [](const char* what, const std::vector<double>& t, const std::vector<double>& bare) {
        std::printf("%-42s %8.2f ms  (%.2f x bare)\n", what, bench::median(t), bench::median(t) / bench::median(bare));
    };
    std::printf("%-42s %8.2f ms  (%d lines)\n", "reporting territories: bare select", bench::median(bareT),
                bareTerritoryLines);
    line("reporting territories: list read", listT, bareT);
    line("reporting territories: window opened", windowT, bareT);
    std::printf("%-42s %8.2f ms  (%d lines)\n", "filled tables of 1 institution: bare", bench::median(bareF),
                bareTableLines);
    line("filled tables: list read (refresh)", listF, bareF);
    line("filled tables: window opened", windowF, bareF);
    return 0;
}

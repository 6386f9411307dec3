// The widest range a condition tab can show, 1..99999999, over a POKAZ of
// 60 000 conditions with texts of a realistic length (and a few A1 values
// that are no condition numbers), loaded through the tab's plain class as a
// double click on the range does. Against it, a bare select of the same rows
// on the same connection, fetched and decoded. Rounds alternate; the median
// of each is reported. The tab should stay within twice the bare select.
#include "bench_support.h"
#include "control/condition_ranges.h"
#include "data/data_module.h"
#include "data/dataset.h"
#include "fb/statement.h"
#include "settings/condition_browser.h"
#include "test_database.h"
#include "workspace/catalogue_lists.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace vexo;

namespace {

constexpr int kConditions = 60000;

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    test::TestDatabase db(test::schemaScripts());
    // 60 000 conditions of about a hundred characters, numbered as the forms
    // number them (three digits of a table, then the condition in it).
    db.runScript(
        "set term ^ ;\n"
        "execute block as\n"
        "declare i integer = 0;\n"
        "begin\n"
        "  while (i < 60000) do begin\n"
        "    insert into POKAZ (A1, A2) values (lpad(cast(1000 + (:i / 200) * 1000 + mod(:i, 200) + 1 as varchar(8)), 8, '0'),\n"
        "      '12,1000,' || (mod(:i, 40) + 1) || ',3:13=12,1000,2П7,3:13+12,1000,' || (mod(:i, 17) + 1) ||\n"
        "      ',4.6.8>=41,2100,1:' || (mod(:i, 9) + 1) || ',5+' || :i);\n"
        "    i = i + 1;\n"
        "  end\n"
        "end^\n"
        "set term ; ^\n"
        "insert into POKAZ (A1, A2) values ('1а', 'x');\n"
        "insert into POKAZ (A1, A2) values ('0000001a', 'x');\n"
        "insert into GRPNAME (A, B, PERIOD) values ('010', 'Ф.12', 'кв');\n"
        "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) "
        "values ('010', '0120000', '001000', '1', 'Ф.12 т.1000', 'свод:_сумма', '0');\n"
        "insert into USLK (AUTOINC, FORMA, USL1, USL2) values (1, '1', '1', '99999999');\n");
    db.commit();

    data::TfDM dm;
    dm.connectDatabase(db.params());
    workspace::CatalogueLists catalogue;
    catalogue.load(dm);
    settings::ConditionBrowser browser(dm, control::ConditionKind::Control, catalogue, false);
    if (!browser.openSelectedTable() || !browser.shownRange()) {
        std::fprintf(stderr, "the range 1..99999999 did not open\n");
        return 1;
    }

    std::vector<double> tab, bare;
    int shown = 0, fetched = 0;
    QElapsedTimer t;
    const auto runTab = [&] {
        t.start();
        browser.openCurrentRange();
        shown = browser.conditions().recordCount();
        tab.push_back(t.nsecsElapsed() / 1e6);
    };
    const auto runBare = [&] {
        t.start();
        fb::Statement st(dm.transaction(), "select * from POKAZ where A1 between ? and ? order by A1");
        st.execute(control::rangeBounds(*browser.shownRange()));
        int n = 0;
        while (st.fetch()) ++n;
        fetched = n;
        bare.push_back(t.nsecsElapsed() / 1e6);
    };
    runTab();
    runBare();
    tab.clear();
    bare.clear();
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            runTab();
            runBare();
        } else {
            runBare();
            runTab();
        }
    }
    const double a = bench::median(tab), b = bench::median(bare);
    std::printf("POKAZ rows %d (+2 that are no condition numbers), rounds %d\n", kConditions, rounds);
    std::printf("tab, range 1..99999999 (%d conditions shown):  %8.1f ms\n", shown, a);
    std::printf("bare select of the same rows (%d fetched):       %8.1f ms\n", fetched, b);
    std::printf("ratio %.2f (target: at most 2)\n", a / b);
    return a <= 2 * b ? 0 : 2;
}

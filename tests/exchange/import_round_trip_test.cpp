// The round trip: a demo district consolidated for the year, exported with
// its consolidated rows by the data export, loaded into a fresh database of
// the delivered schema; every column of every TBL and SVOD row the export
// selects arrives equal, numbers to the cent.
#include "consolidation/consolidation_run.h"
#include "consolidation/period_table.h"
#include "data/data_module.h"
#include "data/text_codec.h"
#include "demo_copy.h"
#include "exchange/data_export.h"
#include "exchange/exchange_loader.h"
#include "fb/statement.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "test_database.h"
#include "workspace/period_rules.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

using Rows = std::vector<std::vector<fb::Value>>;

Rows rowsOf(data::TfDM& dm, const QString& sql) {
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    Rows out;
    while (st.fetch()) out.push_back(st.row());
    return out;
}

// Equal as stored: numbers exactly, texts without the blanks that pad them,
// an empty text like none (a file carries both as an empty element).
bool same(const fb::Value& a, const fb::Value& b) {
    const auto text = [](const fb::Value& v) {
        std::string s = v.isNull() ? std::string() : v.get<std::string>();
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };
    if (a.is<std::string>() || b.is<std::string>()) return text(a) == text(b);
    return a == b;
}

std::string shown(const fb::Value& v) { return v.isNull() ? "null" : data::fromCp1251(v.toText()).toStdString(); }

// Column 5 of TBL and SVOD is TIPSVODA: a list row gets a new one.
constexpr size_t kTipSvoda = 5;

void expectSameRows(const Rows& expected, const Rows& loaded, const char* table, bool listRows = false) {
    SCOPED_TRACE(table);
    ASSERT_EQ(loaded.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(loaded[r].size(), expected[r].size());
        for (size_t c = 0; c < expected[r].size(); ++c) {
            if (listRows && c == kTipSvoda) continue;
            EXPECT_TRUE(same(expected[r][c], loaded[r][c]))
                << "row " << r << " column " << c << ": " << shown(expected[r][c]) << " became " << shown(loaded[r][c]);
        }
    }
}

TEST(ImportRoundTrip, AConsolidatedDistrictArrivesEqualToTheCent) {
    test::TempDir dir("vexo-round-trip");
    fb::ConnectParams params;
    const int year = test::copyDemo(dir.path(), {}, params);
    data::TfDM demo;
    demo.connectDatabase(params);
    demo.openAll();
    test::ScriptedDialogs dialogs;

    // The district's consolidation of the year, as the consolidation window builds it.
    consolidation::RunRequest run;
    run.table = *consolidation::readTable(demo, 360);
    run.currentTable = 360;
    run.periodicity = QStringLiteral("гд");
    for (const auto& item : consolidation::periodItems(run.periodicity, workspace::quarterNames(false)))
        if (item.code == QStringLiteral("год")) run.period = item;
    run.year = year;
    run.lpu = QStringLiteral("010300");
    consolidation::ConsolidationRun consolidation(demo);
    ASSERT_EQ(consolidation.run(run).outcome, consolidation::RunResult::Outcome::Built);
    demo.commitRetaining();

    // Its export with the consolidated rows.
    const QString file = QDir(QString::fromStdString(dir.path().string())).filePath("district.xml");
    ExportRequest request;
    request.periodName = QStringLiteral("Весь год");
    request.periodicity = QStringLiteral("гд");
    request.themeCode = QStringLiteral("999");
    request.tableGroup = QStringLiteral("999");
    request.year = year;
    request.lpu = QStringLiteral("010300");
    request.svod = true;
    request.path = file;
    DataExport exporter(demo);
    exporter.journal = QDir(QString::fromStdString(dir.path().string())).filePath("Export.log");
    const ExportResult exported = exporter.run(request);
    ASSERT_EQ(exported.outcome, ExportResult::Outcome::Written) << exported.message;

    // The rows the export selects, by the test's own query.
    const QString members = demo.scalarText(QStringLiteral("select a3 from kodif where a = '010300'")).trimmed();
    QStringList pieces;
    for (qsizetype i = 0; i < members.size(); i += 4) pieces << "'" + members.mid(i, 4) + "'";
    const QString inDistrict = "substring(lpu from 3 for 4) in (" + pieces.join(", ") + ")";
    const QString order = QStringLiteral(" order by ntbl, lpu, period, god, \"ROW\", tipsvoda");
    const QString common = QStringLiteral(" and period = 'год' and god = %1 and ntbl in (360, 420)").arg(year);
    const Rows entered = rowsOf(demo, "select * from TBL where " + inDistrict + common + order);
    const Rows consolidated =
        rowsOf(demo, "select * from SVOD where (lpu = '010300' or " + inDistrict + ")" + common + order);
    ASSERT_GT(entered.size(), 10u);
    ASSERT_GT(consolidated.size(), 0u);
    EXPECT_EQ(static_cast<qint64>(entered.size() + consolidated.size()), exported.rows);

    // Loaded into a fresh database.
    test::TestDatabase fresh(test::schemaScripts());
    fresh.commit();
    data::TfDM target;
    target.connectDatabase(fresh.params());
    ExchangeLoader loader(target, QString::fromStdString(dir.path().string()));
    loader.beep = {};
    ImportRequest load;
    load.path = file;
    const ImportOutcome outcome = loader.load(load);
    ASSERT_TRUE(outcome.saved);
    EXPECT_EQ(loader.errors(), 0) << loader.log().join('\n');
    EXPECT_EQ(loader.added(), static_cast<int>(exported.rows));

    expectSameRows(entered, rowsOf(target, "select * from TBL" + order), "TBL");
    expectSameRows(consolidated, rowsOf(target, "select * from SVOD" + order), "SVOD");
}

// An institution's staff tables: a list of people with names, codes and
// hire dates, and the tables summed from it.
TEST(ImportRoundTrip, ListRowsTextsAndDatesArriveAsTheyWere) {
    test::TempDir dir("vexo-round-trip");
    fb::ConnectParams params;
    const int year = test::copyDemo(dir.path(), {}, params);
    data::TfDM demo;
    demo.connectDatabase(params);
    demo.openAll();
    test::ScriptedDialogs dialogs;

    const QString file = QDir(QString::fromStdString(dir.path().string())).filePath("staff.xml");
    ExportRequest request;
    request.periodName = QStringLiteral("Весь год");
    request.periodicity = QStringLiteral("гд");
    request.themeCode = QStringLiteral("040");
    request.tableGroup = QStringLiteral("040");
    request.year = year;
    request.lpu = QStringLiteral("010101");
    request.path = file;
    DataExport exporter(demo);
    exporter.journal = QDir(QString::fromStdString(dir.path().string())).filePath("Export.log");
    const ExportResult exported = exporter.run(request);
    ASSERT_EQ(exported.outcome, ExportResult::Outcome::Written) << exported.message;

    // Ordered by what the rows hold: a list row's TIPSVODA is new after the load.
    const QString order = QStringLiteral(" order by ntbl, lpu, period, god, \"ROW\", c1, d1, n1, n2");
    const QString where = QStringLiteral(" where lpu = '010101' and period = 'год' and god = %1 and ntbl in "
                                         "(select cast(ntbl as integer) from tblname where tblname = '040')")
                              .arg(year);
    const Rows list = rowsOf(demo, "select * from TBL" + where + " and tipsvoda <> 0" + order);
    const Rows summed = rowsOf(demo, "select * from TBL" + where + " and tipsvoda = 0" + order);
    ASSERT_GT(list.size(), 5u);
    ASSERT_GT(summed.size(), 0u);

    test::TestDatabase fresh(test::schemaScripts());
    fresh.commit();
    data::TfDM target;
    target.connectDatabase(fresh.params());
    ExchangeLoader loader(target, QString::fromStdString(dir.path().string()));
    loader.beep = {};
    ImportRequest load;
    load.path = file;
    ASSERT_TRUE(loader.load(load).saved);
    EXPECT_EQ(loader.errors(), 0) << loader.log().join('\n');

    expectSameRows(list, rowsOf(target, "select * from TBL where tipsvoda <> 0" + order), "list rows", true);
    expectSameRows(summed, rowsOf(target, "select * from TBL where tipsvoda = 0" + order), "summed rows");
    EXPECT_EQ(target.scalarInt("select count(distinct tipsvoda) from TBL where tipsvoda <> 0"),
              static_cast<qint64>(list.size()));
}

}  // namespace
}  // namespace vexo::exchange

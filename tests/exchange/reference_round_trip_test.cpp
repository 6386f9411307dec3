// The reference and structure files of the demo database loaded into fresh
// databases of the delivered schema: every row of every table they carry
// arrives equal; and the update at start-up takes a reference file put into
// the update folder of a program folder.
#include "data/data_module.h"
#include "data/settings_store.h"
#include "data/text_codec.h"
#include "demo_copy.h"
#include "exchange/exchange_loader.h"
#include "exchange/import_launcher.h"
#include "exchange/reference_export.h"
#include "exchange_test_support.h"
#include "fb/script.h"
#include "fb/statement.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "startup/database_connection.h"
#include "test_database.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

namespace vexo::exchange {
namespace {

constexpr short kVarying = 448;  // SQL_VARYING
constexpr short kText = 452;     // SQL_TEXT

// The rows of a statement as texts, sorted: the server's order is no order.
// Texts lose the blanks that pad them; in a text column NULL and '' are one
// (the file carries both as an empty element), elsewhere NULL stays NULL.
std::vector<std::string> rowsOf(data::TfDM& dm, const QString& sql) {
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    std::vector<std::string> out;
    while (st.fetch()) {
        std::string line;
        for (size_t c = 0; c < st.row().size(); ++c) {
            const fb::Value& v = st.row()[c];
            const short type = st.columns()[c].sqlType;
            std::string text;
            if (v.isNull()) {
                text = (type == kVarying || type == kText) ? "" : "<null>";
            } else {
                text = v.toText();
                while (!text.empty() && text.back() == ' ') text.pop_back();
            }
            line += data::fromCp1251(text).toStdString() + "|";
        }
        out.push_back(line);
    }
    std::sort(out.begin(), out.end());
    return out;
}

void expectSameTable(data::TfDM& source, data::TfDM& loaded, const QString& table, const QString& select) {
    SCOPED_TRACE(table.toStdString());
    const std::vector<std::string> expected = rowsOf(source, select);
    const std::vector<std::string> arrived = rowsOf(loaded, select);
    ASSERT_EQ(arrived.size(), expected.size());
    for (size_t r = 0; r < expected.size(); ++r) ASSERT_EQ(arrived[r], expected[r]) << "row " << r;
}

// The demo copy and a fresh database of the delivered schema, a module on each.
struct TwoDatabases {
    test::TempDir dir{"vexo-references"};
    fb::ConnectParams demoParams;
    data::TfDM demo;
    test::TestDatabase fresh{test::schemaScripts()};
    data::TfDM target;
    test::ScriptedDialogs dialogs;

    TwoDatabases() {
        test::copyDemo(dir.path(), {}, demoParams);
        demo.connectDatabase(demoParams);
        demo.openAll();
        fresh.commit();
        target.connectDatabase(fresh.params());
    }
    QString file(const QString& name) const { return QString::fromStdString((dir.path() / name.toStdString()).string()); }

    ReferenceResult write(ReferenceKind kind, const QString& path, const std::vector<ReferenceStatement>& statements) {
        ReferenceExport writer(demo);
        return writer.run(kind, path, QStringLiteral("05.03.2008"), statements);
    }
    ImportOutcome load(const QString& path, ExchangeLoader& loader) {
        ImportRequest request;
        request.path = path;
        request.references = true;
        request.automatic = true;  // kept without a question when no row fails
        return loader.load(request);
    }
};

TEST(ReferenceRoundTrip, TheDemoReferencesArriveEqualInAnEmptyDatabase) {
    TwoDatabases t;
    const QString path = t.file("sprav.xml");
    qint64 expected = 0;
    for (const ReferenceStatement& st : referenceStatements())
        expected += t.demo.scalarInt("select count(*) from (" + st.select + ")");
    ASSERT_GT(expected, 500);
    const ReferenceResult written = t.write(ReferenceKind::References, path, referenceStatements());
    EXPECT_EQ(written.rows, expected);
    EXPECT_EQ(test::xmllintProblems(path), "");
    const QByteArray bytes = test::fileBytes(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<EGRUL><HEADER><SENDER>"));
    EXPECT_TRUE(bytes.contains(test::cp1251Bytes("<SENDER>Ривента версии 3.78 [справочники]</SENDER>"
                                                 "<VERSION_SPR>05.03.2008</VERSION_SPR></HEADER><DATA><SPEC>")));

    ExchangeLoader loader(t.target, t.dir.path().c_str());
    const ImportOutcome outcome = t.load(path, loader);
    EXPECT_TRUE(outcome.saved) << loader.log().join('\n');
    EXPECT_EQ(loader.errors(), 0) << loader.log().join('\n');
    EXPECT_EQ(loader.added(), expected);
    for (const ReferenceStatement& st : referenceStatements()) expectSameTable(t.demo, t.target, st.table, st.select);
}

TEST(ReferenceRoundTrip, TheStructureOfTwoTablesArrivesAlone) {
    TwoDatabases t;
    const QString path = t.file("StrucTbl.xml");
    const std::vector<ReferenceStatement> statements = structureStatements({"4", "1"});
    t.write(ReferenceKind::Structure, path, statements);
    EXPECT_EQ(test::xmllintProblems(path), "");
    EXPECT_TRUE(test::fileBytes(path).contains(
        test::cp1251Bytes("<SENDER>Ривента версии 3.78 [структура таблиц]</SENDER>")));

    ExchangeLoader loader(t.target, t.dir.path().c_str());
    const ImportOutcome outcome = t.load(path, loader);
    EXPECT_TRUE(outcome.saved) << loader.log().join('\n');
    EXPECT_EQ(loader.errors(), 0) << loader.log().join('\n');
    for (const ReferenceStatement& st : statements) expectSameTable(t.demo, t.target, st.table, st.select);
    // Nothing of the other tables.
    EXPECT_EQ(t.target.scalarInt("select count(*) from tblname"), 2);
    EXPECT_EQ(t.target.scalarInt("select count(*) from columns where tbl<>1 and tbl<>4"), 0);
    EXPECT_EQ(t.target.scalarInt("select count(*) from \"ROWS\" where tbl<>1 and tbl<>4"), 0);
    EXPECT_GT(t.target.scalarInt("select count(*) from \"ROWS\" where tbl=4"), 0);
    EXPECT_GT(t.target.scalarInt("select count(*) from columns where tbl=1"), 0);
}

// The chain of an update: the file written here, put into "upg" of a program
// folder, applied by the next start, which stores its version and removes it.
TEST(ReferenceRoundTrip, AStartLoadsTheFileOfTheUpdateFolder) {
    TwoDatabases t;
    test::TempDir program("vexo-program");
    const std::filesystem::path upg = program.path() / "upg";
    std::filesystem::create_directories(upg);
    const QString sprav = QString::fromStdString((upg / "sprav.xml").string());
    t.write(ReferenceKind::References, sprav, referenceStatements());
    t.dialogs.messages.clear();

    fb::ConnectParams p;
    p.database = (program.path() / "vexo.gdb").string();
    fb::Attachment created = fb::Attachment::create(p);
    for (const std::string& s : test::schemaScripts()) fb::runScriptFile(created, test::databaseSourceDir() / s);
    created.detach();
    std::ofstream(program.path() / "vexo.ini", std::ios::binary) << "Password=p\r\n";

    const QString folder = QString::fromStdString(program.path().string()) + "/";
    data::TfDM dm;
    startup::DatabaseConnection connection(dm, folder);
    connection.applyUpdatePackages = [&] { EXPECT_TRUE(applyReferenceUpdate(dm, folder)); };
    ASSERT_TRUE(connection.createDataModule());
    EXPECT_EQ(data::SettingsStore(dm).read("VersionSpr"), "05.03.2008");
    EXPECT_FALSE(QFile::exists(sprav));
    EXPECT_EQ(t.dialogs.texts(), QStringList{"Процесс обновление справочников закончен!"});
    for (const ReferenceStatement& st : referenceStatements()) expectSameTable(t.demo, dm, st.table, st.select);
}

}  // namespace
}  // namespace vexo::exchange

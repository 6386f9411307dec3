// "Путь к базе данных" in the real main window: a database that opens is
// taken and written to vexo.ini; one that does not leaves the window working
// on the database in use, and vexo.ini as it was.
#include "data/data_module.h"
#include "fb/script.h"
#include "startup/database_connection.h"
#include "workspace/main_menu.h"
#include "workspace/tf_main.h"
#include "workspace_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>

using namespace vexo;
using namespace vexo::workspace;
using M = MenuItem;

namespace {

// Table 1 of the catalogue with two described rows and one number column.
const char* const kBedsSql = R"SQL(
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, NEXT) VALUES (1001, 1, 0, 'row_B', 'Профиль коек=160', 'rows', NULL, 1);
INSERT INTO COLUMNS (AUTOINC, TBL, GOD, ENG, RUS, SPR, DECIMAL_FM, NEXT) VALUES (1002, 1, 0, 'n1', 'Число коек', NULL, '2', 2);
INSERT INTO "ROWS" (TBL, GOD, A, B, C, ITEM) VALUES (1, 0, '001', 'Всего', '1', 1);
INSERT INTO "ROWS" (TBL, GOD, A, B, C, ITEM) VALUES (1, 0, '002', 'терапевтические', '2', 2);
INSERT INTO NASTR (AUTOINC, A, B) VALUES (GEN_ID(GEN_COLUMNS_ID, 1), 'LPUDefa', '010101');
)SQL";

const QString kBeds = QStringLiteral("Ф.12 т.1000 Коечный фонд");

// The window opened the way the program opens it: through vexo.ini and the
// connection sequence, over vexo.gdb in the program folder.
struct PathWorkspace : test::Workspace {
    startup::DatabaseConnection connection{dm, folder()};

    PathWorkspace() {
        makeDatabase("", std::string(test::kCatalogueSql) + kBedsSql);
        writeFile("vexo.ini", ("dbPath=" + folder() + "\r\nPassword=p\r\n").toUtf8());
        if (!connection.createDataModule()) throw std::runtime_error("the program folder did not connect");
        create().setConnection(&connection);
        show();
    }

    // <program folder>/<sub>/vexo.gdb of the delivered schema.
    QString makeDatabase(const QString& sub, const std::string& sqlUtf8) const {
        const QString path = folder() + sub + (sub.isEmpty() ? "" : "/") + "vexo.gdb";
        QDir().mkpath(QFileInfo(path).absolutePath());
        fb::ConnectParams p;
        p.database = path.toStdString();
        fb::Attachment a = fb::Attachment::create(p);
        for (const std::string& s : test::schemaScripts()) fb::runScriptFile(a, test::databaseSourceDir() / s);
        if (!sqlUtf8.empty()) fb::runScript(a, test::cp1251(sqlUtf8));
        a.detach();
        return path;
    }
    QByteArray ini() const {
        QFile f(folder() + "vexo.ini");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The menu item as the user picks it; what it raises goes to the
    // application's hook, as the event loop would hand it on.
    void chooseDatabase(const QString& file) {
        chosen << file;
        try {
            window().mainMenu().action(M::DatabasePath)->trigger();
        } catch (...) {
            window().ApplicationEvents1Exception(std::current_exception());
        }
    }
    // What another workstation finds in a database file.
    std::string storedIn(const QString& file, const std::string& sql) {
        fb::ConnectParams p;
        p.database = file.toStdString();
        fb::Attachment other = fb::Attachment::attach(p);
        return test::readCommitted(other, sql);
    }
};

}  // namespace

TEST(DatabasePath, AFailedChangeKeepsTheDatabaseInUse) {
    struct Case {
        const char* what;
        std::function<QString(PathWorkspace&)> make;  // the file chosen
        bool sameDatasets;  // the database in use was never let go
        QString message;    // empty: the server's error in the error box
    };
    const Case cases[] = {
        {"a file that is not a database",
         [](PathWorkspace& ws) {
             ws.writeFile("broken/vexo.gdb", QByteArray(16384, 'x'));
             return ws.folder() + "broken/vexo.gdb";
         },
         true, {}},
        {"a database at a version this program cannot update",
         [](PathWorkspace& ws) {
             return ws.makeDatabase("old", "update NASTR set B = '3.76' where A = 'Version';");
         },
         false,
         QStringLiteral("На версию 3.76 нельзя установить версию 3.78. Порядок обновления версий - в файле "
                        "history.txt.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PathWorkspace ws;
        TfMain& w = ws.window();
        const QString database = ws.folder() + "vexo.gdb";
        ASSERT_EQ(w.lblTitle->text(), kBeds);
        const QByteArray ini = ws.ini();
        const QPointer<data::Dataset> rowsBefore = ws.dm.tblYear;
        const QString chosen = c.make(ws);
        ws.dialogs.messages.clear();

        ws.chooseDatabase(chosen);

        // Told once, through the error report.
        ASSERT_EQ(ws.dialogs.messages.size(), 1);
        EXPECT_EQ(ws.dialogs.messages[0].caption, "Ошибка");
        if (!c.message.isEmpty()) {
            EXPECT_EQ(ws.dialogs.messages[0].text, c.message);
        }
        EXPECT_EQ(ws.ini(), ini);
        EXPECT_EQ(QString::fromStdString(ws.dm.connectParams().database), database);
        EXPECT_EQ(ws.connection.databaseFolder(), ws.folder());
        EXPECT_TRUE(ws.connection.isReady());
        EXPECT_EQ(rowsBefore == ws.dm.tblYear, c.sameDatasets);
        EXPECT_TRUE(w.isVisible());

        // The window works on, over the database in use.
        w.btnNextClick();
        EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Ф.12 т.2000 Хирургическая работа"));
        w.btnPrevClick();
        ASSERT_EQ(w.lblTitle->text(), kBeds);
        w.mainMenu().action(M::FillTable)->trigger();
        EXPECT_EQ(ws.dm.tblYear->recordCount(), 2);
        EXPECT_EQ(w.statusText(0), "Количество записей: 2");
        EXPECT_EQ(w.statusText(1), "База: " + database);
        ws.dm.tblYear->first();
        ws.dm.tblYear->setValue("N1", 25);
        ws.dm.tblYear->post();
        EXPECT_EQ(ws.storedIn(database, "select sum(N1) || '/' || count(*) from TBL where NTBL = 1 and LPU = '010101'"),
                  "25.00/2");
    }
}

TEST(DatabasePath, ADatabaseThatOpensIsTakenAndWritten) {
    PathWorkspace ws;
    TfMain& w = ws.window();
    const QString other = ws.makeDatabase(
        "other",
        "INSERT INTO GRPNAME (A, B, PERIOD) VALUES ('070', 'Формы другой базы', 'гд');\n"
        "INSERT INTO TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) VALUES ('070', '0004700', "
        "'001000', '47', 'Ф.47 т.1000 Сеть', 'свод:_сумма', '3');\n");
    ws.chooseDatabase(other);

    EXPECT_TRUE(ws.dialogs.messages.isEmpty());
    EXPECT_EQ(QString::fromStdString(ws.dm.connectParams().database), other);
    EXPECT_EQ(QString::fromUtf8(ws.ini()), "dbPath=" + ws.folder() + "other/\r\nPassword=p\r\n\r\n\r\n\r\n");
    EXPECT_EQ(w.lblTitle->text(), QStringLiteral("Ф.47 т.1000 Сеть"));
    EXPECT_EQ(w.statusText(1), "База: " + other);
}

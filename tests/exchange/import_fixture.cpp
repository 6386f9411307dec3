/*
 * Prepares an import test: a connected module with reference rows and a loader working in the
 * temporary folder, whose beep, journal and dialog parent are replaced by counters and captures.
 * Tests write a document with load or point at one with loadFile, then query results with here and
 * hereText and read any failure as text with failureText. tblRow and tbl build TBL rows with the
 * key fields first.
 */
#include "import_fixture.h"

#include "data/text_codec.h"
#include "ui/app_error.h"

namespace vexo::test {

ImportFixture::ImportFixture()
    : ConnectedModule(true), loader(dm, QString::fromStdString(folder.path().string())) {
    // The reference rows are two institutions in district 01, a quarterly group "010", and two
    // tables in it with different consolidation kinds.
    for (const char* sql : {
             "insert into KODIF (A, C, B, B1, A3, RAION) values ('010101', '0101', 'Больница', 'ГБУЗ Больница', '', '01')",
             "insert into KODIF (A, C, B, B1, A3, RAION) values ('010102', '0102', 'Поликлиника', 'ГБУЗ Поликлиника', '', "
             "'01')",
             "insert into GRPNAME (A, B, PERIOD) values ('010', 'Квартальные', 'кв')",
             "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) values ('010', '0120000', "
             "'001000', '001', 'Коечный фонд', 'свод:_сумма', '3')",
             "insert into TBLNAME (TBLNAME, FORMKOD, TBLKOD, NTBL, B, VIDSVODA, KOLROW) values ('010', '0120000', "
             "'002000', '002', 'Список врачей', 'свод:список', '0')",
         })
        db.exec(sql);
    // The rows are committed through db, and the module then commits retaining, before any load
    // runs.
    db.commit();
    dm.commitRetaining();
    loader.beep = [this] { ++beeps; };
    // The journal's lines are captured instead of written, and each load replaces the previous
    // capture.
    loader.writeJournal = [this](const QString&, const QDateTime&, const QStringList& lines) { journal = lines; };
    loader.dialogParent = nullptr;
}

exchange::ImportOutcome ImportFixture::loadFile(const std::filesystem::path& path, exchange::ImportRequest request) {
    // The given path overrides whatever path the request already held.
    request.path = QString::fromStdString(path.string());
    return loader.load(request);
}

exchange::ImportOutcome ImportFixture::load(const std::string& document, exchange::ImportRequest request,
                                            const std::string& encoding) {
    // The document is written to file() in the given encoding and then loaded from there.
    writeFile(file(), document, encoding);
    return loadFile(file(), request);
}

qint64 ImportFixture::here(const std::string& sqlUtf8) { return dm.scalarInt(QString::fromStdString(sqlUtf8)); }

std::string ImportFixture::hereText(const std::string& sqlUtf8) {
    const fb::Value v = dm.scalar(QString::fromStdString(sqlUtf8));
    // A null result reads as "none". Other values are decoded from Windows-1251 so tests can
    // compare them with UTF-8 literals.
    return v.isNull() ? "none" : data::fromCp1251(v.toText()).toStdString();
}

// No failure gives an empty text. AppError gives its own text and other std::exceptions give
// what(); any other exception type propagates.
QString ImportFixture::failureText(const exchange::ImportOutcome& outcome) {
    if (!outcome.failure) return {};
    try {
        std::rethrow_exception(outcome.failure);
    } catch (const AppError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

// The key fields come first and TIPSVODA next. tipSvoda is added only when `more` does not set
// TIPSVODA itself, so the field never appears twice. `more` follows in its own order.
Fields tblRow(int ntbl, const std::string& lpu, const std::string& period, int god, const std::string& row,
              const Fields& more, const std::string& tipSvoda) {
    Fields f{{"NTBL", std::to_string(ntbl)}, {"LPU", lpu}, {"PERIOD", period}, {"GOD", std::to_string(god)},
             {"ROW", row}};
    bool tip = false;
    for (const auto& m : more) tip = tip || m.first == "TIPSVODA";
    if (!tip) f.emplace_back("TIPSVODA", tipSvoda);
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

std::string tbl(int ntbl, const std::string& lpu, const std::string& period, int god, const std::string& rowNo,
                const Fields& more, const std::string& tipSvoda) {
    return row("TBL", tblRow(ntbl, lpu, period, god, rowNo, more, tipSvoda));
}

}  // namespace vexo::test

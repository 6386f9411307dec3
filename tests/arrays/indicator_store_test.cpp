// The indicator list as the analytical table uses it, on a fresh database.
#include "arrays/indicator_store.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "qstring_print.h"
#include "test_database.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::arrays;

namespace {

// Each test gets a fresh database built from the schema scripts. The store works inside that
// database's transaction, so `db` must be declared before `store` to be constructed first.
class IndicatorStoreTest : public ::testing::Test {
protected:
    test::TestDatabase db{test::schemaScripts()};
    IndicatorStore store{db.transaction()};

    // A row as an older program left it: field name in upper case, period padded.
    void insertRaw(int id, const char* period, const char* row, const char* col, const char* obl) {
        // The text is parsed with two decimals. A malformed value stops only this helper through
        // ASSERT_TRUE, and the test goes on.
        fb::Numeric value;
        ASSERT_TRUE(fb::Numeric::parse(obl, 2, value));
        fb::Statement st(db.transaction(),
                         "insert into analytic (autoinc, naim, ntbl, period, god, \"ROW\", col, obl)"
                         " values (?, 'raw', 360, ?, 2023, ?, ?, ?)");
        // Every raw row has table 360 and year 2023, as kCell does. The period is converted to
        // Windows-1251 because the column stores that encoding.
        st.execute({id, data::toCp1251(QString::fromUtf8(period)), row, col, value});
    }

    // The field name is spliced into the SQL text, so callers must quote reserved names, as with
    // "\"ROW\"". The value comes back decoded from Windows-1251.
    QString stored(const char* field, qint64 id) {
        fb::Statement st(db.transaction(),
                         std::string("select ") + field + " from analytic where autoinc=?");
        st.execute({static_cast<std::int64_t>(id)});
        EXPECT_TRUE(st.fetch());
        return data::fromCp1251(st.value(0).toText());
    }
};

// The key uses a lower-case column "n5" and an unpadded row "1", yet it must match rows stored as
// "N5" and "001".
const IndicatorKey kCell{"год", 2023, 360, "1", "n5"};

}  // namespace

TEST_F(IndicatorStoreTest, FindsByTheCellWhateverTheCaseOfTheFieldAndThePadding) {
    // Rows 1 and 2 differ only in the period: "I  " is padded and "год" is not.
    insertRaw(1, "I  ", "001", "N5", "318.40");
    insertRaw(2, "год", "001", "N5", "318.40");
    insertRaw(3, "год", "001", "N5", "1.00");  // a second one of the same key: the first wins
    struct Case {
        const char* name;
        IndicatorKey key;
        std::optional<qint64> id;
    } cases[] = {
        {"lower-case field name", kCell, 2},
        {"padded period", {"I", 2023, 360, "001", "N5"}, 1},
        {"unpadded row code", {"I", 2023, 360, "1", "n5"}, 1},
        {"another column", {"год", 2023, 360, "1", "n6"}, std::nullopt},
        {"another year", {"год", 2022, 360, "1", "n5"}, std::nullopt},
        {"a month is no quarter", {"01", 2023, 360, "1", "n5"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = store.find(c.key);
        // Presence is compared first, so `found` is dereferenced only when both sides expect a
        // row.
        ASSERT_EQ(found.has_value(), c.id.has_value());
        if (found) EXPECT_EQ(found->autoinc, *c.id);
    }
}

TEST_F(IndicatorStoreTest, CorrectedValueReadsBackExactly) {
    insertRaw(1, "год", "001", "N5", "318.40");
    // The corrected value is checked both as decimal text and as a double. Equality holds because
    // "318.45" converts back to the same double as the literal.
    ASSERT_TRUE(store.correctObl(kCell, 318.45));
    const auto found = store.find(kCell);
    ASSERT_TRUE(found && found->obl);
    EXPECT_EQ(found->obl->toString(), "318.45");
    EXPECT_EQ(found->obl->toDouble(), 318.45);

    // Correcting a key that has no row reports false.
    EXPECT_FALSE(store.correctObl({"год", 2023, 360, "1", "n6"}, 1.0));
}

TEST_F(IndicatorStoreTest, RemovesOnlyTheFirstOfAKey) {
    insertRaw(1, "год", "001", "N5", "1.00");
    insertRaw(2, "год", "001", "N5", "2.00");
    // The two rows share one key. The first remove takes the lower id, the second takes the other,
    // and a third finds nothing.
    ASSERT_TRUE(store.remove(kCell));
    ASSERT_TRUE(store.find(kCell));
    EXPECT_EQ(store.find(kCell)->autoinc, 2);
    ASSERT_TRUE(store.remove(kCell));
    EXPECT_FALSE(store.find(kCell));
    EXPECT_FALSE(store.remove(kCell));
}

TEST_F(IndicatorStoreTest, NewIndicatorKeepsTheFieldNameAndCutsLongTexts) {
    const QString longRow = QString(120, QChar(u'ж'));
    // The 120-character row name appears in both `naim` and `rowName`; both are cut to 100
    // characters. The key's row "1" is stored as "001" and its column as "n5".
    NewIndicator n{kCell, longRow + " / Графа 5", "Таблица 360", "011100", longRow, "Графа 5", 318.4};
    const qint64 id = store.add(n);
    EXPECT_EQ(stored("col", id), "n5");
    EXPECT_EQ(stored("\"ROW\"", id), "001");
    EXPECT_EQ(stored("naim", id), longRow.left(100));
    EXPECT_EQ(stored("row_b", id), longRow.left(100));
    // 318.4 is stored with two decimals. The RF column is left without a value and reads back as
    // empty text.
    EXPECT_EQ(stored("obl", id), "318.40");
    EXPECT_EQ(stored("rf", id), "");
    ASSERT_TRUE(store.find(kCell));
    EXPECT_EQ(store.find(kCell)->autoinc, id);

    // With no value given, OBL stays empty.
    NewIndicator empty{{"I", 2023, 360, "2", "n5"}, "x", "t", "011100", "r", "c", std::nullopt};
    EXPECT_EQ(stored("obl", store.add(empty)), "");
}

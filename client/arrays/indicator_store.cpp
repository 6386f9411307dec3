/*
 * Reads and changes the indicator list (ANALYTIC) through parameterised statements in one
 * transaction. Every query normalises the key the same way: period and column trimmed, row padded
 * to three digits, texts converted to Windows-1251. find, correctObl and remove act on the lowest
 * AUTOINC among matching rows, and add takes its id from GEN_COLUMNS_ID. Each change is committed
 * with commitRetaining at once, and OBL passes through kopecks() to become an exact two-decimal
 * value.
 */
#include "indicator_store.h"

#include "data/text_codec.h"
#include "fb/statement.h"
#include "fb/transaction.h"

#include <cmath>

namespace vexo::arrays {

namespace {

using data::fromCp1251;
using data::toCp1251;

// This shared WHERE tail binds keyParams in its order. upper() on both sides makes COL compare
// without case.
const char* const kWhere =
    " from analytic where period=? and god=? and ntbl=? and \"ROW\"=? and upper(col)=upper(?)";

// " 7" gives "007" and "12" gives "012"; a row longer than three characters is left as it is.
QString paddedRow(const QString& row) { return row.trimmed().rightJustified(3, QLatin1Char('0')); }

std::vector<fb::Value> keyParams(const IndicatorKey& k) {
    // The order must match the placeholders of kWhere: period, year, table, row, column.
    return {toCp1251(k.period.trimmed()), k.year, k.ntbl, toCp1251(paddedRow(k.row)), toCp1251(k.col.trimmed())};
}

// The text is cut to the column width before conversion; width 6 keeps the first six characters.
fb::Value text(const QString& s, int width) { return toCp1251(s.left(width)); }

std::optional<fb::Numeric> numeric(const fb::Value& v) {
    if (v.isNull()) return std::nullopt;
    if (v.is<fb::Numeric>()) return v.get<fb::Numeric>();
    // A non-exact server value is rounded through kopecks, so both kinds come back as a
    // two-decimal Numeric.
    return IndicatorStore::kopecks(v.toDouble());
}

// AUTOINC of the first indicator of the key, or none.
std::optional<qint64> firstId(fb::Transaction& tr, const IndicatorKey& key) {
    fb::Statement st(tr, std::string("select autoinc") + kWhere + " order by autoinc");
    st.execute(keyParams(key));
    if (!st.fetch()) return std::nullopt;
    return st.value(0).toInt64();
}

}  // namespace

fb::Numeric IndicatorStore::kopecks(double value) {
    // Scaled by 100 and rounded to the nearest integer with scale 2, so 7.5 becomes 750, read as
    // 7.50.
    return fb::Numeric{static_cast<std::int64_t>(std::llround(value * 100.0)), 2};
}

std::optional<Indicator> IndicatorStore::find(const IndicatorKey& key) {
    fb::Statement st(tr_, std::string("select autoinc, naim, obl, rf") + kWhere + " order by autoinc");
    st.execute(keyParams(key));
    if (!st.fetch()) return std::nullopt;
    Indicator out;
    out.autoinc = st.value(0).toInt64();
    out.naim = fromCp1251(st.value(1).toText());
    out.obl = numeric(st.value(2));
    out.rf = numeric(st.value(3));
    return out;
}

qint64 IndicatorStore::add(const NewIndicator& n) {
    qint64 id = 0;
    {
        // The id is drawn before the insert so add can return it; the generator has advanced even
        // if the insert then fails.
        fb::Statement gen(tr_, "select gen_id(GEN_COLUMNS_ID,1) from rdb$database");
        gen.execute();
        gen.fetch();
        id = gen.value(0).toInt64();
    }
    fb::Statement st(tr_,
                     "insert into analytic (autoinc, naim, ntbl, tbl, lpu, period, god, \"ROW\", row_b, col, rus, obl, rf)"
                     " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null)");
    st.execute({static_cast<std::int64_t>(id), text(n.naim, 100), n.key.ntbl, text(n.tbl, 100), text(n.lpu, 6), text(n.key.period.trimmed(), 3),
                n.key.year, text(paddedRow(n.key.row), 3), text(n.rowName, 100), text(n.key.col.trimmed(), 10),
                text(n.colName, 100), n.obl ? fb::Value(kopecks(*n.obl)) : fb::Value(fb::Null{})});
    tr_.commitRetaining();
    return id;
}

bool IndicatorStore::correctObl(const IndicatorKey& key, double value) {
    // Only the lowest-AUTOINC match changes; other rows of the same key keep their OBL.
    const auto id = firstId(tr_, key);
    if (!id) return false;
    fb::Statement st(tr_, "update analytic set obl=? where autoinc=?");
    st.execute({kopecks(value), static_cast<std::int64_t>(*id)});
    tr_.commitRetaining();
    return true;
}

bool IndicatorStore::remove(const IndicatorKey& key) {
    // Only the lowest-AUTOINC match is deleted. When none matches, the result is false and nothing
    // is committed.
    const auto id = firstId(tr_, key);
    if (!id) return false;
    fb::Statement st(tr_, "delete from analytic where autoinc=?");
    st.execute({static_cast<std::int64_t>(*id)});
    tr_.commitRetaining();
    return true;
}

}  // namespace vexo::arrays

/*
 * Finds data rows whose LPU code is not in KODIF and records their full keys in TEMP, tagged with
 * this object's run number. search loads the codifier into a set of trimmed codes, then walks a
 * dataset and inserts one TEMP row for each row whose LPU is missing from the set. gridSelect,
 * deleteFound and deleteAllFound then work only on this run's TEMP rows, and clear removes them.
 * Every statement goes through the data module's shared transaction, and the data-row delete is
 * prepared once on first use and reused.
 */
#include "redundant_search.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "workspace/grid/metadata_year.h"

#include <QStringList>

#include <map>

namespace vexo::exchange {

namespace {

// The key of a data row, in the order of the scratch row's and the delete's parameters.
const char* const kKeyFields[] = {"NTBL", "LPU", "PERIOD", "GOD", "ROW", "TIPSVODA"};

// Its parameters follow kKeyFields, so a key from keyOf or a row of TEMP's six key columns can be
// passed to it directly.
const char* const kDeleteData =
    "delete from tbl where ntbl=? and lpu=? and period=? and god=? and \"ROW\"=? and tipsvoda=?";

}  // namespace

// The number from dm.nextId(1) keeps this search's TEMP rows apart from every other run's.
RedundantSearch::RedundantSearch(data::TfDM& dm) : dm_(dm), run_(dm.nextId(1)) {}

RedundantSearch::~RedundantSearch() = default;

// Codifier codes and row LPUs both go through this, so "0123  " and "0123" compare equal.
std::string RedundantSearch::codeKey(std::string code) {
    while (!code.empty() && code.back() == ' ') code.pop_back();
    return code;
}

void RedundantSearch::readCodifier() {
    codes_.clear();
    // Every entry counts, whatever the codifier's list shows.
    fb::Statement st(dm_.transaction(), "select a from kodif");
    st.execute();
    while (st.fetch()) {
        const fb::Value& a = st.value(0);
        // Null codes are skipped; each other code's trimmed text is added to the set.
        if (!a.isNull()) codes_.insert(codeKey(a.toText()));
    }
}

RedundantSearch::Outcome RedundantSearch::search(const data::Dataset& data,
                                                 const std::function<bool(int, int)>& step) {
    // The set is rebuilt on each search, so it reflects the codifier at this moment.
    readCodifier();
    Outcome out;
    int fields[6];
    for (int i = 0; i < 6; ++i) fields[i] = data.fieldIndex(QString::fromLatin1(kKeyFields[i]));
    fb::Statement insert(dm_.transaction(),
                         "insert into temp (autoinc,ntbl,lpu,period,god,\"ROW\",tipsvoda) values (?,?,?,?,?,?,?)");
    std::vector<fb::Value> params(7);
    // Parameter 0 (AUTOINC) stays the run number; only parameters 1 to 6 change per row.
    params[0] = fb::Value(static_cast<std::int64_t>(run_));
    const int total = data.recordCount();
    for (int row = 0; row < total; ++row) {
        // For 600 rows, step is called with 0, 256 and 512 before those rows, then with (600, 600)
        // after the loop. A false answer stops the walk before that row is examined.
        if (step && row % kStepEvery == 0 && !step(row, total)) {
            out.interrupted = true;
            break;
        }
        const fb::Value lpu = data.rawAt(row, fields[1]);
        // A null LPU is never in the set, so its row is recorded.
        if (!lpu.isNull() && codes_.count(codeKey(lpu.toText()))) continue;
        // fields[] follows kKeyFields, so the scratch row gets the data row's key in the insert's
        // column order.
        for (int i = 0; i < 6; ++i) params[static_cast<size_t>(i + 1)] = data.rawAt(row, fields[i]);
        insert.execute(params);
        ++out.found;
    }
    // The closing call's answer is ignored because the walk is already over.
    if (step && !out.interrupted) step(total, total);
    dm_.touch();
    return out;
}

QString RedundantSearch::gridSelect(int ntbl) {
    // The row's name comes from the description of the table's metadata year
    // for the row's year; the years found are few.
    QString yearCase;
    // The run number and the table number are put into the text, which is converted to cp1251
    // before it runs.
    fb::Statement years(dm_.transaction(),
                        data::toCp1251(QStringLiteral("select distinct god from temp where autoinc=%1 and ntbl=%2")
                                           .arg(run_)
                                           .arg(ntbl)));
    years.execute();
    QStringList whens;
    while (years.fetch()) {
        const int god = static_cast<int>(years.value(0).toInt64());
        // A year without a metadata year gets no branch. The case has no else, so it gives null
        // for that year, no ROWS entry matches and ROW_NAME is null.
        if (const std::optional<int> meta = grid::metadataYear(ntbl, god))
            whens << QStringLiteral("when %1 then %2").arg(god).arg(*meta);
    }
    // When no year maps at all, there is no year condition, and the subquery takes the row's name
    // from the newest year in ROWS.
    if (!whens.isEmpty()) yearCase = QStringLiteral(" and r.god=(case t.god ") + whens.join(' ') + QStringLiteral(" end)");
    return QStringLiteral(
               "select t.*, p.b as PERIOD_NAME, (select first 1 r.b from \"ROWS\" r where r.tbl=t.ntbl and "
               "r.a=t.\"ROW\"%1 order by r.god desc) as ROW_NAME from temp t left join period p on p.a=t.period "
               "where t.Ntbl=%2 and t.autoinc=%3 order by t.lpu, t.god, t.period, t.\"ROW\", t.tipsvoda")
        .arg(yearCase)
        .arg(ntbl)
        .arg(run_);
}

std::vector<fb::Value> RedundantSearch::keyOf(const data::Dataset& scratch, int row) const {
    std::vector<fb::Value> key;
    for (const char* f : kKeyFields) key.push_back(scratch.rawAt(row, scratch.fieldIndex(QString::fromLatin1(f))));
    return key;
}

void RedundantSearch::deleteFound(const data::Dataset& scratch) {
    // With no current record, nothing is deleted.
    if (!scratch.isOpen() || scratch.recNo() < 0) return;
    if (!deleteRow_) deleteRow_ = std::make_unique<fb::Statement>(dm_.transaction(), kDeleteData);
    const std::vector<fb::Value> key = keyOf(scratch, scratch.recNo());
    deleteRow_->execute(key);
    // The TEMP delete needs the run number ahead of the six key values, in the order of its
    // parameters.
    std::vector<fb::Value> own{fb::Value(static_cast<std::int64_t>(run_))};
    own.insert(own.end(), key.begin(), key.end());
    fb::Statement drop(dm_.transaction(), "delete from temp where autoinc=? and ntbl=? and lpu=? and period=? and "
                                          "god=? and \"ROW\"=? and tipsvoda=?");
    drop.execute(own);
    dm_.touch();
}

int RedundantSearch::deleteAllFound(int ntbl) {
    if (!deleteRow_) deleteRow_ = std::make_unique<fb::Statement>(dm_.transaction(), kDeleteData);
    std::vector<std::vector<fb::Value>> keys;
    {
        fb::Statement rows(dm_.transaction(), "select ntbl, lpu, period, god, \"ROW\", tipsvoda from temp "
                                              "where autoinc=? and ntbl=?");
        rows.execute({fb::Value(static_cast<std::int64_t>(run_)), fb::Value(ntbl)});
        while (rows.fetch()) keys.push_back(rows.row());
    }
    for (const std::vector<fb::Value>& key : keys) deleteRow_->execute(key);
    fb::Statement drop(dm_.transaction(), "delete from temp where autoinc=? and ntbl=?");
    drop.execute({fb::Value(static_cast<std::int64_t>(run_)), fb::Value(ntbl)});
    dm_.touch();
    // The count is of this run's scratch rows for the table, whether or not their data rows still
    // existed.
    return static_cast<int>(keys.size());
}

void RedundantSearch::clear() {
    // Only this run's scratch rows are removed; nothing else is deleted and nothing is committed.
    fb::Statement drop(dm_.transaction(), "delete from temp where autoinc=?");
    drop.execute({fb::Value(static_cast<std::int64_t>(run_))});
}

}  // namespace vexo::exchange

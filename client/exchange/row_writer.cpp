/*
 * Writes one converted row into the table a layout describes. When the row may be stored, write
 * first runs an update keyed on the layout's key columns, and it falls back to an insert when that
 * update touches no row or is skipped. Both statements are built from quoted catalogue names with
 * one parameter mark per value, prepared once on the transaction and cached. Updates are cached by
 * layout number; inserts by layout number plus the pattern of null values. Prepared::order maps
 * each mark back to a position in the row's values.
 */
#include "row_writer.h"

#include "data/text_codec.h"
#include "fb/statement.h"

#include <QStringList>

namespace vexo::exchange {

struct RowWriter::Prepared {
    std::unique_ptr<fb::Statement> statement;
    std::vector<int> order;  // places in the layout of the parameters, in order
};

RowWriter::RowWriter(fb::Transaction& transaction) : transaction_(transaction) {}
RowWriter::~RowWriter() = default;

QString RowWriter::quotedName(const QString& name) {
    QString inner = name;
    inner.replace('"', "\"\"");
    return '"' + inner + '"';
}

// Built on the first call for a layout and reused after. The cache is keyed by layoutId alone, so
// a layout number must always stand for the same columns. Example: columns A, K, B with the key at
// 1 give 'update "T" set "A"=?, "B"=? where "K"=?' with order 0, 2, 1.
RowWriter::Prepared& RowWriter::update(int layoutId, const RowLayout& layout) {
    std::unique_ptr<Prepared>& slot = updates_[layoutId];
    if (slot) return *slot;
    auto p = std::make_unique<Prepared>();
    const auto nameAt = [&](int at) {
        return quotedName(layout.table->columns[static_cast<size_t>(layout.columns[static_cast<size_t>(at)])].name);
    };
    QStringList assignments, conditions;
    for (int at = 0; at < static_cast<int>(layout.columns.size()); ++at) {
        // Key columns go only into the where clause. Every other column the layout lists is
        // assigned, so an empty value sets it to NULL.
        if (std::find(layout.keyAt.begin(), layout.keyAt.end(), at) != layout.keyAt.end()) continue;
        assignments << nameAt(at) + "=?";
        p->order.push_back(at);
    }
    if (assignments.isEmpty()) {
        // Only the key is given: the update finds the row without changing it.
        for (int at : layout.keyAt) {
            assignments << nameAt(at) + "=?";
            p->order.push_back(at);
        }
    }
    // The key's parameters come last, after the assignments, matching the order of the marks in
    // the SQL text.
    for (int at : layout.keyAt) {
        conditions << nameAt(at) + "=?";
        p->order.push_back(at);
    }
    const QString sql = "update " + quotedName(layout.table->name) + " set " + assignments.join(", ") + " where " +
                        conditions.join(" and ");
    p->statement = std::make_unique<fb::Statement>(transaction_, data::toCp1251(sql));
    slot = std::move(p);
    return *slot;
}

// The cache key is the layout number, a colon and one digit per value: '1' for a value, '0' for a
// null. Values A, null, B of layout 7 give "7:101", so each null pattern gets its own insert,
// which leaves the null columns to their defaults.
RowWriter::Prepared& RowWriter::insert(int layoutId, const RowLayout& layout, const std::vector<fb::Value>& values) {
    std::string& key = insertKey_;
    // insertKey_ is a member string, rewritten on each call rather than built anew.
    key.assign(std::to_string(layoutId)).push_back(':');
    for (const fb::Value& v : values) key += v.isNull() ? '0' : '1';
    if (const auto found = inserts_.find(key); found != inserts_.end()) return *found->second;
    std::unique_ptr<Prepared>& slot = inserts_[key];
    auto p = std::make_unique<Prepared>();
    QStringList names, marks;
    for (int at = 0; at < static_cast<int>(values.size()); ++at) {
        if (values[static_cast<size_t>(at)].isNull()) continue;
        names << quotedName(layout.table->columns[static_cast<size_t>(layout.columns[static_cast<size_t>(at)])].name);
        marks << "?";
        p->order.push_back(at);
    }
    const QString sql =
        "insert into " + quotedName(layout.table->name) + " (" + names.join(", ") + ") values (" + marks.join(", ") + ")";
    p->statement = std::make_unique<fb::Statement>(transaction_, data::toCp1251(sql));
    slot = std::move(p);
    return *slot;
}

RowWriter::Result RowWriter::write(int layoutId, const RowLayout& layout, const std::vector<fb::Value>& values,
                                   bool mayBeStored) {
    const auto run = [&](Prepared& p) {
        for (size_t i = 0; i < p.order.size(); ++i)
            p.statement->setParam(static_cast<int>(i), values[static_cast<size_t>(p.order[i])]);
        p.statement->execute();
    };
    if (mayBeStored) {
        Prepared& u = update(layoutId, layout);
        run(u);
        // A rowsAffected of zero means no row carries this key, so the row is added by the insert
        // below.
        if (u.statement->rowsAffected() > 0) return Result::Updated;
    }
    // Also reached directly when mayBeStored is false, so no lookup by key is run.
    run(insert(layoutId, layout, values));
    return Result::Added;
}

}  // namespace vexo::exchange

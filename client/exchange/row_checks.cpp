#include "row_checks.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "import_texts.h"
#include "startup/user_rights.h"

namespace vexo::exchange {

namespace {

std::vector<fb::Value> combinationParams(const TblKey& key) {
    return {fb::Value(static_cast<std::int64_t>(key.ntbl.toLongLong())),
            fb::Value(static_cast<std::int64_t>(key.god.toLongLong())), fb::Value(data::toCp1251(key.period)),
            fb::Value(data::toCp1251(key.lpu))};
}

}  // namespace

RowChecks::RowChecks(data::TfDM& dm) : dm_(dm) {}
RowChecks::~RowChecks() = default;

bool RowChecks::admits(const TblKey& key) const {
    if (automatic) return true;
    if (filters) {
        if (key.god != filters->year) return false;
        if (!filters->periods.contains(key.period)) return false;
        if (!filters->institutions.contains(key.lpu.mid(2, 4))) return false;
        if (!filters->tables.contains(key.ntbl)) return false;
    }
    if (rights) {
        const QString padded = key.ntbl.rightJustified(3, '0');
        if (!rights->mayView(padded) || !rights->mayEdit(padded)) return false;
    }
    return true;
}

const RowChecks::Stored& RowChecks::stored(const TblKey& key) {
    const QString combination = key.combination();
    if (const auto it = stored_.constFind(combination); it != stored_.constEnd()) return *it;
    if (!storedRows_)
        storedRows_ = std::make_unique<fb::Statement>(
            dm_.transaction(),
            "select \"ROW\", tipsvoda from tbl where ntbl=? and god=? and period=? and lpu=?");
    Stored s;
    storedRows_->execute(combinationParams(key));
    while (storedRows_->fetch()) {
        QString row = data::fromCp1251(storedRows_->value(0).toText());
        while (row.endsWith(' ')) row.chop(1);
        s.rows.insert(row);
        if (storedRows_->value(1).toInt64() != 0) s.listRows = true;
    }
    return *stored_.insert(combination, s);
}

void RowChecks::removeListRows(const TblKey& key) {
    if (!removeRows_)
        removeRows_ = std::make_unique<fb::Statement>(
            dm_.transaction(), "delete from tbl where ntbl=? and god=? and period=? and lpu=? and tipsvoda<>0");
    removeRows_->execute(combinationParams(key));
}

QString RowChecks::question(const TblKey& key) const {
    const QString name = institutionName ? institutionName(key.lpu) : key.lpu;
    const QString title = tableTitle ? tableTitle(key.ntbl.rightJustified(3, '0')) : key.ntbl;
    const QString period = periodName ? periodName(key.period) : key.period;
    return texts::kReplaceQuestion.arg(name, title, period, key.god);
}

void RowChecks::expect(const TblKey& key, bool listRow) {
    Expected& e = expected_[key.combination()];
    e.rows << key.row;
    e.listRows = e.listRows || listRow;
}

bool RowChecks::mayWrite(const TblKey& key, bool listRow) {
    const QString combination = key.combination();
    auto answer = answers_.find(combination);
    if (answer == answers_.end()) {
        // The first row of the combination: is any of its rows in the file stored?
        const Stored& s = stored(key);
        const Expected& e = expected_.value(combination, Expected{{key.row}, listRow});
        bool exists = e.listRows && !s.rows.isEmpty();
        for (const QString& row : e.rows) exists = exists || s.rows.contains(row);
        answer = answers_.insert(combination, !exists || automatic || (ask && ask(question(key))));
    }
    const bool yes = *answer;
    if (yes && listRow && stored(key).listRows && !replaced_.contains(combination)) {
        replaced_.insert(combination);
        removeListRows(key);
    }
    return yes;
}

}  // namespace vexo::exchange

/*
 * Decides, for the TBL rows of an import, whether each row passes filters and rights, and whether
 * a combination of table, year, period and institution needs the replace question. plan registers
 * each combination on first sight and reads its stored row numbers once. It also records whether
 * the file's rows collide with stored rows or bring list rows. mayWrite settles the answer once
 * per combination, so rows planned after the first mayWrite for a combination no longer change
 * that answer. When both the file and the store hold list rows, mayWrite deletes the stored list
 * rows once, and only on a yes.
 */
#include "row_checks.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "import_texts.h"
#include "startup/user_rights.h"

namespace vexo::exchange {

namespace {

// The order ntbl, god, period, lpu matches both statements. Table and year are read from their
// texts as numbers; QString::toLongLong gives 0 for text that is not a number.
std::vector<fb::Value> combinationParams(const TblKey& key) {
    return {fb::Value(static_cast<std::int64_t>(key.ntbl.toLongLong())),
            fb::Value(static_cast<std::int64_t>(key.god.toLongLong())), fb::Value(data::toCp1251(key.period)),
            fb::Value(data::toCp1251(key.lpu))};
}

}  // namespace

RowChecks::RowChecks(data::TfDM& dm) : dm_(dm) {}
RowChecks::~RowChecks() = default;

bool RowChecks::admits(const TblKey& key) const {
    // Automatic mode skips both filters and rights.
    if (automatic) return true;
    if (filters) {
        if (key.god != filters->year) return false;
        if (!filters->periods.contains(key.period)) return false;
        // Only four characters of the LPU starting at the third are compared, so "01ABCD99" is
        // checked as "ABCD".
        if (!filters->institutions.contains(key.lpu.mid(2, 4))) return false;
        if (!filters->tables.contains(key.ntbl)) return false;
    }
    if (rights) {
        // Rights are checked by the three-digit table number, so "7" becomes "007".
        const QString padded = key.ntbl.rightJustified(3, '0');
        if (!rights->mayView(padded) || !rights->mayEdit(padded)) return false;
    }
    return true;
}

void RowChecks::readStored(Combination& c) {
    // The query is prepared on the first call and reused for every new combination.
    if (!storedRows_)
        storedRows_ = std::make_unique<fb::Statement>(
            dm_.transaction(), "select \"ROW\", tipsvoda from tbl where ntbl=? and god=? and period=? and lpu=?");
    storedRows_->execute(combinationParams(c.key));
    while (storedRows_->fetch()) {
        QString row = data::fromCp1251(storedRows_->value(0).toText());
        while (row.endsWith(' ')) row.chop(1);
        c.stored.insert(row);
        // Any stored row with a nonzero TIPSVODA marks the combination as holding list rows.
        if (storedRows_->value(1).toInt64() != 0) c.storedList = true;
    }
}

RowChecks::Planned RowChecks::plan(const TblKey& key, bool listRow) {
    const QString name = key.combination();
    auto it = byKey_.constFind(name);
    if (it == byKey_.constEnd()) {
        Combination c;
        c.key = key;
        readStored(c);
        combinations_.push_back(std::move(c));
        // The combination's text maps to its index in combinations_, which Planned carries.
        it = byKey_.insert(name, static_cast<int>(combinations_.size()) - 1);
    }
    return plan(*it, key.row, listRow);
}

RowChecks::Planned RowChecks::plan(int combination, const QString& row, bool listRow) {
    Combination& c = combinations_.at(static_cast<size_t>(combination));
    // A plain row collides only when its row number is stored; a list row collides as soon as the
    // combination stores anything.
    Planned p{combination, !listRow && c.stored.contains(row)};
    c.fileList = c.fileList || listRow;
    // These flags are only ever set, never cleared, so planning more rows can only add collisions.
    c.collides = c.collides || p.mayBeStored || (listRow && !c.stored.isEmpty());
    return p;
}

QString RowChecks::question(const TblKey& key) const {
    const QString name = institutionName ? institutionName(key.lpu) : key.lpu;
    const QString title = tableTitle ? tableTitle(key.ntbl.rightJustified(3, '0')) : key.ntbl;
    const QString period = periodName ? periodName(key.period) : key.period;
    return texts::kReplaceQuestion.arg(name, title, period, key.god);
}

bool RowChecks::mayWrite(int combination) {
    Combination& c = combinations_.at(static_cast<size_t>(combination));
    // Without a collision or in automatic mode the answer is yes without a question. Otherwise ask
    // decides, and with no ask callback the answer is no.
    if (!c.answer) c.answer = !c.collides || automatic || (ask && ask(question(c.key)));
    // replaced ensures the stored list rows (TIPSVODA not 0) are deleted at most once per
    // combination.
    if (*c.answer && c.fileList && c.storedList && !c.replaced) {
        c.replaced = true;
        if (!removeRows_)
            removeRows_ = std::make_unique<fb::Statement>(
                dm_.transaction(), "delete from tbl where ntbl=? and god=? and period=? and lpu=? and tipsvoda<>0");
        removeRows_->execute(combinationParams(c.key));
    }
    return *c.answer;
}

}  // namespace vexo::exchange

/*
 * Backs the window for control or counting conditions with two datasets, ranges and conditions,
 * both in the data module's transaction, each committing on post and read-only without rights. The
 * user picks a table from the source list or the group list; openSelectedTable loads that table's
 * ranges and then the conditions of the current range. The conditions are fetched by A1 between
 * the range's bounds, then kept client-side by inRange. Every switch posts pending edits first; a
 * failed post is reported and the switch refused.
 */
#include "condition_browser.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/text_codec.h"
#include "ui/app_error.h"
#include "workspace/catalogue_lists.h"
#include "workspace/grid/grid_errors.h"

namespace vexo::settings {

using control::ConditionKind;
using control::ConditionRange;

const QString ConditionBrowser::kBadRangeEnd =
    QStringLiteral("«%1» не является номером условия: диапазон задается числами от 0 до 99999999.");
const QString ConditionBrowser::kMissingRangeEnd =
    QStringLiteral("Укажите оба конца диапазона номеров условий (\"с\" и \"по\").");

ConditionTexts ConditionTexts::of(ConditionKind kind) {
    if (kind == ConditionKind::Control)
        return {QStringLiteral("Условия контроля"), QStringLiteral("Показать все записи"),
                QStringLiteral("Показать все записи")};
    return {QStringLiteral("Условия подсчета"), QStringLiteral("Показать номера УП ко всем таблицам"),
            QStringLiteral("Показать УП ко всем таблицам")};
}

namespace {

bool editing(const data::Dataset& ds) {
    return ds.state() == data::DatasetState::Edit || ds.state() == data::DatasetState::Insert;
}

// Raw fetched bytes are decoded from CP1251, and a null field stays a null QString.
QString fetchedText(const data::Dataset& ds, int row, int field) {
    const fb::Value v = ds.rawOfFetched(row, field);
    return v.isNull() ? QString() : data::fromCp1251(v.toText());
}

}  // namespace

ConditionBrowser::ConditionBrowser(data::TfDM& dm, ConditionKind kind, const workspace::CatalogueLists& catalogue,
                                   bool mayEdit)
    : dm_(dm), kind_(kind), mayEdit_(mayEdit) {
    for (const workspace::CatalogueTable& t : catalogue.tables()) tables_.push_back({t.title, t.ntbl});
    for (const workspace::GroupTable& g : catalogue.groups()) groups_.push_back({g.title, g.ntbl});
    // The first table of each list is preselected when the list is not empty.
    if (!tables_.empty()) selectedSource_ = 0;
    if (!groups_.empty()) selectedGroup_ = 0;

    const bool isControl = kind == ConditionKind::Control;
    ranges_ = std::make_unique<data::Dataset>(isControl ? "UslK" : "uslC", dm.transaction(), control::rangeTable(kind),
                                              QStringList{"AUTOINC"});
    conditions_ = std::make_unique<data::Dataset>(isControl ? "POKAZ" : "pokazC", dm.transaction(),
                                                  control::conditionTable(kind), QStringList{"A1"});
    for (data::Dataset* ds : {ranges_.get(), conditions_.get()}) {
        ds->setCommitOnPost(true);
        ds->setReadOnly(!mayEdit);
        // Any post or delete in either dataset marks the data module through touch().
        ds->afterPost.add([this](data::Dataset&) { dm_.touch(); });
        ds->afterDelete.add([this](data::Dataset&) { dm_.touch(); });
    }
    ranges_->setSelectSql("select * from " + control::rangeTable(kind) + " order by AUTOINC");
    ranges_->setFilter([this](const data::Dataset& ds, int row) {
        // A range is shown only when its FORMA yields a form number equal to the opened table's; a
        // FORMA without a number hides the row.
        const auto forma = control::formaNumber(fetchedText(ds, row, ds.fieldIndex("FORMA")));
        return forma && forma == control::formaNumber(opened_.ntbl);
    });
    ranges_->afterInsert.add([this](data::Dataset& ds) {
        // A new range gets the next id and the form of the table selected in the current list.
        ds.setValue("AUTOINC", dm_.nextId(1));
        ds.setValue("FORMA", newRangeForma());
    });
    ranges_->beforePost.add([](data::Dataset& ds) {
        // Both ends must be non-empty and valid range ends; the AppError thrown here stops the
        // post.
        for (const char* end : {"USL1", "USL2"}) {
            const QString text = ds.text(end).trimmed();
            if (text.isEmpty()) throw AppError(kMissingRangeEnd);
            if (!control::rangeEnd(text)) throw AppError(kBadRangeEnd.arg(text));
        }
    });
    ranges_->afterPost.add([this](data::Dataset&) { rangePosted(); });
    conditions_->setFilter([this](const data::Dataset& ds, int row) {
        // Without a shown range no condition passes, so an unfiltered open is needed to list them
        // all.
        return shownRange_ && control::inRange(fetchedText(ds, row, ds.fieldIndex("A1")), *shownRange_);
    });
}

ConditionBrowser::~ConditionBrowser() = default;

const std::vector<ConditionTable>& ConditionBrowser::tables(TableList list) const {
    return list == TableList::Source ? tables_ : groups_;
}

int ConditionBrowser::selectedTable(TableList list) const {
    return list == TableList::Source ? selectedSource_ : selectedGroup_;
}

void ConditionBrowser::selectTable(TableList list, int position) {
    const int count = static_cast<int>(tables(list).size());
    // A position outside the list clears the selection to -1.
    const int at = position >= 0 && position < count ? position : -1;
    (list == TableList::Source ? selectedSource_ : selectedGroup_) = at;
}

QString ConditionBrowser::newRangeForma() const {
    const int at = selectedTable(list_);
    // With nothing selected in the current list, the form of the already opened table is used.
    return at >= 0 ? tables(list_)[static_cast<size_t>(at)].ntbl : opened_.ntbl;
}

bool ConditionBrowser::settleEdits() {
    try {
        // Ranges are posted before conditions; the first failure is reported and stops the rest.
        if (editing(*ranges_)) ranges_->post();
        if (editing(*conditions_)) conditions_->post();
        return true;
    } catch (...) {
        grid::reportError(std::current_exception());
        return false;
    }
}

bool ConditionBrowser::openSelectedTable() {
    const int at = selectedTable(list_);
    // Nothing changes when no table is selected or when a pending edit cannot be posted.
    if (at < 0 || !settleEdits()) return false;
    opened_ = tables(list_)[static_cast<size_t>(at)];
    loadRanges();
    loadConditions();
    return true;
}

bool ConditionBrowser::setAllRanges(bool on) {
    if (!settleEdits()) return false;
    allRanges_ = on;
    loadRanges();
    return true;
}

bool ConditionBrowser::setAllConditions(bool on) {
    if (!settleEdits()) return false;
    allConditions_ = on;
    loadConditions();
    return true;
}

bool ConditionBrowser::openCurrentRange() {
    if (!settleEdits()) return false;
    loadConditions();
    return true;
}

void ConditionBrowser::loadRanges() {
    // The form filter is off when all ranges are shown.
    ranges_->setFiltered(!allRanges_);
    ranges_->open();
}

void ConditionBrowser::loadConditions() {
    // Cleared first, so that a failed read leaves no stale range for the filter.
    shownRange_.reset();
    if (allConditions_) {
        conditions_->setFiltered(false);
        // All conditions: the whole table, with no client filter.
        conditions_->setSelectSql("select * from " + control::conditionTable(kind_) + " order by A1");
        conditions_->open();
        return;
    }
    if (ranges_->isOpen() && ranges_->recNo() >= 0)
        shownRange_ = control::readRange(ranges_->text("USL1"), ranges_->text("USL2"));
    // An empty range stands for no condition, so the dataset is closed instead of queried.
    if (!shownRange_ || shownRange_->isEmpty()) {
        // No range, or one that stands for no condition: nothing to ask the server.
        shownRange_.reset();
        conditions_->close();
        return;
    }
    // The server narrows the rows to the range's bounds; the client filter then applies inRange to
    // each fetched row.
    conditions_->setSelectSql("select * from " + control::conditionTable(kind_) + " where A1 between ? and ? order by A1",
                              control::rangeBounds(*shownRange_));
    conditions_->setFiltered(true);
    conditions_->open();
}

// Runs after each range post, through the ranges' afterPost hook.
void ConditionBrowser::rangePosted() {
    // The range is committed by now; its conditions follow, unless an edit of
    // a condition cannot be posted (reported, kept).
    if (editing(*conditions_)) {
        try {
            conditions_->post();
        } catch (...) {
            grid::reportError(std::current_exception());
            return;
        }
    }
    try {
        loadConditions();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

}  // namespace vexo::settings

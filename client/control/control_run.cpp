/*
 * Runs a table's conditions against the server in the data module's transaction. runTable reads
 * the ranges through a RangeReader of the mode's kind, counts the scope's rows in tbl or svod, and
 * when there are any walks every number of every non-empty range: CALC in count mode, KONT with
 * the condition text from POKAZ in check mode. runConditions runs KONT over a given list.
 * Statements are prepared on first use and kept for the object's life; violations pile up until
 * clearViolations.
 */
#include "control_run.h"

#include "condition_ranges.h"
#include "control_log.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "workspace/period_rules.h"

namespace vexo::control {

namespace {

std::string cp(const QString& s) { return data::toCp1251(s); }
// A NULL value reads as an empty string.
QString text(const fb::Value& v) { return v.isNull() ? QString() : data::fromCp1251(v.toText()); }

}  // namespace

ControlRun::ControlRun(data::TfDM& dm, RunMode mode) : dm_(dm), mode_(mode) {}

ControlRun::~ControlRun() = default;

// The SQL is used only when the slot is empty; later calls reuse the prepared statement whatever
// text they pass, so each slot belongs to one query.
fb::Statement& ControlRun::statement(std::unique_ptr<fb::Statement>& slot, const char* sql) {
    if (!slot) slot = std::make_unique<fb::Statement>(dm_.transaction(), sql);
    return *slot;
}

QString ControlRun::number8(long long number) { return conditionNumberText(number); }

// E.g. 42 with relative gives "00000042$+$".
QString ControlRun::nformula(long long number, bool relative) {
    return number8(number) + (relative ? QStringLiteral("$+$") : QStringLiteral("$-$"));
}

// E.g. " 7" becomes "7  "; codes over three characters are not cut.
QString ControlRun::paddedPeriod(const QString& code) { return code.trimmed().leftJustified(3, ' '); }

int ControlRun::dataCount(const ControlTable& table, const ControlScope& scope) {
    // Only the exact text "svod" counts the consolidated table; any other data set counts tbl.
    const bool svod = scope.dataSet == QStringLiteral("svod");
    fb::Statement& count =
        svod ? statement(countSvod_, "select cast(count(*) as integer) from svod where period=? and god=? and lpu=? and ntbl=?")
             : statement(countTbl_, "select cast(count(*) as integer) from tbl where period=? and god=? and lpu=? and ntbl=?");
    count.execute({cp(paddedPeriod(scope.periodCode)), static_cast<std::int64_t>(scope.year), cp(scope.lpu),
                   static_cast<std::int64_t>(table.number)});
    // No fetched row gives 0; the statement is closed so it can be executed again.
    const int n = count.fetch() ? static_cast<int>(count.value(0).toInt64()) : 0;
    count.close();
    return n;
}

std::vector<std::pair<long long, long long>> ControlRun::ranges(int table) {
    // The reader is made on first call, of the kind that matches the mode, and kept.
    if (!ranges_)
        ranges_ = std::make_unique<RangeReader>(
            dm_.transaction(), mode_ == RunMode::Check ? ConditionKind::Control : ConditionKind::Calculation);
    std::vector<std::pair<long long, long long>> out;
    for (const ConditionRange& r : ranges_->ranges(table)) out.emplace_back(r.first, r.last);
    return out;
}

std::map<long long, QString> ControlRun::conditionTexts(long long first, long long last) {
    fb::Statement& st = statement(texts_, "select A1, A2 from POKAZ where A1 between ? and ?");
    const ConditionRange range{first, last};
    // BETWEEN on the text bounds can return non-condition texts; inRange drops them, and
    // dereferencing conditionNumber relies on inRange accepting only such numbers. A repeated A1
    // keeps its first text.
    st.execute(rangeBounds(range));
    std::map<long long, QString> out;
    while (st.fetch()) {
        const QString a1 = text(st.value(0));
        if (inRange(a1, range)) out.emplace(*conditionNumber(a1), text(st.value(1)));
    }
    st.close();
    return out;
}

std::optional<QString> ControlRun::conditionText(long long number) {
    fb::Statement& find = statement(find_, "select A2 from POKAZ where A1 = ?");
    // Matches the eight-digit text exactly; no row gives nullopt.
    find.execute({cp(number8(number))});
    std::optional<QString> out;
    if (find.fetch()) out = text(find.value(0));
    find.close();
    return out;
}

ControlRun::Checked ControlRun::checkNumber(int table, const ControlScope& scope, long long number,
                                            const std::optional<QString>& conditionText) {
    // Without a text KONT is never called.
    if (!conditionText) return Checked::Missing;
    const QString n8 = number8(number);
    Checked result = Checked::Clean;
    try {
        fb::Statement& kont = statement(kont_, "select REFORM_FORMULA, EXT_NUMS, NUMS from KONT(?, ?, ?, ?, ?, ?, ?)");
        kont.execute({scope.several ? "some" : "one", cp(scope.lpu), cp(paddedPeriod(scope.periodCode)),
                      static_cast<std::int64_t>(scope.year), scope.dataSet == QStringLiteral("svod") ? "+" : "",
                      cp(scope.theme), cp(nformula(number, scope.relative))});
        // Each row KONT returns is one violation, logged if a log is set and always kept.
        while (kont.fetch()) {
            result = Checked::Violated;
            Violation v{table, scope.lpu, scope.periodCode, scope.year, n8,
                        text(kont.value(0)), text(kont.value(1)), text(kont.value(2))};
            if (log) log->violation(n8, *conditionText, v.reformFormula, v.extNums, v.nums);
            violations_.push_back(std::move(v));
        }
        kont.close();
    } catch (const fb::Error& e) {
        // A condition that cannot be checked is not a condition that holds.
        kont_.reset();
        result = Checked::Violated;
        if (log) log->checkFailed(n8, QString::fromUtf8(e.what()));
    }
    return result;
}

// No catch here: a server error ends the caller's run. The number is always sent with "$-$".
void ControlRun::calculate(const ControlScope& scope, long long number) {
    statement(calc_, "execute procedure CALC(?, ?, ?, ?, ?, ?, ?)")
        .execute({scope.several ? "some" : "one", cp(scope.lpu), cp(paddedPeriod(scope.periodCode)),
                  static_cast<std::int64_t>(scope.year), scope.dataSet == QStringLiteral("svod") ? "+" : "",
                  cp(scope.theme), cp(nformula(number, false))});
}

bool ControlRun::stopHere(TableOutcome& out) {
    // Events run first so a click on the interrupt button is seen; once set, interrupted stays
    // true.
    if (letEventsRun) letEventsRun();
    if (interrupted && interrupted()) out.interrupted = true;
    return out.interrupted;
}

TableOutcome ControlRun::runTable(const ControlTable& table, const ControlScope& scope, bool batch,
                                  std::set<long long>* processedNumbers) {
    TableOutcome out;
    const auto list = ranges(table.number);
    out.ranges = static_cast<int>(list.size());
    // The range count is filled in even when there is no data, in which case nothing is processed.
    out.hasData = dataCount(table, scope) > 0;
    if (!out.hasData) return out;

    for (size_t k = 0; k < list.size(); ++k) {
        const auto [first, last] = list[k];
        if (last < first) continue;  // a range that stands for no condition
        // E.g. range 10..14 has size 5, and number 12 is reported as 3 of 5.
        const long long size = last - first + 1;
        // The conditions of the range at once, as a located row would give them.
        const std::map<long long, QString> conditions =
            mode_ == RunMode::Check ? conditionTexts(first, last) : std::map<long long, QString>{};
        for (long long a = first; a <= last; ++a) {
            if (stopHere(out)) return out;
            if (progress)
                progress(static_cast<int>(k) + 1, out.ranges, static_cast<int>(a - first) + 1, static_cast<int>(size));
            out.processed = true;
            if (mode_ == RunMode::Count) {
                calculate(scope, a);
                continue;
            }
            // Repeats are skipped only in check mode, since count mode has already continued
            // above.
            if (batch && processedNumbers) {
                if (processedNumbers->count(a)) {
                    out.repeated = true;
                    continue;
                }
                processedNumbers->insert(a);
            }
            const auto found = conditions.find(a);
            const std::optional<QString> condition =
                found == conditions.end() ? std::nullopt : std::optional<QString>(found->second);
            if (checkNumber(table.number, scope, a, condition) == Checked::Violated) out.clean = false;
        }
    }
    return out;
}

// Table 0 is passed because the numbers may belong to any table; data is taken as present without
// counting, and each text is looked up on its own.
TableOutcome ControlRun::runConditions(const std::vector<long long>& numbers, const ControlScope& scope,
                                       const std::function<std::pair<int, int>(size_t index)>& place) {
    TableOutcome out;
    out.hasData = true;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (stopHere(out)) return out;
        if (progress) {
            const auto [at, size] = place(i);
            // Progress is always range 1 of 1; place gives the number's position and the size.
            progress(1, 1, at, size);
        }
        const Checked c = checkNumber(0, scope, numbers[i], conditionText(numbers[i]));
        if (c != Checked::Missing) out.processed = true;
        if (c == Checked::Violated) out.clean = false;
    }
    return out;
}

QString chooseDataSet(bool institutionHasComposition, bool consolidatedTablesChosen, const QString& periodicity,
                      const QString& periodCode) {
    // "tbl" needs all three conditions; e.g. an institution with a composition always gets "svod".
    if (!institutionHasComposition && !consolidatedTablesChosen &&
        workspace::reportingPeriodOf(periodicity, periodCode))
        return QStringLiteral("tbl");
    return QStringLiteral("svod");
}

}  // namespace vexo::control

/*
 * Builds a data module over a private copy of the demo database and computes, straight from TBL,
 * the figures a consolidation should store, so tests can compare them with SVOD. read, one and run
 * each attach anew through a separate connection and so see only committed data, never the
 * module's pending work. request assembles a RunRequest from catalogue lookups and the period
 * list. tblLines picks member rows for the wanted periods, combine applies each column's COUNTAS
 * rule per institution, and expectedFigures and expectedLines add the results. addUp mimics the
 * total-row calculation and expectSameFigures compares the two sides, with null cells carried as
 * NaN until then.
 */
#include "consolidation_fixture.h"

#include "consolidation/period_table.h"
#include "demo_copy.h"
#include "data/text_codec.h"
#include "fb/attachment.h"
#include "fb/statement.h"
#include "fb/transaction.h"
#include "fb/win1251.h"
#include "workspace/period_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace vexo::test {

namespace {
// Stands for a null cell. plus treats it as absent, so a column whose every cell is null stays
// NaN, not 0, until expectSameFigures compares it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// read gives "" for null, so empty text becomes NaN; any other text goes through std::stod, which
// throws on text that is not a number.
double number(const std::string& text) { return text.empty() ? kNaN : std::stod(text); }
// Adds while skipping NaN: plus(NaN, 3) is 3 and plus(2, 3) is 5; only plus(NaN, NaN) stays NaN.
double plus(double a, double b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a + b;
}
}  // namespace

// copyDemo applies setupSql to the copy, fills params and returns the demo's last year before the
// module connects, so the datasets opened by openAll already see the changed data.
SvodDemo::SvodDemo(const std::vector<std::string>& setupSql) {
    year = copyDemo(folder.path(), setupSql, params);
    dm.connectDatabase(params);
    dm.openAll();
}

// Disconnects only a module that is still connected.
SvodDemo::~SvodDemo() {
    if (dm.isConnected()) dm.disconnectDatabase();
}

QString SvodDemo::programFolder() const { return QString::fromStdString(folder.path().string()) + "/"; }

// Each call attaches anew and reads in a transaction of its own, so it sees only what is
// committed. The SQL goes out as Windows-1251 and every value comes back as UTF-8 text, with null
// as an empty string.
std::vector<std::vector<std::string>> SvodDemo::read(const std::string& sqlUtf8) {
    std::vector<std::vector<std::string>> out;
    fb::Attachment other = fb::Attachment::attach(params);
    {
        fb::Transaction tr(other);
        tr.start();
        {
            // The statement lives in its own scope so it is released before the transaction
            // commits; the transaction's scope likewise ends before the attachment detaches.
            fb::Statement st(tr, fb::utf8ToWin1251(sqlUtf8));
            st.execute();
            while (st.fetch()) {
                std::vector<std::string> row;
                for (const fb::Value& v : st.row()) row.push_back(v.isNull() ? std::string() : utf8(v));
                out.push_back(std::move(row));
            }
        }
        tr.commit();
    }
    other.detach();
    return out;
}

// Gives the first column of the first row, or "none" when no row or column came back, which keeps
// it apart from the "" of a null value.
std::string SvodDemo::one(const std::string& sqlUtf8) {
    const auto rows = read(sqlUtf8);
    return rows.empty() || rows[0].empty() ? std::string("none") : rows[0][0];
}

// The change goes through a separate attachment and is committed by runCommitted at once, outside
// the module's own transaction.
void SvodDemo::run(const std::string& sqlUtf8) {
    fb::Attachment other = fb::Attachment::attach(params);
    runCommitted(other, sqlUtf8);
    other.detach();
}

// TableGroup reads the summary table, any other mode the catalogue table. EXPECT_TRUE does not
// stop the test, so a table not found leaves r.table default-constructed.
consolidation::RunRequest SvodDemo::request(int table, const QString& lpu, const QString& periodCode, int y,
                                            consolidation::RunMode mode) {
    consolidation::RunRequest r;
    r.mode = mode;
    const auto info = mode == consolidation::RunMode::TableGroup ? consolidation::readSummaryTable(dm, table)
                                                                  : consolidation::readTable(dm, table);
    EXPECT_TRUE(info.has_value()) << table;
    if (info) r.table = *info;
    // A summary table is worked on from the first of its sources.
    r.currentTable = mode == consolidation::RunMode::TableGroup ? r.table.fromTbl.split(';').first().toInt() : table;
    // The periodicity comes from GRPNAME by the table's group code, pasted into the SQL as it
    // stands.
    r.periodicity = QString::fromStdString(
        one("select period from grpname where a='" + r.table.groupCode.toStdString() + "'"));
    for (const auto& item : consolidation::periodItems(r.periodicity, workspace::quarterNames(false)))
        if (item.code == periodCode) r.period = item;
    // With no item of that code, r.period stays empty; the expectation fails but the request is
    // still returned.
    EXPECT_FALSE(r.period.code.isEmpty()) << periodCode.toStdString() << " in " << r.periodicity.toStdString();
    // A year of 0 means the demo's last year.
    r.year = y ? y : year;
    r.lpu = lpu;
    return r;
}

// The select is ROW and then N1..N30, so row[k + 1] is N(k+1). Lines of one row code, one per
// TIPSVODA, are added column by column; a cell null on every line stays NaN.
Figures svodFigures(SvodDemo& demo, int table, const std::string& lpu, const std::string& period, int year) {
    std::string sql = "select \"ROW\"";
    for (int k = 1; k <= 30; ++k) sql += ", n" + std::to_string(k);
    sql += " from svod where ntbl=" + std::to_string(table) + " and lpu='" + lpu + "' and period='" + period +
           "' and god=" + std::to_string(year);
    Figures out;
    for (const auto& row : demo.read(sql)) {
        auto [it, fresh] = out.try_emplace(row[0]);
        if (fresh) it->second.fill(kNaN);
        auto& f = it->second;
        for (int k = 0; k < 30; ++k) f[k] = plus(f[k], number(row[k + 1]));
    }
    return out;
}

namespace {

// One TBL row of a member, its period with the padding removed.
struct Line {
    std::string lpu, period, row;
    std::array<double, 30> n;
};

// Tables are joined as an IN list: {7, 9} gives "ntbl in (7,9)".
std::vector<Line> tblLines(SvodDemo& demo, const std::vector<int>& tables, const std::set<std::string>& members,
                           const std::vector<std::string>& periods, int year) {
    std::string sql = "select lpu, period, \"ROW\"";
    for (int k = 1; k <= 30; ++k) sql += ", n" + std::to_string(k);
    sql += " from tbl where god=" + std::to_string(year) + " and ntbl in (";
    for (size_t i = 0; i < tables.size(); ++i) sql += (i ? "," : "") + std::to_string(tables[i]);
    sql += ")";
    std::vector<Line> out;
    for (const auto& row : demo.read(sql)) {
        const std::string lpu = row[0];
        // Only a six-character LPU whose characters 3-6 are a member counts: "010101" matches
        // member "0101", while "0101" or "0101011" are dropped by length.
        if (lpu.size() != 6 || !members.count(lpu.substr(2))) continue;
        std::string period = row[1];
        while (!period.empty() && period.back() == ' ') period.pop_back();
        // Stored periods are padded with spaces ("I  "); once trimmed, a line outside the
        // requested periods is skipped.
        if (std::find(periods.begin(), periods.end(), period) == periods.end()) continue;
        Line l{lpu, period, row[2], {}};
        for (int k = 0; k < 30; ++k) l.n[k] = number(row[k + 3]);
        out.push_back(l);
    }
    return out;
}

// One institution's lines (by row) combined over the periods by the rules.
std::map<std::string, std::array<double, 30>> combine(const std::vector<Line>& lines,
                                                      const std::vector<std::string>& periods,
                                                      const std::array<std::string, 30>& rules, bool perRow) {
    // present holds the positions in periods that this institution reported, so first and last are
    // its own earliest and latest reported periods, not the ends of the list.
    std::set<size_t> present;
    for (const Line& l : lines)
        present.insert(std::find(periods.begin(), periods.end(), l.period) - periods.begin());
    std::map<std::string, std::array<double, 30>> out;
    // An institution without lines gives an empty result.
    if (present.empty()) return out;
    const size_t first = *present.begin(), last = *present.rbegin();
    std::map<std::string, std::array<double, 30>> sums;
    for (const Line& l : lines) {
        // Without perRow every row folds into "001".
        const std::string key = perRow ? l.row : "001";
        auto [it, fresh] = out.try_emplace(key);
        if (fresh) it->second.fill(kNaN);
        auto [sit, sfresh] = sums.try_emplace(key);
        if (sfresh) sit->second.fill(kNaN);
        const size_t p = std::find(periods.begin(), periods.end(), l.period) - periods.begin();
        for (int k = 0; k < 30; ++k) {
            const std::string& rule = rules[k];
            // With a single period every rule is a plain sum. Otherwise beg keeps only lines of
            // the first reported period, end only those of the last, and avg gathers a sum that is
            // divided after the loop.
            if (rule == "beg" && periods.size() > 1) {
                if (p == first) it->second[k] = plus(it->second[k], l.n[k]);
            } else if (rule == "end" && periods.size() > 1) {
                if (p == last) it->second[k] = plus(it->second[k], l.n[k]);
            } else if (rule == "avg" && periods.size() > 1) {
                sit->second[k] = plus(sit->second[k], l.n[k]);
            } else {
                it->second[k] = plus(it->second[k], l.n[k]);
            }
        }
    }
    // An average is the sum over the number of periods reported, rounded to hundredths: reported
    // I, II and IV with 10, 20 and 30 gives 60 / 3 = 20. An avg column with no value stays NaN.
    for (auto& [key, values] : out)
        for (int k = 0; k < 30; ++k)
            if (rules[k] == "avg" && periods.size() > 1 && !std::isnan(sums[key][k]))
                values[k] = std::round(sums[key][k] / present.size() * 100.0) / 100.0;
    return out;
}

}  // namespace

// Each institution is combined on its own, so beg, end and avg follow its own reported periods;
// only then are institutions added row by row.
Figures expectedFigures(SvodDemo& demo, const std::vector<int>& tables, const std::set<std::string>& members,
                        const std::vector<std::string>& periods, int year, const std::array<std::string, 30>& rules,
                        bool perRow) {
    std::map<std::string, std::vector<Line>> byLpu;
    for (const Line& l : tblLines(demo, tables, members, periods, year)) byLpu[l.lpu].push_back(l);
    Figures out;
    for (const auto& [lpu, lines] : byLpu)
        for (const auto& [row, values] : combine(lines, periods, rules, perRow)) {
            auto [it, fresh] = out.try_emplace(row);
            if (fresh) it->second.fill(kNaN);
            for (int k = 0; k < 30; ++k) it->second[k] = plus(it->second[k], values[k]);
        }
    return out;
}

// One line per LPU, the institution's rows folded into "001".
std::map<std::string, std::array<double, 30>> expectedLines(SvodDemo& demo, int table,
                                                            const std::set<std::string>& members,
                                                            const std::vector<std::string>& periods, int year,
                                                            const std::array<std::string, 30>& rules) {
    std::map<std::string, std::vector<Line>> byLpu;
    for (const Line& l : tblLines(demo, {table}, members, periods, year)) byLpu[l.lpu].push_back(l);
    std::map<std::string, std::array<double, 30>> out;
    for (const auto& [lpu, lines] : byLpu) out[lpu] = combine(lines, periods, rules, false)["001"];
    return out;
}

// Descriptions come in ascending GOD, so a later year's COUNTAS overwrites an earlier one. Only
// ENG of the form n1..n30 is read; a column never described keeps "", a plain sum.
std::array<std::string, 30> demoRules(SvodDemo& demo, int table) {
    std::array<std::string, 30> rules;
    for (const auto& row : demo.read("select eng, countas from columns where tbl=" + std::to_string(table) +
                                     " order by god")) {
        if (row[0].size() < 2 || row[0][0] != 'n') continue;
        const int k = std::atoi(row[0].c_str() + 1);
        if (k >= 1 && k <= 30) rules[k - 1] = row[1];
    }
    return rules;
}

// Records with an empty A3 are the institutions; their trimmed C is kept when its first two
// characters are one of the districts.
std::set<std::string> institutionsOf(SvodDemo& demo, const std::vector<std::string>& districts) {
    std::set<std::string> out;
    for (const auto& row : demo.read("select c from kodif where (a3 is null or trim(a3)='')")) {
        std::string c = row[0];
        while (!c.empty() && c.back() == ' ') c.pop_back();
        for (const std::string& d : districts)
            if (c.substr(0, 2) == d) out.insert(c);
    }
    return out;
}

// ENG values of the form n<k> that have a formula give k; no range check is made.
std::set<int> formulaColumns(SvodDemo& demo, int table) {
    std::set<int> out;
    for (const auto& row : demo.read("select eng from columns where formula is not null and tbl=" + std::to_string(table)))
        if (row[0].size() > 1 && row[0][0] == 'n') out.insert(std::atoi(row[0].c_str() + 1));
    return out;
}

// f[total] creates the row if absent. Columns are 1-based, so first = 3 touches index 2; a column
// where no part has a value becomes 0, not NaN.
void addUp(Figures& f, const std::string& total, const std::vector<std::string>& parts, int first, int last) {
    auto& t = f[total];
    for (int k = first; k <= last; ++k) {
        double sum = kNaN;
        for (const std::string& p : parts)
            if (f.count(p)) sum = plus(sum, f[p][k - 1]);
        t[k - 1] = std::isnan(sum) ? 0.0 : sum;
    }
}

// Rows are the union of both sides. A row on one side only fails an ASSERT, which returns from
// this function and leaves the later rows unchecked. NaN counts as 0 and the tolerance is 0.005,
// half a hundredth.
void expectSameFigures(const Figures& actual, const Figures& expected, const std::string& what,
                       const std::set<int>& skip) {
    const auto value = [](double v) { return std::isnan(v) ? 0.0 : v; };
    std::set<std::string> rows;
    for (const auto& [r, _] : actual) rows.insert(r);
    for (const auto& [r, _] : expected) rows.insert(r);
    for (const std::string& r : rows) {
        const auto a = actual.find(r);
        const auto e = expected.find(r);
        ASSERT_TRUE(a != actual.end()) << what << ": row " << r << " missing";
        ASSERT_TRUE(e != expected.end()) << what << ": row " << r << " not expected";
        for (int k = 0; k < 30; ++k)
            if (!skip.count(k + 1))
                EXPECT_NEAR(value(a->second[k]), value(e->second[k]), 0.005) << what << ": row " << r << ", n" << k + 1;
    }
}

}  // namespace vexo::test

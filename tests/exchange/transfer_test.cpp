// The transfers of entered rows between tables, institutions, periods and
// years, and of the annual rows of derived tables between territories, on
// copies of the demo database, without a window: each case what the user is
// asked and told, and what another workstation then reads.
#include "demo_main.h"
#include "qstring_print.h"

#include "exchange/data_transfer.h"
#include "exchange/group_transfer.h"
#include "exchange/transfer_texts.h"
#include "startup/user_rights.h"
#include "ui/app_error.h"
#include "workspace/tf_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vexo::test {
namespace {

using exchange::TransferMode;
using exchange::TransferOutcome;
namespace tt = exchange::transfer_texts;

// Replaces every "$L" with the year's digits, searching again from the start after each
// replacement; because the inserted digits contain no "$", the loop ends. Example: "god=$L and
// god<>$L" with 2009 gives "god=2009 and god<>2009".
std::string withYear(std::string sql, int year) {
    for (size_t at; (at = sql.find("$L")) != std::string::npos;) sql.replace(at, 2, std::to_string(year));
    return sql;
}

// Everything stored in the data and scratch tables, as one text: equal
// before and after means the run changed nothing.
const char* kFingerprint =
    "select (select count(*) || '/' || sum(mod(hash(ntbl || lpu || period || '|' || god || \"ROW\" || tipsvoda || "
    "coalesce(n3, '') || coalesce(n1, '') || coalesce(c1, '') || coalesce(s1, '')), 1000003)) from tbl) || ' ' || "
    "(select count(*) || '/' || coalesce(sum(mod(hash(autoinc || ntbl || lpu || period), 1000003)), 0) from temp) || "
    "' ' || (select count(*) || '/' || coalesce(sum(mod(hash(ntbl || lpu || period || \"ROW\" || coalesce(n3, '') || "
    "coalesce(c1, '') || coalesce(s1, '')), 1000003)), 0) from svod) from rdb$database";

// A failure in the middle of the rows: the third row of February of table 7
// (and of table 360 in a territory's consolidated rows) cannot be written.
const std::vector<std::string> kFaultTrigger = {
    "create exception e_test_fault 'test fault'",
    "create trigger t_test_fault for tbl before insert or update as begin "
    "if (new.ntbl = 7 and new.period = '02' and new.\"ROW\" = '003') then exception e_test_fault; end",
};

// One check made after a run: sql is read from the store, and value is either a literal text, the
// marker "january before" (honoured only by runMoveCase), or a "select ..." query that is read
// before the run.
struct Expected {
    std::string sql;  // $L: the demo's last year
    std::string value;
};

// One DataTransfer scenario, built by aggregate initialisation in field order: name, setup, shape,
// answers, outcome, told, after, unchanged, raised, rights.
struct MoveCase {
    const char* name;
    // Statements run on the demo copy before anything is measured, so they count as the starting
    // state.
    std::vector<std::string> setup;
    // Adjusts the default request from januaryOfTable7 and receives the demo's year; an empty
    // function leaves the default copy of January to February.
    std::function<void(exchange::TransferRequest&, int year)> shape;
    // Dialog answers registered in this order before the run.
    std::vector<ui::Answer> answers;
    // Compared only when raised is empty, so failing cases may list any value here.
    TransferOutcome outcome;
    std::vector<QString> told;    // texts of the messages in order
    std::vector<Expected> after;  // what another workstation reads then
    // When true, the kFingerprint text read after the run and commit must equal the one read
    // before it.
    bool unchanged = false;       // the whole store as before
    // Empty means nothing may be thrown; an AppError is compared by its text; "*" matches any
    // other std::exception.
    QString raised;               // the text of the error thrown; "*" a server's
    // Applied after passwords are switched off; empty keeps the default rights.
    std::function<void(startup::UserRights&)> rights = {};
};

// Table 7 of 010101 (monthly, fixed rows n3..n5), January of the last year,
// copied to February by default.
exchange::TransferRequest januaryOfTable7(int year) {
    // The source period is given by its code, "01 " with a trailing blank, while the target period
    // is given by name only. The transfer resolves that name to a code, which kFebruaryExact
    // checks as exactly two characters.
    exchange::TransferRequest r;
    r.mode = TransferMode::Copy;
    r.sourceTable = 7;
    r.sourceLpu = "010101";
    r.sourcePeriodCode = "01 ";
    r.sourcePeriodName = QStringLiteral("Январь");
    r.sourceYear = year;
    r.targetTable = 7;
    r.targetTitle = QStringLiteral("Инфекционная заболеваемость");
    r.targetLpu = "010101";
    r.targetLpuName = QStringLiteral("Областная клиническая больница");
    r.targetPeriodName = QStringLiteral("Февраль");
    r.targetYear = year;
    r.periodicity = QStringLiteral("мс");
    return r;
}

// Removes February of table 7 for 010101 in every year, so that a copy there finds no existing
// rows and asks no overwrite question.
const char* kNoFebruary = "delete from tbl where ntbl=7 and lpu='010101' and period='02'";
// A count/sum(n3)/sum(n4) signature of January; equal signatures on two periods mean the same rows
// were carried over.
const char* kJanuarySums = "select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=7 and lpu='010101' "
                           "and god=$L and period='01'";
// Like the January signature, but char_length(period)=2 excludes a padded code such as '02 ', so
// rows stored with the source code's blank would not be counted.
const std::string kFebruaryExact = "select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=7 and "
                                   "lpu='010101' and god=$L and period='02' and char_length(period)=2";

// The order matters: the demo is opened with its setup, then the fingerprint, the January
// signature and the query-valued expectations are read. Only after that are answers registered,
// rights built, the request shaped and the transfer run. The run is committed before any check, so
// checks see what another workstation would read.
void runMoveCase(const MoveCase& c) {
    SCOPED_TRACE(c.name);
    DemoMain d(c.setup);
    const std::string before = d.stored(kFingerprint);
    const std::string januaryBefore = d.stored(withYear(kJanuarySums, d.year));
    // One entry per element of c.after, index for index; literal values are copied as they are so
    // the indices stay aligned.
    std::vector<std::string> expectedByQuery;
    for (const Expected& e : c.after)
        expectedByQuery.push_back(e.value.rfind("select ", 0) == 0 ? d.stored(withYear(e.value, d.year)) : e.value);
    for (ui::Answer a : c.answers) d.dialogs.answer(a);
    startup::UserRights rights;
    rights.setPasswordsOff();
    if (c.rights) c.rights(rights);
    exchange::TransferRequest r = januaryOfTable7(d.year);
    if (c.shape) c.shape(r, d.year);

    // The progress callback records every percentage reported; on Done the last one must be 100.
    exchange::DataTransfer transfer(d.dm, rights);
    std::vector<int> gauge;
    QString raised;
    // Starts as Refused so that a throw leaves a defined value; that value is not compared when a
    // throw was expected.
    TransferOutcome outcome = TransferOutcome::Refused;
    try {
        outcome = transfer.run(r, [&gauge](int p) { gauge.push_back(p); });
    } catch (const AppError& e) {
        raised = e.text();
    } catch (const std::exception&) {
        raised = "*";
    }
    // Whatever is still pending would reach the database with the next commit.
    d.dm.commitRetaining();

    EXPECT_EQ(raised, c.raised);
    if (c.raised.isEmpty()) EXPECT_EQ(outcome, c.outcome);
    QStringList told;
    // Message texts built before the year was known carry "$L"; it is replaced here with the
    // demo's year.
    for (const QString& t : c.told) told << QString(t).replace(QStringLiteral("$L"), QString::number(d.year));
    EXPECT_EQ(d.dialogs.texts(), told);
    if (c.unchanged) EXPECT_EQ(d.stored(kFingerprint), before);
    if (outcome == TransferOutcome::Done) {
        ASSERT_FALSE(gauge.empty());
        EXPECT_EQ(gauge.back(), 100);
    }
    for (const Expected& e : c.after) {
        std::string value = e.value;
        // The January signature read before the run: for a move, January is gone afterwards, so
        // only this earlier reading can show that the target got the former January rows.
        if (value == "january before") value = januaryBefore;
        // An expected value given as a query: read before the run.
        else if (value.rfind("select ", 0) == 0) value = expectedByQuery.at(&e - c.after.data());
        EXPECT_EQ(d.stored(withYear(e.sql, d.year)), value) << e.sql;
    }
}

TEST(DataTransfer, CasesOfTfMove) {
    // The expected closing messages, one for copy and one for move.
    const QString copied = tt::finished(TransferMode::Copy), moved = tt::finished(TransferMode::Move);
    // The question names the year: "$L" stands for it until the case runs.
    const auto ask = [](TransferMode m) {
        return tt::overwriteQuestion(m, QStringLiteral("Инфекционная заболеваемость"), QStringLiteral("Февраль"), 0,
                                     QStringLiteral("Областная клиническая больница"))
            .replace(QStringLiteral(" 0 года"), QStringLiteral(" $L года"));
    };
    // The copy-mode question, shared by every case that meets existing February rows.
    const QString overwrite = ask(TransferMode::Copy);
    const std::vector<MoveCase> cases = {
        {"copy January to an empty February: rows of '02', January stays",
         {kNoFebruary}, {}, {}, TransferOutcome::Done, {copied},
         {{kFebruaryExact, "january before"}, {kJanuarySums, "january before"}}},
        {"move January to February: the January rows become February's",
         {kNoFebruary}, [](auto& r, int) { r.mode = TransferMode::Move; }, {}, TransferOutcome::Done, {moved},
         {{kFebruaryExact, "january before"},
          {"select count(*) from tbl where ntbl=7 and lpu='010101' and god=$L and period='01'", "0"}}},
        {"another table without a rule: the structure message, nothing changed",
         {}, [](auto& r, int) { r.targetTable = 8; }, {}, TransferOutcome::Refused,
         {tt::otherStructure(TransferMode::Copy)}, {}, true},
        {"table 7 into table 9 by its rule",
         {"delete from tbl where ntbl=9 and lpu='010101' and period='01'"},
         [](auto& r, int) { r.targetTable = 9; r.targetPeriodName = QStringLiteral("Январь"); }, {},
         TransferOutcome::Done, {copied},
         {{"select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=9 and lpu='010101' and god=$L "
           "and period='01'", "january before"}}},
        {"the same table, institution, period and year",
         {}, [](auto& r, int) { r.targetPeriodName = QStringLiteral("Январь"); }, {}, TransferOutcome::Refused,
         {tt::mustDiffer(TransferMode::Copy)}, {}, true},
        {"existing target rows, Cancel: nothing changed",
         {}, {}, {ui::Answer::Cancel}, TransferOutcome::Cancelled,
         {overwrite}, {}, true},
        {"existing target rows, OK: they give way to the copies",
         {"update tbl set n3 = 999 where ntbl=7 and lpu='010101' and period='02'"}, {}, {ui::Answer::Ok},
         TransferOutcome::Done, {overwrite, copied},
         {{kFebruaryExact, "january before"}}},
        {"a failure in the middle of a move after OK: source and target as before",
         kFaultTrigger, [](auto& r, int) { r.mode = TransferMode::Move; }, {ui::Answer::Ok}, TransferOutcome::Done,
         {ask(TransferMode::Move)},
         {}, true, "*"},
        {"a failure in the middle of a copy: the scratch rows go too",
         kFaultTrigger, {}, {ui::Answer::Ok}, TransferOutcome::Done, {overwrite}, {},
         true, "*"},
        {"restricted to n3 and c2: the copies carry the key, n3 and c2 only",
         {kNoFebruary, "update tbl set c2 = 'два', c3 = 'три' where ntbl=7 and lpu='010101' and period='01'"},
         [](auto& r, int) { r.columns = QStringList{"n3", "c2"}; }, {}, TransferOutcome::Done, {copied},
         {{"select count(*) || '/' || count(n3) || '/' || count(n4) || '/' || count(c2) || '/' || count(c3) || '/' || "
           "min(c2) from tbl where ntbl=7 and lpu='010101' and god=$L and period='02'", "5/5/0/5/0/два"},
          {"select sum(n3) from tbl where ntbl=7 and lpu='010101' and god=$L and period='02'",
           "select sum(n3) from tbl where ntbl=7 and lpu='010101' and god=$L and period='01'"}}},
        {"into a list table: no question, the rows there stay, each new row its own number",
         {}, [](auto& r, int) {
             // Table 5 of 010107 from the first half-year to the second. targetListTable makes the
             // transfer add rows instead of asking to replace them.
             r.sourceTable = r.targetTable = 5;
             r.sourceLpu = r.targetLpu = "010107";
             r.sourcePeriodCode = QStringLiteral("Iп");
             r.sourcePeriodName = QStringLiteral("I полугодие");
             r.targetPeriodName = QStringLiteral("II полугодие");
             r.targetListTable = true;
             // The expected text is computed before the run from the target's own rows: count
             // doubled, distinct tipsvoda equal to that count, n1 sums added. Example: 4 rows in
             // IIп with n1 sum 10 and an Iп n1 sum of 7 give "8/8/17".
             r.periodicity = QStringLiteral("пг");
         }, {}, TransferOutcome::Done, {copied},
         {{"select count(*) || '/' || count(distinct tipsvoda) || '/' || sum(n1) from tbl where ntbl=5 and "
           "lpu='010107' and god=$L and period='IIп'",
           "select ((select count(*) from tbl where ntbl=5 and lpu='010107' and god=$L and period='IIп') * 2) "
           "|| '/' || "
           "((select count(*) from tbl where ntbl=5 and lpu='010107' and god=$L and period='IIп') * 2) || '/' || "
           "((select sum(n1) from tbl where ntbl=5 and lpu='010107' and god=$L and period='IIп') + "
           "(select sum(n1) from tbl where ntbl=5 and lpu='010107' and god=$L and period='Iп')) from rdb$database"}}},
        {"\"Январь - Февраль\" in a monthly theme: the rows go under its own code",
         {}, [](auto& r, int) { r.targetPeriodName = QStringLiteral("Январь - Февраль"); }, {},
         TransferOutcome::Done, {copied},
         {{"select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=7 and lpu='010101' and god=$L "
           "and period='102'", "january before"}}},
        {"\"Январь\" listed after \"Январь - Февраль\": still January's code",
         {"delete from period where a='01'", "insert into period (a, b) values ('01', 'Январь')",
          "delete from tbl where ntbl=7 and lpu='010102' and period='01'"},
         [](auto& r, int) { r.targetLpu = "010102"; r.targetPeriodName = QStringLiteral("Январь"); }, {},
         TransferOutcome::Done, {copied},
         {{"select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=7 and lpu='010102' and god=$L "
           "and period='01'", "january before"},
          {"select count(*) from tbl where ntbl=7 and lpu='010102' and period='102'", "0"}}},
        {"\"Январь - Февраль\" in a quarterly theme: refused, nothing changed",
         {}, [](auto& r, int) {
             // The same two-month name under a quarterly periodicity must be refused with
             // kWrongPeriod.
             r.targetPeriodName = QStringLiteral("Январь - Февраль");
             r.periodicity = QStringLiteral("кв");
         }, {}, TransferOutcome::Refused, {tt::kWrongPeriod}, {}, true},
        {"a period name PERIOD does not hold: refused, nothing changed",
         {}, [](auto& r, int) { r.targetPeriodName = QStringLiteral("Янв"); }, {}, TransferOutcome::Refused,
         {tt::kWrongPeriod}, {}, true},
        {"a target table the user may see but not edit",
         {}, {}, {}, TransferOutcome::Refused, {}, {}, true, workspace::TfMain::kNoEditRights,
         [](startup::UserRights& u) {
             // editAll is false and the semicolon list lacks 7, so the run throws kNoEditRights
             // instead of showing a message.
             u.userName = "oper";
             u.editAll = false;
             u.editableList = "1;2;3;70;";
         }},
        {"a target table the user may not see",
         {}, [](auto& r, int) { r.sourceTable = 1; }, {}, TransferOutcome::Refused, {}, {}, true,
         workspace::TfMain::kNoRights,
         [](startup::UserRights& u) {
             // seeAll is false and the visible list holds the source table 1 but not the target
             // table 7, so the run throws kNoRights.
             u.userName = "oper";
             u.seeAll = false;
             u.visibleList = "1;17;";
         }},
        {"another run's TEMP rows stay, the copy leaves none of its own",
         {kNoFebruary,
          "insert into temp (autoinc, ntbl, lpu, period, god, \"ROW\", n3) select 424242, ntbl, lpu, period, god, "
          "\"ROW\", n3 from tbl where ntbl=7 and lpu='010101' and period='01'"},
         {}, {}, TransferOutcome::Done, {copied},
         {{kFebruaryExact, "january before"},
          {"select count(*) from temp where autoinc=424242", "10"},
          {"select count(*) from temp where autoinc<>424242", "0"}}},
        {"nothing to copy, after OK to the overwrite: the target rows come back",
         {"delete from tbl where ntbl=7 and lpu='010101' and period='01'"}, {}, {ui::Answer::Ok},
         TransferOutcome::Nothing,
         {overwrite, tt::nothingToTransfer(TransferMode::Copy)}, {}, true},
    };
    // Each case opens its own DemoMain on a fresh copy, so setup and writes never reach the next
    // case; SCOPED_TRACE names the failing one.
    for (const MoveCase& c : cases) runMoveCase(c);
}

// One GroupTransfer scenario with the same field meanings as MoveCase, except that the request is
// given whole and no "january before" marker exists.
struct GroupCase {
    const char* name;
    std::vector<std::string> setup;
    exchange::GroupTransferRequest request;  // its year: the demo's last
    std::vector<ui::Answer> answers;
    TransferOutcome outcome;
    std::vector<QString> told;
    std::vector<Expected> after;  // an expected "select ..." is read before the run
    bool unchanged = false;
    QString raised;
    std::function<void(startup::UserRights&)> rights = {};
};

// The same sequence as runMoveCase without a progress callback. Told texts are compared as given,
// with no "$L" replacement.
void runGroupCase(const GroupCase& c) {
    SCOPED_TRACE(c.name);
    DemoMain d(c.setup);
    const std::string before = d.stored(kFingerprint);
    std::vector<std::string> expected;
    for (const Expected& e : c.after)
        expected.push_back(e.value.rfind("select ", 0) == 0 ? d.stored(withYear(e.value, d.year)) : e.value);
    for (ui::Answer a : c.answers) d.dialogs.answer(a);
    startup::UserRights rights;
    rights.setPasswordsOff();
    if (c.rights) c.rights(rights);
    exchange::GroupTransferRequest r = c.request;
    // The cases are written with year 0; the demo's year is set here.
    r.year = d.year;

    exchange::GroupTransfer transfer(d.dm, rights);
    QString raised;
    TransferOutcome outcome = TransferOutcome::Refused;
    try {
        outcome = transfer.run(r);
    } catch (const AppError& e) {
        raised = e.text();
    } catch (const std::exception&) {
        raised = "*";
    }
    d.dm.commitRetaining();

    EXPECT_EQ(raised, c.raised);
    if (c.raised.isEmpty()) EXPECT_EQ(outcome, c.outcome);
    EXPECT_EQ(d.dialogs.texts(), QStringList(c.told.begin(), c.told.end()));
    if (c.unchanged) EXPECT_EQ(d.stored(kFingerprint), before);
    // Each expected value is taken by index from the vector filled before the run.
    for (size_t i = 0; i < c.after.size(); ++i)
        EXPECT_EQ(d.stored(withYear(c.after[i].sql, d.year)), expected[i]) << c.after[i].sql;
}

// Table 360 (theme 999, yearly) of institution 010101 carries a text, a code
// and a date in its first row.
const char* kNotes = "update tbl set c1 = 'примечание', s1 = 'ABCDEF', d1 = '2020-03-01' where ntbl=360 and "
                     "lpu='010101' and \"ROW\"='001' and period='год'";
// Consolidated rows of the district 010100 for table 360, taken from 010102.
const char* kDistrictRows = "insert into svod (ntbl, lpu, period, god, \"ROW\", tipsvoda, n3, n4) select ntbl, "
                            "'010100', period, god, \"ROW\", tipsvoda, n3, n4 from tbl where ntbl=360 and lpu='010102'";
// The source institution's yearly signature of table 360 as a query, so each case compares the
// target with the source as it was before the run.
const char* kSourceSums = "select count(*) || '/' || sum(n3) || '/' || sum(n4) from tbl where ntbl=360 and "
                          "lpu='010101' and god=$L and period='год'";
// The same signature for any table and territory, used both as the read query and as a
// query-valued expectation.
std::string sums(const std::string& table, const std::string& lpu) {
    return "select count(*) || '/' || sum(n3) || '/' || sum(n4) from " + table + " where ntbl=360 and lpu='" + lpu +
           "' and god=$L and period='год'";
}
// Counts and maxima of c1, s1 and d1; "0/0/0///" means none was carried, the empty parts coming
// from coalesce.
std::string notes(const std::string& table, const std::string& lpu) {
    return "select count(c1) || '/' || count(s1) || '/' || count(d1) || '/' || coalesce(max(c1), '') || '/' || "
           "coalesce(max(s1), '') || '/' || coalesce(max(d1), '') from " + table + " where ntbl=360 and lpu='" + lpu +
           "' and god=$L and period='год'";
}

TEST(GroupTransfer, CasesOfTfMoveGSO) {
    using R = exchange::GroupTransferRequest;
    // Aggregate fields in order: mode, source territory, target territory, chosen tables, year (0,
    // replaced at run time).
    const R copyToDistrict{TransferMode::Copy, "010101", "010100", {360}, 0};
    const R moveToDistrict{TransferMode::Move, "010101", "010100", {360}, 0};
    // Blocks deletion of source row 003, so a move fails after some source rows are already
    // deleted; unchanged then shows that the whole run was undone.
    const std::vector<std::string> svodFault = {
        "create exception e_test_fault 'test fault'",
        // The source rows cannot all go: the third one stays, the others went.
        "create trigger t_test_fault for tbl before delete as begin "
        "if (old.ntbl = 360 and old.lpu = '010101' and old.\"ROW\" = '003') then exception e_test_fault; end",
    };
    const std::vector<GroupCase> cases = {
        {"copy an institution to a district: SVOD gets the numbers only, the source stays",
         {kNotes}, copyToDistrict, {}, TransferOutcome::Done, {tt::kGroupDone},
         {{sums("svod", "010100"), kSourceSums}, {notes("svod", "010100"), "0/0/0///"},
          {sums("tbl", "010101"), kSourceSums},
          {"select count(*) from svod where lpu='010100' and tipsvoda=0", "6"}}},
        {"move an institution to a district: every data column goes along",
         {kNotes}, moveToDistrict, {}, TransferOutcome::Done, {tt::kGroupDone},
         {{sums("svod", "010100"), kSourceSums},
          {notes("svod", "010100"), "1/1/1/примечание/ABCDEF/2020-03-01"},
          {"select count(*) from tbl where ntbl=360 and lpu='010101' and god=$L", "0"}}},
        {"move with a code too wide for SVOD: refused, nothing changed",
         {"update tbl set s1 = 'ABCDEFGH' where ntbl=360 and lpu='010101' and \"ROW\"='002' and period='год'"},
         moveToDistrict, {}, TransferOutcome::Refused, {tt::doesNotFit("S1", "002", 360, "svod")}, {}, true},
        {"the same territory on both sides",
         {}, R{TransferMode::Move, "010101", "010101", {360}, 0}, {}, TransferOutcome::Refused,
         {tt::kGroupMustDiffer}, {}, true},
        {"no table chosen",
         {}, R{TransferMode::Move, "010101", "010100", {}, 0}, {}, TransferOutcome::Refused, {tt::kNoTableChosen},
         {}, true},
        {"no source rows",
         {}, R{TransferMode::Copy, "010107", "010100", {360}, 0}, {}, TransferOutcome::Nothing, {tt::kNoSourceRows},
         {}, true},
        {"district rows there, Cancel: nothing changed",
         {kDistrictRows}, moveToDistrict, {ui::Answer::Cancel}, TransferOutcome::Cancelled,
         {tt::groupOverwriteQuestion(TransferMode::Move)}, {}, true},
        {"district rows there, OK: replaced by the institution's",
         {kDistrictRows}, copyToDistrict, {ui::Answer::Ok}, TransferOutcome::Done,
         {tt::groupOverwriteQuestion(TransferMode::Copy), tt::kGroupDone}, {{sums("svod", "010100"), kSourceSums}}},
        {"a district moved to an institution: from SVOD into TBL",
         {kDistrictRows}, R{TransferMode::Move, "010100", "010107", {360}, 0}, {}, TransferOutcome::Done,
         {tt::kGroupDone},
         {{sums("tbl", "010107"), sums("svod", "010100")},
          {"select count(*) from svod where lpu='010100' and god=$L", "0"}}},
        {"a failure in the middle of a move after OK: both sides as before",
         [&] {
             // Appends district rows after the trigger statements, so the move first asks to
             // overwrite and then hits the failing delete.
             std::vector<std::string> s = svodFault;
             s.push_back(kDistrictRows);
             return s;
         }(),
         moveToDistrict, {ui::Answer::Ok}, TransferOutcome::Done, {tt::groupOverwriteQuestion(TransferMode::Move)},
         {}, true, "*"},
        {"a chosen table the user may not edit: nothing changed",
         {}, R{TransferMode::Move, "010101", "010100", {360, 420}, 0}, {}, TransferOutcome::Refused, {}, {}, true,
         workspace::TfMain::kNoEditRights,
         [](startup::UserRights& u) {
             // Only 360 is editable, so choosing 420 as well refuses the whole request and leaves
             // even table 360 untouched.
             u.userName = "oper";
             u.editAll = false;
             u.editableList = "360;";
         }},
    };
    // Each case runs on its own fresh demo copy.
    for (const GroupCase& c : cases) runGroupCase(c);
}

}  // namespace
}  // namespace vexo::test

/*
 * Builds the SQL of consolidation sums. It has fixed insert and select pieces for SVOD and TEMP,
 * column rules read from COLUMNS, and statements that combine an institution's rows over several
 * periods. presenceInsert records each member LPU and period that has data under a scratch number,
 * with the period's position in TIPSVODA. presenceJoin turns these rows into first, last and count
 * marks for each LPU, and combinedColumns applies each column's rule through them inside
 * memberLinesSelect. Both need the members already written by MemberSet::store under the member
 * scratch number, and presenceInsert must run before the select.
 */
#include "sum_sql.h"

#include "data/sql_text.h"
#include "member_condition.h"
#include "period_table.h"
#include "sql_rows.h"
#include "workspace/grid/metadata_year.h"

#include <QHash>

namespace vexo::consolidation {

namespace pieces {

namespace {
// For example, numbered("n%1,", 1, 3) gives "n1,n2,n3,".
QString numbered(const QString& pattern, int first, int last) {
    QString out;
    for (int k = first; k <= last; ++k) out += pattern.arg(k);
    return out;
}
// "n1,…,n30", with no trailing comma, so it can close a column list.
const QString kN30 = numbered(QStringLiteral("n%1,"), 1, 29) + QStringLiteral("n30");
}  // namespace

// The text ends inside an open quote, so the next text written is the LPU literal.
const QString kSvodHead = QStringLiteral("insert into svod (tipsvoda,lpu,ntbl,god,period,\"ROW\",c1,") + kN30 +
                          QStringLiteral(") select tbl.tipsvoda, '");
// c1 as a maximum, then sums of n1 to n30 named N1 to N30. The split at 15 gives the same text as
// one run.
const QString kTblSums = QStringLiteral("max(c1),") + numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 1, 15) +
                         numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 16, 29) + QStringLiteral("sum(tbl.n30) N30 ");
const QString kDetailHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 +
                            QStringLiteral(")select tipsvoda,lpu,");
// TIPSVODA is fixed at 1, and the text again ends inside an open quote for a literal LPU.
const QString kTotalHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 +
                           QStringLiteral(")select 1, '");
// No c1 column here. The literal LPU begins with "01".
const QString kDistrictHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") + kN30 +
                              QStringLiteral(")select tipsvoda, '01");
const QString kTblDetailSums = QStringLiteral(",max(tbl.c1),") + numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 1, 29) +
                               QStringLiteral("sum(tbl.n30) N30 ");
// Copies SVOD values without summing them.
const QString kDistrictList = QStringLiteral(",") + numbered(QStringLiteral("svod.n%1 N%1,"), 1, 29) +
                              QStringLiteral("svod.n30 N30 ");
const QString kCopyHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") + kN30 +
                          QStringLiteral(")select tipsvoda,lpu,ntbl,god,period,\"ROW\",");
const QString kCopyList = QStringLiteral(",") + kN30 + QStringLiteral(" ");
// List tables also carry s1 to s22, d1 to d12 and c1 to c12.
const QString kListHead =
    QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") +
    numbered(QStringLiteral("s%1,"), 1, 22) + numbered(QStringLiteral("d%1,"), 1, 12) +
    numbered(QStringLiteral("c%1,"), 1, 12) + kN30 + QStringLiteral(")select tipsvoda,lpu,ntbl,god,period,\"ROW\",");
const QString kListColumns = QStringLiteral(",") + numbered(QStringLiteral("s%1,"), 1, 22) +
                             numbered(QStringLiteral("d%1,"), 1, 12) + numbered(QStringLiteral("c%1,"), 1, 12) + kN30 +
                             QStringLiteral(" ");
// Column lists in parentheses, for inserts whose select is written separately.
const QString kTempColumns = QStringLiteral("(tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 + QStringLiteral(")");
const QString kSvodColumns = QStringLiteral("(tipsvoda,lpu,ntbl,god,period,\"ROW\",c1,") + kN30 + QStringLiteral(")");

}  // namespace pieces

ColumnRule columnRule(const QString& countAs) {
    // Case and blanks are ignored. Any other text, the empty string too, counts as Sum.
    const QString rule = countAs.trimmed().toLower();
    if (rule == QStringLiteral("beg")) return ColumnRule::Beg;
    if (rule == QStringLiteral("end")) return ColumnRule::End;
    if (rule == QStringLiteral("avg")) return ColumnRule::Avg;
    return ColumnRule::Sum;
}

ColumnRules readColumnRules(data::TfDM& dm, int table, int year) {
    ColumnRules rules;
    // A column with no metadata row stays Sum.
    rules.fill(ColumnRule::Sum);
    std::array<int, kNumericColumns> ruleYear;
    ruleYear.fill(-1);
    const QString sql = QStringLiteral("select eng, countas, god from columns where tbl=") + QString::number(table) +
                        grid::metadataYearCondition(table, year);
    for (const QStringList& row : queryRows(dm, sql)) {
        const QString eng = row[0].trimmed().toLower();
        // Only n<k> names count: "n", "nx" or a k outside 1..kNumericColumns are skipped further
        // down.
        if (!eng.startsWith(QLatin1Char('n'))) continue;
        bool ok = false;
        const int k = eng.mid(1).toInt(&ok);
        if (!ok || k < 1 || k > kNumericColumns) continue;
        const int god = row[2].toInt();
        // The row with the highest GOD wins, and among equal GOD the later row does. For example,
        // n5 with GOD 3 "beg" and then GOD 7 "end" gives End. A GOD that is not a number counts as
        // 0.
        if (god < ruleYear[k - 1]) continue;
        ruleYear[k - 1] = god;
        rules[k - 1] = columnRule(row[1]);
    }
    return rules;
}

bool anyCombined(const ColumnRules& rules) {
    for (ColumnRule r : rules)
        if (r != ColumnRule::Sum) return true;
    return false;
}

bool isMultiRow(data::TfDM& dm, int table, int year) {
    const QString sql = QStringLiteral("select count(*) from columns where tbl=") + QString::number(table) +
                        grid::metadataYearCondition(table, year) + QStringLiteral(" and lower(eng) starting with 'row_'");
    return queryColumn(dm, sql).value(0).toInt() > 0;
}

// whereAnyPeriod plus the scope's periods.
QString TblScope::where() const { return whereAnyPeriod() + tblPeriodCondition(periods); }

// tableCondition is raw SQL that the year condition is appended to.
QString TblScope::whereAnyPeriod() const { return tableCondition + QStringLiteral(" and tbl.god=") + QString::number(year); }

QString sumsOf(const QString& alias) {
    QStringList out;
    for (int k = 1; k <= kNumericColumns; ++k) out << QStringLiteral("sum(%1.n%2) N%2").arg(alias).arg(k);
    return out.join(QLatin1Char(','));
}

QString valuesOf(const QString& alias) {
    QStringList out;
    for (int k = 1; k <= kNumericColumns; ++k) out << QStringLiteral("%1.n%2").arg(alias).arg(k);
    return out.join(QLatin1Char(','));
}

QString presenceInsert(const TblScope& scope, qint64 memberScratch, qint64 scratch) {
    QStringList tables, periods;
    for (int t : scope.tables)
        tables << QStringLiteral("select %1 n from rdb$database").arg(t);
    // Each period's index o goes into TIPSVODA of its presence row, so a lower TIPSVODA means an
    // earlier period.
    for (qsizetype i = 0; i < scope.periods.size(); ++i)
        periods << QStringLiteral("select %1 per, %2 o from rdb$database")
                       .arg(data::sqlQuote(paddedPeriod(scope.periods[i])), QString::number(i));
    // From one LPU to the next in the order of the key: a lower bound just
    // above every code that begins with the one found (byte 255 sorts last in
    // WIN1251) passes its rows in one look-up. A longer code can still be a
    // member while the one found is shorter than the longest member code and
    // its two characters; then the next code is looked for strictly above it.
    static const QString kBlock = QStringLiteral(R"(execute block as
declare t integer;
declare per varchar(5) character set win1251;
declare o integer;
declare l type of column tbl.lpu;
declare lo varchar(9) character set win1251;
declare strict smallint;
declare longest integer;
begin
  select max(char_length(lpu))+2 from temp where autoinc=%1 and ntbl=0 into :longest;
  for select tb.n, pe.per, pe.o from (%2) tb cross join (%3) pe into :t, :per, :o do begin
    lo=''; strict=0;
    while (1=1) do begin
      l=null;
      if (strict=0) then
        select first 1 lpu from tbl where ntbl=:t and god=%4 and period=:per and lpu>=:lo order by ntbl, god, period, lpu into :l;
      else
        select first 1 lpu from tbl where ntbl=:t and god=%4 and period=:per and lpu>:lo order by ntbl, god, period, lpu into :l;
      if (l is null) then leave;
      if (%5 and not exists (select 1 from temp where autoinc=%6 and ntbl=0 and god=0 and period=:per and lpu=:l)) then
        insert into temp (autoinc,ntbl,lpu,period,god,"ROW",tipsvoda) values (%6,0,:l,:per,0,'',:o);
      if (char_length(l)>=longest) then begin lo=l||ascii_char(255); strict=0; end
      else begin lo=l; strict=1; end
    end
  end
end)");
    // In order, the placeholders are the member scratch, the table list, the period list, the
    // year, the member test on :l and the presence scratch. A presence row is written once for
    // each LPU and period, even when several tables have rows for it.
    return kBlock.arg(QString::number(memberScratch), tables.join(QStringLiteral(" union all ")),
                      periods.join(QStringLiteral(" union all ")), QString::number(scope.year),
                      MemberSet::storedMatch(memberScratch, QStringLiteral(":l")), QString::number(scratch));
}

QString presenceJoin(qint64 scratch) {
    // The keys are expressions on this side: the server reads the few
    // presence rows and looks the data rows of each up by the key of TBL.
    const QString each = QStringLiteral(" over (partition by lpu)");
    return QStringLiteral(" join (select lpu plpu, period pper, case when tipsvoda=min(tipsvoda)") + each +
           QStringLiteral(" then 1 end pfirst, case when tipsvoda=max(tipsvoda)") + each +
           QStringLiteral(" then 1 end plast, count(*)") + each + QStringLiteral(" pcount from temp where autoinc=") +
           QString::number(scratch) + QStringLiteral(" and ntbl=0) p on p.plpu||''=tbl.lpu and p.pper||''=tbl.period");
}

bool hasAverage(const ColumnRules& rules) {
    for (ColumnRule r : rules)
        if (r == ColumnRule::Avg) return true;
    return false;
}

QString combinedColumns(const ColumnRules& rules) {
    QStringList columns;
    for (int k = 1; k <= kNumericColumns; ++k) {
        const QString n = QStringLiteral("tbl.n%1").arg(k);
        // Beg and End add up only the rows of the LPU's first or last present period. Avg divides
        // the total by the number of periods with data, so values 10 and 20 over two periods give
        // 15.00.
        switch (rules[k - 1]) {
        case ColumnRule::Sum:
            columns << QStringLiteral("sum(%1) n%2").arg(n).arg(k);
            break;
        case ColumnRule::Beg:
            columns << QStringLiteral("sum(case when p.pfirst=1 then %1 end) n%2").arg(n).arg(k);
            break;
        case ColumnRule::End:
            columns << QStringLiteral("sum(case when p.plast=1 then %1 end) n%2").arg(n).arg(k);
            break;
        case ColumnRule::Avg:
            // Hundredths as the column holds them, rounded once per institution.
            columns << QStringLiteral("cast(sum(%1)*1.0000/max(p.pcount) as numeric(18,2)) n%2").arg(n).arg(k);
            break;
        }
    }
    return columns.join(QLatin1Char(','));
}

// Only the year condition is needed, because the presence join already limits the rows to the
// scope's periods. Without byRow every row of an LPU and TIPSVODA falls into one line '001'.
QString memberLinesSelect(const TblScope& scope, qint64 presence, const ColumnRules& rules, bool byRow) {
    const QString rowKey = byRow ? QStringLiteral("tbl.\"ROW\"") : QStringLiteral("'001'");
    // By row first: lines added up by row and TIPSVODA come out of the same
    // sort, and the server does not sort them a second time.
    return QStringLiteral("select tbl.lpu lpu, ") + rowKey + QStringLiteral(" r, tbl.tipsvoda tipsvoda, max(tbl.c1) c1, ") +
           combinedColumns(rules) + QStringLiteral(" from tbl") + presenceJoin(presence) + QStringLiteral(" where ") +
           scope.whereAnyPeriod() + QStringLiteral(" group by ") + (byRow ? QStringLiteral("tbl.\"ROW\", ") : QString()) +
           QStringLiteral("tbl.tipsvoda, tbl.lpu");
}

}  // namespace vexo::consolidation

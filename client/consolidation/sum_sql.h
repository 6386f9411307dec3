#pragma once

#include <QString>
#include <QStringList>

#include <QtGlobal>

#include <array>

namespace vexo::data {
class TfDM;
}

namespace vexo::consolidation {

// How a numeric column is consolidated over several periods (COUNTAS):
// summed, or the first or last period's value, or the mean over the periods.
enum class ColumnRule { Sum, Beg, End, Avg };
inline constexpr int kNumericColumns = 30;
using ColumnRules = std::array<ColumnRule, kNumericColumns>;

ColumnRule columnRule(const QString& countAs);
// The rules of the columns N1..N30 of a table in a year, by the metadata
// year rule; where several descriptions apply, the latest year's rule.
ColumnRules readColumnRules(data::TfDM& dm, int table, int year);
bool anyCombined(const ColumnRules& rules);

// Whether the table has fixed rows in that year: a column whose field name
// begins with "row_".
bool isMultiRow(data::TfDM& dm, int table, int year);

// The TBL rows a statement reads: tables, year, component periods.
struct TblScope {
    QString tableCondition;  // "tbl.Ntbl=1" or "(tbl.nTbl=4 or tbl.nTbl=6)"
    int year = 0;
    QStringList periods;
    QList<int> tables;       // the numbers tableCondition names
    // tableCondition + " and tbl.god=Y" + the period condition.
    QString where() const;
    // The same without the periods, for rows joined with the periods they pass.
    QString whereAnyPeriod() const;
};

// Fixed texts of the statements.
namespace pieces {
extern const QString kSvodHead;        // ...select tbl.tipsvoda, '
extern const QString kTblSums;         // max(c1),sum(tbl.n1) N1,...
extern const QString kDetailHead;      // ...select tipsvoda,lpu,
extern const QString kTotalHead;       // ...select 1, '
extern const QString kDistrictHead;    // ...select tipsvoda, '01
extern const QString kTblDetailSums;   // ,max(tbl.c1),sum(tbl.n1) N1,...
extern const QString kDistrictList;    // ,svod.n1 N1,...
extern const QString kCopyHead;        // ...select tipsvoda,lpu,ntbl,god,period,"ROW",
extern const QString kCopyList;        // ,n1,...,n30
extern const QString kListHead;
extern const QString kListColumns;
extern const QString kTempColumns;     // (tipsvoda,lpu,ntbl,god,period,"ROW",autoinc,c1,n1..n30)
extern const QString kSvodColumns;     // (tipsvoda,lpu,ntbl,god,period,"ROW",c1,n1..n30)
}  // namespace pieces

// "sum(m.n1) N1,...,sum(m.n30) N30" over the lines of a derived table `alias`.
QString sumsOf(const QString& alias);
// "m.n1,...,m.n30".
QString valuesOf(const QString& alias);

// The periods each member institution reported (any row of the tables
// counts), written into TEMP under `scratch`: a row an institution and a
// period, LPU as TBL holds it, PERIOD the padded code and TIPSVODA the place
// of the period in the item. The members are those stored under
// `memberScratch` (MemberSet::store). The statement steps along the key of
// TBL from one LPU to the next, an index look-up an institution and period,
// instead of reading every data row.
QString presenceInsert(const TblScope& scope, qint64 memberScratch, qint64 scratch);
// The join of TBL rows with those periods, as alias p: pfirst is 1 on the
// first period the institution reported, plast on the last one, pcount the
// number of its periods. Only the members' rows of those periods pass it.
QString presenceJoin(qint64 scratch);

// The thirty column expressions "... n1,... n30" over the rows joined with
// presenceJoin: a Sum column adds every period, Beg takes the first period
// the institution reported, End the last; an Avg column is the sum divided
// by the number of periods it reported, rounded to hundredths, which is
// right only where the rows are grouped by institution.
QString combinedColumns(const ColumnRules& rules);
bool hasAverage(const ColumnRules& rules);

// The lines of each institution, one per LPU (and row, with `byRow`) and
// TIPSVODA, with the columns lpu, r, tipsvoda, c1, n1..n30 combined over the
// periods, grouped by row and TIPSVODA first (an outer "group by r,
// tipsvoda" needs no sort of its own).
QString memberLinesSelect(const TblScope& scope, qint64 presence, const ColumnRules& rules, bool byRow);

}  // namespace vexo::consolidation

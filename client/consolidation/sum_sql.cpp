#include "sum_sql.h"

#include "period_table.h"
#include "sql_rows.h"
#include "workspace/grid/metadata_year.h"

#include <QHash>

namespace vexo::consolidation {

namespace pieces {

namespace {
QString numbered(const QString& pattern, int first, int last) {
    QString out;
    for (int k = first; k <= last; ++k) out += pattern.arg(k);
    return out;
}
const QString kN30 = numbered(QStringLiteral("n%1,"), 1, 29) + QStringLiteral("n30");
}  // namespace

const QString kSvodHead = QStringLiteral("insert into svod (tipsvoda,lpu,ntbl,god,period,\"ROW\",c1,") + kN30 +
                          QStringLiteral(") select tbl.tipsvoda, '");
const QString kTblSums = QStringLiteral("max(c1),") + numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 1, 15) +
                         numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 16, 29) + QStringLiteral("sum(tbl.n30) N30 ");
const QString kDetailHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 +
                            QStringLiteral(")select tipsvoda,lpu,");
const QString kTotalHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 +
                           QStringLiteral(")select 1, '");
const QString kDistrictHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") + kN30 +
                              QStringLiteral(")select tipsvoda, '01");
const QString kTblDetailSums = QStringLiteral(",max(tbl.c1),") + numbered(QStringLiteral("sum(tbl.n%1) N%1,"), 1, 29) +
                               QStringLiteral("sum(tbl.n30) N30 ");
const QString kDistrictList = QStringLiteral(",") + numbered(QStringLiteral("svod.n%1 N%1,"), 1, 29) +
                              QStringLiteral("svod.n30 N30 ");
const QString kCopyHead = QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") + kN30 +
                          QStringLiteral(")select tipsvoda,lpu,ntbl,god,period,\"ROW\",");
const QString kCopyList = QStringLiteral(",") + kN30 + QStringLiteral(" ");
const QString kListHead =
    QStringLiteral("insert into temp (tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,") +
    numbered(QStringLiteral("s%1,"), 1, 22) + numbered(QStringLiteral("d%1,"), 1, 12) +
    numbered(QStringLiteral("c%1,"), 1, 12) + kN30 + QStringLiteral(")select tipsvoda,lpu,ntbl,god,period,\"ROW\",");
const QString kListColumns = QStringLiteral(",") + numbered(QStringLiteral("s%1,"), 1, 22) +
                             numbered(QStringLiteral("d%1,"), 1, 12) + numbered(QStringLiteral("c%1,"), 1, 12) + kN30 +
                             QStringLiteral(" ");
const QString kTempColumns = QStringLiteral("(tipsvoda,lpu,ntbl,god,period,\"ROW\",autoinc,c1,") + kN30 + QStringLiteral(")");
const QString kSvodColumns = QStringLiteral("(tipsvoda,lpu,ntbl,god,period,\"ROW\",c1,") + kN30 + QStringLiteral(")");

}  // namespace pieces

ColumnRule columnRule(const QString& countAs) {
    const QString rule = countAs.trimmed().toLower();
    if (rule == QStringLiteral("beg")) return ColumnRule::Beg;
    if (rule == QStringLiteral("end")) return ColumnRule::End;
    if (rule == QStringLiteral("avg")) return ColumnRule::Avg;
    return ColumnRule::Sum;
}

ColumnRules readColumnRules(data::TfDM& dm, int table, int year) {
    ColumnRules rules;
    rules.fill(ColumnRule::Sum);
    std::array<int, kNumericColumns> ruleYear;
    ruleYear.fill(-1);
    const QString sql = QStringLiteral("select eng, countas, god from columns where tbl=") + QString::number(table) +
                        grid::metadataYearCondition(table, year);
    for (const QStringList& row : queryRows(dm, sql)) {
        const QString eng = row[0].trimmed().toLower();
        if (!eng.startsWith(QLatin1Char('n'))) continue;
        bool ok = false;
        const int k = eng.mid(1).toInt(&ok);
        if (!ok || k < 1 || k > kNumericColumns) continue;
        const int god = row[2].toInt();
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

QString TblScope::where() const {
    return tableCondition + QStringLiteral(" and tbl.god=") + QString::number(year) + tblPeriodCondition(periods);
}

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

QString presenceInsert(const TblScope& scope, const QString& memberJoin, qint64 scratch) {
    const QString ordinal = periodOrdinalExpression(QStringLiteral("tbl.period"), scope.periods);
    return QStringLiteral("insert into temp (autoinc,ntbl,lpu,period,god,\"ROW\",tipsvoda,n1,n2,n3) select ") +
           QString::number(scratch) + QStringLiteral(",0,x.lpu,'',0,'',0,min(x.o),max(x.o),count(*) from (select tbl.lpu lpu, ") +
           ordinal + QStringLiteral(" o from tbl") + memberJoin + QStringLiteral(" where ") + scope.where() +
           QStringLiteral(" group by 1, 2) x group by x.lpu");
}

QString presenceJoin(qint64 scratch) {
    // The key is an expression: the server hashes the few institutions
    // instead of looking every data row up.
    return QStringLiteral(" join (select lpu plpu, n1 pfirst, n2 plast, n3 pcount from temp where autoinc=") +
           QString::number(scratch) + QStringLiteral(" and ntbl=0) p on p.plpu||''=tbl.lpu");
}

bool hasAverage(const ColumnRules& rules) {
    for (ColumnRule r : rules)
        if (r == ColumnRule::Avg) return true;
    return false;
}

QString combinedColumns(const TblScope& scope, const ColumnRules& rules) {
    const QString ordinal = periodOrdinalExpression(QStringLiteral("tbl.period"), scope.periods);
    QStringList columns;
    for (int k = 1; k <= kNumericColumns; ++k) {
        const QString n = QStringLiteral("tbl.n%1").arg(k);
        switch (rules[k - 1]) {
        case ColumnRule::Sum:
            columns << QStringLiteral("sum(%1) n%2").arg(n).arg(k);
            break;
        case ColumnRule::Beg:
            columns << QStringLiteral("sum(case when %1=p.pfirst then %2 end) n%3").arg(ordinal, n).arg(k);
            break;
        case ColumnRule::End:
            columns << QStringLiteral("sum(case when %1=p.plast then %2 end) n%3").arg(ordinal, n).arg(k);
            break;
        case ColumnRule::Avg:
            // Hundredths as the column holds them, rounded once per institution.
            columns << QStringLiteral("cast(sum(%1)*1.0000/max(p.pcount) as numeric(18,2)) n%2").arg(n).arg(k);
            break;
        }
    }
    return columns.join(QLatin1Char(','));
}

QString memberLinesSelect(const TblScope& scope, qint64 presence, const ColumnRules& rules, bool byRow) {
    const QString rowKey = byRow ? QStringLiteral("tbl.\"ROW\"") : QStringLiteral("'001'");
    return QStringLiteral("select tbl.lpu lpu, ") + rowKey + QStringLiteral(" r, tbl.tipsvoda tipsvoda, max(tbl.c1) c1, ") +
           combinedColumns(scope, rules) + QStringLiteral(" from tbl") + presenceJoin(presence) + QStringLiteral(" where ") +
           scope.where() + QStringLiteral(" group by tbl.lpu, ") + (byRow ? QStringLiteral("tbl.\"ROW\", ") : QString()) +
           QStringLiteral("tbl.tipsvoda");
}

}  // namespace vexo::consolidation

/*
 * Writes array lines into TEMP through one insert prepared in the constructor. The run number,
 * table, period, year and row are fixed; only the LPU, the line number and the values change from
 * line to line. select and drop reach the same run by its number.
 */
#include "scratch_lines.h"

#include "consolidation/period_table.h"
#include "consolidation/sum_sql.h"
#include "data/data_module.h"
#include "data/text_codec.h"

#include <QStringList>

namespace vexo::arrays {

using consolidation::kNumericColumns;

ScratchLines::ScratchLines(data::TfDM& dm, const Key& key) : st_(dm.transaction()) {
    QStringList fields{QStringLiteral("autoinc"), QStringLiteral("ntbl"), QStringLiteral("lpu"), QStringLiteral("period"),
                       QStringLiteral("god"),     QStringLiteral("\"ROW\""), QStringLiteral("tipsvoda")};
    for (int k = 1; k <= kNumericColumns; ++k) fields << QStringLiteral("n%1").arg(k);
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
    st_.prepare(data::toCp1251(QStringLiteral("insert into temp (") + fields.join(',') + QStringLiteral(") values (") +
                               marks.join(',') + ')'));
    // key_ holds the fixed parameters in column order, with an empty slot at index 2 that append
    // fills with the LPU.
    key_ = {fb::Value(static_cast<std::int64_t>(key.run)), fb::Value(key.ntbl), fb::Value(),
            fb::Value(data::toCp1251(consolidation::paddedPeriod(key.period))), fb::Value(key.year),
            fb::Value(data::toCp1251(key.row))};
}

void ScratchLines::append(const QString& lpu, const std::vector<fb::Value>* values) {
    std::vector<fb::Value> params = key_;
    params[2] = fb::Value(data::toCp1251(lpu));
    // The prefix increment numbers the lines from 1 in TIPSVODA.
    params.emplace_back(++count_);
    if (values) params.insert(params.end(), values->begin(), values->end());
    // Missing values are padded with empty ones and extra values are cut off, so the parameter
    // count always matches the insert.
    params.resize(key_.size() + 1 + kNumericColumns);
    st_.execute(params);
}

QString ScratchLines::select(qint64 run) {
    return QStringLiteral("select * from temp where autoinc=") + QString::number(run) + QStringLiteral(" order by tipsvoda");
}

void ScratchLines::drop(data::TfDM& dm, qint64 run, bool commit) {
    // Run 0 means no run was made yet, so nothing is deleted.
    if (run == 0) return;
    dm.execSql(QStringLiteral("delete from temp where autoinc=") + QString::number(run), commit);
}

}  // namespace vexo::arrays

/*
 * Finds the calculation formula that mentions a cell and builds the cell's reference and a caption
 * for it. find walks the table's USLC ranges from RangeReader and, for each, reads POKAZC rows
 * between the range bounds.
 */
#include "cell_calculation.h"

#include "condition_ranges.h"
#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"

#include <QRegularExpression>

namespace vexo::control {

namespace {
QString text(const fb::Value& v) { return v.isNull() ? QString() : data::fromCp1251(v.toText()); }
}  // namespace

QString cellReference(const QString& formKod, const QString& tblKod, const QString& row, const QString& field) {
    // Only N or n followed by digits counts; "N3" and "n03" both give column "03".
    static const QRegularExpression numeric(QStringLiteral("^[Nn]([0-9]+)$"));
    const auto m = numeric.match(field.trimmed());
    if (!m.hasMatch()) return {};
    // Form "0410000", table "001000", row " 001 " and field "N3" give "041,1000,001,03".
    return formKod.left(3) + "," + tblKod.mid(2, 4) + "," + row.trimmed() + "," +
           QString::number(m.captured(1).toInt()).rightJustified(2, '0');
}

std::optional<CellFormula> CellCalculation::find(int table, const QString& reference) {
    if (reference.isEmpty()) return std::nullopt;
    RangeReader reader(dm_.transaction(), ConditionKind::Calculation);
    fb::Statement st(dm_.transaction(), "select A1, A2 from PokazC where A1 between ? and ? order by A1");
    for (const ConditionRange& range : reader.ranges(table)) {
        if (range.isEmpty()) continue;
        // The same statement runs again for each range with that range's bounds, and is closed
        // before the next.
        st.execute(rangeBounds(range));
        std::optional<CellFormula> found;
        while (!found && st.fetch()) {
            const QString a1 = text(st.value(0));
            const QString formula = text(st.value(1));
            // inRange checks the number again beyond the text comparison of `between`, and its
            // success makes conditionNumber non-empty here.
            if (inRange(a1, range) && formula.contains(reference)) found = CellFormula{*conditionNumber(a1), formula};
        }
        st.close();
        if (found) return found;
    }
    return std::nullopt;
}

QString CellCalculation::caption(const CellFormula& formula, const QString& reference) {
    return QStringLiteral("формула подсчета ") + ControlRun::number8(formula.number) + " (" + reference + ")";
}

}  // namespace vexo::control

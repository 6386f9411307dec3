#include "cell_calculation.h"

#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"

#include <QRegularExpression>

namespace vexo::control {

namespace {
QString text(const fb::Value& v) { return v.isNull() ? QString() : data::fromCp1251(v.toText()); }
}  // namespace

QString cellReference(const QString& formKod, const QString& tblKod, const QString& row, const QString& field) {
    static const QRegularExpression numeric(QStringLiteral("^[Nn]([0-9]+)$"));
    const auto m = numeric.match(field.trimmed());
    if (!m.hasMatch()) return {};
    return formKod.left(3) + "," + tblKod.mid(2, 4) + "," + row.trimmed() + "," +
           QString::number(m.captured(1).toInt()).rightJustified(2, '0');
}

std::optional<CellFormula> CellCalculation::find(int table, const QString& reference) {
    if (reference.isEmpty()) return std::nullopt;
    std::vector<std::pair<QString, QString>> ranges;
    {
        fb::Statement st(dm_.transaction(),
                         data::toCp1251("select USL1, USL2 from UslC where forma=" +
                                        data::sqlQuote(QString::number(table).rightJustified(3, '0')) +
                                        " order by autoinc "));
        st.execute();
        while (st.fetch()) ranges.emplace_back(text(st.value(0)).trimmed(), text(st.value(1)).trimmed());
    }
    for (const auto& [first, last] : ranges) {
        fb::Statement st(dm_.transaction(),
                         data::toCp1251("select A1, A2 from PokazC where a1 >= " + data::sqlQuote(first) +
                                        " and a1 <= " + data::sqlQuote(last) + " order by a1"));
        st.execute();
        while (st.fetch()) {
            const QString formula = text(st.value(1));
            if (!formula.contains(reference)) continue;
            bool ok = false;
            const long long number = text(st.value(0)).trimmed().toLongLong(&ok);
            if (ok) return CellFormula{number, formula};
        }
    }
    return std::nullopt;
}

QString CellCalculation::caption(const CellFormula& formula, const QString& reference) {
    return QStringLiteral("формула подсчета ") + ControlRun::number8(formula.number) + " (" + reference + ")";
}

}  // namespace vexo::control

/*
 * Helpers for the column array. They build a codifier entry's member list, and check that a
 * user-supplied field name is a real numeric column of TBL before it is spliced into SQL text as
 * an identifier.
 */
#include "gr_array_members.h"

#include "consolidation/composition.h"
#include "consolidation/sql_rows.h"
#include "data/sql_text.h"

#include <QRegularExpression>

namespace vexo::arrays {

QStringList arrayMembers(const QString& a, const QString& c, const QString& a3) {
    QStringList members = consolidation::recordMembers(a3, c.trimmed());
    // mid(2, 4) takes zero-based characters 2..5, for example "2345" from "01234567". The code is
    // appended only when the entry has a composition.
    if (!a3.trimmed().isEmpty()) members << a.trimmed().mid(2, 4);
    return members;
}

std::optional<QString> numericDataField(data::TfDM& dm, const QString& field) {
    // The anchored pattern admits N1..N30 only, so "N0", "N31" and "N05" fail. The name is trimmed
    // and upper-cased first, so "n5 " passes as "N5".
    static const QRegularExpression kNumeric(QStringLiteral("^N([1-9]|[12][0-9]|30)$"));
    const QString name = field.trimmed().toUpper();
    if (!kNumeric.match(name).hasMatch()) return std::nullopt;
    // The schema has the last word: a column dropped from TBL is no column.
    const QStringList found = consolidation::queryColumn(
        dm, QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name='TBL' and "
                           "rdb$field_name=") +
                data::sqlQuote(name));
    // An empty result means the column is not in the schema, so the pattern alone does not admit a
    // name.
    if (found.isEmpty()) return std::nullopt;
    return name;
}

QString badFieldMessage(const QString& field) {
    return QStringLiteral("Графа описана полем \"%1\", которого нет среди числовых граф таблицы данных. "
                          "Массив не сформирован.")
        .arg(field.trimmed());
}

}  // namespace vexo::arrays

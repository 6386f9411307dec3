/*
 * Turns user input into ascending, duplicate-free lists of condition numbers read from POKAZ. A
 * "from-to" text becomes a range for the inter-form control. A form and section become a query on
 * the mg column for the inter-year control. Both send their SQL through numbersOf, which reads the
 * first column of each row.
 */
#include "inter_selection.h"

#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"

#include <algorithm>

namespace vexo::control {

namespace {

// Encodes the SQL to CP1251, keeps each first-column value that conditionNumber accepts and skips
// the rest, then sorts and removes duplicates.
std::vector<long long> numbersOf(data::TfDM& dm, const QString& sql, const std::vector<fb::Value>& params = {}) {
    std::vector<long long> out;
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute(params);
    while (st.fetch())
        if (const auto n = conditionNumber(data::fromCp1251(st.value(0).toText()))) out.push_back(*n);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Keeps only ASCII digits, so other Unicode digits that isDigit accepts are dropped.
QString digitsOnly(const QString& s) {
    QString out;
    for (QChar c : s.trimmed())
        if (c.isDigit() && c.unicode() < 128) out += c;
    return out;
}

}  // namespace

// The text needs exactly one dash, with ASCII digits on both sides. "00000005-00000012" gives {5,
// 12}; "5-", "1-2-3" and "a-3" give nullopt, and so does a side too large for toLongLong.
std::optional<ConditionRange> parseConditionRange(const QString& mask) {
    const QStringList parts = mask.split('-');
    if (parts.size() != 2) return std::nullopt;
    bool ok1 = false, ok2 = false;
    const QString a = parts[0].trimmed(), b = parts[1].trimmed();
    if (a.isEmpty() || b.isEmpty() || digitsOnly(a) != a || digitsOnly(b) != b) return std::nullopt;
    ConditionRange r{a.toLongLong(&ok1), b.toLongLong(&ok2)};
    if (!ok1 || !ok2) return std::nullopt;
    return r;
}

std::vector<long long> interFormConditions(data::TfDM& dm, const ConditionRange& range) {
    // Only the rows that exist are read: a wide range must not cost a lookup per number.
    return numbersOf(dm, QStringLiteral("select A1 from POKAZ where A1 between ? and ?"), rangeBounds(range));
}

// Keeps the last three digits of the form and the last two of the section, padded with zeros: "12"
// gives "012", and "1234" gives "234". A section without a form is dropped.
InterYearSelection InterYearSelection::of(const QString& form, const QString& section) {
    InterYearSelection s;
    const QString f = digitsOnly(form), r = digitsOnly(section);
    if (f.isEmpty()) return s;
    s.form = f.right(3).rightJustified(3, '0');
    if (!r.isEmpty()) s.section = r.right(2).rightJustified(2, '0');
    return s;
}

QString InterYearSelection::label() const {
    if (form.isEmpty()) return QStringLiteral("(по всем формам)");
    if (section.isEmpty()) return QStringLiteral("(по форме ") + form + ")";
    return QStringLiteral("(по форме ") + form + QStringLiteral(", разрез ") + section + ")";
}

// With no form, the query takes every mg strictly between the two bounds. With a form only, it
// matches the form plus any two characters. With a section, it needs an exact match.
QString InterYearSelection::sql() const {
    if (form.isEmpty()) return QStringLiteral("select * from Pokaz where (mg is not null) and (mg>'00000') and (mg<'99999')");
    if (section.isEmpty()) return QStringLiteral("select * from Pokaz where mg like ") + data::sqlQuote(form + "__");
    return QStringLiteral("select * from Pokaz where mg=") + data::sqlQuote(form + section);
}

// select * depends on A1 being POKAZ's first column, since numbersOf reads column 0.
std::vector<long long> interYearConditions(data::TfDM& dm, const InterYearSelection& selection) {
    // POKAZ starts with A1.
    return numbersOf(dm, selection.sql());
}

}  // namespace vexo::control

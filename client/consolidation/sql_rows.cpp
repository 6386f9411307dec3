/*
 * Runs a query in the data module's transaction and returns every row as a list of decoded
 * strings. queryColumn keeps only the first field of each row.
 */
#include "sql_rows.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"

namespace vexo::consolidation {

std::vector<QStringList> queryRows(data::TfDM& dm, const QString& sql) {
    std::vector<QStringList> out;
    // The SQL text is encoded to Windows-1251 before it goes to the server.
    fb::Statement st(dm.transaction(), data::toCp1251(sql));
    st.execute();
    while (st.fetch()) {
        QStringList row;
        // A null field becomes a null QString, which is also empty.
        for (const fb::Value& v : st.row()) row << (v.isNull() ? QString() : data::fromCp1251(v.toText()));
        out.push_back(std::move(row));
    }
    st.close();
    dm.touch();
    return out;
}

QStringList queryColumn(data::TfDM& dm, const QString& sql) {
    QStringList out;
    // A row with no fields gives an empty string.
    for (const QStringList& row : queryRows(dm, sql)) out << row.value(0);
    return out;
}

}  // namespace vexo::consolidation

/*
 * Reads table descriptions from the server's system catalogue for the exchange loader and caches
 * them by name. TableCatalogue::table runs one query per new name over RDB$RELATION_FIELDS and
 * RDB$FIELDS. It builds a CatalogueTable whose columns follow field position and whose key list
 * follows primary-key segment order. The by-name map is filled in the same pass, so
 * CatalogueTable::column can find a column by its name in capitals. Names that fail the identifier
 * check, and names that return no rows, are cached as null, so asking for them again runs no
 * second query.
 */
#include "exchange_catalogue.h"

#include "data/text_codec.h"
#include "fb/statement.h"

#include <QStringList>

#include <algorithm>

namespace vexo::exchange {

namespace {

// Catalogue names are plain identifiers; anything else is no table of ours.
bool identifier(const std::string& name) {
    // A lower-case first letter fails here, so the name must already be in capitals (see
    // upperName).
    if (name.empty() || name.size() > 31 || !(name[0] >= 'A' && name[0] <= 'Z')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

// Catalogue names come back padded with blanks to their fixed width; the trailing blanks are cut
// here, and NULL gives the empty text.
std::string trimmedText(const fb::Value& v) {
    std::string s = v.isNull() ? std::string() : v.toText();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// NULL counts as 0, for example a scale or a length the catalogue leaves empty.
int intOf(const fb::Value& v) { return v.isNull() ? 0 : static_cast<int>(v.toInt64()); }

}  // namespace

int CatalogueTable::column(const std::string& upper) const {
    const auto it = byName_.find(upper);
    return it == byName_.end() ? -1 : it->second;
}

bool CatalogueTable::isKey(int column) const { return std::find(keys.begin(), keys.end(), column) != keys.end(); }

// The comparison is exact, so the name must already be in capitals: "tbl" is refused.
bool loadableTable(const QString& upperName) {
    static const QStringList kTables{"TBL",    "SVOD",    "SPEC",  "KODIF",    "PERIOD",  "DOLGN", "SPRDATE",
                                     "USLK",   "USLC",    "POKAZ", "POKAZC",   "COLUMNS", "ROWS",  "TBLNAME",
                                     "TBLNAMES", "GRPNAME", "MOVE", "TBLEXCEL", "CELLS",   "AHH"};
    return kTables.contains(upperName);
}

// Only ASCII a to z change; every other byte stays as it is.
std::string upperName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

const CatalogueTable* TableCatalogue::table(const std::string& name) {
    // A name seen before, whether it was found or not, comes from the cache with no query.
    if (const auto it = tables_.find(name); it != tables_.end()) return it->second.get();
    std::unique_ptr<CatalogueTable> found;
    if (identifier(name)) {
        // The key subquery reads the table without the "V_" prefix, while the columns come from
        // the named relation itself. For "V_TBL", TBL's primary-key segments are matched to
        // V_TBL's columns by equal field name.
        const std::string keyTable = name.rfind("V_", 0) == 0 ? name.substr(2) : name;
        fb::Statement st(transaction_,
                         "select r.rdb$field_name, f.rdb$field_type, f.rdb$field_sub_type, f.rdb$field_scale, "
                         "coalesce(f.rdb$character_length, f.rdb$field_length), "
                         "coalesce(r.rdb$null_flag, f.rdb$null_flag, 0), "
                         "(select s.rdb$field_position from rdb$relation_constraints rc "
                         "join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name "
                         "where rc.rdb$relation_name = ? and rc.rdb$constraint_type = 'PRIMARY KEY' "
                         "and s.rdb$field_name = r.rdb$field_name) "
                         "from rdb$relation_fields r join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                         "where r.rdb$relation_name = ? order by r.rdb$field_position");
        // The first parameter feeds the key subquery and the second picks the relation whose
        // columns are listed.
        st.execute({fb::Value(keyTable), fb::Value(name)});
        std::vector<std::pair<int, int>> keyPositions;  // key position, column
        while (st.fetch()) {
            // The table object is made only when the first row arrives, so a name with no columns
            // stays null.
            if (!found) {
                found = std::make_unique<CatalogueTable>();
                found->name = QString::fromStdString(name);
            }
            CatalogueColumn c;
            const std::string columnName = trimmedText(st.value(0));
            c.name = data::fromCp1251(columnName);
            c.type = intOf(st.value(1));
            c.subType = intOf(st.value(2));
            c.scale = intOf(st.value(3));
            c.length = intOf(st.value(4));
            c.notNull = intOf(st.value(5)) != 0;
            const int index = static_cast<int>(found->columns.size());
            // Only columns that are key segments have a position. For example, segment 1 on column
            // 3 and segment 0 on column 0 sort to the keys {0, 3}.
            if (!st.value(6).isNull()) keyPositions.emplace_back(intOf(st.value(6)), index);
            // The map is keyed by the raw catalogue name in capitals, not by the decoded QString,
            // so lookups use ASCII names.
            found->byName_.emplace(upperName(columnName), index);
            found->columns.push_back(std::move(c));
        }
        if (found) {
            std::sort(keyPositions.begin(), keyPositions.end());
            for (const auto& [position, index] : keyPositions) found->keys.push_back(index);
            // Without a primary key the column ID is the key; a table with neither ends up with an
            // empty key list.
            if (found->keys.empty())
                if (const int id = found->column("ID"); id >= 0) found->keys.push_back(id);
        }
    }
    // A null result is stored too, marking the name as already looked up.
    return (tables_[name] = std::move(found)).get();
}

}  // namespace vexo::exchange

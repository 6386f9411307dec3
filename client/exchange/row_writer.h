#pragma once

#include "prepared_rows.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexo::fb {
class Statement;
class Transaction;
}  // namespace vexo::fb

namespace vexo::exchange {

// Writes converted rows: an update by the table's key, and an insert when it
// changed nothing. Statements are prepared once per table and column set and
// take every value as a parameter; names are quoted as the catalogue spells
// them ("ROW", "ROWS"). The update sets every column the file gives (an
// empty one to NULL); the insert names only the columns that have a value,
// so the others keep their defaults.
class RowWriter {
public:
    explicit RowWriter(fb::Transaction& transaction);
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    enum class Result { Added, Updated };
    // `values` in the layout's order; the layout's number keys the statements.
    // A row known not to be stored is inserted without the update.
    Result write(int layoutId, const RowLayout& layout, const std::vector<fb::Value>& values, bool mayBeStored = true);

    // A name as SQL writes it: in double quotes, as the catalogue spells it.
    static QString quotedName(const QString& name);

private:
    struct Prepared;
    Prepared& update(int layoutId, const RowLayout& layout);
    Prepared& insert(int layoutId, const RowLayout& layout, const std::vector<fb::Value>& values);

    fb::Transaction& transaction_;
    std::unordered_map<int, std::unique_ptr<Prepared>> updates_;
    std::unordered_map<std::string, std::unique_ptr<Prepared>> inserts_;
    std::string insertKey_;
};

}  // namespace vexo::exchange

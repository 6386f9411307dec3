#pragma once

#include "exchange_decoding.h"

#include <unordered_map>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vexo::fb {
class Transaction;
}

namespace vexo::exchange {

// A table as the loader needs it: its columns in definition order and its
// key, read from the server's catalogue.
struct CatalogueTable {
    QString name;  // as the catalogue spells it
    std::vector<CatalogueColumn> columns;
    std::vector<int> keys;  // positions in `columns`, in key order
    // Column by its name in capitals; -1 when the table has none.
    int column(const std::string& upperName) const;
    bool isKey(int column) const;

private:
    friend class TableCatalogue;
    std::unordered_map<std::string, int> byName_;
};

// The tables an exchange file may load: TBL, SVOD and the eighteen tables
// of the reference file. Scratch tables, settings, users, system tables and
// views are refused.
bool loadableTable(const QString& upperName);

// The catalogue of the tables met in one load: one query per table gives
// its columns, their types and its primary key (a name beginning with "V_"
// takes the key of the table without it; a table without a primary key is
// keyed by its column "ID").
class TableCatalogue {
public:
    explicit TableCatalogue(fb::Transaction& transaction) : transaction_(transaction) {}

    // Null when the catalogue has no such table (or the name cannot be one).
    const CatalogueTable* table(const std::string& upperName);

private:
    fb::Transaction& transaction_;
    std::map<std::string, std::unique_ptr<CatalogueTable>> tables_;
};

// The name in capitals (ASCII letters only: catalogue names are ASCII).
std::string upperName(const std::string& name);

}  // namespace vexo::exchange

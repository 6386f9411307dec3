#pragma once

#include "exchange_catalogue.h"
#include "exchange_reader.h"
#include "fb/packed_row.h"

#include <QString>

#include <functional>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vexo::exchange {

// How the column elements of rows line up with their table: the table and,
// in file order, the table's column of each element. Rows of one table
// written by one writer share one layout.
struct RowLayout {
    const CatalogueTable* table = nullptr;
    std::vector<int> columns;  // catalogue positions in file order
    std::vector<int> keyAt;    // for each key column (key order), its place in `columns`
    bool tbl = false;          // a row of TBL: filters, rights and list rows apply
    int tipSvoda = -1;         // TBL: place of TIPSVODA in `columns`
    // TBL: places of NTBL, GOD, PERIOD, LPU and "ROW" in `columns`.
    int ntbl = -1, god = -1, period = -1, lpu = -1, row = -1;
    int autoinc = -1;          // place of an AUTOINC column, if the table has one
};

// The key of a TBL row as the row checks compare it: plain texts, codes
// without trailing blanks.
struct TblKey {
    QString ntbl, god, period, lpu, row;
    // table | year | period | institution: the unit of the replace question.
    QString combination() const { return ntbl + '|' + god + '|' + period + '|' + lpu; }
};

// One row element of the file after reading.
struct PreparedRow {
    int layout = -1;        // -1 for a refused row whose columns were not all found
    fb::PackedRow values;   // converted values in layout order; empty for a refused row
    bool freshTipSvoda = false;  // a list-table row: TIPSVODA becomes a new number of GEN_COLUMNS_ID
    bool skipped = false;   // a child of DATA without child nodes: nothing to load, no error
    int position = 0;       // 1-based among the children of DATA
    // Why the row cannot be loaded, with the row as read (for the log and the checks).
    struct Refusal {
        QString message;
        ExchangeRow row;
    };
    std::unique_ptr<Refusal> refusal;
};

// The rows of one file, every value converted to its column's type before
// anything is written. A row that cannot be loaded keeps its reason; a key
// that occurs twice in the file refuses the whole file (duplicate(), told
// once the file has been read: a fault of its structure comes first).
class PreparedRows {
public:
    explicit PreparedRows(TableCatalogue& catalogue) : catalogue_(catalogue) {}

    // Takes the next row of the file.
    void add(ExchangeRow&& row);

    const std::vector<PreparedRow>& rows() const { return rows_; }
    const RowLayout& layout(int index) const { return *layouts_.at(static_cast<size_t>(index)); }
    int refusedCount() const { return refused_; }
    // Once every row is in: the message refusing the file when a key occurs
    // twice in it (the first such pair in file order).
    std::optional<QString> duplicate() const;
    // Rows that need a new TIPSVODA.
    int freshTipSvodaCount() const { return fresh_; }

    // The key of a TBL row (converted, or as written when the row was refused);
    // nullopt when it is no TBL row or lacks a key column.
    std::optional<TblKey> tblKey(const PreparedRow& row) const;
    // Of a converted TBL row: its table, year, period and institution as
    // bytes, to tell cheaply whether it shares them with the row before; and
    // its row number. False for any other row.
    bool tblCombination(const PreparedRow& row, std::string& out) const;
    QString tblRowNumber(const PreparedRow& row) const;
    // The table's name as the file writes it.
    QString tableName(const PreparedRow& row) const;
    // The row as XML text for the log: as read for a refused row, else
    // written back from its converted values.
    QString xml(const PreparedRow& row) const;

private:
    int layoutFor(const CatalogueTable& table, bool tbl, const ExchangeRow& row, QString& refusal);
    void refuse(PreparedRow& prepared, ExchangeRow&& row, const QString& message);
    // The key of a row as bytes: the table, then each value of the key
    // (text without the blanks that end it, numbers by their value).
    void keyBytes(const RowLayout& layout, const std::function<fb::Value(int)>& valueAt, std::string& out) const;

    TableCatalogue& catalogue_;
    std::vector<PreparedRow> rows_;
    std::vector<std::unique_ptr<RowLayout>> layouts_;
    std::vector<QString> tableNames_;  // per layout: the name as written
    // The layouts met so far, by the table's name as written and the names of
    // the column elements: rows of one table come alike.
    std::unordered_map<std::string, std::vector<std::pair<std::vector<std::string>, int>>> known_;
    // The hash of every row's key and the row's index: sorted once all are
    // in, equal hashes are compared by their keys.
    std::vector<std::pair<std::size_t, int>> keyHashes_;
    std::string keyBuffer_;
    std::vector<fb::Value> values_;
    int refused_ = 0;
    int fresh_ = 0;
};

}  // namespace vexo::exchange

/*
 * Turns the parsed rows of an exchange file into prepared rows before anything is written. Each
 * row is checked against the catalogue and its values decoded and packed, or it is kept as a
 * refusal holding its raw form. add drives this and uses layoutFor so that rows of a table listing
 * the same fields in the same order share one RowLayout. Rows whose key is fully known get a key
 * hash, which duplicate later sorts to find two rows with equal keys. The remaining methods read
 * prepared rows back for the log and for TBL checks.
 */
#include "prepared_rows.h"

#include "data/text_codec.h"
#include "import_texts.h"

#include <QDate>

#include <algorithm>

namespace vexo::exchange {

namespace {

// A value as the log shows it, in the form the writer uses.
QString logText(const fb::Value& v) {
    // A null gives an empty text rather than a marker.
    if (v.isNull()) return {};
    if (v.is<std::string>()) return data::fromCp1251(v.get<std::string>());
    if (v.is<fb::Numeric>()) return QString::fromStdString(v.get<fb::Numeric>().toString());
    if (v.is<std::int64_t>()) return QString::number(v.get<std::int64_t>());
    // A double always shows five decimals, so 2.5 is written as "2.50000".
    if (v.is<double>()) return QString::number(v.get<double>(), 'f', 5);
    if (v.is<fb::Date>()) {
        const fb::Date& d = v.get<fb::Date>();
        // A plain date gets a midnight time, so it matches the timestamp form.
        return QDate(d.year, d.month, d.day).toString("dd.MM.yyyy") + " 00:00:00";
    }
    if (v.is<fb::Timestamp>()) {
        const fb::Timestamp& t = v.get<fb::Timestamp>();
        return QDate(t.date.year, t.date.month, t.date.day).toString("dd.MM.yyyy") +
               QStringLiteral(" %1:%2:%3")
                   .arg(t.hour, 2, 10, QChar('0'))
                   .arg(t.minute, 2, 10, QChar('0'))
                   .arg(t.second, 2, 10, QChar('0'));
    }
    // Any other type falls back on the value's own text.
    return QString::fromStdString(v.toText());
}

// Codes compare without trailing blanks, as the server compares them.
QString code(const QString& text) {
    // Only trailing spaces are cut: "01  " becomes "01", while "  01" stays as it is.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.left(end);
}

// A number written with leading zeros or blanks names the same table.
QString plainInteger(const QString& text) {
    // "007" and " 7 " both give "7"; text that is not a number, such as "A1", is returned trimmed.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : text.trimmed();
}

}  // namespace

// Clearing the layout and values makes every reader take the refusal branch; the raw row is kept
// for the log and for xml.
void PreparedRows::refuse(PreparedRow& prepared, ExchangeRow&& row, const QString& message) {
    prepared.layout = -1;
    prepared.values = fb::PackedRow();
    prepared.freshTipSvoda = false;
    prepared.refusal = std::make_unique<PreparedRow::Refusal>(PreparedRow::Refusal{message, std::move(row)});
    ++refused_;
}

// The cache is keyed by the table name as spelled in the file and by the exact field names in
// order, so a change of letter case yields a new layout. A failed row caches nothing, so the next
// row with the same fields is checked again.
int PreparedRows::layoutFor(const CatalogueTable& table, bool tbl, const ExchangeRow& row, QString& refusal) {
    auto& candidates = known_[row.table];
    for (const auto& [names, index] : candidates) {
        if (names.size() != row.fields.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < names.size(); ++i) same = names[i] == row.fields[i].name;
        if (same) return index;
    }
    auto layout = std::make_unique<RowLayout>();
    layout->table = &table;
    layout->tbl = tbl;
    const QString written = QString::fromUtf8(row.table);
    std::vector<std::string> names;
    for (const ExchangeField& f : row.fields) {
        const std::string upper = upperName(f.name);
        const int column = table.column(upper);
        if (column < 0) {
            refusal = texts::kNoTable.arg(written, QString::fromUtf8(f.name));
            return -1;
        }
        // Repeats are found by catalogue column, so "ntbl" and "NTBL" in one row count as the same
        // field.
        if (std::find(layout->columns.begin(), layout->columns.end(), column) != layout->columns.end()) {
            refusal = texts::kFieldTwice.arg(QString::fromUtf8(f.name));
            return -1;
        }
        const int at = static_cast<int>(layout->columns.size());
        // The positions of the key columns are recorded only for TBL, while AUTOINC is recorded
        // for any table.
        if (tbl) {
            if (upper == "TIPSVODA") layout->tipSvoda = at;
            if (upper == "NTBL") layout->ntbl = at;
            if (upper == "GOD") layout->god = at;
            if (upper == "PERIOD") layout->period = at;
            if (upper == "LPU") layout->lpu = at;
            if (upper == "ROW") layout->row = at;
        }
        if (upper == "AUTOINC") layout->autoinc = at;
        layout->columns.push_back(column);
        names.push_back(f.name);
    }
    // For each catalogue key column, keyAt gives its place in this row, or -1 when the row omits
    // it.
    for (int key : table.keys) {
        const auto it = std::find(layout->columns.begin(), layout->columns.end(), key);
        layout->keyAt.push_back(it == layout->columns.end() ? -1 : static_cast<int>(it - layout->columns.begin()));
    }
    const int index = static_cast<int>(layouts_.size());
    layouts_.push_back(std::move(layout));
    tableNames_.push_back(written);
    candidates.emplace_back(std::move(names), index);
    return index;
}

void PreparedRows::add(ExchangeRow&& row) {
    PreparedRow prepared;
    prepared.position = row.position;
    // A row without content is kept as skipped so that later rows keep their indexes.
    if (!row.hasContent) {
        prepared.skipped = true;
        rows_.push_back(std::move(prepared));
        return;
    }
    const QString written = QString::fromUtf8(row.table);
    const std::string upper = upperName(row.table);
    const auto refused = [&](const QString& message) {
        refuse(prepared, std::move(row), message);
        rows_.push_back(std::move(prepared));
    };
    // Checks run in this order: known table, loadable table, at least one field, layout, decoded
    // values, then keys; the first failure refuses the row.
    const CatalogueTable* table = catalogue_.table(upper);
    if (!table)
        return refused(
            texts::kNoTable.arg(written, row.fields.empty() ? QString() : QString::fromUtf8(row.fields.front().name)));
    if (!loadableTable(QString::fromStdString(upper))) return refused(texts::kNotAllowed.arg(written));
    if (row.fields.empty()) return refused(texts::kNoValues.arg(written));

    QString refusal;
    const int index = layoutFor(*table, upper == "TBL", row, refusal);
    if (index < 0) return refused(refusal);
    const RowLayout& layout = *layouts_[static_cast<size_t>(index)];

    std::vector<fb::Value>& values = values_;
    // The member buffer is reused for every row, and its values are packed before the next row
    // starts.
    values.assign(row.fields.size(), fb::Value{});
    bool fresh = false;
    for (size_t i = 0; i < row.fields.size(); ++i) {
        const ExchangeField& f = row.fields[i];
        // This text is not decoded: only exactly "0" becomes the number 0, while "00" or " 0"
        // leave the value null and mark the row fresh.
        if (static_cast<int>(i) == layout.tipSvoda) {
            // A list-table row gets a number of its own here: anything but "0".
            if (f.text == "0") values[i] = fb::Value(std::int64_t{0});
            else fresh = true;
            continue;
        }
        Decoded d = decodeExchangeValue(table->columns[static_cast<size_t>(layout.columns[i])], f.name, f.text);
        // The first value that cannot be decoded refuses the whole row.
        if (!d.ok()) return refused(d.refusal);
        values[i] = std::move(d.value);
    }
    for (int at : layout.keyAt) {
        // A null key refuses the row, except a fresh tipsvoda, which counts as given.
        const bool given = at >= 0 && (!values[static_cast<size_t>(at)].isNull() || (fresh && at == layout.tipSvoda));
        if (!given) return refused(texts::kNotEnoughValues.arg(written));
    }
    prepared.layout = index;
    prepared.freshTipSvoda = fresh;
    // A fresh row has no final key yet, so it gets no hash and takes no part in duplicate.
    if (!fresh) {
        keyBytes(layout, [&](int at) { return values[static_cast<size_t>(at)]; }, keyBuffer_);
        // rows_.size() is still this row's index, because the push comes later.
        keyHashes_.emplace_back(std::hash<std::string>{}(keyBuffer_), static_cast<int>(rows_.size()));
    }
    if (fresh) ++fresh_;
    prepared.values = fb::PackedRow::pack(values);
    rows_.push_back(std::move(prepared));
}

void PreparedRows::keyBytes(const RowLayout& layout, const std::function<fb::Value(int)>& valueAt,
                            std::string& key) const {
    // Starting with the table pointer's bytes keeps equal key values from different tables apart;
    // each part follows a \x1f separator.
    key.assign(reinterpret_cast<const char*>(&layout.table), sizeof layout.table);
    for (int at : layout.keyAt) {
        const fb::Value v = valueAt(at);
        key += '\x1f';
        if (v.is<std::string>()) {
            const std::string& text = v.get<std::string>();
            size_t end = text.size();
            while (end > 0 && text[end - 1] == ' ') --end;
            // Trailing blanks are dropped, so "A " and "A" give the same key.
            key.append(text, 0, end);
        } else if (v.is<std::int64_t>()) {
            const std::int64_t n = v.get<std::int64_t>();
            key.append(reinterpret_cast<const char*>(&n), sizeof n);
        } else {
            key += v.toText();
        }
    }
}

// Sorting by hash then index makes rows with equal hashes adjacent, and makes sorted[i] precede
// sorted[j] among them. Comparing the full key bytes rules out hash collisions. Of all equal
// pairs, the one whose later row comes first is reported: for rows 2, 5 and 9 with one key, the
// pair is (2, 5).
std::optional<QString> PreparedRows::duplicate() const {
    std::vector<std::pair<std::size_t, int>> sorted = keyHashes_;
    std::sort(sorted.begin(), sorted.end());
    std::optional<std::pair<int, int>> first;  // the pair whose second row comes first in the file
    std::string a, b;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        for (size_t j = i + 1; j < sorted.size() && sorted[j].first == sorted[i].first; ++j) {
            const PreparedRow& x = rows_[static_cast<size_t>(sorted[i].second)];
            const PreparedRow& y = rows_[static_cast<size_t>(sorted[j].second)];
            keyBytes(layout(x.layout), [&](int at) { return x.values.get(at); }, a);
            keyBytes(layout(y.layout), [&](int at) { return y.values.get(at); }, b);
            if (a == b && (!first || sorted[j].second < first->second)) first = {sorted[i].second, sorted[j].second};
        }
    }
    if (!first) return std::nullopt;
    const PreparedRow& x = rows_[static_cast<size_t>(first->first)];
    const PreparedRow& y = rows_[static_cast<size_t>(first->second)];
    const RowLayout& l = layout(y.layout);
    QStringList shown;
    // The key is shown with the catalogue column names and the later row's values, trimmed.
    for (size_t k = 0; k < l.keyAt.size(); ++k)
        shown << l.table->columns[static_cast<size_t>(l.table->keys[k])].name + '=' +
                     logText(y.values.get(l.keyAt[k])).trimmed();
    return texts::kDuplicateKey.arg(tableName(y), shown.join(", "), QString::number(x.position),
                                    QString::number(y.position));
}

QString PreparedRows::tableName(const PreparedRow& row) const {
    // A refused row reports its raw spelling; a prepared row reports the spelling of the row that
    // created its layout.
    if (row.refusal) return QString::fromUtf8(row.refusal->row.table);
    return row.layout < 0 ? QString() : tableNames_[static_cast<size_t>(row.layout)];
}

QString PreparedRows::xml(const PreparedRow& row) const {
    if (row.refusal) return rowXml(row.refusal->row);
    if (row.layout < 0) return {};
    const RowLayout& layout = *layouts_[static_cast<size_t>(row.layout)];
    // The row is rebuilt with the catalogue column names and logged values, so the XML shows
    // normalised values rather than the original text.
    ExchangeRow back{tableName(row).toStdString(), {}, true, row.position};
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const CatalogueColumn& c = layout.table->columns[static_cast<size_t>(layout.columns[i])];
        back.fields.push_back({c.name.toStdString(), logText(row.values.get(static_cast<int>(i))).toStdString()});
    }
    return rowXml(back);
}

bool PreparedRows::tblCombination(const PreparedRow& row, std::string& out) const {
    if (row.skipped || row.refusal || row.layout < 0) return false;
    const RowLayout& layout = *layouts_[static_cast<size_t>(row.layout)];
    if (!layout.tbl || layout.ntbl < 0 || layout.god < 0 || layout.period < 0 || layout.lpu < 0) return false;
    out.clear();
    // The four values are taken as plain text, each followed by \x1f, so two rows match only when
    // all four agree.
    for (int at : {layout.ntbl, layout.god, layout.period, layout.lpu}) {
        out += row.values.get(at).toText();
        out += '\x1f';
    }
    return true;
}

QString PreparedRows::tblRowNumber(const PreparedRow& row) const {
    const RowLayout& layout = *layouts_[static_cast<size_t>(row.layout)];
    // The ROW value, with trailing blanks dropped.
    return code(logText(row.values.get(layout.row)));
}

std::optional<TblKey> PreparedRows::tblKey(const PreparedRow& row) const {
    if (row.skipped) return std::nullopt;
    // For a refused TBL row, the key is rebuilt from the raw texts, normalised the way code and
    // plainInteger do it, so "05" and "5" compare equal. Any of the five fields missing gives no
    // key.
    if (row.refusal) {
        const ExchangeRow& raw = row.refusal->row;
        if (upperName(raw.table) != "TBL") return std::nullopt;
        std::optional<QString> ntbl, god, period, lpu, rowNo;
        for (const ExchangeField& f : raw.fields) {
            const std::string name = upperName(f.name);
            const QString text = QString::fromUtf8(f.text);
            if (name == "NTBL") ntbl = plainInteger(text);
            if (name == "GOD") god = plainInteger(text);
            if (name == "PERIOD") period = code(text);
            if (name == "LPU") lpu = code(text);
            if (name == "ROW") rowNo = code(text);
        }
        if (!ntbl || !god || !period || !lpu || !rowNo) return std::nullopt;
        return TblKey{*ntbl, *god, *period, *lpu, *rowNo};
    }
    if (row.layout < 0) return std::nullopt;
    const RowLayout& layout = *layouts_[static_cast<size_t>(row.layout)];
    if (!layout.tbl || layout.ntbl < 0 || layout.god < 0 || layout.period < 0 || layout.lpu < 0 || layout.row < 0)
        return std::nullopt;
    return TblKey{logText(row.values.get(layout.ntbl)), logText(row.values.get(layout.god)),
                  code(logText(row.values.get(layout.period))), code(logText(row.values.get(layout.lpu))),
                  code(logText(row.values.get(layout.row)))};
}

}  // namespace vexo::exchange

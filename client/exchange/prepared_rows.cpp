#include "prepared_rows.h"

#include "data/text_codec.h"
#include "import_texts.h"

#include <QDate>

namespace vexo::exchange {

namespace {

// A value as the log shows it, in the form the writer uses.
QString logText(const fb::Value& v) {
    if (v.isNull()) return {};
    if (v.is<std::string>()) return data::fromCp1251(v.get<std::string>());
    if (v.is<fb::Numeric>()) return QString::fromStdString(v.get<fb::Numeric>().toString());
    if (v.is<std::int64_t>()) return QString::number(v.get<std::int64_t>());
    if (v.is<double>()) return QString::number(v.get<double>(), 'f', 5);
    if (v.is<fb::Date>()) {
        const fb::Date& d = v.get<fb::Date>();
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
    return QString::fromStdString(v.toText());
}

// Codes compare without trailing blanks, as the server compares them.
QString code(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return text.left(end);
}

// A number written with leading zeros or blanks names the same table.
QString plainInteger(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : text.trimmed();
}

}  // namespace

void PreparedRows::refuse(PreparedRow& prepared, ExchangeRow&& row, const QString& message) {
    prepared.layout = -1;
    prepared.values = fb::PackedRow();
    prepared.freshTipSvoda = false;
    prepared.refusal = std::make_unique<PreparedRow::Refusal>(PreparedRow::Refusal{message, std::move(row)});
    ++refused_;
}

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
        if (std::find(layout->columns.begin(), layout->columns.end(), column) != layout->columns.end()) {
            refusal = texts::kFieldTwice.arg(QString::fromUtf8(f.name));
            return -1;
        }
        const int at = static_cast<int>(layout->columns.size());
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

    std::vector<fb::Value> values(row.fields.size());
    bool fresh = false;
    for (size_t i = 0; i < row.fields.size(); ++i) {
        const ExchangeField& f = row.fields[i];
        if (static_cast<int>(i) == layout.tipSvoda) {
            // A list-table row gets a number of its own here: anything but "0".
            if (f.text == "0") values[i] = fb::Value(std::int64_t{0});
            else fresh = true;
            continue;
        }
        Decoded d = decodeExchangeValue(table->columns[static_cast<size_t>(layout.columns[i])],
                                        QString::fromUtf8(f.name), f.text);
        if (!d.ok()) return refused(d.refusal);
        values[i] = std::move(d.value);
    }
    for (int at : layout.keyAt) {
        const bool given = at >= 0 && (!values[static_cast<size_t>(at)].isNull() || (fresh && at == layout.tipSvoda));
        if (!given) return refused(texts::kNotEnoughValues.arg(written));
    }
    prepared.layout = index;
    prepared.freshTipSvoda = fresh;
    if (!fresh) checkUnique(prepared, values);
    if (fresh) ++fresh_;
    prepared.values = fb::PackedRow::pack(values);
    rows_.push_back(std::move(prepared));
}

void PreparedRows::checkUnique(const PreparedRow& prepared, const std::vector<fb::Value>& values) {
    const RowLayout& layout = *layouts_[static_cast<size_t>(prepared.layout)];
    std::string key = layout.table->name.toStdString();
    for (int at : layout.keyAt) {
        const fb::Value& v = values[static_cast<size_t>(at)];
        std::string part = v.is<std::string>() ? v.get<std::string>() : v.toText();
        while (!part.empty() && part.back() == ' ') part.pop_back();
        key += '\x1f';
        key += part;
    }
    const auto [it, inserted] = keys_.emplace(std::move(key), prepared.position);
    if (inserted || duplicate_) return;
    QStringList shown;
    for (size_t k = 0; k < layout.keyAt.size(); ++k)
        shown << layout.table->columns[static_cast<size_t>(layout.table->keys[k])].name + '=' +
                     logText(values[static_cast<size_t>(layout.keyAt[k])]).trimmed();
    duplicate_ = texts::kDuplicateKey.arg(tableNames_[static_cast<size_t>(prepared.layout)], shown.join(", "),
                                          QString::number(it->second), QString::number(prepared.position));
}

QString PreparedRows::tableName(const PreparedRow& row) const {
    if (row.refusal) return QString::fromUtf8(row.refusal->row.table);
    return row.layout < 0 ? QString() : tableNames_[static_cast<size_t>(row.layout)];
}

QString PreparedRows::xml(const PreparedRow& row) const {
    if (row.refusal) return rowXml(row.refusal->row);
    if (row.layout < 0) return {};
    const RowLayout& layout = *layouts_[static_cast<size_t>(row.layout)];
    ExchangeRow back{tableName(row).toStdString(), {}, true, row.position};
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const CatalogueColumn& c = layout.table->columns[static_cast<size_t>(layout.columns[i])];
        back.fields.push_back({c.name.toStdString(), logText(row.values.get(static_cast<int>(i))).toStdString()});
    }
    return rowXml(back);
}

std::optional<TblKey> PreparedRows::tblKey(const PreparedRow& row) const {
    if (row.skipped) return std::nullopt;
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

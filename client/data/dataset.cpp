/*
 * Keeps the whole result of one select in memory and lets views browse, filter and edit it inside
 * the shared transaction. Open and refresh fetch every row as a packed row, and a list of visible
 * fetched indices applies the optional row filter; the current row is always a visible index. An
 * edit copies the current row into a buffer; post turns it into an insert or an update addressed
 * by the key fields, may read the stored row back, packs it in place and may commit retaining.
 * Values pass between QVariant and the stored form by the column's SQL type, and lookup fields
 * come after the fetched columns and are resolved through another dataset's cached lookup index.
 */
#include "dataset.h"

#include "fb/error.h"
#include "fb/transaction.h"
#include "text_codec.h"
#include "ui/app_error.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vexo::data {

// changed marks the fields set since the edit began, so an update writes only those; fetchedRow
// indexes rows_ (not the visible list) and is where post packs the buffer back; inserting picks
// insert over update.
struct Dataset::EditBuffer {
    std::vector<fb::Value> values;
    std::vector<bool> changed;
    int fetchedRow = -1;
    bool inserting = false;
};

namespace {

// Blobs count as text here; integer types also carry scaled numerics, which toStored reads from a
// negative column scale.
bool isTextType(short t) { return t == SQL_TEXT || t == SQL_VARYING || t == SQL_BLOB; }
bool isIntegerType(short t) { return t == SQL_SHORT || t == SQL_LONG || t == SQL_INT64; }

// Upper-cased and double-quoted, so the statement names the field exactly in upper case: lpu
// becomes "LPU".
QString quotedName(const QString& name) { return '"' + name.toUpper() + '"'; }

// Only trailing spaces are cut, as fixed-width CHAR values come back padded.
QString trimmedRight(QString s) {
    while (!s.isEmpty() && s.back() == ' ') s.chop(1);
    return s;
}

// The text by which rows are matched in lookups and locates.
QString matchText(const fb::Value& v) {
    if (v.isNull()) return {};
    if (v.is<std::string>()) return trimmedRight(fromCp1251(v.get<std::string>()));
    return QString::fromStdString(v.toText());
}

// The row a dataset addresses by its key is no longer there.
const QString kRowGone = QStringLiteral("Запись не найдена: возможно, её изменил или удалил другой пользователь.");

AppError notANumber(const QString& text) {
    return AppError(QStringLiteral("«%1» не является допустимым числом.").arg(text));
}

}  // namespace

// keyFields name the columns of table by which updates, deletes and read-backs address a row.
Dataset::Dataset(QString name, fb::Transaction& transaction, QString table, QStringList keyFields, QObject* parent)
    : QObject(parent),
      name_(std::move(name)),
      transaction_(transaction),
      table_(std::move(table)),
      keyFields_(std::move(keyFields)) {}

Dataset::~Dataset() = default;

void Dataset::setSelectSql(const QString& sql) { setSelectSql(sql, {}); }

// An open dataset is closed so old rows never stand against new SQL; opening again is left to the
// caller.
void Dataset::setSelectSql(const QString& sql, std::vector<fb::Value> params) {
    if (isOpen()) close();
    selectSql_ = sql;
    selectParams_ = std::move(params);
}

void Dataset::requireOpen() const {
    if (!isOpen()) throw std::logic_error("dataset " + name_.toStdString() + " is not open");
}

// A pending edit is posted first, since adopt drops the edit buffer along with the old rows.
void Dataset::open() {
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    std::vector<fb::Column> columns;
    std::vector<fb::PackedRow> rows = fetchAll(columns);
    adopt(std::move(columns), std::move(rows));
}

// Columns are taken after the fetch loop, from the same statement.
std::vector<fb::PackedRow> Dataset::fetchAll(std::vector<fb::Column>& columns) {
    fb::Statement st(transaction_, toCp1251(selectSql_));
    st.execute(selectParams_);
    std::vector<fb::PackedRow> rows;
    while (st.fetch()) rows.push_back(fb::packCurrentRow(st));
    columns = st.columns();
    return rows;
}

// Replaces rows and columns and then puts the current row back where it was, by key when possible.
void Dataset::adopt(std::vector<fb::Column> columns, std::vector<fb::PackedRow> rows) {
    // Remember where we were, to come back after the fetch.
    std::vector<std::pair<int, fb::Value>> oldKey;
    const int oldIndex = current_;
    // The old key must be read before columns_ and rows_ are replaced, because keyValues looks the
    // key up in columns_.
    if (isOpen() && current_ >= 0 && !keyFields_.isEmpty()) oldKey = keyValues(rows_[static_cast<size_t>(fetchedIndexOf(current_))]);

    const bool sameShape = columns_.size() == columns.size();
    columns_ = std::move(columns);
    // With a different column count the old key indices may point to other columns, so matching by
    // key is given up and the old position is used instead.
    if (!sameShape) oldKey.clear();
    rows_ = std::move(rows);
    edit_.reset();
    state_ = DatasetState::Browse;
    lookupIndex_.clear();
    rebuildVisible();

    // Target: the row holding the old key; else the old index clamped, e.g. old current 7 with 5
    // rows now gives 4; else the first row, or -1 when empty.
    int target = visible_.empty() ? -1 : 0;
    if (!oldKey.empty()) {
        for (int v = 0; v < recordCount(); ++v) {
            if (keyValues(rows_[static_cast<size_t>(visible_[static_cast<size_t>(v)])]) == oldKey) {
                target = v;
                break;
            }
        }
    } else if (oldIndex >= 0 && !visible_.empty()) {
        target = std::min(oldIndex, recordCount() - 1);
    }
    current_ = target;
    bof_ = true;
    eof_ = visible_.empty();
    emit modelReset();
    emit currentChanged(current_);
    // Hooks run after the signals, so a handler sees views already reset.
    afterOpen(*this);
}

// Updates in place when the new result has the same shape and each changed row keeps its key;
// anything else falls back to adopt.
void Dataset::refresh() {
    if (!isOpen()) {
        open();
        return;
    }
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    std::vector<fb::Column> columns;
    std::vector<fb::PackedRow> rows = fetchAll(columns);
    // The same rows in the same places: only the values that changed are
    // told, so views keep their current cell and scroll position.
    bool inPlace = columns.size() == columns_.size() && rows.size() == rows_.size();
    std::vector<int> changed;
    // The loop stops once a changed row has another key; changed stays ascending, which the
    // binary_search below relies on.
    for (size_t i = 0; inPlace && i < rows.size(); ++i) {
        if (rows[i] == rows_[i]) continue;
        inPlace = keyValues(rows[i]) == keyValues(rows_[i]);
        changed.push_back(static_cast<int>(i));
    }
    // The filter reads rows_ by fetched index, so the new row is swapped in to test it and swapped
    // back; a row entering or leaving the filter changes the visible list and forces a full adopt.
    if (inPlace && filtered_ && filter_) {
        for (int i : changed) {
            const bool before = filter_(*this, i);
            std::swap(rows_[static_cast<size_t>(i)], rows[static_cast<size_t>(i)]);
            const bool after = filter_(*this, i);
            std::swap(rows_[static_cast<size_t>(i)], rows[static_cast<size_t>(i)]);
            if (before != after) inPlace = false;
        }
    }
    if (!inPlace) {
        adopt(std::move(columns), std::move(rows));
        return;
    }
    // An identical result emits nothing.
    if (changed.empty()) return;
    for (int i : changed) rows_[static_cast<size_t>(i)] = std::move(rows[static_cast<size_t>(i)]);
    lookupIndex_.clear();
    // Changes are told by visible row number, which can differ from the fetched one under a
    // filter.
    for (int v = 0; v < recordCount(); ++v)
        if (std::binary_search(changed.begin(), changed.end(), visible_[static_cast<size_t>(v)])) emit rowChanged(v);
}

// An estimate: row and visible vectors by capacity plus each packed row's own size; columns and
// the lookup index are not counted.
size_t Dataset::memoryBytes() const {
    size_t total = rows_.capacity() * sizeof(fb::PackedRow) + visible_.capacity() * sizeof(int);
    for (const fb::PackedRow& r : rows_) total += r.byteSize();
    return total;
}

// The select, filter and lookup fields are kept, so open can follow directly.
void Dataset::close() {
    if (!isOpen()) return;
    rows_.clear();
    visible_.clear();
    edit_.reset();
    current_ = -1;
    state_ = DatasetState::Inactive;
    lookupIndex_.clear();
    emit modelReset();
}

// A row is visible when filtering is off, no filter is set, or the filter accepts its fetched
// index.
void Dataset::rebuildVisible() {
    // The lookup index holds visible row numbers: it is made again when next asked.
    lookupIndex_.clear();
    visible_.clear();
    visible_.reserve(rows_.size());
    for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
        if (!filtered_ || !filter_ || filter_(*this, i)) visible_.push_back(i);
}

// at() throws std::out_of_range for a row outside the visible list.
int Dataset::fetchedIndexOf(int visibleRow) const { return visible_.at(static_cast<size_t>(visibleRow)); }

// The new filter is applied at once only when filtering is already on and the dataset is open.
void Dataset::setFilter(RowFilter filter) {
    filter_ = std::move(filter);
    if (filtered_ && isOpen()) setFiltered(true);
}

void Dataset::setFiltered(bool on) {
    filtered_ = on;
    if (!isOpen()) return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    rebuildVisible();
    lookupIndex_.clear();
    // Whether on or off, the current row goes back to the first visible row.
    current_ = visible_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = visible_.empty();
    emit modelReset();
    emit currentChanged(current_);
}

// The same row does nothing, not even a post; without notify the pending edit is still posted but
// currentChanged and afterScroll are held. The row is not range-checked here.
void Dataset::setCurrent(int row, bool notify) {
    if (row == current_) return;
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    current_ = row;
    if (notify) {
        emit currentChanged(current_);
        afterScroll(*this);
    }
}

// On an empty dataset current is -1 and both bof and eof are set.
void Dataset::first() {
    requireOpen();
    setCurrent(visible_.empty() ? -1 : 0);
    bof_ = true;
    eof_ = visible_.empty();
}

void Dataset::last() {
    requireOpen();
    setCurrent(recordCount() - 1);
    eof_ = true;
    bof_ = visible_.empty();
}

// At the last row the position stays and only eof is set (after posting), so a loop of next until
// eof ends after the last row.
void Dataset::next() {
    requireOpen();
    if (current_ + 1 < recordCount()) {
        setCurrent(current_ + 1);
        bof_ = false;
        eof_ = false;
    } else {
        if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
        eof_ = true;
    }
}

void Dataset::prior() {
    requireOpen();
    if (current_ > 0) {
        setCurrent(current_ - 1);
        bof_ = false;
        eof_ = false;
    } else {
        bof_ = true;
    }
}

// A row outside the visible range is ignored without error.
void Dataset::moveTo(int row) {
    requireOpen();
    if (row < 0 || row >= recordCount()) return;
    setCurrent(row);
    bof_ = eof_ = false;
}

// Returns whether a visible row matched; the first match from the top becomes current.
bool Dataset::locate(const QStringList& fields, const QVariantList& values, bool caseInsensitive) {
    requireOpen();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    std::vector<int> idx;
    for (const QString& f : fields) {
        const int i = fieldIndex(f);
        if (i < 0) throw std::out_of_range("no field " + f.toStdString() + " in " + name_.toStdString());
        idx.push_back(i);
    }
    QStringList wanted;
    for (int k = 0; k < fields.size(); ++k) {
        const QVariant& v = k < values.size() ? values[k] : QVariant();
        // Wanted values for real columns go through toStored and matchText, so they compare in the
        // same text form as the stored values, e.g. 5 against a scale-2 column becomes "5.00" if
        // Numeric prints its scale; toStored may throw AppError on bad numbers. A missing value is
        // null, matching an empty text.
        wanted << (column(idx[static_cast<size_t>(k)]) ? matchText(toStored(idx[static_cast<size_t>(k)], v))
                                                        : trimmedRight(v.toString()));
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < recordCount(); ++row) {
        bool all = true;
        for (size_t k = 0; k < idx.size() && all; ++k) {
            const QString have = matchText(rawAt(row, idx[k]));
            all = have.compare(wanted[static_cast<qsizetype>(k)], cs) == 0;
        }
        if (all) {
            setCurrent(row);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// Lookup fields are numbered after the fetched columns: lookup i has index columns_.size() + i.
int Dataset::fieldCount() const { return static_cast<int>(columns_.size() + lookups_.size()); }

// Column aliases are searched first, so a lookup field with a column's name is never found by
// name.
int Dataset::fieldIndex(const QString& name) const {
    const std::string wanted = name.toUpper().toStdString();
    for (size_t i = 0; i < columns_.size(); ++i)
        if (QString::fromStdString(columns_[i].alias).toUpper().toStdString() == wanted) return static_cast<int>(i);
    for (size_t i = 0; i < lookups_.size(); ++i)
        if (lookups_[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(columns_.size() + i);
    return -1;
}

QStringList Dataset::fieldNames() const {
    QStringList out;
    for (const fb::Column& c : columns_) out << QString::fromStdString(c.alias);
    for (const LookupField& l : lookups_) out << l.name;
    return out;
}

const fb::Column* Dataset::column(int field) const {
    return field >= 0 && field < static_cast<int>(columns_.size()) ? &columns_[static_cast<size_t>(field)] : nullptr;
}

// Writable only when the dataset isn't read-only and the field is a named column of the dataset's
// own table, so expressions and joined columns are skipped by insert and update.
bool Dataset::isWritable(int field) const {
    const fb::Column* c = column(field);
    return c && !readOnly_ && !c->name.empty() &&
           QString::fromStdString(c->relation).compare(table_, Qt::CaseInsensitive) == 0;
}

// A row outside the visible range reads as null.
fb::Value Dataset::rawAt(int row, int field) const {
    if (row < 0 || row >= recordCount()) return fb::Null{};
    if (field >= static_cast<int>(columns_.size())) {
        const LookupField& l = lookups_.at(static_cast<size_t>(field) - columns_.size());
        // The key is read through rawAt, so a lookup on the row being edited follows the unposted
        // key value; the result is cut to maxLength.
        const QVariant key = toVariant(rawAt(row, fieldIndex(l.keyField)));
        if (!l.source || key.isNull()) return fb::Null{};
        QString shown = l.source->lookup(l.sourceKey, key, l.sourceResult).toString();
        if (l.maxLength > 0) shown = shown.left(l.maxLength);
        return shown.isNull() ? fb::Value(fb::Null{}) : fb::Value(toCp1251(shown));
    }
    // The row under edit reads from the buffer, so views show unposted values.
    if (edit_ && row == current_) return edit_->values.at(static_cast<size_t>(field));
    return rows_[static_cast<size_t>(fetchedIndexOf(row))].get(field);
}

// By fetched index, bypassing the filter and the edit buffer.
fb::Value Dataset::rawOfFetched(int fetchedRow, int field) const {
    return rows_.at(static_cast<size_t>(fetchedRow)).get(field);
}

QVariant Dataset::valueAt(int row, int field) const { return toVariant(rawAt(row, field)); }

fb::Value Dataset::raw(const QString& field) const {
    const int i = fieldIndex(field);
    if (i < 0) throw std::out_of_range("no field " + field.toStdString() + " in " + name_.toStdString());
    // With no current row (-1) the result is null rather than an error.
    return rawAt(current_, i);
}

QVariant Dataset::value(const QString& field) const { return toVariant(raw(field)); }

// Unlike matchText, trailing spaces are kept.
QString Dataset::text(const QString& field) const {
    const fb::Value v = raw(field);
    if (v.isNull()) return {};
    if (v.is<std::string>()) return fromCp1251(v.get<std::string>());
    return QString::fromStdString(v.toText());
}

qint64 Dataset::asInt(const QString& field) const { return raw(field).toInt64(); }

bool Dataset::isNull(const QString& field) const { return raw(field).isNull(); }

// Scaled numerics stay fb::Numeric inside the variant, so callers can keep exact decimals.
QVariant Dataset::toVariant(const fb::Value& value) {
    const auto& s = value.storage();
    if (std::holds_alternative<fb::Null>(s)) return {};
    if (auto p = std::get_if<std::int64_t>(&s)) return QVariant::fromValue<qlonglong>(*p);
    if (auto p = std::get_if<fb::Numeric>(&s)) return QVariant::fromValue(*p);
    if (auto p = std::get_if<double>(&s)) return *p;
    if (auto p = std::get_if<std::string>(&s)) return fromCp1251(*p);
    if (auto p = std::get_if<fb::Date>(&s)) return QDate(p->year, p->month, p->day);
    if (auto p = std::get_if<fb::Timestamp>(&s))
        return QDateTime(QDate(p->date.year, p->date.month, p->date.day),
                         QTime(p->hour, p->minute, p->second, p->fraction / 10));
    if (auto p = std::get_if<bool>(&s)) return *p;
    if (auto p = std::get_if<fb::Time>(&s)) return QTime(p->hour, p->minute, p->second, p->fraction / 10);
    return {};
}

// An invalid or null variant, or a lookup field, gives null; everything else is converted by the
// column's SQL type.
fb::Value Dataset::toStored(int field, const QVariant& v) const {
    const fb::Column* c = column(field);
    if (!c || !v.isValid() || v.isNull()) return fb::Null{};
    const short t = c->sqlType;
    if (isTextType(t)) {
        // A numeric going into a text column is stored as its decimal text.
        if (v.canConvert<fb::Numeric>() && v.userType() == qMetaTypeId<fb::Numeric>())
            return v.value<fb::Numeric>().toString();
        return toCp1251(v.toString());
    }
    if (isIntegerType(t)) {
        // scale is the number of decimal places, the column scale being negative; 0 stores a plain
        // integer, more stores Numeric{units, scale}.
        const int scale = -c->scale;
        if (v.userType() == qMetaTypeId<fb::Numeric>()) {
            fb::Numeric n;
            if (!v.value<fb::Numeric>().rescaled(scale, n)) throw notANumber(QString::fromStdString(v.value<fb::Numeric>().toString()));
            return scale > 0 ? fb::Value(n) : fb::Value(n.units);
        }
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
            // Example: 12.345 into a scale-2 column gives 1234.5, rounded to 1235 units, stored as
            // 12.35.
            const double d = v.toDouble() * std::pow(10.0, scale);
            // Values past about 9.2e18 units would not fit a 64-bit integer, so they are refused.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18) throw notANumber(v.toString());
            const auto units = static_cast<std::int64_t>(std::llround(d));
            return scale > 0 ? fb::Value(fb::Numeric{units, scale}) : fb::Value(units);
        }
        const QString s = v.toString().trimmed();
        // Blank text clears the field to null.
        if (s.isEmpty()) return fb::Null{};
        fb::Numeric n;
        if (!fb::Numeric::parse(s.toStdString(), scale, n)) throw notANumber(s);
        return scale > 0 ? fb::Value(n) : fb::Value(n.units);
    }
    if (t == SQL_DOUBLE || t == SQL_FLOAT || t == SQL_D_FLOAT) {
        if (v.typeId() == QMetaType::QString) {
            QString s = v.toString().trimmed();
            if (s.isEmpty()) return fb::Null{};
            // A comma is accepted as the decimal separator: "3,5" gives 3.5.
            s.replace(',', '.');
            bool ok = false;
            const double d = s.toDouble(&ok);
            if (!ok) throw notANumber(s);
            return d;
        }
        if (v.userType() == qMetaTypeId<fb::Numeric>()) return v.value<fb::Numeric>().toDouble();
        return v.toDouble();
    }
    if (t == SQL_TYPE_DATE || t == SQL_TIMESTAMP) {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate) dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QDateTime) dt = v.toDateTime();
        else {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return fb::Null{};
            // Text dates are tried as day.month.year first, then ISO; a DATE column drops the time
            // part.
            QDate d = QDate::fromString(s, "dd.MM.yyyy");
            if (!d.isValid()) d = QDate::fromString(s, Qt::ISODate);
            if (!d.isValid())
                throw AppError(QStringLiteral("«%1» не является допустимой датой.").arg(s));
            dt = QDateTime(d, QTime(0, 0));
        }
        const QDate d = dt.date();
        if (t == SQL_TYPE_DATE) return fb::Date{d.year(), d.month(), d.day()};
        const QTime tm = dt.time();
        return fb::Timestamp{fb::Date{d.year(), d.month(), d.day()}, tm.hour(), tm.minute(), tm.second(),
                             tm.msec() * 10};
    }
    if (t == SQL_TYPE_TIME) {
        QTime tm;
        if (v.typeId() == QMetaType::QTime) tm = v.toTime();
        else if (v.typeId() == QMetaType::QDateTime) tm = v.toDateTime().time();
        else {
            const QString s = v.toString().trimmed();
            if (s.isEmpty()) return fb::Null{};
            // Times are accepted with or without seconds.
            tm = QTime::fromString(s, "HH:mm:ss");
            if (!tm.isValid()) tm = QTime::fromString(s, "HH:mm");
            if (!tm.isValid()) throw AppError(QStringLiteral("«%1» не является допустимым временем.").arg(s));
        }
        return fb::Time{tm.hour(), tm.minute(), tm.second(), tm.msec() * 10};
    }
    if (t == SQL_BOOLEAN) return v.toBool();
    return toCp1251(v.toString());
}

void Dataset::setValue(const QString& field, const QVariant& value) {
    const int i = fieldIndex(field);
    if (i < 0) throw std::out_of_range("no field " + field.toStdString() + " in " + name_.toStdString());
    setValueAt(i, value);
}

void Dataset::setValueAt(int field, const QVariant& value) {
    if (!column(field)) throw std::logic_error("a looked-up field cannot be set");
    // Goes through the field name so setRaw looks the index up again and checks it.
    setRaw(fieldNames().at(field), toStored(field, value));
}

void Dataset::setRaw(const QString& fieldName, const fb::Value& value) {
    const int field = fieldIndex(fieldName);
    if (field < 0 || !column(field)) throw std::out_of_range("no field " + fieldName.toStdString());
    // Setting a value in browse state starts an edit, which on a dataset with no current row
    // appends a new one.
    if (state_ == DatasetState::Browse) edit();
    if (!edit_) throw std::logic_error("dataset " + name_.toStdString() + " is not being edited");
    edit_->values[static_cast<size_t>(field)] = value;
    edit_->changed[static_cast<size_t>(field)] = true;
    // A changed value may alter what lookups into this dataset return, so its cached index is
    // dropped.
    lookupIndex_.clear();
    emit rowChanged(current_);
}

// Does nothing while already editing or inserting.
void Dataset::edit() {
    requireOpen();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (readOnly_) throw AppError(QStringLiteral("Набор данных %1 доступен только для чтения.").arg(name_));
    if (current_ < 0) {
        append();
        return;
    }
    beforeEdit(*this);
    auto buffer = std::make_unique<EditBuffer>();
    buffer->fetchedRow = fetchedIndexOf(current_);
    // The unpacked row is sized to the column count so every field has a slot.
    buffer->values = rows_[static_cast<size_t>(buffer->fetchedRow)].unpack();
    buffer->values.resize(columns_.size());
    buffer->changed.assign(columns_.size(), false);
    edit_ = std::move(buffer);
    state_ = DatasetState::Edit;
}

// Posts a pending edit, then adds an empty packed row at the end of rows_ and shows it at the
// clamped visible position; the new row is not tested against the filter.
void Dataset::startInsert(int at) {
    requireOpen();
    if (readOnly_) throw AppError(QStringLiteral("Набор данных %1 доступен только для чтения.").arg(name_));
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) post();
    rows_.emplace_back();
    const int fetched = static_cast<int>(rows_.size()) - 1;
    at = std::clamp(at, 0, recordCount());
    visible_.insert(visible_.begin() + at, fetched);
    lookupIndex_.clear();
    auto buffer = std::make_unique<EditBuffer>();
    buffer->fetchedRow = fetched;
    buffer->inserting = true;
    buffer->values.assign(columns_.size(), fb::Null{});
    buffer->changed.assign(columns_.size(), false);
    edit_ = std::move(buffer);
    state_ = DatasetState::Insert;
    current_ = at;
    bof_ = eof_ = false;
    emit rowInserted(at);
    emit currentChanged(current_);
    afterInsert(*this);
}

// With current 3 the new row takes visible row 3 and the old one moves to 4; an empty dataset
// inserts at 0.
void Dataset::insert() { startInsert(current_ < 0 ? 0 : current_); }

void Dataset::append() { startInsert(recordCount()); }

void Dataset::dropRow(int visibleRow, int fetchedRow) {
    lookupIndex_.clear();
    rows_.erase(rows_.begin() + fetchedRow);
    visible_.erase(visible_.begin() + visibleRow);
    // Fetched indices above the erased row shift down by one so the visible list keeps pointing at
    // the same rows.
    for (int& v : visible_)
        if (v > fetchedRow) --v;
    // Current stays at the same visible position, or the last row, or -1 when none are left.
    current_ = std::min(visibleRow, recordCount() - 1);
}

void Dataset::cancel() {
    if (!edit_) return;
    const bool inserting = edit_->inserting;
    const int fetched = edit_->fetchedRow;
    edit_.reset();
    state_ = DatasetState::Browse;
    // A new row was never written, so it is removed; an edited row just drops the buffer and is
    // redrawn from its fetched values.
    if (inserting) {
        const int row = current_;
        dropRow(row, fetched);
        emit rowRemoved(row);
        emit currentChanged(current_);
    } else {
        emit rowChanged(current_);
    }
}

std::string Dataset::quotedTable() const { return toCp1251(quotedName(table_)); }

// Each key must be a select column of the dataset's own table, else logic_error; an empty row
// gives nulls, which executeInsert uses only to learn the key indices.
std::vector<std::pair<int, fb::Value>> Dataset::keyValues(const fb::PackedRow& row) const {
    std::vector<std::pair<int, fb::Value>> out;
    for (const QString& key : keyFields_) {
        int index = -1;
        for (size_t i = 0; i < columns_.size(); ++i)
            if (QString::fromStdString(columns_[i].name).compare(key, Qt::CaseInsensitive) == 0 &&
                QString::fromStdString(columns_[i].relation).compare(table_, Qt::CaseInsensitive) == 0) {
                index = static_cast<int>(i);
                break;
            }
        if (index < 0)
            throw std::logic_error("key field " + key.toStdString() + " missing from the select of " +
                                   name_.toStdString());
        out.emplace_back(index, row.empty() ? fb::Value(fb::Null{}) : row.get(index));
    }
    return out;
}

// Null key values become "is null" and add no parameter, so the parameters stay in step with the
// marks; they are appended after any already there. Keys ID = 5 and GRP null give "ID" = ? and
// "GRP" is null with 5 added.
std::string Dataset::keyCondition(const fb::PackedRow& row, std::vector<fb::Value>& params) const {
    std::string where;
    for (const auto& [index, value] : keyValues(row)) {
        if (!where.empty()) where += " and ";
        where += toCp1251(quotedName(QString::fromStdString(columns_[static_cast<size_t>(index)].name)));
        if (value.isNull()) {
            where += " is null";
        } else {
            where += " = ?";
            params.push_back(value);
        }
    }
    if (where.empty()) throw std::logic_error("dataset " + name_.toStdString() + " has no key to address rows by");
    return where;
}

// Only writable columns holding a value are listed, so columns left null get the server's
// defaults; with none at all the insert is refused.
void Dataset::executeInsert() {
    std::string names, marks;
    std::vector<fb::Value> params;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!isWritable(static_cast<int>(i)) || edit_->values[i].isNull()) continue;
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += toCp1251(quotedName(QString::fromStdString(columns_[i].name)));
        marks += "?";
        params.push_back(edit_->values[i]);
    }
    if (names.empty()) throw AppError(QStringLiteral("Нет значений для новой записи."));
    // The key as stored (server defaults included), so that the row can be addressed later.
    std::vector<int> keyColumns;
    std::string returning;
    // The key columns are returned and written into the buffer, so a key filled by the server can
    // address the row later.
    for (const auto& [index, value] : keyValues(fb::PackedRow())) {
        keyColumns.push_back(index);
        returning += (returning.empty() ? " returning " : ", ") +
                     toCp1251(quotedName(QString::fromStdString(columns_[static_cast<size_t>(index)].name)));
    }
    fb::Statement st(transaction_,
                     "insert into " + quotedTable() + " (" + names + ") values (" + marks + ")" + returning);
    st.execute(params);
    if (!keyColumns.empty() && st.fetch())
        for (size_t k = 0; k < keyColumns.size(); ++k)
            edit_->values[static_cast<size_t>(keyColumns[k])] = st.value(static_cast<int>(k));
}

// Writes only changed writable columns and skips the statement when there are none.
void Dataset::executeUpdate() {
    std::string sets;
    std::vector<fb::Value> params;
    for (size_t i = 0; i < columns_.size(); ++i) {
        if (!edit_->changed[i] || !isWritable(static_cast<int>(i))) continue;
        if (!sets.empty()) sets += ", ";
        sets += toCp1251(quotedName(QString::fromStdString(columns_[i].name))) + " = ?";
        params.push_back(edit_->values[i]);
    }
    if (sets.empty()) return;
    // The key comes from the row as fetched, not from the buffer, so an edit that changes a key
    // column still finds the old row.
    const std::string where = keyCondition(rows_[static_cast<size_t>(edit_->fetchedRow)], params);
    fb::Statement st(transaction_, "update " + quotedTable() + " set " + sets + " where " + where);
    st.execute(params);
    // No row updated means the row was changed or deleted elsewhere; the buffer stays and the edit
    // stays open.
    if (st.rowsAffected() == 0) throw AppError(kRowGone);
}

// Rereads the own-table columns by the buffer's key, picking up values the server set on insert or
// update; when no row comes back the buffer is kept as it is.
void Dataset::readBack() {
    std::string names;
    std::vector<size_t> fields;
    for (size_t i = 0; i < columns_.size(); ++i) {
        const fb::Column& c = columns_[i];
        if (c.name.empty() || QString::fromStdString(c.relation).compare(table_, Qt::CaseInsensitive) != 0) continue;
        names += (names.empty() ? "" : ", ") + toCp1251(quotedName(QString::fromStdString(c.name)));
        fields.push_back(i);
    }
    if (fields.empty()) return;
    std::vector<fb::Value> params;
    const std::string where = keyCondition(fb::PackedRow::pack(edit_->values), params);
    fb::Statement st(transaction_, "select " + names + " from " + quotedTable() + " where " + where);
    st.execute(params);
    if (!st.fetch()) return;
    for (size_t k = 0; k < fields.size(); ++k) edit_->values[fields[k]] = st.value(static_cast<int>(k));
}

void Dataset::commitIfWanted() {
    // A retaining commit keeps the transaction context, so open datasets stay valid.
    if (commitOnPost_) transaction_.commitRetaining();
}

// beforePost may throw before any statement runs; if the insert or update throws, the buffer and
// edit state are kept because they are reset only afterwards.
void Dataset::post() {
    if (!edit_) return;
    beforePost(*this);
    if (edit_->inserting) executeInsert();
    else executeUpdate();
    if (readBackAfterPost_ && !keyFields_.isEmpty()) readBack();
    rows_[static_cast<size_t>(edit_->fetchedRow)] = fb::PackedRow::pack(edit_->values);
    edit_.reset();
    state_ = DatasetState::Browse;
    lookupIndex_.clear();
    emit rowChanged(current_);
    // The commit follows the in-memory update and comes before afterPost.
    commitIfWanted();
    afterPost(*this);
}

void Dataset::remove() {
    requireOpen();
    if (current_ < 0) return;
    // A new unposted row is simply cancelled; in edit state the pending changes are dropped, not
    // posted, before the delete.
    if (state_ == DatasetState::Insert) {
        cancel();
        return;
    }
    if (readOnly_) throw AppError(QStringLiteral("Набор данных %1 доступен только для чтения.").arg(name_));
    edit_.reset();
    state_ = DatasetState::Browse;
    beforeDelete(*this);
    const int fetched = fetchedIndexOf(current_);
    std::vector<fb::Value> params;
    const std::string where = keyCondition(rows_[static_cast<size_t>(fetched)], params);
    fb::Statement st(transaction_, "delete from " + quotedTable() + " where " + where);
    st.execute(params);
    // No row deleted throws, leaving the row in memory.
    if (st.rowsAffected() == 0) throw AppError(kRowGone);

    const int row = current_;
    dropRow(row, fetched);
    eof_ = visible_.empty();
    lookupIndex_.clear();
    emit rowRemoved(row);
    emit currentChanged(current_);
    commitIfWanted();
    afterDelete(*this);
}

void Dataset::addLookupField(LookupField field) {
    lookups_.push_back(std::move(field));
    // Views must relearn the field count, hence a full model reset.
    emit modelReset();
}

void Dataset::clearLookupFields() {
    lookups_.clear();
    emit modelReset();
}

// Returns resultField of the first visible row whose keyField text equals key, or null when
// closed, when a field is unknown, when keyField is a lookup field or when nothing matches.
QVariant Dataset::lookup(const QString& keyField, const QVariant& key, const QString& resultField) const {
    if (!isOpen()) return {};
    const int keyIndex = fieldIndex(keyField);
    const int resultIndex = fieldIndex(resultField);
    if (keyIndex < 0 || resultIndex < 0 || !column(keyIndex)) return {};
    const QString cacheKey = keyField.toUpper();
    auto it = lookupIndex_.find(cacheKey);
    if (it == lookupIndex_.end()) {
        QHash<QString, int> index;
        for (int row = 0; row < recordCount(); ++row) {
            // The index maps key text to the first visible row holding it, so on duplicates the
            // first row wins; it is built from fetched rows, so an unposted key edit is not in it.
            const QString code = matchText(rows_[static_cast<size_t>(visible_[static_cast<size_t>(row)])].get(keyIndex));
            if (!index.contains(code)) index.insert(code, row);
        }
        // Cached by upper-cased field name until any change to rows, filter or values clears it.
        it = lookupIndex_.insert(cacheKey, index);
    }
    // Numeric keys are turned into their decimal text and all keys are trimmed, to match the
    // trimmed stored text.
    const QString wanted = trimmedRight(key.userType() == qMetaTypeId<fb::Numeric>()
                                            ? QString::fromStdString(key.value<fb::Numeric>().toString())
                                            : key.toString());
    const auto found = it->find(wanted);
    if (found == it->end()) return {};
    return valueAt(found.value(), resultIndex);
}

}  // namespace vexo::data

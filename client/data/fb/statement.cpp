/*
 * Wraps one Firebird DSQL statement handle: prepare allocates the handle once, describes the
 * output columns into one XSQLDA held by Buffers and the input parameters into another, and reads
 * the statement type. Parameters are filled by encode or encodeBlob, which rewrite each XSQLVAR to
 * the type of the given Value so the server converts. execute then either opens a cursor for a
 * select or, for a procedure with outputs, decodes its single row at once. fetch decodes each row
 * into row_ through decode, which reads BLOB columns in the same transaction. Cursor bookkeeping
 * is shared with Transaction through cursorOpened, cursorClosed and its generation counter, so a
 * statement notices when the transaction ended under its cursor.
 */
#include "statement.h"

#include "attachment.h"
#include "error.h"
#include "transaction.h"

#include <ibase.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace vexo::fb {

// XSQLDA with storage for the data of every variable.
struct Statement::Buffers {
    // Held as 64-bit words so the XSQLDA cast over it is 8-byte aligned.
    std::vector<std::int64_t> storage;  // 8-byte aligned XSQLDA
    // One value buffer per described variable; each XSQLVAR's sqldata points into its entry.
    std::vector<std::vector<std::int64_t>> data;
    // Null flags of the variables; each XSQLVAR's sqlind points at its entry.
    std::vector<short> indicators;

    explicit Buffers(int count) { resize(count); }

    void resize(int count) {
        // At least one variable is reserved, so a statement with no columns or parameters still
        // gets a valid descriptor to describe into.
        const int n = std::max(count, 1);
        // Rounds the byte length up to whole words: a descriptor of 1001 bytes takes 126 words.
        // assign zeroes everything, so a resize discards earlier descriptions and pointers.
        storage.assign((XSQLDA_LENGTH(n) + 7) / 8, 0);
        sqlda()->version = SQLDA_VERSION1;
        sqlda()->sqln = static_cast<short>(n);
    }
    XSQLDA* sqlda() { return reinterpret_cast<XSQLDA*>(storage.data()); }

    // Points every variable at storage of its described size.
    void allocate() {
        XSQLDA* da = sqlda();
        // Sized by sqld, the count the server described, not by sqln; the vectors are reassigned,
        // so any earlier sqldata and sqlind pointers become stale and are set again below.
        data.assign(static_cast<size_t>(da->sqld), {});
        indicators.assign(static_cast<size_t>(da->sqld), 0);
        for (int i = 0; i < da->sqld; ++i) {
            XSQLVAR& v = da->sqlvar[i];
            size_t bytes = static_cast<size_t>(v.sqllen);
            // VARCHAR data carries a 2-byte length before its sqllen bytes.
            if ((v.sqltype & ~1) == SQL_VARYING) bytes += 2;
            // bytes / 8 + 1 words always leaves room: a VARCHAR(10) needs 12 bytes and gets 2
            // words, 16 bytes; a zero-length variable still gets 8.
            data[static_cast<size_t>(i)].assign(bytes / 8 + 1, 0);
            v.sqldata = reinterpret_cast<ISC_SCHAR*>(data[static_cast<size_t>(i)].data());
            // Every variable gets an indicator, so decode can read sqlind and encode can write -1
            // or 0 for each one.
            v.sqlind = &indicators[static_cast<size_t>(i)];
            v.sqltype = static_cast<short>(v.sqltype | 1);  // always pass an indicator
        }
    }
};

namespace {

// Compares byte by byte through toupper in the current C locale; strings of different lengths
// never match.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (std::toupper(x) != std::toupper(y)) return false;
    }
    return true;
}

// Builds a name from a fixed-length XSQLVAR field, treating a negative length as empty and
// dropping the trailing blanks the field is padded with.
std::string nameOf(const char* p, short len) {
    std::string s(p, static_cast<size_t>(std::max<short>(len, 0)));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The reply is the item byte, a 2-byte little-endian length read by isc_vax_integer, then the
// value in that many bytes. A reply that does not start with the requested item, and any type not
// listed, yield Other.
StatementType readType(ISC_STATUS* status, isc_stmt_handle* handle) {
    const char items[] = {isc_info_sql_stmt_type};
    char buffer[16] = {};
    isc_dsql_sql_info(status, handle, sizeof items, items, sizeof buffer, buffer);
    checkStatus(status);
    if (buffer[0] != isc_info_sql_stmt_type) return StatementType::Other;
    const short len = static_cast<short>(isc_vax_integer(buffer + 1, 2));
    switch (isc_vax_integer(buffer + 3, len)) {
        case isc_info_sql_stmt_select:
        case isc_info_sql_stmt_select_for_upd: return StatementType::Select;
        case isc_info_sql_stmt_insert: return StatementType::Insert;
        case isc_info_sql_stmt_update: return StatementType::Update;
        case isc_info_sql_stmt_delete: return StatementType::Delete;
        case isc_info_sql_stmt_ddl: return StatementType::Ddl;
        case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
        default: return StatementType::Other;
    }
}

// Reads a whole BLOB in segments of up to 8192 bytes; isc_segment means a segment was only partly
// returned and the loop goes on for the rest. isc_segstr_eof ends the loop; any other code closes
// the blob with a separate status so the original error is the one checkStatus throws.
std::string readBlob(Transaction& tr, ISC_QUAD id) {
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status, tr.attachment().handle(), tr.handle(), &blob, &id, 0, nullptr);
    checkStatus(status);
    std::string out;
    char segment[8192];
    for (;;) {
        unsigned short got = 0;
        const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof segment, segment);
        if (rc == 0 || rc == isc_segment) {
            out.append(segment, got);
            continue;
        }
        if (rc == isc_segstr_eof) break;
        ISC_STATUS_ARRAY ignored;
        isc_close_blob(ignored, &blob);
        checkStatus(status);
    }
    isc_close_blob(status, &blob);
    return out;
}

// Because allocate set the null flag on every variable, the indicator is read first and a negative
// one gives Null. Scaled integers become Numeric: a LONG holding 12345 with sqlscale -2 yields
// Numeric{12345, 2}, read as 123.45.
Value decode(const XSQLVAR& v, Transaction& tr) {
    if ((v.sqltype & 1) && *v.sqlind < 0) return Null{};
    const char* p = v.sqldata;
    switch (v.sqltype & ~1) {
        case SQL_TEXT: {
            // CHAR is padded to its length: blanks, or NUL bytes for OCTETS.
            const char pad = (v.sqlsubtype & 0xFF) == 1 ? '\0' : ' ';
            size_t len = static_cast<size_t>(v.sqllen);
            while (len > 0 && p[len - 1] == pad) --len;
            return std::string(p, len);
        }
        case SQL_VARYING: {
            short len;
            // memcpy instead of a cast, so no alignment of p is assumed; the first 2 bytes are the
            // length.
            std::memcpy(&len, p, 2);
            return std::string(p + 2, static_cast<size_t>(len));
        }
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64: {
            std::int64_t n = 0;
            if ((v.sqltype & ~1) == SQL_SHORT) {
                short s;
                std::memcpy(&s, p, 2);
                n = s;
            } else if ((v.sqltype & ~1) == SQL_LONG) {
                ISC_LONG l;
                std::memcpy(&l, p, 4);
                n = l;
            } else {
                std::memcpy(&n, p, 8);
            }
            if (v.sqlscale < 0) return Numeric{n, -v.sqlscale};
            return n;
        }
        case SQL_FLOAT: {
            float f;
            std::memcpy(&f, p, 4);
            return static_cast<double>(f);
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double d;
            std::memcpy(&d, p, 8);
            return d;
        }
        case SQL_TYPE_DATE: {
            std::tm t{};
            isc_decode_sql_date(reinterpret_cast<const ISC_DATE*>(p), &t);
            return Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            std::tm t{};
            isc_decode_timestamp(&ts, &t);
            // ISC_TIME counts ten-thousandths of a second, so the remainder modulo 10000 is the
            // part below a second that std::tm cannot hold.
            return Timestamp{Date{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday}, t.tm_hour, t.tm_min, t.tm_sec,
                             static_cast<int>(ts.timestamp_time % 10000)};
        }
        case SQL_TYPE_TIME: {
            ISC_TIME tm;
            std::memcpy(&tm, p, sizeof tm);
            std::tm t{};
            isc_decode_sql_time(&tm, &t);
            return Time{t.tm_hour, t.tm_min, t.tm_sec, static_cast<int>(tm % 10000)};
        }
        case SQL_BOOLEAN: return *reinterpret_cast<const unsigned char*>(p) != 0;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            // The column holds only an id; the contents are read now through the same transaction,
            // so the whole BLOB lands in the row as a string.
            return readBlob(tr, id);
        }
        // A type with no case here stops the row with an exception rather than produce a wrong
        // value.
        default: throw std::runtime_error("unsupported column type " + std::to_string(v.sqltype & ~1));
    }
}

// Gives the parameter the type of the value, so the server converts, not us.
void encode(XSQLVAR& v, std::vector<std::int64_t>& store, const Value& value) {
    // Kept before the type is overwritten, since the text branch chooses the subtype from it.
    const short originalType = static_cast<short>(v.sqltype & ~1);
    // Points sqldata at the parameter's own store instead of the buffer allocate sized for the
    // described type, so a value longer than the described column still fits; the extra word
    // covers sizes that are not multiples of 8.
    auto reserve = [&](size_t bytes) {
        store.assign(bytes / 8 + 1, 0);
        v.sqldata = reinterpret_cast<ISC_SCHAR*>(store.data());
    };
    // Null sets only the indicator; type and data are left as they are.
    if (value.isNull()) {
        *v.sqlind = -1;
        return;
    }
    *v.sqlind = 0;
    if (value.is<std::string>()) {
        const std::string& s = value.get<std::string>();
        // sqllen is a short, so 32767 bytes is the most a text parameter can announce.
        if (s.size() > 32767)
            throw std::length_error("Текст длиной " + std::to_string(s.size()) +
                                    " байт не помещается в поле: в нём не более 32767 байт.");
        // Sent as CHAR of the exact length, so no trailing blanks are added.
        reserve(s.size() + 1);
        std::memcpy(v.sqldata, s.data(), s.size());
        v.sqltype = SQL_TEXT | 1;
        v.sqllen = static_cast<short>(s.size());
        v.sqlscale = 0;
        // Keep the described character set; anything else passes as raw bytes.
        if (originalType != SQL_TEXT && originalType != SQL_VARYING) v.sqlsubtype = 0;
    } else if (value.is<bool>()) {
        reserve(1);
        *reinterpret_cast<unsigned char*>(v.sqldata) = value.get<bool>() ? 1 : 0;
        v.sqltype = SQL_BOOLEAN | 1;
        v.sqllen = 1;
        v.sqlscale = 0;
        v.sqlsubtype = 0;
    } else if (value.is<Time>()) {
        const Time& tm = value.get<Time>();
        std::tm t{};
        t.tm_hour = tm.hour;
        t.tm_min = tm.minute;
        t.tm_sec = tm.second;
        ISC_TIME out;
        isc_encode_sql_time(&t, &out);
        // The fraction is added in ten-thousandths after encoding, since std::tm carries whole
        // seconds only.
        out += static_cast<ISC_TIME>(tm.fraction);
        reserve(sizeof out);
        std::memcpy(v.sqldata, &out, sizeof out);
        v.sqltype = SQL_TYPE_TIME | 1;
        v.sqllen = sizeof out;
        v.sqlscale = 0;
    } else if (value.is<std::int64_t>() || value.is<Numeric>()) {
        std::int64_t units = 0;
        short scale = 0;
        if (value.is<Numeric>()) {
            units = value.get<Numeric>().units;
            // Numeric keeps a positive count of decimals while XSQLVAR wants a negative scale:
            // Numeric{12345, 2} is sent as INT64 12345 with sqlscale -2.
            scale = static_cast<short>(-value.get<Numeric>().scale);
        } else {
            // Plain integers go as INT64 with scale 0, leaving any narrowing to the column's type
            // to the server.
            units = value.toInt64();
        }
        reserve(8);
        std::memcpy(v.sqldata, &units, 8);
        v.sqltype = SQL_INT64 | 1;
        v.sqllen = 8;
        v.sqlscale = scale;
        v.sqlsubtype = 0;
    } else if (value.is<double>()) {
        const double d = value.get<double>();
        reserve(8);
        std::memcpy(v.sqldata, &d, 8);
        v.sqltype = SQL_DOUBLE | 1;
        v.sqllen = 8;
        v.sqlscale = 0;
        v.sqlsubtype = 0;
    } else if (value.is<Date>()) {
        const Date& d = value.get<Date>();
        std::tm t{};
        t.tm_year = d.year - 1900;
        t.tm_mon = d.month - 1;
        t.tm_mday = d.day;
        reserve(sizeof(ISC_DATE));
        isc_encode_sql_date(&t, reinterpret_cast<ISC_DATE*>(v.sqldata));
        v.sqltype = SQL_TYPE_DATE | 1;
        v.sqllen = sizeof(ISC_DATE);
        v.sqlscale = 0;
    } else if (value.is<Timestamp>()) {
        const Timestamp& ts = value.get<Timestamp>();
        std::tm t{};
        t.tm_year = ts.date.year - 1900;
        t.tm_mon = ts.date.month - 1;
        t.tm_mday = ts.date.day;
        t.tm_hour = ts.hour;
        t.tm_min = ts.minute;
        t.tm_sec = ts.second;
        ISC_TIMESTAMP out;
        isc_encode_timestamp(&t, &out);
        out.timestamp_time += static_cast<ISC_TIME>(ts.fraction);
        reserve(sizeof out);
        std::memcpy(v.sqldata, &out, sizeof out);
        v.sqltype = SQL_TIMESTAMP | 1;
        v.sqllen = sizeof out;
        v.sqlscale = 0;
    }
}

}  // namespace

Statement::Statement(Transaction& transaction) : transaction_(transaction) {}

// Prepares at once; the one-argument constructor leaves the statement unprepared until prepare is
// called.
Statement::Statement(Transaction& transaction, const std::string& sql) : transaction_(transaction) {
    prepare(sql);
}

Statement::~Statement() {
    // The transaction's open-cursor count is lowered only if the cursor belongs to its current
    // generation; for an ended transaction, Transaction::ended already reset the count.
    if (cursorOpen_ && !cursorClosedByTransactionEnd()) transaction_.cursorClosed();
    if (handle_) {
        ISC_STATUS_ARRAY status;
        // DSQL_drop releases the handle itself; the status is not checked, so a destructor never
        // throws here.
        isc_dsql_free_statement(status, &handle_, DSQL_drop);
    }
}

void Statement::prepare(const std::string& sql) {
    // Releases a cursor left open by the previous text before the handle is prepared again.
    close();
    ISC_STATUS_ARRAY status;
    // The handle is allocated once per Statement and reused by later prepare calls.
    if (!handle_) {
        isc_dsql_allocate_statement(status, transaction_.attachment().handle(), &handle_);
        checkStatus(status);
    }
    // Preparing needs an active transaction; start returns at once when one is active.
    transaction_.start();
    sql_ = sql;
    // Room for 20 columns first; a wider result shows in sqld after the prepare and is described
    // again.
    out_ = std::make_unique<Buffers>(20);
    // The length travels in 16 bits; a longer text goes as a zero-terminated
    // one (length 0), so it is never cut.
    if (sql.size() > 0xFFFF && sql.find('\0') != std::string::npos)
        throw std::invalid_argument("Текст запроса содержит нулевой байт.");
    // A 70000-byte text passes length 0 and is read up to the terminating NUL that c_str supplies.
    const auto length = static_cast<unsigned short>(sql.size() > 0xFFFF ? 0 : sql.size());
    isc_dsql_prepare(status, transaction_.handle(), &handle_, length, sql.c_str(), SQL_DIALECT_V6, out_->sqlda());
    checkStatus(status);
    // The prepare fills sqld even when sqln is too small, so a select of 25 columns gives sqld 25
    // against sqln 20 and triggers the resize and a second describe.
    if (out_->sqlda()->sqld > out_->sqlda()->sqln) {
        out_->resize(out_->sqlda()->sqld);
        isc_dsql_describe(status, &handle_, SQLDA_VERSION1, out_->sqlda());
        checkStatus(status);
    }
    // Described before the buffers ask every column for a null indicator.
    columns_.clear();
    for (int i = 0; i < out_->sqlda()->sqld; ++i) {
        const XSQLVAR& v = out_->sqlda()->sqlvar[i];
        columns_.push_back(Column{nameOf(v.sqlname, v.sqlname_length), nameOf(v.aliasname, v.aliasname_length),
                                  nameOf(v.relname, v.relname_length), static_cast<short>(v.sqltype & ~1),
                                  v.sqlscale, v.sqllen, v.sqlsubtype, (v.sqltype & 1) != 0});
    }
    out_->allocate();
    // The type decides how execute runs the statement.
    type_ = readType(status, &handle_);
    // The row starts as one default Value per column, before anything is fetched.
    row_.assign(columns_.size(), Value{});
    describeParams();
}

void Statement::describeParams() {
    ISC_STATUS_ARRAY status;
    // As on the output side, room for 10 parameters is tried first and the descriptor resized when
    // sqld reports more.
    in_ = std::make_unique<Buffers>(10);
    isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, in_->sqlda());
    checkStatus(status);
    if (in_->sqlda()->sqld > in_->sqlda()->sqln) {
        in_->resize(in_->sqlda()->sqld);
        isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, in_->sqlda());
        checkStatus(status);
    }
    in_->allocate();
    for (auto& ind : in_->indicators) ind = -1;  // unset parameters are null
}

// Zero before the first prepare, when no input descriptor exists.
int Statement::paramCount() const { return in_ ? in_->sqlda()->sqld : 0; }

void Statement::setParam(int index, const Value& value) {
    if (index < 0 || index >= paramCount()) throw std::out_of_range("no parameter " + std::to_string(index));
    XSQLVAR& v = in_->sqlda()->sqlvar[index];
    // A text for a BLOB parameter is written into a new BLOB and its id bound, instead of being
    // sent as CHAR.
    if ((v.sqltype & ~1) == SQL_BLOB && value.is<std::string>()) {
        encodeBlob(index, value.get<std::string>());
        return;
    }
    // Each parameter has its own store in in_->data, which encode points the XSQLVAR at.
    encode(v, in_->data[static_cast<size_t>(index)], value);
}

void Statement::setParams(const std::vector<Value>& values) {
    // A value left out would keep the one of the previous execution.
    if (static_cast<int>(values.size()) != paramCount())
        throw std::invalid_argument("Запросу нужно параметров: " + std::to_string(paramCount()) +
                                    ", передано: " + std::to_string(values.size()) + ".");
    for (size_t i = 0; i < values.size(); ++i) setParam(static_cast<int>(i), values[i]);
}

void Statement::encodeBlob(int index, const std::string& bytes) {
    // Creating a BLOB needs an active transaction; the BLOB belongs to it.
    transaction_.start();
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status, transaction_.attachment().handle(), transaction_.handle(), &blob, &id, 0, nullptr);
    checkStatus(status);
    // Segments are at most 32768 bytes so each length fits the unsigned short: 70000 bytes go as
    // 32768, 32768 and 4464. An empty text writes no segment and binds an empty BLOB.
    for (size_t at = 0; at < bytes.size(); at += 32768) {
        const auto chunk = static_cast<unsigned short>(std::min<size_t>(32768, bytes.size() - at));
        // A nonzero return is a failure; the blob is cancelled with a separate status so
        // checkStatus reports the write error.
        if (isc_put_segment(status, &blob, chunk, bytes.data() + at)) {
            ISC_STATUS_ARRAY ignored;
            isc_cancel_blob(ignored, &blob);
            checkStatus(status);
        }
    }
    isc_close_blob(status, &blob);
    checkStatus(status);
    XSQLVAR& v = in_->sqlda()->sqlvar[index];
    std::vector<std::int64_t>& store = in_->data[static_cast<size_t>(index)];
    // The id goes into the parameter's own store, one word more than its 8 bytes, and the variable
    // becomes a not-null BLOB.
    store.assign(sizeof id / 8 + 1, 0);
    v.sqldata = reinterpret_cast<ISC_SCHAR*>(store.data());
    std::memcpy(v.sqldata, &id, sizeof id);
    v.sqltype = SQL_BLOB | 1;
    v.sqllen = sizeof id;
    *v.sqlind = 0;
}

void Statement::execute() {
    if (!handle_) throw std::logic_error("statement not prepared");
    // Running again first closes the cursor of a previous run.
    close();
    transaction_.start();
    ISC_STATUS_ARRAY status;
    // No input descriptor is passed when the statement has no parameters.
    XSQLDA* in = paramCount() > 0 ? in_->sqlda() : nullptr;
    // A procedure with output columns returns one row from execute2 itself and has no cursor; the
    // row is decoded now and pendingProcedureRow_ makes the next fetch report it once.
    if (type_ == StatementType::ExecProcedure && !columns_.empty()) {
        isc_dsql_execute2(status, transaction_.handle(), &handle_, SQLDA_VERSION1, in, out_->sqlda());
        checkStatus(status);
        decodeRow();
        pendingProcedureRow_ = true;
        return;
    }
    isc_dsql_execute(status, transaction_.handle(), &handle_, SQLDA_VERSION1, in);
    checkStatus(status);
    // Only selects open a cursor; the transaction's generation is recorded so fetch and close can
    // tell a later commit or rollback.
    cursorOpen_ = type_ == StatementType::Select;
    if (cursorOpen_) {
        cursorGeneration_ = transaction_.generation();
        transaction_.cursorOpened();
    }
}

bool Statement::fetch() {
    // The procedure's row is already in row_, so the first fetch returns true without calling the
    // server and the second, with no cursor, returns false.
    if (pendingProcedureRow_) {
        pendingProcedureRow_ = false;
        return true;
    }
    if (!cursorOpen_) return false;
    // The engine closed this cursor when the transaction ended; the flag is cleared without
    // touching the transaction's count, which ended already reset.
    if (cursorClosedByTransactionEnd()) {
        cursorOpen_ = false;
        throw std::logic_error("Выборка оборвана: её транзакция завершилась. Запрос нужно выполнить заново.");
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS rc = isc_dsql_fetch(status, &handle_, SQLDA_VERSION1, out_->sqlda());
    // isc_dsql_fetch returns 100 when no rows remain; the cursor is closed at once so the
    // transaction's count drops.
    if (rc == 100) {
        close();
        return false;
    }
    checkStatus(status);
    decodeRow();
    return true;
}

void Statement::decodeRow() {
    // Each fetched row replaces row_ whole; BLOB columns are read from the server during this
    // loop.
    for (size_t i = 0; i < columns_.size(); ++i)
        row_[i] = decode(out_->sqlda()->sqlvar[static_cast<int>(i)], transaction_);
}

bool Statement::cursorClosedByTransactionEnd() const {
    // Closed by the engine once the transaction's generation moved past the one recorded by
    // execute.
    return cursorOpen_ && cursorGeneration_ != transaction_.generation();
}

void Statement::close() {
    // A held procedure row is dropped even when no cursor is open.
    pendingProcedureRow_ = false;
    if (!cursorOpen_) return;
    if (cursorClosedByTransactionEnd()) {
        cursorOpen_ = false;
        return;
    }
    cursorOpen_ = false;
    transaction_.cursorClosed();
    ISC_STATUS_ARRAY status;
    // DSQL_close closes only the cursor; the prepared statement stays usable for the next execute.
    isc_dsql_free_statement(status, &handle_, DSQL_close);
    checkStatus(status);
}

int Statement::columnIndex(std::string_view name) const {
    // Aliases are searched before field names, so an alias wins over another column's field name;
    // among equal names the first column is returned.
    for (size_t i = 0; i < columns_.size(); ++i)
        if (equalsNoCase(columns_[i].alias, name)) return static_cast<int>(i);
    for (size_t i = 0; i < columns_.size(); ++i)
        if (equalsNoCase(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
}

const Value& Statement::value(std::string_view name) const {
    const int i = columnIndex(name);
    if (i < 0) throw std::out_of_range("no field " + std::string(name));
    return row_[static_cast<size_t>(i)];
}

std::int64_t Statement::rowsAffected() {
    ISC_STATUS_ARRAY status;
    const char items[] = {isc_info_sql_records};
    char buffer[64] = {};
    // The reply starts with isc_info_sql_records and a 2-byte length, which p skips, then items,
    // each an item byte, a 2-byte length and a little-endian count, until isc_info_end.
    isc_dsql_sql_info(status, &handle_, sizeof items, items, sizeof buffer, buffer);
    checkStatus(status);
    if (buffer[0] != isc_info_sql_records) return 0;
    std::int64_t total = 0;
    const char* p = buffer + 3;
    while (*p != isc_info_end) {
        const char item = *p++;
        const short len = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        const std::int64_t count = isc_vax_integer(p, len);
        p += len;
        // Select counts are skipped, so after an update of 3 rows the total is 3.
        if (item == isc_info_req_insert_count || item == isc_info_req_update_count ||
            item == isc_info_req_delete_count)
            total += count;
    }
    return total;
}

}  // namespace vexo::fb

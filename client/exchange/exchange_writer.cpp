/*
 * Turns database query results into an exchange file: a header of named text elements, then one
 * row element per record with a child per column, all in Windows-1251. ExchangeDocument collects
 * output in buffer_, which is flushed to a QSaveFile once it passes kFlushAt and at save(). Calls
 * must run in the order the Part enum tracks: appendHeader while in Header, appendRows (the first
 * call closes HEADER and opens DATA), then save, which commits; a document destroyed before save
 * cancels the temporary file. Text values are escaped through a byte table, and any other value
 * goes through appendExchangeValue.
 */
#include "exchange_writer.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "regional_format.h"
#include "ui/app_error.h"

#include <QDir>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <variant>

namespace vexo::exchange {

namespace {

// The declared encoding matches the data::toCp1251 conversion every header value and query text
// goes through.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n";
// 1 MiB: once the buffer reaches this size after a row, it is written out and cleared.
constexpr size_t kFlushAt = 1 << 20;

// What a byte of a Windows-1251 text becomes in element content.
enum ByteClass : unsigned char { Plain, Lt, Gt, Amp, Cr, Refused };

constexpr std::array<unsigned char, 256> byteClasses() {
    std::array<unsigned char, 256> c{};
    // Every control byte below 0x20 is refused unless one of the next lines sets it again; only
    // tab, LF and CR are.
    for (int b = 0; b < 0x20; ++b) c[static_cast<size_t>(b)] = Refused;
    c['\t'] = Plain;
    c['\n'] = Plain;
    c['\r'] = Cr;  // a reader turns a bare CR into LF: only the reference keeps it
    c['<'] = Lt;
    c['>'] = Gt;  // also keeps "]]>" out of the text
    c['&'] = Amp;
    c[0x98] = Refused;  // no character in Windows-1251
    return c;
}
constexpr std::array<unsigned char, 256> kByteClass = byteClasses();

// Appends the text escaped; returns the position of a byte that no XML text
// can carry (a control character) or that is none of Windows-1251, -1 when
// every byte went in.
std::ptrdiff_t appendEscaped(std::string& out, std::string_view text) {
    // plainFrom marks the start of the run of Plain bytes not yet copied, so plain text is
    // appended in whole runs rather than byte by byte; for example "a<b" copies "a", then "&lt;",
    // then "b" at the end.
    size_t plainFrom = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char k = kByteClass[static_cast<unsigned char>(text[i])];
        if (k == Plain) continue;
        out.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (k) {
            case Lt: out.append("&lt;"); break;
            case Gt: out.append("&gt;"); break;
            case Amp: out.append("&amp;"); break;
            case Cr: out.append("&#13;"); break;
            // Only Refused reaches here; the bytes before it are already appended, and the caller
            // uses the returned index to name the byte.
            default: return static_cast<std::ptrdiff_t>(i);
        }
    }
    out.append(text.data() + plainFrom, text.size() - plainFrom);
    return -1;
}

// A control byte is shown by its decimal code, so 0x01 gives "код 1".
QString refusedByteText(unsigned char byte) {
    if (byte == 0x98) return QStringLiteral("байт 0x98, которого нет в кодировке Windows-1251");
    return QStringLiteral("управляющий символ с кодом %1").arg(byte);
}

// Only the last two digits are written, zero-padded: 7 gives "07" and 123 gives "23".
void appendTwo(std::string& out, int n) {
    out.push_back(static_cast<char>('0' + (n / 10) % 10));
    out.push_back(static_cast<char>('0' + n % 10));
}

void appendDateTime(std::string& out, int year, int month, int day, int hour, int minute, int second) {
    appendTwo(out, day);
    out.push_back('.');
    appendTwo(out, month);
    out.push_back('.');
    // The year is padded to four digits but not cut, so 5 gives "0005".
    char y[8];
    std::snprintf(y, sizeof y, "%04d", year);
    out.append(y);
    out.push_back(' ');
    appendTwo(out, hour);
    out.push_back(':');
    appendTwo(out, minute);
    out.push_back(':');
    appendTwo(out, second);
}

void appendInteger(std::string& out, std::int64_t n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr);
}

// Five decimals and a point, rounding half away from zero: exact numerics
// with more decimals than the comma form is kept for.
void appendFiveDecimals(std::string& out, const fb::Numeric& n) {
    // The magnitude is taken in unsigned arithmetic, so the most negative int64 negates without
    // overflow.
    const bool negative = n.units < 0;
    std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(n.units) : static_cast<std::uint64_t>(n.units);
    int scale = n.scale;
    // Scales above 5 are first cut to five decimals, rounding on the dropped digits: units 1234567
    // at scale 7 gives divisor 100 and rest 67; since 67 ≥ 33 the result is 12346, later written
    // as "0.12346".
    if (scale > 5) {
        std::uint64_t divisor = 1;
        for (; scale > 5; --scale) divisor *= 10;
        const std::uint64_t rest = m % divisor;
        // rest ≥ divisor − rest means the dropped part is at least half, so exact halves round up
        // in magnitude, away from zero once the sign is added.
        m = m / divisor + (rest >= divisor - rest ? 1 : 0);
    }
    // Scales below 5 are widened instead: units 125 at scale 2 gives pow 1000, 125000 units of
    // 10^-5, written as "1.25000".
    std::uint64_t pow = 1;
    for (int i = scale; i < 5; ++i) pow *= 10;
    // m × 10^-scale = (m × pow) × 10^-5, the product in 128 bits.
    const unsigned __int128 units = static_cast<unsigned __int128>(m) * pow;
    const std::uint64_t whole = static_cast<std::uint64_t>(units / 100000);
    const std::uint64_t fraction = static_cast<std::uint64_t>(units % 100000);
    // A value that rounds to zero loses its sign: −0.000001 at scale 6 becomes "0.00000", not
    // "-0.00000".
    if (negative && units != 0) out.push_back('-');
    char digits[32];
    auto r = std::to_chars(digits, digits + sizeof digits, whole);
    out.append(digits, r.ptr);
    char tail[8];
    std::snprintf(tail, sizeof tail, ".%05llu", static_cast<unsigned long long>(fraction));
    out.append(tail);
}

void appendDouble(std::string& out, double d) {
    char digits[400];
    // Fixed notation with five decimals; 400 characters hold the longest double, whose integer
    // part has 309 digits.
    const auto r = std::to_chars(digits, digits + sizeof digits, d, std::chars_format::fixed, 5);
    out.append(digits, r.ptr);
}

// XML names as the database gives them: Latin letters, digits, "_", "-", ".".
bool plainXmlName(const std::string& name) {
    if (name.empty()) return false;
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    // An underscore counts as a letter, so a name may start with it, but never with a digit, "-"
    // or ".".
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

std::string elementName(const QString& name, const QString& what) {
    // Names are trimmed and upper-cased first, so " code " becomes "CODE"; the UTF-8 form refuses
    // any non-Latin letter, because plainXmlName accepts only ASCII.
    const std::string n = name.trimmed().toUpper().toStdString();
    if (!plainXmlName(n))
        throw AppError(QStringLiteral("Имя \"%1\" (%2) не может быть именем элемента файла обмена.").arg(name, what));
    return n;
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

void appendExchangeValue(std::string& out, const fb::Value& value) {
    std::visit(
        [&out](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // NULL appends nothing, which appendRows writes as an empty element.
            if constexpr (std::is_same_v<T, fb::Null>) {
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                appendInteger(out, v);
            } else if constexpr (std::is_same_v<T, fb::Numeric>) {
                // Scale 1 to 4 goes to the regional comma form, while scale 5 and above goes to
                // the five-decimal point form.
                if (v.scale <= 0) appendInteger(out, v.units);
                else if (v.scale <= 4) appendRegionalNumber(out, v);
                else appendFiveDecimals(out, v);
            } else if constexpr (std::is_same_v<T, double>) {
                appendDouble(out, v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.append(v);
            } else if constexpr (std::is_same_v<T, fb::Date>) {
                appendDateTime(out, v.year, v.month, v.day, 0, 0, 0);
            } else if constexpr (std::is_same_v<T, fb::Timestamp>) {
                appendDateTime(out, v.date.year, v.date.month, v.date.day, v.hour, v.minute, v.second);
            } else if constexpr (std::is_same_v<T, fb::Time>) {
                // A time of day is a moment of the day dates count from.
                appendDateTime(out, 1899, 12, 30, v.hour, v.minute, v.second);
            } else if constexpr (std::is_same_v<T, bool>) {
                out.append(v ? "True" : "False");
            }
        },
        value.storage());
}

std::string FormatExchangeValue(const fb::Value& value) {
    std::string out;
    appendExchangeValue(out, value);
    return out;
}

ExchangeDocument::ExchangeDocument(const QString& path) : path_(path), file_(path) {
    if (!file_.open(QIODevice::WriteOnly))
        throw AppError(QStringLiteral("Не удалось создать файл \"%1\": %2").arg(nativePath(path), file_.errorString()));
    // The reserve goes 64 KiB past the flush threshold, giving room for the row that crosses it.
    buffer_.reserve(kFlushAt + (64 << 10));
    buffer_.append(kDeclaration);
    buffer_.append("<EGRUL><HEADER>");
}

ExchangeDocument::~ExchangeDocument() {
    // Not saved: the temporary file goes, the target stays as it was.
    if (part_ != Part::Saved) file_.cancelWriting();
}

void ExchangeDocument::appendHeader(const QString& name, const QString& value) {
    // Header elements are accepted only before the first appendRows or save, which both move part_
    // past Header.
    if (part_ != Part::Header) throw std::logic_error("exchange file: a header element after the rows");
    const std::string tag = elementName(name, QStringLiteral("элемент заголовка"));
    const std::string text = data::toCp1251(value);
    // An empty value, including one that converts to no bytes, is written as a self-closing
    // element.
    if (text.empty()) {
        buffer_ += "<" + tag + "/>";
        return;
    }
    buffer_ += "<" + tag + ">";
    const std::ptrdiff_t bad = appendEscaped(buffer_, text);
    // The throw comes after the opening tag and part of the value are already in buffer_.
    if (bad >= 0)
        throw AppError(QStringLiteral("Значение \"%1\" заголовка файла обмена содержит %2.")
                           .arg(name, refusedByteText(static_cast<unsigned char>(text[static_cast<size_t>(bad)]))));
    buffer_ += "</" + tag + ">";
}

void ExchangeDocument::enterData() {
    if (part_ == Part::Saved) throw std::logic_error("exchange file: rows after the save");
    // The closing and opening tags are written once; later calls in Data do nothing.
    if (part_ == Part::Header) {
        buffer_.append("</HEADER><DATA>");
        part_ = Part::Data;
    }
}

void ExchangeDocument::flush() {
    if (buffer_.empty()) return;
    const qint64 size = static_cast<qint64>(buffer_.size());
    // A short write throws before the clear, so the buffer keeps its bytes.
    if (file_.write(buffer_.data(), size) != size)
        throw AppError(QStringLiteral("Ошибка записи в файл \"%1\": %2").arg(nativePath(path_), file_.errorString()));
    buffer_.clear();
}

qint64 ExchangeDocument::appendRows(fb::Transaction& transaction, const QString& table, const QString& select) {
    enterData();
    // The row and column tags are built once per call, before fetching, and each column tag is
    // checked by elementName.
    const std::string row = elementName(table, QStringLiteral("таблица"));
    const std::string rowOpen = "<" + row + ">", rowClose = "</" + row + ">";
    fb::Statement st(transaction, data::toCp1251(select));
    st.execute();
    struct Tags {
        std::string open, close, empty;
    };
    std::vector<Tags> tags;
    for (const fb::Column& c : st.columns()) {
        // The alias names the element when the select gives one; otherwise the column's own name
        // does.
        const std::string& field = c.alias.empty() ? c.name : c.alias;
        const std::string n = elementName(data::fromCp1251(field), QStringLiteral("поле таблицы ") + table);
        tags.push_back({"<" + n + ">", "</" + n + ">", "<" + n + "/>"});
    }
    qint64 written = 0;
    while (st.fetch()) {
        buffer_ += rowOpen;
        const std::vector<fb::Value>& values = st.row();
        // values[i] is matched to tags[i], which was built from st.columns() in the same order.
        for (size_t i = 0; i < values.size(); ++i) {
            const fb::Value& v = values[i];
            if (v.isNull()) {
                buffer_ += tags[i].empty;
            } else if (v.is<std::string>()) {
                const std::string& text = v.get<std::string>();
                // An empty string is written like NULL, as a self-closing element.
                if (text.empty()) {
                    buffer_ += tags[i].empty;
                    continue;
                }
                buffer_ += tags[i].open;
                const std::ptrdiff_t bad = appendEscaped(buffer_, text);
                // written + 1 is the 1-based number of the failing record within this table.
                if (bad >= 0)
                    throw AppError(QStringLiteral("Поле %1 записи %2 таблицы %3 содержит %4: такое значение в файл "
                                                  "обмена не записывается. Исправьте его и повторите выгрузку.")
                                       .arg(data::fromCp1251(st.columns()[i].alias))
                                       .arg(written + 1)
                                       .arg(table.toUpper())
                                       .arg(refusedByteText(static_cast<unsigned char>(text[static_cast<size_t>(bad)]))));
                buffer_ += tags[i].close;
            } else {
                buffer_ += tags[i].open;
                appendExchangeValue(buffer_, v);
                buffer_ += tags[i].close;
            }
        }
        buffer_ += rowClose;
        ++written;
        ++rows_;
        // The size is checked only after a whole row, so the buffer can pass kFlushAt by up to one
        // row.
        if (buffer_.size() >= kFlushAt) flush();
        // rows_ counts across every appendRows call on the document, so progress fires at each
        // 1000 rows overall, not per table.
        if (progress && rows_ % kProgressEvery == 0) progress(rows_);
    }
    return written;
}

void ExchangeDocument::save() {
    // enterData here keeps the structure whole even when no rows were written: HEADER is closed
    // and an empty DATA opened.
    enterData();
    buffer_.append("</DATA></EGRUL>\r\n");
    flush();
    if (!file_.commit())
        throw AppError(QStringLiteral("Не удалось записать файл \"%1\": %2").arg(nativePath(path_), file_.errorString()));
    // part_ becomes Saved only after a successful commit, so if commit throws, the destructor
    // still cancels the temporary file.
    part_ = Part::Saved;
}

std::unique_ptr<ExchangeDocument> CreateExchangeDocument(const QString& path) {
    return std::make_unique<ExchangeDocument>(path);
}

void AppendTextElement(ExchangeDocument& document, const QString& name, const QString& value) {
    document.appendHeader(name, value);
}

qint64 AppendTableRows(ExchangeDocument& document, data::TfDM& dm, const QString& table, const QString& select) {
    // touch runs only when every row was written; an exception from appendRows skips it.
    const qint64 rows = document.appendRows(dm.transaction(), table, select);
    dm.touch();
    return rows;
}

void SaveExchangeDocument(ExchangeDocument& document) { document.save(); }

}  // namespace vexo::exchange

/*
 * Reads an exchange file again, apart from the parser, to quote it in error messages. walk streams
 * the file through iconv into characters, and LineCounter turns those characters into lines and
 * columns the way the parser counts them. The SourceFile methods end the walk as soon as they have
 * what they need. excerpt collects a window of one line, and firstUndecodable records where the
 * first undecodable bytes stand. holdsNoElement instead scans raw bytes for anything beyond
 * blanks, declarations and comments.
 */
#include "source_excerpt.h"

#include <QFile>

#include <iconv.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace vexo::exchange {

namespace {

// Decodes the file piece by piece into characters; bytes that do not decode
// are handed to `onBad` (which may end the walk by returning false) and then
// stand as "?". `onChar` returns false to end the walk.
void walk(const QString& path, const QString& encoding, const std::function<bool(QChar)>& onChar,
          const std::function<bool(const QByteArray&)>& onBad) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray from = encoding.isEmpty() ? QByteArray("UTF-8") : encoding.toLatin1();
    iconv_t cd = iconv_open("UTF-8", from.constData());
    // An encoding iconv does not know falls back to ISO-8859-1, which maps every byte to a
    // character, so the walk still runs.
    if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "ISO-8859-1");
    // Close runs iconv_close on every return path of walk, including those from inside the loops.
    struct Close {
        iconv_t cd;
        ~Close() { iconv_close(cd); }
    } close{cd};

    QByteArray pending;
    std::vector<char> out(1 << 16);
    const auto hand = [&](const char* begin, const char* end) {
        // iconv writes whole UTF-8 characters into out, so each piece it produced decodes on its
        // own and is passed on character by character.
        for (QChar ch : QString::fromUtf8(begin, end - begin))
            if (!onChar(ch)) return false;
        return true;
    };
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray chunk = file.read(1 << 16);
        // An empty read marks the end, but the loop body still runs once more. Bytes left in
        // pending from the last chunk are then tried with atEnd set, so a character cut off at the
        // end of the file counts as bad.
        atEnd = chunk.isEmpty();
        pending += chunk;
        char* src = pending.data();
        size_t left = static_cast<size_t>(pending.size());
        while (left > 0) {
            char* dst = out.data();
            size_t room = out.size();
            // iconv advances src, left, dst and room past what it converted.
            const size_t rc = iconv(cd, &src, &left, &dst, &room);
            if (!hand(out.data(), dst)) return;
            // On success, or when out filled up (E2BIG), the converted part has already been
            // handed on, and the inner loop goes on with what is left.
            if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
            if (errno == EINVAL && !atEnd) break;  // a character cut by the chunk: read on
            // This is EILSEQ, or EINVAL at the end of the file. Up to four bytes from the fault go
            // to onBad, and one "?" stands for them. Only the first byte is then skipped, so
            // decoding resumes right after it.
            const QByteArray bad(src, static_cast<qsizetype>(std::min<size_t>(left, 4)));
            if (!onBad(bad) || !onChar(QChar('?'))) return;
            ++src;
            --left;
            // Resets the converter's shift state after the skipped byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        // Whatever iconv did not convert (a character cut by the chunk) moves to the front of the
        // next chunk.
        pending = QByteArray(src, static_cast<qsizetype>(left));
    }
}

// Lines as the parser counts them: CR LF, LF and a lone CR each end one.
class LineCounter {
public:
    // False for the characters that only end a line.
    bool step(QChar ch) {
        // The LF of a CR LF pair was already counted at the CR, so it only clears the flag and
        // ends no second line.
        if (ch == '\n' && afterCr_) {
            afterCr_ = false;
            return false;
        }
        afterCr_ = ch == '\r';
        if (ch == '\n' || ch == '\r') {
            ++line_;
            column_ = 1;
            return false;
        }
        ++column_;
        return true;
    }
    int line() const { return line_; }
    int column() const { return column_; }  // of the next character

private:
    int line_ = 1;
    int column_ = 1;
    bool afterCr_ = false;
};

QString hexBytes(const QByteArray& bytes) {
    QStringList parts;
    for (char b : bytes)
        parts << "0x" + QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QChar('0')).toUpper();
    return parts.join(' ');
}

}  // namespace

SourceFile::SourceFile(QString path, QString encoding) : path_(std::move(path)), encoding_(std::move(encoding)) {}

QString SourceFile::excerpt(int line, int column, int radius) const {
    // Example: column 10 with radius 3 gives first 7 and last 10 + 3 - 1 = 12. A window that would
    // start before the line does is clamped at column 1.
    const int first = std::max(1, column - radius);
    const int last = column + radius - 1;
    QString text;
    LineCounter at;
    walk(
        path_, encoding_,
        [&](QChar ch) {
            // Once the wanted line is passed the walk ends. The column is read before step moves
            // it, so col belongs to ch itself.
            if (at.line() > line) return false;
            const int col = at.column();
            const bool onLine = at.line() == line;
            // step returns false for line endings, so they are never copied.
            if (at.step(ch) && onLine && col >= first && col <= last) text += ch;
            // Ends the walk once the window's last column is passed on the wanted line.
            return !(onLine && col > last);
        },
        [](const QByteArray&) { return true; });
    return text;
}

std::optional<SourceFile::Undecodable> SourceFile::firstUndecodable() const {
    std::optional<Undecodable> found;
    LineCounter at;
    walk(
        path_, encoding_, [&](QChar ch) { return at.step(ch), true; },
        [&](const QByteArray& bytes) {
            // The parser names the byte and the next few; the first is the fault.
            found = Undecodable{at.line(), at.column(), hexBytes(bytes.left(1))};
            return false;
        });
    return found;
}

bool SourceFile::holdsNoElement() const {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 kLook = 1 << 20;
    // Only files up to 1 MiB are scanned. A bigger or unreadable file answers false, as does an
    // unclosed declaration or comment.
    if (file.size() > kLook) return false;
    QByteArray text = file.readAll();
    // A UTF-8 byte order mark is skipped before the scan.
    if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
    qsizetype i = 0;
    while (i < text.size()) {
        const char ch = text[i];
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n') {
            ++i;
        } else if (text.mid(i, 2) == "<?") {
            const qsizetype end = text.indexOf("?>", i + 2);
            if (end < 0) return false;
            i = end + 2;
        } else if (text.mid(i, 4) == "<!--") {
            const qsizetype end = text.indexOf("-->", i + 4);
            if (end < 0) return false;
            i = end + 3;
        } else {
            // Anything else, such as an element's "<" or plain text, means the file may hold an
            // element.
            return false;
        }
    }
    return true;
}

}  // namespace vexo::exchange

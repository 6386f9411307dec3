#pragma once

#include <QString>

#include <optional>

namespace vexo::exchange {

// The text of an exchange file as the error messages quote it, read again
// after the parser has given up: decoded in the file's own encoding, line by
// line, without holding the whole file (it may be one line of 100 MB).
class SourceFile {
public:
    // An empty encoding means UTF-8, the default of XML.
    SourceFile(QString path, QString encoding);

    // Characters of line `line` (1-based) from `radius` before column
    // `column` (1-based) to `radius` after it; bytes that do not decode
    // show as "?".
    QString excerpt(int line, int column, int radius) const;

    // The first bytes the encoding cannot decode: where they stand and what
    // they are ("0x98"), for a decoder that fails ahead of the parser.
    struct Undecodable {
        int line = 0;
        int column = 0;
        QString bytes;
    };
    std::optional<Undecodable> firstUndecodable() const;

    // True when the file holds no element at all: nothing but the
    // declaration, comments and blanks.
    bool holdsNoElement() const;

private:
    QString path_;
    QString encoding_;
};

}  // namespace vexo::exchange

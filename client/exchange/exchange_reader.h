#pragma once

#include "ui/app_error.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vexo::exchange {

// One column element of a row: its name and text as the file gives them (UTF-8).
struct ExchangeField {
    std::string name;
    std::string text;
};

// One row element of DATA, handed on as soon as it has been read.
struct ExchangeRow {
    std::string table;  // the element's name as written
    std::vector<ExchangeField> fields;
    bool hasContent = false;  // false: the element has no child nodes, there is nothing to load
    int position = 0;         // 1-based among the children of DATA
};

// The row element written back as XML text, for the result log.
QString rowXml(const ExchangeRow& row);

// What the file says besides its rows.
struct ExchangeHeader {
    QString headerXml;               // the HEADER element as XML text
    std::optional<QString> version;  // VERSION_SPR, when asked for
    int childCount = 0;              // children of DATA: the steps of the progress bar
};

// A file that cannot be loaded at all: the text is what the user is told.
class ExchangeFileError : public AppError {
public:
    using AppError::AppError;
};

// Reads an exchange file as a stream (libxml2's reader: no tree of the whole
// document, whatever encoding libxml2 decodes, no DTD loaded, no external
// entity resolved, entity expansion bounded by the parser's limits) and
// checks its structure: it parses, has a root, a HEADER, with `references`
// a VERSION_SPR, a DATA with children. The sections are found anywhere in
// the document, in any order. Rows are handed to `onRow` in document order
// while the file is read, so a fault found later (or a structural check
// that fails at the end) comes after some rows were handed on: the caller
// keeps them aside until read() returns. `onRow` may throw to stop reading.
class ExchangeReader {
public:
    explicit ExchangeReader(QString path) : path_(std::move(path)) {}

    ExchangeHeader read(bool references, const std::function<void(ExchangeRow&&)>& onRow);

    // The parse-error message: "Ошибка в строке L, позиция C (excerpt):\r\nreason".
    static QString parseErrorText(int line, int column, const QString& excerpt, const QString& reason);
    // How much of the offending source line the message quotes: this many
    // characters either side of the column.
    static constexpr int kExcerptRadius = 60;

private:
    QString path_;
};

}  // namespace vexo::exchange

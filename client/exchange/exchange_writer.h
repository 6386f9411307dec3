#pragma once

#include "fb/value.h"

#include <QSaveFile>
#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace vexo::data {
class TfDM;
}
namespace vexo::fb {
class Transaction;
}

namespace vexo::exchange {

// The sender texts of the three kinds of exchange file.
inline const QString kDataSender = QStringLiteral("Ривента версии 3.78");
inline const QString kReferenceSender = QStringLiteral("Ривента версии 3.78 [справочники]");
inline const QString kStructureSender = QStringLiteral("Ривента версии 3.78 [структура таблиц]");

// The text of a column value in an exchange file, Windows-1251, before XML
// escaping: integers as they are; exact numerics with one to four decimals
// by their shortest exact text with the decimal comma ("12,5"); floating
// point and exact numerics with more decimals with exactly five decimals
// and a point ("12.50000"); dates, times and timestamps as
// "DD.MM.YYYY HH:NN:SS" (a date at midnight, a time on 30.12.1899); text as
// stored; NULL empty.
std::string FormatExchangeValue(const fb::Value& value);
void appendExchangeValue(std::string& out, const fb::Value& value);

// An exchange file being written: the declaration line, then
// <EGRUL><HEADER>…</HEADER><DATA>…</DATA></EGRUL> on one line. It streams
// into a temporary file beside the target, so that any number of rows costs
// little memory, and replaces the target only when saved complete: a failure
// or a stop on the way leaves the old file as it was and no new one.
// Header elements come first; the first rows close the header.
class ExchangeDocument {
public:
    // Rows between two calls of `progress`.
    static constexpr qint64 kProgressEvery = 1000;

    // Opens the temporary file; AppError when it cannot be created.
    explicit ExchangeDocument(const QString& path);
    ~ExchangeDocument();
    ExchangeDocument(const ExchangeDocument&) = delete;
    ExchangeDocument& operator=(const ExchangeDocument&) = delete;

    const QString& path() const { return path_; }
    qint64 rowsWritten() const { return rows_; }

    // <name>value</name> as the last child of HEADER.
    void appendHeader(const QString& name, const QString& value);
    // Runs the select and writes one row element named after the table (in
    // capitals) per record, a child per column in the select's order, named
    // after the column. Returns the rows written.
    qint64 appendRows(fb::Transaction& transaction, const QString& table, const QString& select);
    // Closes the document and puts it in place of the target.
    void save();

    // Called with the rows written so far, every kProgressEvery rows; what
    // it throws stops the writing and leaves the target untouched.
    std::function<void(qint64 rows)> progress;

private:
    enum class Part { Header, Data, Saved };
    void enterData();
    void flush();

    QString path_;
    QSaveFile file_;
    std::string buffer_;
    Part part_ = Part::Header;
    qint64 rows_ = 0;
};

// The writing steps every exchange file goes through, in this order: the
// document, its header elements, its rows table after table, the save.
std::unique_ptr<ExchangeDocument> CreateExchangeDocument(const QString& path);
void AppendTextElement(ExchangeDocument& document, const QString& name, const QString& value);
qint64 AppendTableRows(ExchangeDocument& document, data::TfDM& dm, const QString& table, const QString& select);
void SaveExchangeDocument(ExchangeDocument& document);

}  // namespace vexo::exchange

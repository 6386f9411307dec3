#pragma once

#include "fb/value.h"

#include <QString>

#include <string_view>

namespace vexo::exchange {

// Type codes of RDB$FIELDS.RDB$FIELD_TYPE.
namespace field_type {
constexpr int kSmallint = 7;
constexpr int kInteger = 8;
constexpr int kFloat = 10;
constexpr int kDFloat = 11;
constexpr int kDate = 12;
constexpr int kTime = 13;
constexpr int kChar = 14;
constexpr int kBigint = 16;
constexpr int kBoolean = 23;
constexpr int kDouble = 27;
constexpr int kTimestamp = 35;
constexpr int kVarchar = 37;
constexpr int kCstring = 40;
constexpr int kBlob = 261;
}  // namespace field_type

// A column of a table as the server's catalogue describes it.
struct CatalogueColumn {
    QString name;        // as the catalogue spells it
    int type = 0;        // RDB$FIELD_TYPE
    int subType = 0;     // BLOB: 1 for text
    int scale = 0;       // 0, or minus the number of decimals
    int length = 0;      // characters of a text column
    bool notNull = false;

    bool isText() const;
};

// What a file's text stands for in a column: the value, or why it cannot be
// stored there (the text names the column and the value).
struct Decoded {
    fb::Value value;
    QString refusal;
    bool ok() const { return refusal.isEmpty(); }
};

// The text of a column element converted to the column's type, exactly:
// numbers with "." or ",", dates in the writer's form "DD.MM.YYYY HH:NN:SS"
// (the time may be left out), text in Windows-1251 within the column's
// width. An empty text is NULL, except in a NOT NULL text column, where it
// is the empty text (NULL would be refused by the server). A number that
// does not fit, has more decimals than the column, a date that does not
// exist, a text too long or with a character Windows-1251 lacks: refused.
// `fieldName` is the column as the file names it (UTF-8).
Decoded decodeExchangeValue(const CatalogueColumn& column, std::string_view fieldName, std::string_view utf8);

// Text in the writer's date form as a timestamp; false when it is not one.
bool parseExchangeDateTime(std::string_view text, fb::Timestamp& out);

}  // namespace vexo::exchange

#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace vexo::startup {

// Russian text for a database server status code; empty when the code is not known.
QString errorTextForCode(long statusCode);

// The code of a status vector (its codes in order, general to particular)
// that names the mistake most exactly: the frames of a statement's errors
// ("Dynamic SQL Error", "SQL error code") and the lines that only give
// particulars (lengths, key values, transaction numbers, the procedure trace)
// are passed over, and of the rest the last one is taken. So a value too long
// for its column reads the same whether it came as a parameter or a literal.
long mostSpecificCode(const std::vector<long>& codes);

// The table as compiled in: "code<TAB>text" lines in UTF-8, "#" comments.
QByteArray errorTextsData();

}  // namespace vexo::startup

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexo::test {

// 1 500 more rows of table 3 for the institution 010101 in the first
// quarter of the demo's last year (UTF-8 SQL): enough for an export to be
// stopped on the way.
inline const char* const kManyRows =
    "execute block as declare y integer; declare i integer = 100; begin "
    "select max(god) from tbl where ntbl = 1 into :y; "
    "while (i < 1600) do begin "
    "insert into tbl (ntbl, lpu, period, god, \"ROW\", n1) values (3, '010101', 'I  ', :y, :i, :i); "
    "i = i + 1; end end";

// What xmllint says against a file; empty when it is well formed.
QString xmllintProblems(const QString& path);
// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Names of the files of a folder, sorted.
QStringList filesIn(const QString& folder);
// Text in UTF-8 as Windows-1251 bytes.
QByteArray cp1251Bytes(const QString& text);

}  // namespace vexo::test

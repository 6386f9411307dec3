#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vexo::test {

// What xmllint says against a file; empty when it is well formed.
QString xmllintProblems(const QString& path);
// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Names of the files of a folder, sorted.
QStringList filesIn(const QString& folder);
// Text in UTF-8 as Windows-1251 bytes.
QByteArray cp1251Bytes(const QString& text);

}  // namespace vexo::test

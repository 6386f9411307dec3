#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vexo::test {

// Documents read back by LibreOffice (headless, a profile of its own): the
// files converted in one call into `outDir` with the given filter ("txt:Text",
// "csv"); the texts come back in the order of `files` (UTF-8 read). HTML
// files are read with the Writer's HTML filter. `locale` ("ru-RU") is the
// office's locale (decimal separator and the like); empty: the machine's.
std::vector<QString> convertWithOffice(const QStringList& files, const QString& outDir, const QString& filter,
                                       const QString& locale = {});
inline std::vector<QString> convertToText(const QStringList& files, const QString& outDir) {
    return convertWithOffice(files, outDir, QStringLiteral("txt:Text (encoded):UTF8"));
}

}  // namespace vexo::test

namespace vexo::test {

// The tables of a page as LibreOffice wrote it: tables, rows, cell texts
// (tags dropped, entities decoded, blanks collapsed).
using PageTable = std::vector<QStringList>;
std::vector<PageTable> tablesOfPage(const QString& html);
// The rows of a CSV text as LibreOffice writes it (comma, quoted fields).
std::vector<QStringList> csvRows(const QString& csv);
// The XML parts of an office package that xmllint finds not well formed,
// each with what it says; empty for a sound package.
QStringList malformedParts(const QString& package);

}  // namespace vexo::test

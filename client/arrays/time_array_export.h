#pragma once

#include <QString>
#include <QStringList>

namespace vexo::grid {
class TDBGridEh;
}

namespace vexo::arrays {

// What the documents of the two time arrays say above the table.
struct TimeArrayHeadings {
    QString tableName;
    QString territoryName;
    QString territoryCode;
    int year = 0;
    QString rowLabel;     // "хирургические (003)", or "001"
    QString columnLabel;  // the territorial array's column; empty for the row time array

    // "РИВЕНТА", the table, the territory, the year, the row (and the column).
    QStringList paragraphs() const;
    // The one line of the web page.
    QString webLine() const;
};

// The grid (its selection, or all of it) as rich text at `path`, the last
// row bold, and as a Windows-1251 web page. Throw office::OfficeError.
void writeTimeArrayRtf(const grid::TDBGridEh& grid, const TimeArrayHeadings& headings, const QString& path);
void writeTimeArrayHtml(const grid::TDBGridEh& grid, const TimeArrayHeadings& headings, const QString& path);

// The message for a document that cannot be written (open in `application`).
QString lockedDocumentText(const QString& fileName, const QString& application = QStringLiteral("MS Word"));

}  // namespace vexo::arrays

namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// "MS Word" (`word`) or "Internet Explorer" of a time array: temp.rtf or
// temp.htm in the program folder, opened by the desktop.
void exportTimeArray(workspace::TfMain& main, const grid::TDBGridEh& grid, const TimeArrayHeadings& headings,
                     bool word);

}  // namespace vexo::arrays

#pragma once

#include <QString>

#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::arrays {

// A territory that has entered rows of a table.
struct ReportingTerritory {
    QString code;  // KODIF.A
    QString name;  // B, or the full name B1
};

// The territories with at least one TBL row of `table` for the padded period
// code and year, one line per codifier code (two entries of one name are two
// lines), ordered by name and code.
std::vector<ReportingTerritory> reportingTerritories(data::TfDM& dm, int table, const QString& periodCode, int year,
                                                     bool fullNames);

// A table of a theme that a territory has filled.
struct FilledTable {
    QString title;  // TBLNAME.B
    QString formKod;
    QString tblKod;
    int table = 0;  // NTBL
};

// The tables of theme `theme` whose row "001" the territory has entered in
// TBL for the padded period code and year, each once.
std::vector<FilledTable> filledTables(data::TfDM& dm, int theme, const QString& territory, const QString& periodCode,
                                      int year);

}  // namespace vexo::arrays

#pragma once

#include <QString>

#include <vector>

namespace vexo::control {

// A cell KONT names among the values of a violation:
// "ф.01200 т.1000 стр.001 гр.4 = 15", with " за 2023 г." for another year
// and " (010102)" for another institution.
struct CellPlace {
    QString form5;  // the first five characters of the form code
    QString tbl4;   // characters 3 to 6 of the table code
    QString row;
    int column = 0;
    int year = 0;   // 0: the year of the run
    QString lpu;    // empty: the institution of the run
};

std::vector<CellPlace> cellsNamed(const QString& nums);

}  // namespace vexo::control

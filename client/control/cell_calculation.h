#pragma once

#include "control_run.h"

#include <QString>

#include <optional>

namespace vexo::control {

// The reference of a cell as calculation formulas write it: the first three
// characters of the form code, characters 3 to 6 of the table code, the row
// code and the column of field Nk in two digits: "041,1000,001,03". Empty
// for a field that is no numeric column.
QString cellReference(const QString& formKod, const QString& tblKod, const QString& row, const QString& field);

struct CellFormula {
    long long number = 0;
    QString text;  // POKAZC.A2
};

// One cell calculated, or only its formula looked up: the first formula of
// the table's USLC ranges, in range order and by ascending number, whose
// text holds the cell's reference.
class CellCalculation {
public:
    explicit CellCalculation(data::TfDM& dm) : dm_(dm), run_(dm, RunMode::Count) {}

    std::optional<CellFormula> find(int table, const QString& reference);
    bool hasData(const ControlTable& table, const ControlScope& scope) { return run_.dataCount(table, scope) > 0; }
    void calculate(const ControlScope& scope, const CellFormula& formula) { run_.calculate(scope, formula.number); }

    // "формула подсчета 00360001 (030,3600,001,03)"
    static QString caption(const CellFormula& formula, const QString& reference);

private:
    data::TfDM& dm_;
    ControlRun run_;
};

}  // namespace vexo::control

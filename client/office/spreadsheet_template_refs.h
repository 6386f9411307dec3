#pragma once

#include <QString>
#include <QStringView>

#include <functional>

// Cell addresses and the references inside formulas and range lists of both
// spreadsheet families, so that a deleted column or a copied formula moves
// every reference the way a spreadsheet program would.
namespace vexo::office::sheetrefs {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

QString columnName(int column);                    // 1 → "A", 27 → "AA"
QString cellName(int row, int column);             // "B10"
// "B10", "$B$10"; false when the text is no cell address.
bool parseCell(QStringView text, int& row, int& column);

// One end of a reference: a cell, a whole column (row 0) or a whole row
// (column 0).
struct RefEnd {
    int column = 0;
    int row = 0;
    bool absColumn = false;
    bool absRow = false;
};

struct RefRange {
    RefEnd first;
    RefEnd last;
    bool isRange = false;
};

// Changes one reference; false when the reference no longer exists. `onSheet`
// tells whether the reference points into the sheet being changed.
using RefChange = std::function<bool(RefRange& ref, bool onSheet)>;

// The usual changes.
bool dropColumn(RefRange& ref, int column);
bool moveRelative(RefRange& ref, int rows, int columns);

// A formula of Office Open XML (A1 style, no leading "="). References with no
// sheet name point into `sheet` when `bareIsSheet`. A vanished reference
// becomes #REF!.
QString rewriteA1Formula(const QString& formula, const QString& sheet, bool bareIsSheet, const RefChange& change);
// A space-separated list of ranges without sheet names ("A1:B2 C3"); vanished
// ranges are left out (an empty result: none left).
QString rewriteA1RangeList(const QString& list, const RefChange& change);

// An OpenDocument formula ("of:=SUM([.A1:.B2])"): bracketed references; those
// without a sheet name point into `sheet` when `bareIsSheet`.
QString rewriteOdfFormula(const QString& formula, const QString& sheet, bool bareIsSheet, const RefChange& change);
// An OpenDocument address list ("Лист1.A1:Лист1.F20 Лист1.H1"); vanished
// ranges are left out.
QString rewriteOdfRangeList(const QString& list, const QString& sheet, const RefChange& change);

}  // namespace vexo::office::sheetrefs

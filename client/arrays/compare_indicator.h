#pragma once

#include "indicator_store.h"

#include <QString>

#include <optional>

namespace vexo::arrays {

// rgPok " Ср. показатель по ": "области" (0) or "РФ" (1).
enum class CompareReference { Region, Country };

// What the analytical table knows of the indicator of its cell. It changes
// only through a lookup and through a run of the regional entry; a lookup
// that finds nothing leaves the comparison value alone.
struct IndicatorState {
    bool present = false;
    double comparison = 0;  // RF or OBL by the reference; a regional run puts its own total here
    double stored = 0;      // the comparison value as the last lookup that found one set it
    QString naim;

    // The lookup's finding.
    void take(const std::optional<Indicator>& found, CompareReference reference);
    // The value belonged to another cell (table, row, column, period or year changed).
    void forgetValue() { comparison = 0; }
    // A regional run recomputed another value than the list holds. Compared
    // as OBL keeps it, to the kopeck: a value stored by "Исправить" is no mismatch.
    bool differs() const;
    // Lbl1: "Работа койки, дней (318.4)", or the text that asks for an indicator.
    QString label() const;
};

// The texts a new indicator is named by: the row and column items as the
// lists show them, the table's name and the territory chosen.
struct NewIndicatorTexts {
    QString rowItem;
    QString columnItem;
    QString tableName;
    QString lpu;
};

// A row of the indicator list made for `key`: OBL is the comparison value
// when it is above zero, RF is left for the user.
NewIndicator newIndicator(const IndicatorKey& key, const NewIndicatorTexts& texts, double comparison);

// A number as the indicator label shows it: "318.4", "1.35", "0".
QString indicatorValueText(double value);

}  // namespace vexo::arrays

#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::consolidation {

// One item of the consolidation period list: what the user picks, the code
// the result is stored under (SVOD.PERIOD) and the reporting periods whose
// entered rows are combined, in calendar order.
struct PeriodItem {
    QString name;            // "I квартал", "1-3 кварталы", "Январь - Май"
    QString code;            // "I", "1-3", "105" (unpadded)
    QStringList components;  // "I","II","III" / "01".."05"

    // Two or more component periods: columns with a COUNTAS rule are combined.
    bool multiPeriod() const { return components.size() > 1; }
    // "I$II$III": the component codes joined by "$".
    QString dollarList() const { return components.join(QLatin1Char('$')); }
};

// The items offered for a group periodicity ("кв", "пг", "гд", "мс"), in
// list order; the quarters carry the names the main window gives them
// (workspace::quarterNames). Another periodicity gives no items.
std::vector<PeriodItem> periodItems(const QString& periodicity, const QStringList& quarterNames);

// Index of the item preselected when the list opens, from the position of the
// main window's period (workspace::period_pos); always a valid index of a
// non-empty list (0 when the position does not fit).
int preselectedPeriodItem(const QString& periodicity, int mainPeriodPosition);

// NUMPER of the period combination: 4 for "кв", 12 for "мс", none otherwise.
std::optional<int> numPer(const QString& periodicity);

// A period code as SQL literals hold it: padded with blanks to 3 ("I  ").
QString paddedPeriod(const QString& code);

// " and tbl.period='I  '" or " and (tbl.period='I  ' or tbl.period='II ')";
// without `qualified` the same without "tbl.".
QString tblPeriodCondition(const QStringList& components, bool qualified = true);
// " and svod.period='Iп '".
QString svodPeriodCondition(const QString& code);

}  // namespace vexo::consolidation

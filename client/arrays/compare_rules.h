#pragma once

#include <QString>
#include <QStringList>

namespace vexo::arrays {

// The two TEMP fields that receive an analytical table's deviation and
// percentage. They must be fields no shown grid column uses, or the computed
// value would overwrite the figure the line is about.
struct CompareFields {
    QString deviation;   // "N30" unless a shown column holds it
    QString percentage;  // "N28" unless a shown column holds it
};

// Picks the fields from the field names of the shown grid columns (compared
// case-insensitively, the catalogue keeps "n5" as well as "N5"). N27-N30 come
// first; when a shown column takes all of them, the highest free N field.
CompareFields compareFields(const QStringList& shownFields);

// The period code an analytical table looks its indicator up by, for the
// period item at `index` of the list offered for `periodicity` ("I", "год",
// "01", "105"); "" when the index is outside the list. Months get their own
// code at once, so January is never compared with quarter I.
QString comparePeriodCode(const QString& periodicity, const QStringList& quarterNames, int index);

}  // namespace vexo::arrays

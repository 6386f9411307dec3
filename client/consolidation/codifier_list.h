#pragma once

#include <QString>

namespace vexo::data {
class Dataset;
class TfDM;
}

namespace vexo::consolidation {

// The codifier list of the consolidation window: every record, or (without
// `showLpu`) the consolidations only; by member code, or by name in Russian
// alphabetical order (B, or B1 with full names).
QString codifierListSelect(bool showLpu, bool alphabetical, bool fullNames);

// Reads the shared codifier dataset (dm.lpu) with that select and stands on
// the record with code A `positionOn`; when it is absent (or empty is given)
// on the record that was current, else on the first.
void openCodifierList(data::TfDM& dm, bool showLpu, bool alphabetical, bool fullNames,
                      const QString& positionOn = QString());

// The record the list stands on when the window opens: the default
// institution (setting LPUDefa), "" when none is set.
QString defaultCodifierRecord(data::TfDM& dm);

// The names of a result's institutions come from the whole codifier (dm.qLpu),
// whatever the list on screen shows (consolidations only, or the main
// window's institutions): lookups of "lpu_" on dm.lpu are pointed there.
void nameFromWholeCodifier(data::TfDM& dm, data::Dataset& result);

// Title of the name column: "Своды/Территории", or "Своды" for consolidations only.
QString codifierListTitle(bool showLpu);

}  // namespace vexo::consolidation

#pragma once

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// Delete-all of the codifier's two lists, each one statement and one commit;
// the codifier (lpu) is read anew afterwards. An edit not yet posted is
// posted first (a failed post stops here with its error).
// Every institution and plain territory; the consolidations stay.
void deleteAllTerritories(data::TfDM& dm);
// Every consolidation; institutions and territories stay.
void deleteAllConsolidations(data::TfDM& dm);

}  // namespace vexo::settings

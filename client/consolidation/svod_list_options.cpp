/*
 * Loads and saves the two list options as booleans in the placement store, under keys of the
 * TfSvod group.
 */
#include "svod_list_options.h"

#include "startup/placement_store.h"

namespace vexo::consolidation {

namespace {

const char* const kShowLpu = "TfSvod/cbShowLpu";
const char* const kSort = "TfSvod/cbSort";

}  // namespace

SvodListOptions SvodListOptions::load() {
    const auto store = startup::placementStore();
    SvodListOptions o;
    // The defaults apply when a key is absent: institutions are shown and the list is not sorted
    // alphabetically.
    o.showLpu = store->value(kShowLpu, true).toBool();
    o.alphabetical = store->value(kSort, false).toBool();
    return o;
}

void SvodListOptions::save() const {
    const auto store = startup::placementStore();
    store->setValue(kShowLpu, showLpu);
    store->setValue(kSort, alphabetical);
}

}  // namespace vexo::consolidation

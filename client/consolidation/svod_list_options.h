#pragma once

namespace vexo::consolidation {

// The two boxes under the consolidation window's codifier list, kept in the
// form-placement store between program starts.
struct SvodListOptions {
    bool showLpu = true;        // "Показывать учреждения в списке"
    bool alphabetical = false;  // "По алфавиту"

    static SvodListOptions load();
    void save() const;
};

}  // namespace vexo::consolidation

#pragma once

#include "workspace/workspace_settings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// One entry of the lists "Зелмская область:" and "Российская Федерация:".
struct ConsolidationEntry {
    QString code;  // KODIF.A
    QString name;  // B, or B1 with full names
};

// What the tabs "Общие" and "Вид" show and the dialog writes when it
// closes. The values start from what the workspace reads (a missing key is
// its default); closing writes only the keys the user changed, so a value
// another workstation wrote meanwhile is not undone.
class GeneralSettings {
public:
    explicit GeneralSettings(data::TfDM& dm);

    const workspace::WorkspaceSettings& loaded() const { return loaded_; }
    workspace::WorkspaceSettings values;  // edited by the tabs

    // OpenOffice has no template choice: choosing it selects the first item.
    void chooseOpenOffice(bool on);

    // Writes the changed keys (rgMS_OO posted at once, the rest as a series)
    // and returns the settings the running program takes on.
    workspace::WorkspaceSettings save();

    // The consolidations, ordered by C, each once however often the tab is visited.
    std::vector<ConsolidationEntry> consolidations(bool fullNames) const;
    // The entry a stored code selects: the key's value, else its default; none
    // for a code that is no consolidation. Filling the lists writes nothing.
    static std::optional<int> selected(const std::vector<ConsolidationEntry>& list, const QString& code);
    // A choice is written (posted) at once and taken by the running program.
    void chooseRegion(const QString& code);
    void chooseCountry(const QString& code);

    // The quarters renamed at once, all four or none.
    void renameQuarters(bool monthNames);

    // The identifier counter.
    qint64 counter() const;
    // One more than the largest identifier the counter has handed out in any table.
    qint64 maxPlusOne() const;
    // Refused (AppError) below the largest identifier in use or beyond 2 147 483 647.
    void setCounter(qint64 value);

private:
    data::TfDM& dm_;
    workspace::WorkspaceSettings loaded_;
};

}  // namespace vexo::settings

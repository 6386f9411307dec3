#pragma once

#include <QWidget>

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// What every tab of the settings dialog knows of the program.
struct SettingsContext {
    data::TfDM& dm;
    bool mayEdit = false;    // the reserved user "sa": grids editable, navigators whole, delete-all shown
    bool fullNames = false;  // NewLpuB: names from KODIF.B1
};

// One tab of the settings dialog. The dialog tells it when it becomes the
// active tab and when it is left; before the dialog requeries or closes it
// asks each tab to post what is still being edited.
class SettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTab(SettingsContext& context, QWidget* parent = nullptr) : QWidget(parent), context_(context) {}

    virtual void enter() {}
    virtual void leave() {}
    // Posts an unposted edit; false when the post failed (the dialog stays,
    // the failure has been reported).
    virtual bool settleEdits() { return true; }
    // Asked when the dialog closes, after every tab has settled its edits:
    // false keeps the dialog open (a question answered "Отмена").
    virtual bool confirmClose() { return true; }
    // "По алфавиту" on the tabs that have it; the current row stays current.
    virtual bool hasAlphabeticalOrder() const { return false; }
    virtual void setAlphabeticalOrder(bool) {}

protected:
    SettingsContext& context_;
};

}  // namespace vexo::settings

#pragma once

#include <QString>

class QWidget;

namespace vexo::data {
class TfDM;
}

namespace vexo::settings {

// The default territory as the settings dialog handles it: the remembered
// territory (the codifier row current when the dialog was shown or the tab
// "Территория" last left), the pending one ("При&менить" would save it) and
// whether "При&менить" is enabled.
class TerritoryChoice {
public:
    explicit TerritoryChoice(data::TfDM& dm) : dm_(dm) {}

    const QString& remembered() const { return remembered_; }
    const QString& pending() const { return pending_; }
    bool applyEnabled() const { return applyEnabled_; }

    // Shown, or the tab left: the code becomes the remembered territory.
    void remember(const QString& code) { remembered_ = code; }
    // The grid entered (or the tab): the code is pending, the button as it was.
    void enterGrid(const QString& code) { pending_ = code; }
    // The user moved to another row.
    void rowChanged(const QString& code);
    // "При&менить": LPUDefa := the pending territory; the button goes grey.
    void apply();
    // A double click on a row applies; the window then closes.
    void doubleClick() { apply(); }

    // The first step of closing: with "При&менить" enabled asks whether to
    // save. Yes writes the pending territory, No keeps the stored one, both
    // let the window close; Cancel keeps it open with the codifier back on
    // institutions and plain territories, at the remembered territory.
    bool confirmClose(QWidget* parent = nullptr);
    // The codifier on institutions and plain territories, at the remembered
    // territory, which is pending again.
    void returnToRemembered();

private:
    data::TfDM& dm_;
    QString remembered_;
    QString pending_;
    bool applyEnabled_ = false;
};

}  // namespace vexo::settings

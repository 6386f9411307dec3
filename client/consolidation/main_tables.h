#pragma once

#include <QString>

namespace vexo::workspace {
class TfMain;
}

namespace vexo::consolidation {

// The main window's current table as the consolidation window moves it: the
// tables of a group run, "Перейти", "Предыдущая" and "Следующая". Every move
// is the main window's own opening of a table, which builds its grid (and
// with it the column lists the result grid takes) anew.
class MainTables {
public:
    explicit MainTables(workspace::TfMain& main) : main_(main) {}

    // The table of this number, among the tables of the theme on screen.
    bool switchTo(int ntbl);
    // The typed form and table codes, as the main window's "Перейти" reads them.
    bool goTo(const QString& typedForm, const QString& typedTable);
    // One table back or forward; false at either end.
    bool step(bool forward);
    bool atFirst() const;
    bool atLast() const;

private:
    workspace::TfMain& main_;
};

}  // namespace vexo::consolidation

#pragma once

#include "demo_main.h"
#include "settings/settings_tab.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QTableView;

namespace vexo::test {

// The demo database with the settings dialog's shared state: the user's
// right to edit and the full-names switch.
struct CodifierOptions {
    bool mayEdit = true;    // the reserved user "sa"
    bool fullNames = false;
};

class CodifierDemo : public DemoMain {
public:
    using Options = CodifierOptions;
    explicit CodifierDemo(const std::vector<std::string>& setupSql = {}, Options options = CodifierOptions());

    settings::SettingsContext context;

    // The rows of lpu as filtered now, the field given of each.
    QStringList column(const QString& field) const;
    QString current(const QString& field = QStringLiteral("A")) const;
    // Moves the grid's current cell to the row of code A, as a click would.
    void clickRow(QTableView& grid, const QString& code);
    // Selects the row of code A in a grid of several chosen rows, as a
    // Ctrl+click would.
    void addRow(QTableView& grid, const QString& code);
};

// A territory row for setup SQL (UTF-8).
std::string territoryRow(const std::string& a, const std::string& c, const std::string& name);

}  // namespace vexo::test

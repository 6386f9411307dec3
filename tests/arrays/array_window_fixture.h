#pragma once

#include "arrays/array_launcher.h"
#include "arrays/tf_str_array.h"
#include "demo_main.h"
#include "qstring_print.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace vexo::office {
class OfficeExportLauncher;
}

namespace vexo::test {

// The demo's main window with the array windows plugged in. A launched
// window is shown as the user sees it; `drive` then works it, and it is
// closed afterwards unless it closed itself.
struct ArraysDemo : DemoMain {
    explicit ArraysDemo(const std::vector<std::string>& setupSql = {});

    office::OfficeExportLauncher& office() { return *office_; }
    std::function<void(arrays::ArrayWindow&)> drive;
    int launched = 0;

    // The record, the period by name and "Сформировать".
    void runArray(arrays::ArrayWindow& w, const QString& code, const QString& period);
    // Consolidates a table for a record and period code with the engine.
    void consolidate(int table, const QString& lpu, const QString& periodCode);

private:
    office::OfficeExportLauncher* office_ = nullptr;
};

// A result grid cell as shown (row, field); "<no column>" when the field is not shown.
QString shownText(const arrays::ArrayWindow& w, int row, const QString& field);
// The fields of the result grid's columns, upper case.
QStringList shownFields(const arrays::ArrayWindow& w);

}  // namespace vexo::test

#pragma once

#include "office/grid_snapshot.h"

#include <QString>
#include <vector>

namespace vexo::forms {

// A demo table as its printed forms show it: title, the columns of the form
// in grid order.
struct FormDescription {
    int table = 0;
    QString title;
    bool fixedRows = false;
    std::vector<office::SnapshotColumn> columns;
};

// A word-processor form and a spreadsheet form, in flat OpenDocument, for a
// table and the columns one of its exports writes.
QString wordForm(const FormDescription& form);
QString sheetForm(const FormDescription& form);
// The analytical table's forms: the markers of its headings and a table of
// four columns (member, figure, deviation, percentage) whose one row takes
// the captions and grows by the lines; the sheet's headings in A4-A6, its
// captions in row 8 from B, its lines from A10.
QString compareWordForm();
QString compareSheetForm();
// The empty base documents of the OpenDocument exports.
QString baseText();
QString baseSheet();

}  // namespace vexo::forms

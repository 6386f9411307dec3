#pragma once

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vexo::workspace {
class TfMain;
}

namespace vexo::arrays {

// What the lists read of the main window when they are made or refreshed.
struct ListScope {
    int table = 0;         // NTBL of the current table
    int theme = 0;         // TBLNAME.TBLNAME of the current table
    QString periodCode;    // padded to three, as TBL keeps it
    int year = 0;
    QString territory;     // KODIF.A of the current (default) territory
    QString territoryName; // B, or B1 with full names
    bool fullNames = false;
};
// Null table when the main window has none.
ListScope listScope(const workspace::TfMain& main);

// The frame of the two list windows: not modal, centred on the screen, one
// column of names, the count under it and "&Закрыть". Freed when closed.
class ReportListWindow : public QDialog {
    Q_OBJECT
public:
    ReportListWindow(workspace::TfMain& main, const QString& caption, const QString& columnTitle);

    // One line a name; the tip tells what the name alone may not (a code).
    void setLines(const QStringList& names, const QStringList& tips);

    QTableWidget* DBGrid1;
    QLabel* lblCount;  // "Всего:"
    QPushButton* btnClose;

protected:
    workspace::TfMain& main_;
    QHBoxLayout* buttons_;  // the window's own buttons go before "&Закрыть"
};

}  // namespace vexo::arrays

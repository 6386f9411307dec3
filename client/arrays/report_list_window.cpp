/*
 * Gathers what the list windows need from the main window and builds their shared frame. listScope
 * reads the current table, theme, year, period code, naming setting and default territory with its
 * codifier name. ReportListWindow makes a non-modal dialog that frees itself on close, holding a
 * read-only one-column grid, a count label and a close button. setLines fills the grid with names
 * and tips.
 */
#include "report_list_window.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "workspace/table_data_sql.h"
#include "workspace/tf_main.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vexo::arrays {

ListScope listScope(const workspace::TfMain& main) {
    ListScope s;
    const workspace::CatalogueTable* table = main.currentTableInfo();
    // Without a current table every field keeps its default, table 0 included.
    if (!table) return s;
    data::TfDM& dm = main.dataModule();
    s.table = table->ntbl.trimmed().toInt();
    s.theme = table->theme.trimmed().toInt();
    s.year = main.year();
    // The first period whose name begins with the main window's item, as the data filter finds it.
    std::vector<std::pair<QString, QString>> periods;
    // Periods are copied only from an open period dataset; otherwise filterPeriodCode gets an
    // empty list.
    if (const data::Dataset* ds = dm.period; ds && ds->isOpen()) {
        const int a = ds->fieldIndex("A"), b = ds->fieldIndex("B");
        for (int row = 0; row < ds->recordCount(); ++row)
            periods.emplace_back(ds->valueAt(row, a).toString(), ds->valueAt(row, b).toString());
    }
    s.periodCode = workspace::filterPeriodCode(periods, main.periodName());
    s.fullNames = main.settings().newLpuB;
    s.territory = data::SettingsStore(dm).read(QStringLiteral("LPUDefa"), QString()).trimmed();
    // The code is passed as a parameter; when no codifier row matches, territoryName stays empty.
    fb::Statement st(dm.transaction(), s.fullNames ? "select b1 from kodif where a=?" : "select b from kodif where a=?");
    st.execute({data::toCp1251(s.territory)});
    if (st.fetch()) s.territoryName = data::fromCp1251(st.value(0).toText()).trimmed();
    return s;
}

ReportListWindow::ReportListWindow(workspace::TfMain& main, const QString& caption, const QString& columnTitle)
    : QDialog(&main), main_(main) {
    // The window frees itself on close, which is why the launcher holds it through a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    DBGrid1 = new QTableWidget(0, 1, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({columnTitle});
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->verticalHeader()->hide();
    // Row height is the font height plus 6 pixels.
    DBGrid1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setWordWrap(false);
    lblCount = new QLabel(QStringLiteral("Всего:"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    btnClose = new QPushButton(QStringLiteral("&Закрыть"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    // buttons_ stays reachable so derived windows can add their own buttons; the label's stretch
    // of 1 pushes every button to the right.
    buttons_ = new QHBoxLayout;
    buttons_->addWidget(lblCount, 1);
    buttons_->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons_);

    resize(460, 480);
    // Centring comes after the resize so that rect() already has the 460 by 480 size.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ReportListWindow::setLines(const QStringList& names, const QStringList& tips) {
    // clearContents deletes the old items; setRowCount then sizes the grid to the new list.
    DBGrid1->clearContents();
    DBGrid1->setRowCount(static_cast<int>(names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto* item = new QTableWidgetItem(names[row]);  // owned by the grid
        // When there are fewer tips than names, the rows beyond the last tip get no tooltip.
        if (row < tips.size()) item->setToolTip(tips[row]);
        DBGrid1->setItem(row, 0, item);
    }
    // The first line becomes current; an empty list leaves no current cell.
    if (!names.isEmpty()) DBGrid1->setCurrentCell(0, 0);
}

}  // namespace vexo::arrays

/*
 * Lists the filled tables for the main window's theme, territory, period and year, reading them
 * into tables_ on first show and again on "Обновить". The constructor adds a parameters label
 * above the list and two buttons beside the inherited ones. "Перейти" and a double click both go
 * through goTo, which maps a grid row back to tables_ by index. That works because setLines
 * receives the titles in tables_ order.
 */
#include "tf_list_tbl.h"

#include "data/data_module.h"
#include "workspace/tf_main.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace vexo::arrays {

TfListTbl::TfListTbl(workspace::TfMain& main)
    : ReportListWindow(main, QStringLiteral("Список заполненных таблиц в разрезе периода и территории"),
                       QStringLiteral("Таблица")) {
    setObjectName(QStringLiteral("TfListTbl"));
    lblParams = new QLabel(QStringLiteral("Параметры:"), this);
    lblParams->setObjectName(QStringLiteral("lblParams"));
    lblParams->setTextFormat(Qt::PlainText);
    lblParams->setWordWrap(true);
    // Index 0 puts the label above everything the base window placed in its layout; the cast
    // relies on that layout being a box layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, lblParams);
    btnRefresh = new QPushButton(QStringLiteral("Обновить"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnGo = new QPushButton(QStringLiteral("Перейти"), this);
    btnGo->setObjectName(QStringLiteral("btnGo"));
    // Positions 1 and 2 put the new buttons after the first widget the base window placed in
    // buttons_.
    buttons_->insertWidget(1, btnRefresh);
    buttons_->insertWidget(2, btnGo);
    connect(btnRefresh, &QPushButton::clicked, this, &TfListTbl::btnRefreshClick);
    connect(btnGo, &QPushButton::clicked, this, &TfListTbl::btnGoClick);
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { goTo(row); });
}

void TfListTbl::showEvent(QShowEvent* event) {
    ReportListWindow::showEvent(event);
    if (shown_) return;
    shown_ = true;
    main_.guarded([this] { FormShow(); });
}

void TfListTbl::FormShow() {
    const ListScope s = listScope(main_);
    lblParams->setText(QStringLiteral("Параметры: ") + s.territoryName + QStringLiteral(", ") + s.periodCode.trimmed() +
                       QStringLiteral(", ") + QString::number(s.year));
    // Cleared first so that, with no table chosen, the list comes out empty instead of keeping the
    // previous reading.
    tables_.clear();
    if (s.table > 0) tables_ = filledTables(main_.dataModule(), s.theme, s.territory, s.periodCode, s.year);
    QStringList titles, tips;
    for (const FilledTable& t : tables_) {
        titles << t.title;
        // The title fills both lists setLines takes, since a filled table has no separate code to
        // show.
        tips << t.title;
    }
    setLines(titles, tips);
    lblCount->setText(QStringLiteral("Всего таблиц: ") + QString::number(tables_.size()));
}

void TfListTbl::btnRefreshClick() { main_.guarded([this] { FormShow(); }); }

void TfListTbl::btnGoClick() { goTo(DBGrid1->currentRow()); }

void TfListTbl::goTo(int row) {
    // A current row of -1 (nothing chosen), or a row past the end of the list, does nothing.
    if (row < 0 || row >= static_cast<int>(tables_.size())) return;
    // Taken by value, so the reference the lambda captures does not point into tables_.
    const FilledTable t = tables_[static_cast<size_t>(row)];
    main_.guarded([this, &t] {
        const workspace::CatalogueLists& catalogue = main_.catalogue();
        const int position = catalogue.indexOfTitle(t.title);
        // A title the catalogue no longer holds ends the jump without a message.
        if (position < 0) return;
        // The list may be older than the theme on screen.
        const QString theme = catalogue.table(position).theme;
        // The theme is switched only when it differs, so the locate below runs with the chosen
        // table's theme on screen.
        if (theme != main_.themeCode()) main_.cbThemeChange(catalogue.indexOfTheme(theme));
        data::Dataset& tables = *main_.dataModule().tblName;
        // The table opens only when the table list is open and a record matches title, form code
        // and table code together; otherwise nothing happens.
        if (tables.isOpen() && tables.locate(QStringList{QStringLiteral("B"), QStringLiteral("FORMKOD"), QStringLiteral("TBLKOD")},
                                             QVariantList{t.title, t.formKod, t.tblKod}))
            main_.openCurrentTable();
    });
}

}  // namespace vexo::arrays

/*
 * A settings tab listing ANALYTIC rows in an editable grid, with a navigator and four labels for
 * the current row's table, territory, row and column. enter() marks the tab active, lifts the
 * codifier filter while keeping its row, stores any pending indicator, and reopens ANALYTIC on it.
 * leave() only clears the active flag. reopen() keeps the current record by AUTOINC, so switching
 * alphabetical order does not lose the row. Signals from the dataset refresh the labels whenever
 * the current row or its data changes.
 */
#include "indicator_tab.h"

#include "data/data_module.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "settings/codifier_grid.h"
#include "workspace/grid/dataset_navigator.h"
#include "workspace/grid/grid_errors.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vexo::arrays {

using Nav = grid::DatasetNavigator;

const QString IndicatorTab::kTitle = QStringLiteral("Показатели");

namespace {

// Column indexes in the order given to setColumns below; the enum and that list must stay in step.
enum Column { Naim, Obl, Rf, Period, God };

QLabel* valueLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // A long name is cut at the tab's edge rather than widening the fixed window.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The two values as numbers are shown: to the right of their cells.
class NumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the alignment changes; everything else comes from the base delegate.
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

}  // namespace

IndicatorTab::IndicatorTab(settings::SettingsContext& context, QWidget* parent) : SettingsTab(context, parent) {
    setObjectName(QStringLiteral("tsIndicators"));
    // The grid and the navigator share the data module's ANALYTIC dataset, so reopen() changes the
    // select and position for both.
    data::Dataset* analytic = context_.dm.analytic;
    DBGrid1 = new settings::CodifierGrid(analytic, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({QStringLiteral("NAIM"), QStringLiteral("OBL"), QStringLiteral("RF"), QStringLiteral("PERIOD"),
                         QStringLiteral("GOD")},
                        {QStringLiteral("Показатель"), QStringLiteral("Область"), QStringLiteral("РФ"),
                         QStringLiteral("Период"), QStringLiteral("Год")},
                        {Period, God});
    // Every user edits the list: the rights of "sa" do not apply here.
    DBGrid1->setMayEdit(true, QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    QHeaderView* header = DBGrid1->horizontalHeader();
    // The name column takes the spare width. The two numeric columns are fixed at 72 pixels, and
    // the code columns are fitted to 3 and 4 characters.
    header->setSectionResizeMode(Naim, QHeaderView::Stretch);
    auto* numbers = new NumberDelegate(DBGrid1);
    for (const int c : {Obl, Rf}) {
        DBGrid1->setItemDelegateForColumn(c, numbers);
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        DBGrid1->setColumnWidth(c, 72);
    }
    DBGrid1->fitCodeColumn(Period, 3);
    DBGrid1->fitCodeColumn(God, 4);
    // Lets eventFilter see key presses reaching the grid, for Insert and Ctrl+Delete.
    DBGrid1->installEventFilter(this);

    DBNavigator1 = new Nav(this);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataset(analytic);
    // Insert is not offered on the navigator. New rows come from the Insert key or from a pending
    // addition in enter().
    DBNavigator1->setVisibleButtons({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Post, Nav::Cancel});

    auto* cell = new QGridLayout;
    cell->setHorizontalSpacing(6);
    cell->setVerticalSpacing(1);
    const QString captions[] = {QStringLiteral("Таблица:"), QStringLiteral("Территория:"), QStringLiteral("Строка:"),
                                QStringLiteral("Графа:")};
    // Pointers to the label fields, so the loop can create each label and store it, with row i
    // matching captions[i].
    QLabel** values[] = {&lblTbl, &lblLpu, &lblRow, &lblCol};
    for (int i = 0; i < 4; ++i) {
        cell->addWidget(new QLabel(captions[i], this), i, 0);
        *values[i] = valueLabel(this);
        cell->addWidget(*values[i], i, 1);
    }
    cell->setColumnStretch(1, 1);
    lblTbl->setObjectName(QStringLiteral("lblTbl"));
    lblLpu->setObjectName(QStringLiteral("lblLpu"));
    lblRow->setObjectName(QStringLiteral("lblRow"));
    lblCol->setObjectName(QStringLiteral("lblCol"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(cell);
    layout->addWidget(DBNavigator1);

    connect(analytic, &data::Dataset::currentChanged, this, &IndicatorTab::refreshLabels);
    connect(analytic, &data::Dataset::modelReset, this, &IndicatorTab::refreshLabels);
    // rowChanged fires for any row, but the labels change only for the current record.
    connect(analytic, &data::Dataset::rowChanged, this, [this](int row) {
        if (row == context_.dm.analytic->recNo()) refreshLabels();
    });
}

QString IndicatorTab::selectSql(bool alphabetical) {
    // Russian dictionary order, as the codifier's names: the bytes of
    // Windows-1251 would put "Ё" before "А" and small letters after capitals.
    return alphabetical ? QStringLiteral("select * from analytic order by naim collate PXW_CYRL")
                        : QStringLiteral("select * from analytic");
}

void IndicatorTab::enter() {
    active_ = true;
    data::TfDM& dm = context_.dm;
    // The names shown are of every kind of codifier record; the codifier
    // keeps its row, which the analytical table stands on.
    data::Dataset& lpu = *dm.lpu;
    if (lpu.isFiltered()) {
        // The current A is read before the filter goes, since unfiltering may move the cursor. An
        // empty A (closed or no row) skips relocating.
        const QString at = lpu.isOpen() && lpu.recNo() >= 0 ? lpu.text(QStringLiteral("A")) : QString();
        dm.setLpuFiltered(false);
        if (!at.isEmpty()) lpu.locate(QStringLiteral("A"), at);
    }
    try {
        std::optional<qint64> added;
        if (toAdd_) {
            const NewIndicator indicator = *toAdd_;
            // The pending addition is cleared before add, so a failure is not stored again on the
            // next entry.
            toAdd_.reset();
            added = IndicatorStore(dm.transaction()).add(indicator);
        }
        // The added row's id makes the reopened grid land on it. Without an id, reopen keeps the
        // current row.
        reopen(added);
    } catch (...) {
        // Errors from add or reopen are reported, and the tab still gets focus and labels.
        grid::reportError(std::current_exception());
    }
    DBGrid1->setFocus();
    refreshLabels();
}

void IndicatorTab::leave() { active_ = false; }

bool IndicatorTab::settleEdits() {
    // A closed dataset has no edit pending, so nothing blocks the caller.
    if (!context_.dm.analytic->isOpen()) return true;
    return DBGrid1->settleEdit();
}

void IndicatorTab::setAlphabeticalOrder(bool on) {
    alphabetical_ = on;
    // The flag is stored even while inactive, so the next enter() uses it. An edit that will not
    // settle postpones the reorder.
    if (!active_ || !settleEdits()) return;
    try {
        reopen();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
}

void IndicatorTab::reopen(std::optional<qint64> autoinc) {
    data::Dataset& analytic = *context_.dm.analytic;
    // The current AUTOINC is taken before close, because close loses the position. For example, a
    // current row with AUTOINC 42 is located again after open.
    if (!autoinc && analytic.isOpen() && analytic.recNo() >= 0) autoinc = analytic.asInt(QStringLiteral("AUTOINC"));
    analytic.close();
    analytic.setSelectSql(selectSql(alphabetical_));
    analytic.open();
    if (autoinc) analytic.locate(QStringLiteral("AUTOINC"), QVariant::fromValue<qlonglong>(*autoinc));
}

QString IndicatorTab::territoryName(const QString& code) const {
    if (code.trimmed().isEmpty()) return {};
    // B1 or B follows fullNames, and a blank code returns empty before any query.
    fb::Statement st(context_.dm.transaction(), context_.fullNames ? "select b1 from kodif where a=?"
                                                                   : "select b from kodif where a=?");
    st.execute({data::toCp1251(code.trimmed())});
    return st.fetch() ? data::fromCp1251(st.value(0).toText()).trimmed() : QString();
}

void IndicatorTab::refreshLabels() {
    const data::Dataset& analytic = *context_.dm.analytic;
    const bool at = analytic.isOpen() && analytic.recNo() >= 0;
    const auto show = [](QLabel* label, const QString& text) {
        label->setText(text);
        // The tooltip repeats the text, because the label may be cut at the tab's edge.
        label->setToolTip(text);
    };
    QString lpu;
    try {
        // A failing lookup is reported and leaves the territory label blank, while the other
        // labels are still filled.
        lpu = at ? territoryName(analytic.text(QStringLiteral("LPU"))) : QString();
    } catch (...) {
        grid::reportError(std::current_exception());
    }
    show(lblTbl, at ? analytic.text(QStringLiteral("TBL")).trimmed() : QString());
    show(lblLpu, lpu);
    show(lblRow, at ? analytic.text(QStringLiteral("ROW_B")).trimmed() : QString());
    show(lblCol, at ? analytic.text(QStringLiteral("RUS")).trimmed() : QString());
}

bool IndicatorTab::eventFilter(QObject* watched, QEvent* event) {
    // An open editor has the keys itself; these reach the grid between edits.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        data::Dataset& analytic = *context_.dm.analytic;
        // The grid's own keys for a new row and for deleting one (asked first).
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier && analytic.isOpen()) {
            try {
                analytic.insert();
                DBGrid1->edit(DBGrid1->model()->index(analytic.recNo(), Naim));
            } catch (...) {
                grid::reportError(std::current_exception());
            }
            // The key is consumed even when insert fails, so the grid does not act on it too.
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            // Deletion goes through the navigator's button, the same path as clicking it.
            DBNavigator1->click(Nav::Delete);
            return true;
        }
    }
    // Every other event goes to the base class.
    return SettingsTab::eventFilter(watched, event);
}

}  // namespace vexo::arrays

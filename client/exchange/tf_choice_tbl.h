#pragma once

#include "chosen_tables.h"

#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vexo::data {
class TfDM;
}

namespace vexo::exchange {

// The table chooser "Выбор таблиц": a tick list of the group's tables. It
// opens with the items of the setting ChoiceTbl ticked; it closes only with
// at least one ticked, then sets the opener's all-tables box (ticked when
// every item is, grayed when some are), saves the setting and hands the
// tables on (chosenTables and the forms above).
class TFChoiceTbl : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;   // "Выбор таблиц"
    static const QString kNoneChosen;  // "Необходимо выбрать хотя бы одну таблицу!"

    TFChoiceTbl(data::TfDM& dm, std::vector<ChoiceTable> tables, QWidget* parent = nullptr);
    ~TFChoiceTbl() override;

    // The opener's box set on closing; may stay null.
    void setAllTablesBox(QCheckBox* box) { allTables_ = box; }
    // After closing: the state given to the box, and the ticked tables in list order.
    Qt::CheckState tablesState() const { return state_; }
    const std::vector<int>& chosenTables() const { return chosen_; }

    QListWidget* CheckListBox1;
    QToolButton* sbSelectAll;
    QToolButton* sbClearAll;
    QPushButton* btnClose;

public slots:
    void sbSelectAllClick();
    void sbClearAllClick();

protected:
    // Every way out passes here: a close without a ticked table is refused.
    void done(int result) override;

private:
    void setAllChecked(bool on);

    data::TfDM& dm_;
    std::vector<ChoiceTable> tables_;
    QCheckBox* allTables_ = nullptr;
    Qt::CheckState state_ = Qt::Checked;
    std::vector<int> chosen_;
};

}  // namespace vexo::exchange

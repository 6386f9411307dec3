#pragma once

#include "startup/table_choice.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class QToolButton;

namespace vexo::data {
class TfDM;
}

namespace vexo::exchange {

// The chooser "Выбор таблиц" of the structure export: a tick list of every
// table of every group, "[group] title", in group and table order. It opens
// with the tables of `choice` ticked; closed in any way it puts the ticked
// table numbers, in list order, back into `choice`.
class TfChoiceTblImpExp : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;  // "Выбор таблиц"

    TfChoiceTblImpExp(data::TfDM& dm, QStringList& choice, QWidget* parent = nullptr);

    QListWidget* CheckListBox1;
    QPushButton* btnSelectAll;
    QPushButton* btnClearAll;
    QToolButton* sbSelectGroup;
    QToolButton* sbClearGroup;
    QPushButton* btnClose;

public slots:
    void btnSelectAllClick();
    void btnClearAllClick();
    void sbSelectGroupClick();
    void sbClearGroupClick();

protected:
    void done(int result) override;

private:
    void showTicks();

    startup::TableChoiceList list_;
    QStringList& choice_;
};

}  // namespace vexo::exchange

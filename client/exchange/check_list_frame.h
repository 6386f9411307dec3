#pragma once

class QDialog;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vexo::exchange {

// The body of a tick-list chooser: the list, the glyph buttons "Выбрать все"
// and "Отменить все" below it and "&Закрыть" (accepts) to their right.
struct CheckListFrame {
    QListWidget* list = nullptr;       // CheckListBox1
    QToolButton* selectAll = nullptr;  // sbSelectAll
    QToolButton* clearAll = nullptr;   // sbClearAll
    QPushButton* close = nullptr;      // btnClose
};
CheckListFrame buildCheckListFrame(QDialog& dialog);

}  // namespace vexo::exchange

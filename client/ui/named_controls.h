#pragma once

#include <QCheckBox>
#include <QPushButton>

namespace vexo::ui {

// Controls known by name to tests and the placement store; a button that
// never turns into the dialog's default when it gets the focus.
inline QPushButton* namedButton(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

inline QCheckBox* namedCheckBox(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

}  // namespace vexo::ui

/*
 * Builds a modal error window from a summary text, a numeric status code and the raw server
 * message. The top panel holds a critical icon, the wrapped summary and the OK and details
 * buttons. The lower panel, hidden at first, shows the code and the raw message read-only. The
 * details button toggles that panel and switches its caption between the two arrow forms, and the
 * two query methods read that state back.
 */
#include "error_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vexo::startup {

TfDbError::TfDbError(const QString& text, long statusCode, const QString& serverMessage, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Ошибка сервера БД InterBase"));
    // The dialog is its panels and nothing more: its height is the basic
    // panel's, or the basic and the details panel's together.
    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    basicPanel_ = new QWidget(this);
    basicPanel_->setObjectName("pnlBasic");
    auto* basic = new QHBoxLayout(basicPanel_);
    auto* icon = new QLabel(basicPanel_);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* label = new QLabel(text, basicPanel_);
    label->setObjectName("lblMessage");
    label->setWordWrap(true);
    // Stops the wrapped text from collapsing into a narrow column, since the fixed-size layout
    // sizes the dialog to its contents.
    label->setMinimumWidth(360);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), basicPanel_);
    ok->setDefault(true);
    // The ampersand makes Alt plus the underlined letter a shortcut; btnDetailsClick sets the
    // reverse caption while the panel is open.
    btnDetails_ = new QPushButton(QStringLiteral("&Сведения >>"), basicPanel_);
    btnDetails_->setObjectName("btnDetails");
    buttons->addWidget(ok);
    buttons->addWidget(btnDetails_);
    buttons->addStretch();
    basic->addWidget(icon);
    basic->addWidget(label, 1);
    basic->addLayout(buttons);
    root->addWidget(basicPanel_);

    detailsPanel_ = new QWidget(this);
    detailsPanel_->setObjectName("pnlDetails");
    auto* details = new QVBoxLayout(detailsPanel_);
    details->addWidget(new QLabel(QStringLiteral("Номер ошибки:"), detailsPanel_));
    auto* code = new QLineEdit(QString::number(statusCode), detailsPanel_);
    code->setObjectName("edCode");
    code->setReadOnly(true);
    details->addWidget(code);
    details->addWidget(new QLabel(QStringLiteral("Исходное сообщение об ошибке:"), detailsPanel_));
    auto* memo = new QPlainTextEdit(serverMessage, detailsPanel_);
    memo->setObjectName("memoMessage");
    memo->setReadOnly(true);
    details->addWidget(memo);
    root->addWidget(detailsPanel_);
    // Hidden before the dialog is first shown, so it opens at the basic panel's height alone.
    detailsPanel_->hide();

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnDetails_, &QPushButton::clicked, this, &TfDbError::btnDetailsClick);
}

void TfDbError::btnDetailsClick() {
    // The current visibility sets the direction: a hidden panel is shown and the caption points
    // back, and the next click reverses both.
    const bool show = detailsPanel_->isHidden();
    detailsPanel_->setVisible(show);
    btnDetails_->setText(show ? QStringLiteral("<< &Сведения") : QStringLiteral("&Сведения >>"));
}

bool TfDbError::detailsShown() const { return !detailsPanel_->isHidden(); }

QString TfDbError::detailsButtonCaption() const { return btnDetails_->text(); }

}  // namespace vexo::startup

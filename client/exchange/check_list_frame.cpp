/*
 * Builds the body of a tick-list dialog: a list widget that takes the spare height, and below it a
 * row with two tick-glyph tool buttons, a stretch and a default close button that accepts the
 * dialog. The caller gets the four widgets back and connects the tool buttons itself. Every widget
 * is parented to the dialog, which owns them.
 */
#include "check_list_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vexo::exchange {

namespace {

// A tick box, ticked or empty: the glyphs of the two buttons.
QIcon tickGlyph(bool ticked) {
    QIcon icon;
    // Both sizes go into one icon, so the button can take the closer pixmap. At 16 the box spans
    // 2.5 to 13.5 and the tick pen is 2 wide.
    for (int size : {16, 24}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel offset centres the 1-pixel border on a pixel row, so it stays sharp under
        // antialiasing.
        const QRectF box(2.5, 2.5, size - 5, size - 5);
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
        p.setBrush(Qt::white);
        p.drawRect(box);
        if (ticked) {
            p.setPen(QPen(QColor(0x1e, 0x7d, 0x32), size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{QPointF(size * 0.28, size * 0.52), QPointF(size * 0.45, size * 0.70),
                                     QPointF(size * 0.74, size * 0.30)});
        }
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace

CheckListFrame buildCheckListFrame(QDialog& dialog) {
    CheckListFrame f;
    f.list = new QListWidget(&dialog);
    f.list->setObjectName("CheckListBox1");
    f.selectAll = new QToolButton(&dialog);
    f.selectAll->setObjectName("sbSelectAll");
    f.selectAll->setIcon(tickGlyph(true));
    f.selectAll->setToolTip(QStringLiteral("Выбрать все"));
    f.clearAll = new QToolButton(&dialog);
    f.clearAll->setObjectName("sbClearAll");
    f.clearAll->setIcon(tickGlyph(false));
    f.clearAll->setToolTip(QStringLiteral("Отменить все"));
    f.close = new QPushButton(QStringLiteral("&Закрыть"), &dialog);
    f.close->setObjectName("btnClose");
    f.close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(f.selectAll);
    buttons->addWidget(f.clearAll);
    buttons->addStretch(1);
    buttons->addWidget(f.close);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(f.list, 1);
    layout->addLayout(buttons);
    QObject::connect(f.close, &QPushButton::clicked, &dialog, &QDialog::accept);
    return f;
}

}  // namespace vexo::exchange

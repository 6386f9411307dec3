#include "tf_choice_tbl.h"

#include "data/settings_store.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vexo::exchange {

const QString TFChoiceTbl::kCaption = QStringLiteral("Выбор таблиц");
const QString TFChoiceTbl::kNoneChosen = QStringLiteral("Необходимо выбрать хотя бы одну таблицу!");

namespace {

const QString kSettingKey = QStringLiteral("ChoiceTbl");

// A tick box, ticked or empty: the glyphs of the two buttons.
QIcon tickGlyph(bool ticked) {
    QIcon icon;
    for (int size : {16, 24}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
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

TFChoiceTbl::TFChoiceTbl(data::TfDM& dm, std::vector<ChoiceTable> tables, QWidget* parent)
    : QDialog(parent), dm_(dm), tables_(std::move(tables)) {
    setObjectName("TFChoiceTbl");
    setWindowTitle(kCaption);
    resize(460, 420);

    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    sbSelectAll = new QToolButton(this);
    sbSelectAll->setObjectName("sbSelectAll");
    sbSelectAll->setIcon(tickGlyph(true));
    sbSelectAll->setToolTip(QStringLiteral("Выбрать все"));
    sbClearAll = new QToolButton(this);
    sbClearAll->setObjectName("sbClearAll");
    sbClearAll->setIcon(tickGlyph(false));
    sbClearAll->setToolTip(QStringLiteral("Отменить все"));
    btnClose = new QPushButton(QStringLiteral("&Закрыть"), this);
    btnClose->setObjectName("btnClose");
    btnClose->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbSelectAll);
    buttons->addWidget(sbClearAll);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CheckListBox1, 1);
    layout->addLayout(buttons);

    connect(sbSelectAll, &QToolButton::clicked, this, &TFChoiceTbl::sbSelectAllClick);
    connect(sbClearAll, &QToolButton::clicked, this, &TFChoiceTbl::sbClearAllClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    const std::vector<int> ticked = parseChoiceSetting(data::SettingsStore(dm_).read(kSettingKey, QString()));
    for (size_t i = 0; i < tables_.size(); ++i) {
        auto* item = new QListWidgetItem(tables_[i].title, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        const bool on = std::find(ticked.begin(), ticked.end(), static_cast<int>(i)) != ticked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
}

TFChoiceTbl::~TFChoiceTbl() = default;

void TFChoiceTbl::setAllChecked(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TFChoiceTbl::sbSelectAllClick() { setAllChecked(true); }

void TFChoiceTbl::sbClearAllClick() { setAllChecked(false); }

void TFChoiceTbl::done(int result) {
    std::vector<int> positions;
    int unticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i) {
        if (CheckListBox1->item(i)->checkState() == Qt::Checked) positions.push_back(i);
        else ++unticked;
    }
    if (positions.empty() && unticked > 0) {
        state_ = Qt::Unchecked;
        if (allTables_) allTables_->setCheckState(Qt::Unchecked);
        ui::showError(kNoneChosen);
        return;
    }
    state_ = unticked == 0 ? Qt::Checked : Qt::PartiallyChecked;
    if (allTables_) allTables_->setCheckState(state_);
    try {
        data::SettingsStore(dm_).write(kSettingKey, choiceSetting(positions));
    } catch (const std::exception& e) {
        // The choice stands for this time; only the next opening loses it.
        const auto* app = dynamic_cast<const AppError*>(&e);
        ui::showError(app ? app->text() : QString::fromUtf8(e.what()));
    }
    chosen_.clear();
    for (int p : positions) chosen_.push_back(tables_[static_cast<size_t>(p)].ntbl);
    QDialog::done(result);
}

}  // namespace vexo::exchange

/*
 * A dialog that shows a text file, decoded from CP1251, in a read-only editor. Under the text it
 * can show a list of entries, and a double click on one accepts the dialog with that entry's row
 * recorded. The mode string hides or renames buttons. "Загрузить" accepts and the cancel button
 * rejects, so the caller reads exec's result together with chosenEntry(). A single opener, shared
 * by every viewer, opens the file in an outside program.
 */
#include "tf_log.h"

#include "data/text_codec.h"
#include "form_placement.h"
#include "tool_glyphs.h"
#include "ui/dialogs.h"

#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace vexo::workspace {

namespace {

// This function-local static holds the opener that all viewers share. It starts as the desktop
// handler, and setOpener replaces it for every later click in any viewer.
TfLog::Opener& opener() {
    static TfLog::Opener o = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return o;
}

// The same settings key is used to restore the placement in the constructor and to save it in the
// destructor.
const char* const kPlacement = "TfLog/geometry";

}  // namespace

void TfLog::setOpener(Opener o) { opener() = std::move(o); }

TfLog::TfLog(QString path, QString mode, QWidget* parent) : QDialog(parent), path_(std::move(path)) {
    setObjectName("TfLog");
    setWindowTitle(path_);
    memo = new QPlainTextEdit(this);
    memo->setObjectName("memo");
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFile file(path_);
    // If the file cannot be opened, the text stays empty and no message is shown. CRLF pairs
    // become single line feeds.
    if (file.open(QIODevice::ReadOnly)) memo->setPlainText(data::fromCp1251(file.readAll().toStdString()).replace("\r\n", "\n"));

    lstEntries = new QListWidget(this);
    lstEntries->setObjectName("lstEntries");
    entries_ = new QWidget(this);
    auto* entriesLayout = new QVBoxLayout(entries_);
    entriesLayout->setContentsMargins(0, 0, 0, 0);
    entriesLayout->addWidget(new QLabel(QStringLiteral("Нарушения (двойной щелчок — перейти к ячейке):"), entries_));
    entriesLayout->addWidget(lstEntries);
    // The list stays hidden until setEntries receives a non-empty list.
    entries_->hide();
    connect(lstEntries, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // chosen_ stays -1 unless an entry was double-clicked. An accept from "Загрузить"
        // therefore reports no entry.
        chosen_ = lstEntries->row(item);
        accept();
    });

    btnWord = new QPushButton(QStringLiteral("Экспорт в"), this);
    btnWord->setObjectName("btnWord");
    btnWord->setToolTip(QStringLiteral("Экспорт выбранной таблицы в MS Word"));
    btnWord->setIcon(toolGlyph(MenuItem::ToolWord));
    // The document layer of the office output comes with its own build.
    btnWord->setEnabled(false);
    btnNotepad = new QPushButton(QStringLiteral("Экспорт в"), this);
    btnNotepad->setObjectName("btnNotepad");
    btnNotepad->setToolTip(QStringLiteral("Экспорт выбранной таблицы в блокнот"));
    btnNotepad->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    btnLoad = new QPushButton(QStringLiteral("Загрузить"), this);
    btnCancel = new QPushButton(QStringLiteral("Прервать"), this);
    // The mode is compared exactly, so any other string keeps every button as built.
    if (mode == QStringLiteral("Check")) {
        btnLoad->hide();
        btnCancel->setText(QStringLiteral("Закрыть"));
    }
    if (mode == QStringLiteral("Expand")) btnWord->hide();
    connect(btnLoad, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnNotepad, &QPushButton::clicked, this, &TfLog::btnNotepadClick);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(memo);
    split->addWidget(entries_);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnWord);
    buttons->addWidget(btnNotepad);
    buttons->addStretch(1);
    buttons->addWidget(btnLoad);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);
    resize(760, 520);
    // Restoring after the resize means that a stored placement, once applied, overrides the
    // 760×520 default.
    restoreWindowGeometry(*this, kPlacement);
}

// The placement is saved on destruction, so it is kept whether the dialog was accepted, rejected
// or closed.
TfLog::~TfLog() { saveWindowGeometry(*this, kPlacement); }

void TfLog::setEntries(const QStringList& entries) {
    lstEntries->clear();
    lstEntries->addItems(entries);
    // An empty list clears the entries and hides the panel again.
    entries_->setVisible(!entries.isEmpty());
}

void TfLog::btnNotepadClick() {
    // A file that does not exist is never handed to the opener. An opener that returns false gives
    // the same "не найден" warning.
    if (!QFile::exists(path_) || !opener()(path_))
        ui::messageBox({QStringLiteral("Файл ") + path_ + QStringLiteral(" не найден!"), ui::kCaptionMessage,
                        ui::Icon::Warning, ui::Buttons::Ok, ui::Answer::Ok},
                   this);
}

}  // namespace vexo::workspace

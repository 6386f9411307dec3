#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace vexo::workspace {

// The text-file viewer: a log shown read-only, lines as they are, both
// scroll bars; its size and place are kept between runs. Mode "Check" hides
// "Загрузить" and names the other button "Закрыть"; "Expand" hides the
// export to a word processor. A list of entries (the violations of a
// control run) may stand beside the text: a double click on one closes the
// viewer with the entry chosen, for the caller to go to.
class TfLog : public QDialog {
    Q_OBJECT
public:
    TfLog(QString path, QString mode, QWidget* parent = nullptr);
    ~TfLog() override;

    void setEntries(const QStringList& entries);
    int chosenEntry() const { return chosen_; }

    // Opens a file with the system's text editor; false when none did.
    using Opener = std::function<bool(const QString& path)>;
    static void setOpener(Opener opener);

    QPlainTextEdit* memo;
    QListWidget* lstEntries;
    QPushButton* btnWord;
    QPushButton* btnNotepad;
    QPushButton* btnLoad;
    QPushButton* btnCancel;

public slots:
    void btnNotepadClick();

private:
    QString path_;
    QWidget* entries_ = nullptr;
    int chosen_ = -1;
};

}  // namespace vexo::workspace

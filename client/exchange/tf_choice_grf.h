#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vexo::data {
class TfDM;
}

namespace vexo::exchange {

// The column chooser "Выбор граф" of a copy: a tick list of the data columns
// of the source table as described for the target year. It opens with the
// entries of the setting ChoiceGrf ticked and closes only with at least one
// ticked; then it sets the opener's "Все графы таблицы" (ticked when every
// entry is, grayed when some are), saves the setting and hands the chosen
// column names on.
class TFChoiceGrf : public QDialog {
    Q_OBJECT
public:
    TFChoiceGrf(data::TfDM& dm, int sourceTable, int targetYear, QWidget* parent = nullptr);
    ~TFChoiceGrf() override;

    void setAllColumnsBox(QCheckBox* box) { allColumns_ = box; }
    // After closing: the ENG names of the ticked entries joined by ";".
    const QString& choice() const { return choice_; }
    // The ENG name of every entry, in list order.
    const QStringList& names() const { return names_; }

    QListWidget* CheckListBox1;
    QToolButton* sbSelectAll;
    QToolButton* sbClearAll;
    QPushButton* btnClose;

public slots:
    void sbSelectAllClick();
    void sbClearAllClick();

protected:
    void done(int result) override;

private:
    void setAllChecked(bool on);

    data::TfDM& dm_;
    QStringList names_;
    QCheckBox* allColumns_ = nullptr;
    QString choice_;
};

}  // namespace vexo::exchange

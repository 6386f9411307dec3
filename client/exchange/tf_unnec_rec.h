#pragma once

#include "redundant_search.h"
#include "ui/run_guard.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

namespace vexo::data {
class DatasetModel;
}
namespace vexo::workspace {
class TfMain;
}

namespace vexo::exchange {

// 'Поиск "лишних" записей': the rows of the main window's current data whose
// institution the codifier does not hold, found into TEMP under the window's
// own run number, shown per table of the list, deleted one by one or all at
// once. Deletions are left to the next commit of the shared transaction; the
// window's scratch rows go when it closes.
class TfUnnecRec : public QDialog {
    Q_OBJECT
public:
    static const QString kCaption;

    explicit TfUnnecRec(workspace::TfMain& main, QWidget* parent = nullptr);
    ~TfUnnecRec() override;

    bool running() const { return runGuard_.running(); }
    const RedundantSearch& search() const { return search_; }
    // The table number of the list's entry.
    int chosenTable() const;

    // Components.
    QListWidget* ListBox1;
    QTableView* DBGridEh1;
    QLabel* lCount;
    QProgressBar* Gauge1;
    QPushButton* btnSearch;
    QPushButton* btnDelete;
    QPushButton* btnDeleteAll;
    QPushButton* btnClose;

public slots:
    void FormShow();
    void ListBox1Click();
    void btnSearchClick();
    void btnDeleteClick();
    void btnDeleteAllClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    // The scratch rows of the chosen table, the label and the delete buttons.
    void showChosen();
    void closeScratch();

    workspace::TfMain& main_;
    RedundantSearch search_;
    std::vector<int> tables_;
    data::DatasetModel* model_ = nullptr;
    ui::RunGuard runGuard_;
    bool shown_ = false;
    bool closed_ = false;
    QString scratchSelect_;
};

}  // namespace vexo::exchange

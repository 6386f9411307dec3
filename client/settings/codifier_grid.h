#pragma once

#include "data/dataset_model.h"

#include <QList>
#include <QTableView>

namespace vexo::data {
class Dataset;
}

namespace vexo::settings {

// The codifier as the settings dialog's grids show it: the fields asked
// for, code columns read-only on a grey ground.
class CodifierModel : public data::DatasetModel {
    Q_OBJECT
public:
    using DatasetModel::DatasetModel;

    void setGreyColumns(QList<int> columns) { grey_ = std::move(columns); }
    // Without the right to edit every column is read-only and the grey
    // columns take the normal colours.
    void setMayEdit(bool on);
    bool isGrey(int column) const { return mayEdit_ && grey_.contains(column); }

    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<int> grey_;
    bool mayEdit_ = true;
};

// A grid over a codifier dataset whose current cell follows the dataset's
// current row and moves it: mouse, keys and the navigator go together.
class CodifierGrid : public QTableView {
    Q_OBJECT
public:
    explicit CodifierGrid(data::Dataset* dataset, QWidget* parent = nullptr);

    CodifierModel* codifierModel() const { return model_; }
    data::Dataset* dataset() const { return dataset_; }
    void setColumns(const QStringList& fields, const QStringList& titles, QList<int> greyColumns);
    // Editing as the user's rights allow; the triggers apply only with them.
    void setMayEdit(bool on, EditTriggers triggers);
    // A column as wide as a code of `characters` and its title; measured
    // once, not over every row at every requery.
    void fitCodeColumn(int column, int characters);
    // An editor still open hands its text to the dataset (not yet posted).
    void commitOpenEditor();
    // What is typed, posted: the open editor's text and the row in edit;
    // false when the post failed (reported, the edit kept).
    bool settleEdit();

signals:
    void entered();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void followDataset(int row);

    data::Dataset* dataset_;
    CodifierModel* model_;
    bool mayEdit_ = true;
    bool following_ = false;
};

}  // namespace vexo::settings

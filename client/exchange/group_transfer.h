#pragma once

#include "transfer_texts.h"
#include "data_transfer.h"

#include <QString>

#include <vector>

class QWidget;

namespace vexo::data {
class TfDM;
}
namespace vexo::startup {
class UserRights;
}

namespace vexo::exchange {

// The annual rows of derived tables going from one territory to another:
// each side reads and writes SVOD when it has a composition, TBL otherwise.
struct GroupTransferRequest {
    TransferMode mode = TransferMode::Move;
    QString source;           // territory codes
    QString target;
    std::vector<int> tables;  // the current table, or those chosen
    int year = 0;
};

// Copies or moves them as one unit, all or nothing. A copy carries the
// numeric columns only; a move carries every data column the target has and
// is refused, with nothing changed, when a value would not fit in it.
class GroupTransfer {
public:
    GroupTransfer(data::TfDM& dm, const startup::UserRights& rights, QWidget* parent = nullptr);

    TransferOutcome run(const GroupTransferRequest& request);

    // "svod" for a territory with a composition (A3 not blank), else "tbl".
    QString tableOf(const QString& territory);
    // " where  (ntbl=1 or ntbl=5)  and lpu='010100' and god=2024 and period='год'"
    static QString where(const QString& tablesCondition, const QString& territory, int year);

private:
    struct Column {
        QString name;
        int length = 0;  // characters of a text column, 0 for others
    };
    std::vector<Column> columnsOf(const QString& table);
    // The first value of the source wider than the target's column, as a refusal text; empty when all fit.
    QString firstMisfit(const QString& sourceTable, const QString& sourceWhere, const QString& targetTable,
                        const QStringList& columns);

    data::TfDM& dm_;
    const startup::UserRights& rights_;
    QWidget* parent_;
};

}  // namespace vexo::exchange

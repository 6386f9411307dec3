#pragma once

#include "transfer_texts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace vexo::data {
class TfDM;
}
namespace vexo::startup {
class UserRights;
}

namespace vexo::exchange {

// What one transfer of entered rows (TBL) is asked to do: the rows of one
// table, institution, period and year go to another table, institution,
// period (chosen by name) and year.
struct TransferRequest {
    TransferMode mode = TransferMode::Move;
    int sourceTable = 0;
    QString sourceLpu;
    QString sourcePeriodCode;  // as stored, padded or not
    QString sourcePeriodName;
    int sourceYear = 0;

    int targetTable = 0;
    QString targetTitle;        // named in the overwrite question
    bool targetListTable = false;  // "свод:список": its rows stay, new ones get numbers of their own
    QString targetLpu;
    QString targetLpuName;
    QString targetPeriodName;
    int targetYear = 0;

    // The theme's periodicity ("кв", "пг", "мс", "гд"): the target period must fit it.
    QString periodicity;
    // A copy restricted to these data columns (ENG names); none: every column.
    std::optional<QStringList> columns;
};

// How a transfer ended; every way but Done and Nothing left the data as it was.
enum class TransferOutcome { Done, Nothing, Refused, Cancelled };

// Copies or moves the entered rows of one table, institution, period and year
// as one unit: a refusal or a server error after the overwrite question takes
// back everything the transfer did, the deletion of the target rows included.
// Messages and the question go through the program's message boxes; a
// missing right and a server error are thrown (after the way back).
class DataTransfer {
public:
    DataTransfer(data::TfDM& dm, const startup::UserRights& rights, QWidget* parent = nullptr);

    // Per cent done, 0..100, as the rows go.
    using Progress = std::function<void(int percent)>;
    TransferOutcome run(const TransferRequest& request, const Progress& progress = {});

    // The target period's code, unpadded: the PERIOD row named exactly so.
    QString targetPeriodCode(const QString& periodName);

private:
    bool tell(const QString& text, const QString& caption, int icon);
    bool moveAllowedNow(int source, int target);
    QString rowsCondition(int table, const QString& lpu, int year, const QString& periodCode) const;
    int countRows(const QString& condition);
    void copyRows(const TransferRequest& r, const QString& periodCode, const Progress& progress);
    void moveRows(const TransferRequest& r, const QString& periodCode, const Progress& progress);

    data::TfDM& dm_;
    const startup::UserRights& rights_;
    QWidget* parent_;
};

}  // namespace vexo::exchange

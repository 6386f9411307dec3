/*
 * Moves or copies the rows of one table, record, year and period into another within one unit of
 * work. run checks rights, then refuses a transfer onto itself, a pair of tables the MOVE rules do
 * not allow, or a period the name or periodicity rejects. It asks before replacing existing target
 * rows. Inside the unit it clears the target, checks that the source has rows, and hands over to
 * moveRows or copyRows. A Refusal thrown there carries its message and outcome back to run, which
 * shows it.
 */
#include "data_transfer.h"

#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "startup/user_rights.h"
#include "transfer_rules.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/period_rules.h"
#include "workspace/tf_main.h"

#include <QSet>

namespace vexo::exchange {

using data::sqlEscape;
namespace tt = transfer_texts;

namespace {

// A stop after the unit began: the unit goes back, then the user is told.
struct Refusal {
    ui::MessageRequest message;
    TransferOutcome outcome;
};

ui::MessageRequest note(const QString& text, const QString& caption, ui::Icon icon) {
    // Every note has only an Ok button, which is also its default.
    return {text, caption, icon, ui::Buttons::Ok, ui::Answer::Ok};
}

// Double quotes keep a column name's stored case in the statements.
QString quotedName(const std::string& name) { return "\"" + QString::fromStdString(name) + "\""; }

}  // namespace

DataTransfer::DataTransfer(data::TfDM& dm, const startup::UserRights& rights, QWidget* parent)
    : dm_(dm), rights_(rights), parent_(parent) {}

QString DataTransfer::targetPeriodCode(const QString& periodName) {
    std::vector<std::pair<QString, QString>> periods;
    for (const QStringList& row : consolidation::queryRows(dm_, QStringLiteral("select a, b from period")))
        periods.emplace_back(row[0], row[1]);
    return periodCodeOfName(periods, periodName);
}

bool DataTransfer::moveAllowedNow(int source, int target) {
    std::vector<MoveRule> rules;
    // The rules are read in AUTOINC order on every call, so a change to MOVE counts at once.
    for (const QStringList& row : consolidation::queryRows(dm_, QStringLiteral("select a, b from move order by autoinc")))
        rules.push_back({row[0], row[1]});
    return moveAllowed(rules, source, target);
}

QString DataTransfer::rowsCondition(int table, const QString& lpu, int year, const QString& periodCode) const {
    // Example: table 5, lpu " 0101 " and period "I" give "ntbl=5 and lpu='0101' and god=… and
    // period='I'". The lpu is trimmed and both texts are escaped; the period code is used as
    // given.
    return "ntbl=" + QString::number(table) + " and lpu='" + sqlEscape(lpu.trimmed()) + "' and god=" +
           QString::number(year) + " and period='" + sqlEscape(periodCode) + "'";
}

int DataTransfer::countRows(const QString& condition) {
    return static_cast<int>(dm_.scalarInt("select count(*) from tbl where " + condition));
}

TransferOutcome DataTransfer::run(const TransferRequest& r, const Progress& progress) {
    const TransferMode m = r.mode;
    const auto show = [this](const ui::MessageRequest& request) { ui::messageBox(request, parent_); };

    // The rows go into the target table: the user must be allowed to work on it.
    const QString target = QString::number(r.targetTable);
    // These throw AppError out of run instead of returning an outcome.
    if (!rights_.mayView(target)) throw AppError(workspace::TfMain::kNoRights);
    if (!rights_.mayEdit(target)) throw AppError(workspace::TfMain::kNoEditRights);

    const QString periodCode = targetPeriodCode(r.targetPeriodName);
    // The periods count as the same when their names match, or when the target's code equals the
    // trimmed source code.
    const bool samePeriod = r.targetPeriodName == r.sourcePeriodName ||
                            (!periodCode.isEmpty() && periodCode == r.sourcePeriodCode.trimmed());
    if (r.targetTable == r.sourceTable && r.targetLpu.trimmed() == r.sourceLpu.trimmed() &&
        r.targetYear == r.sourceYear && samePeriod) {
        show(note(tt::mustDiffer(m), ui::kCaptionMessage, ui::Icon::Warning));
        return TransferOutcome::Refused;
    }
    if (!moveAllowedNow(r.sourceTable, r.targetTable)) {
        show(note(tt::otherStructure(m), ui::kCaptionError, ui::Icon::Warning));
        return TransferOutcome::Refused;
    }
    // One code for the check and for the rows written; a name without a
    // period of its own, or one the theme does not report in, goes nowhere.
    if (periodCode.isEmpty() || workspace::periodRefused(r.periodicity, periodCode)) {
        show(note(tt::kWrongPeriod, ui::kCaptionError, ui::Icon::Warning));
        return TransferOutcome::Refused;
    }

    const QString targetRows = rowsCondition(r.targetTable, r.targetLpu, r.targetYear, periodCode);
    // A list table's existing rows are neither counted nor deleted: new rows are added beside
    // them.
    const bool overwrite = !r.targetListTable && countRows(targetRows) > 0;
    // Cancel is the default here, so Enter keeps the existing rows.
    if (overwrite &&
        ui::messageBox({tt::overwriteQuestion(m, r.targetTitle, r.targetPeriodName, r.targetYear, r.targetLpuName),
                        ui::kCaptionMessage, ui::Icon::Question, ui::Buttons::OkCancel, ui::Answer::Cancel},
                       parent_) != ui::Answer::Ok)
        return TransferOutcome::Cancelled;

    try {
        dm_.runUnit([&] {
            if (overwrite) {
                dm_.execSql("delete from tbl where " + targetRows);
                // Rows left after the delete stop the transfer before anything is written.
                if (countRows(targetRows) > 0)
                    throw Refusal{note(tt::kDeleteFailed, ui::kCaptionError, ui::Icon::Warning),
                                  TransferOutcome::Refused};
            }
            const QString sourceRows = rowsCondition(r.sourceTable, r.sourceLpu, r.sourceYear, r.sourcePeriodCode);
            // An empty source is found only after the delete, inside the unit, so its Refusal
            // takes the delete back with the unit.
            if (countRows(sourceRows) == 0)
                throw Refusal{note(tt::nothingToTransfer(m), ui::kCaptionMessage, ui::Icon::Error),
                              TransferOutcome::Nothing};
            // Progress goes 0 then 100 for a move, and 0, 50 and 100 for a copy.
            if (progress) progress(0);
            if (m == TransferMode::Move) moveRows(r, periodCode, progress);
            else copyRows(r, periodCode, progress);
        });
    } catch (const Refusal& refusal) {
        show(refusal.message);
        return refusal.outcome;
    }
    show(note(tt::finished(m), ui::kCaptionMessage, ui::Icon::Information));
    return TransferOutcome::Done;
}

void DataTransfer::moveRows(const TransferRequest& r, const QString& periodCode, const Progress& progress) {
    // The rows keep everything but their key; a list row keeps its own number.
    dm_.execSql("update tbl set ntbl=" + QString::number(r.targetTable) + ", lpu='" + sqlEscape(r.targetLpu.trimmed()) +
                "', god=" + QString::number(r.targetYear) + ", period='" + sqlEscape(periodCode) + "' where " +
                rowsCondition(r.sourceTable, r.sourceLpu, r.sourceYear, r.sourcePeriodCode));
    if (progress) progress(100);
}

void DataTransfer::copyRows(const TransferRequest& r, const QString& periodCode, const Progress& progress) {
    // The stored columns both tables have; a restricted copy leaves out the
    // data columns not chosen.
    QSet<QString> chosen;
    if (r.columns)
        for (const QString& c : *r.columns) chosen.insert(c.trimmed().toUpper());
    QSet<QString> tempColumns;
    {
        // Only the column lists are read from these selects; each Statement ends with its block.
        fb::Statement st(dm_.transaction(), "select * from temp");
        for (const fb::Column& c : st.columns()) tempColumns.insert(QString::fromStdString(c.name).toUpper());
    }
    // The key columns are set explicitly in both inserts, so they are kept out of the copied list.
    static const QSet<QString> key{"NTBL", "LPU", "GOD", "PERIOD", "TIPSVODA"};
    QStringList kept;      // the row number and the data columns, as they are
    {
        fb::Statement st(dm_.transaction(), "select * from tbl");
        for (const fb::Column& c : st.columns()) {
            const QString name = QString::fromStdString(c.name).toUpper();
            // Names are compared upper-cased but written as stored, quoted. A column that TBL has
            // and TEMP lacks is not copied.
            if (!tempColumns.contains(name) || key.contains(name)) continue;
            // In a restricted copy a data column goes only when chosen; a column that isDataColumn
            // rejects always goes.
            if (r.columns && isDataColumn(name) && !chosen.contains(name)) continue;
            kept << quotedName(c.name);
        }
    }
    const QString keptList = kept.join(",");

    // The scratch rows carry an identifier of this copy alone: other work in
    // TEMP is never touched.
    const QString id = QString::number(dm_.nextId());
    // A database error while filling TEMP becomes a Refusal with its own message; errors in the
    // later steps leave run as they are.
    try {
        dm_.execSql("insert into temp (autoinc,ntbl,lpu,god,period,tipsvoda," + keptList + ") select " + id +
                    ",ntbl,lpu,god,period,tipsvoda," + keptList + " from tbl where " +
                    rowsCondition(r.sourceTable, r.sourceLpu, r.sourceYear, r.sourcePeriodCode));
    } catch (const fb::Error&) {
        throw Refusal{note(tt::kTempFailed, ui::kCaptionError, ui::Icon::Warning), TransferOutcome::Refused};
    }
    if (progress) progress(50);
    // A list table numbers every new row anew; any other table writes 0.
    const QString tipSvoda = r.targetListTable ? QStringLiteral("gen_id(GEN_COLUMNS_ID, 1)") : QStringLiteral("0");
    dm_.execSql("insert into tbl (ntbl,lpu,god,period,tipsvoda," + keptList + ") select " +
                QString::number(r.targetTable) + ",'" + sqlEscape(r.targetLpu.trimmed()) + "'," +
                QString::number(r.targetYear) + ",'" + sqlEscape(periodCode) + "'," + tipSvoda + "," + keptList +
                " from temp where autoinc=" + id);
    // This copy's scratch rows are removed once copied, within the same unit.
    dm_.execSql("delete from temp where autoinc=" + id);
    if (progress) progress(100);
}

}  // namespace vexo::exchange

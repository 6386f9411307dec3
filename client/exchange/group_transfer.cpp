/*
 * Copies or moves one year's rows of the chosen tables from a source territory to a target
 * territory within one data-module unit. run checks the request and the user's rights, then picks
 * each side's table with tableOf and builds each side's filter with where. It counts rows, asks
 * before overwriting and chooses the columns to carry. Inside dm_.runUnit it clears the target,
 * checks widths with firstMisfit, inserts by select from the source and, on a move, deletes the
 * source rows. columnsOf reads column names and text lengths from the Firebird system tables, both
 * for choosing columns and for the width check.
 */
#include "group_transfer.h"

#include "chosen_tables.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "fb/statement.h"
#include "startup/user_rights.h"
#include "transfer_rules.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/tf_main.h"

#include <QSet>

namespace vexo::exchange {

using data::sqlEscape;
namespace tt = transfer_texts;

namespace {

// Thrown inside the unit so that it leaves runUnit by exception; run catches it, shows the carried
// message and returns Refused.
struct Refusal {
    ui::MessageRequest message;
};

// A message with an Ok button only, and Ok as its answer field.
ui::MessageRequest note(const QString& text, const QString& caption, ui::Icon icon) {
    return {text, caption, icon, ui::Buttons::Ok, ui::Answer::Ok};
}

// The columns a copy carries, split on commas in run.
const QString kNumericColumns = QStringLiteral(
    "n1,n2,n3,n4,n5,n6,n7,n8,n9,n10,n11,n12,n13,n14,n15,n16,n17,n18,n19,n20,n21,n22,n23,n24,n25,n26,n27,n28,n29,n30");

}  // namespace

GroupTransfer::GroupTransfer(data::TfDM& dm, const startup::UserRights& rights, QWidget* parent)
    : dm_(dm), rights_(rights), parent_(parent) {}

// An a3 that is blank after trimming gives "tbl", any other text gives "svod"; the code is trimmed
// before it is quoted.
QString GroupTransfer::tableOf(const QString& territory) {
    const QString a3 = dm_.scalarText("select a3 from kodif where a=" + data::sqlQuote(territory.trimmed()));
    return a3.trimmed().isEmpty() ? QStringLiteral("tbl") : QStringLiteral("svod");
}

// The tables condition is pasted in unchanged, so it must already be SQL such as "ntbl=3"; only
// the territory is escaped.
QString GroupTransfer::where(const QString& tablesCondition, const QString& territory, int year) {
    return " where " + tablesCondition + " and lpu='" + sqlEscape(territory.trimmed()) + "' and god=" +
           QString::number(year) + " and period='год'";
}

// Names are upper-cased before the lookup because the system tables hold unquoted names that way;
// the query and the names read back both pass through CP1251.
std::vector<GroupTransfer::Column> GroupTransfer::columnsOf(const QString& table) {
    std::vector<Column> out;
    fb::Statement st(dm_.transaction(),
                     "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$character_length, 0) "
                     "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                     "where rf.rdb$relation_name = " +
                         data::toCp1251(data::sqlQuote(table.toUpper())) + " order by rf.rdb$field_position");
    st.execute();
    while (st.fetch()) {
        const int type = static_cast<int>(st.value(1).toInt64());
        const bool text = type == 14 || type == 37;  // CHAR, VARCHAR
        out.push_back({data::fromCp1251(st.value(0).toText()).trimmed().toUpper(),
                       text ? static_cast<int>(st.value(2).toInt64()) : 0});
    }
    st.close();
    return out;
}

// A column is queried only when the target has a text limit and the source's declared length is
// larger. For example, source VARCHAR(100) and target VARCHAR(60) look for a value longer than 60
// after trailing blanks are cut. The first hit, in the given column order, yields the message with
// its table number and row.
QString GroupTransfer::firstMisfit(const QString& sourceTable, const QString& sourceWhere, const QString& targetTable,
                                   const QStringList& columns) {
    QHash<QString, int> sourceLength, targetLength;
    for (const Column& c : columnsOf(sourceTable)) sourceLength.insert(c.name, c.length);
    for (const Column& c : columnsOf(targetTable)) targetLength.insert(c.name, c.length);
    for (const QString& column : columns) {
        const QString name = column.toUpper();
        const int limit = targetLength.value(name);
        // A limit of 0 means a non-text column or one missing from the target, so nothing is
        // checked.
        if (limit == 0 || sourceLength.value(name) <= limit) continue;
        fb::Statement st(dm_.transaction(),
                         data::toCp1251("select first 1 ntbl, \"ROW\" from " + sourceTable + sourceWhere +
                                        " and char_length(trim(trailing from \"" + name + "\")) > " +
                                        QString::number(limit)));
        st.execute();
        if (st.fetch())
            return tt::doesNotFit(name, data::fromCp1251(st.value(1).toText()).trimmed(),
                                  static_cast<int>(st.value(0).toInt64()), targetTable);
    }
    return {};
}

TransferOutcome GroupTransfer::run(const GroupTransferRequest& r) {
    const auto show = [this](const ui::MessageRequest& request) { ui::messageBox(request, parent_); };
    if (r.source.trimmed() == r.target.trimmed()) {
        show(note(tt::kGroupMustDiffer, ui::kCaptionMessage, ui::Icon::Warning));
        return TransferOutcome::Refused;
    }
    // A single table gives "ntbl=N"; a condition without "ntbl=" is taken to mean that no table
    // was chosen.
    const QString tables = r.tables.size() == 1 ? "ntbl=" + QString::number(r.tables.front())
                                                 : choiceTransferCondition(r.tables);
    if (!tables.contains(QStringLiteral("ntbl="))) {
        show(note(tt::kNoTableChosen, ui::kCaptionMessage, ui::Icon::Error));
        return TransferOutcome::Refused;
    }
    // Every table written (and, on a move, emptied) must be the user's to change.
    for (int n : r.tables) {
        // These throw out of run instead of being shown here, and they run before any count or
        // change.
        if (!rights_.mayView(QString::number(n))) throw AppError(workspace::TfMain::kNoRights);
        if (!rights_.mayEdit(QString::number(n))) throw AppError(workspace::TfMain::kNoEditRights);
    }

    const QString sourceTable = tableOf(r.source), targetTable = tableOf(r.target);
    const QString sourceWhere = where(tables, r.source, r.year), targetWhere = where(tables, r.target, r.year);
    // With no source rows, nothing is asked or changed.
    if (dm_.scalarInt("select count(*) from " + sourceTable + sourceWhere) == 0) {
        show(note(tt::kNoSourceRows, ui::kCaptionMessage, ui::Icon::Error));
        return TransferOutcome::Nothing;
    }
    // The question comes only when the target already has rows; any answer but Ok leaves the
    // database untouched.
    const bool overwrite = dm_.scalarInt("select count(*) from " + targetTable + targetWhere) > 0;
    if (overwrite && ui::messageBox({tt::groupOverwriteQuestion(r.mode), ui::kCaptionMessage, ui::Icon::Question,
                                     ui::Buttons::OkCancel, ui::Answer::Cancel},
                                    parent_) != ui::Answer::Ok)
        return TransferOutcome::Cancelled;

    // A copy takes the numbers only; a move takes every data column both
    // sides have, so that nothing is lost with the source rows.
    QStringList columns;
    if (r.mode == TransferMode::Move) {
        QSet<QString> inSource;
        for (const Column& c : columnsOf(sourceTable)) inSource.insert(c.name);
        // The move list keeps the target's column order, limited to data columns that the source
        // also has.
        for (const Column& c : columnsOf(targetTable))
            if (isDataColumn(c.name) && inSource.contains(c.name)) columns << c.name;
    } else {
        columns = kNumericColumns.split(',');
    }
    const QString list = columns.join(',');
    // Only Refusal is caught; any other exception from the unit passes on to the caller.
    try {
        dm_.runUnit([&] {
            if (overwrite) {
                dm_.execSql("delete from " + targetTable + targetWhere);
                // The recount confirms that the delete took effect; if rows remain, the insert is
                // not attempted.
                if (dm_.scalarInt("select count(*) from " + targetTable + targetWhere) > 0)
                    throw Refusal{note(tt::kDeleteFailed, ui::kCaptionError, ui::Icon::Warning)};
            }
            // ROW is inserted as well but is not part of the column list, so it is added to the
            // width check here.
            const QString misfit = firstMisfit(sourceTable, sourceWhere, targetTable, QStringList{"ROW"} + columns);
            if (!misfit.isEmpty()) throw Refusal{note(misfit, ui::kCaptionError, ui::Icon::Warning)};
            // The target's trimmed code replaces lpu, while tipsvoda, ntbl, god, period and ROW
            // come from the source rows.
            dm_.execSql("insert into " + targetTable + " (tipsvoda,lpu,ntbl,god,period,\"ROW\"," + list + ")" +
                        "select " + "tipsvoda,'" + sqlEscape(r.target.trimmed()) + "',ntbl,god,period,\"ROW\"," + list +
                        " from " + sourceTable + sourceWhere);
            // The source is deleted only after the insert, within the same unit.
            if (r.mode == TransferMode::Move) dm_.execSql("delete from " + sourceTable + sourceWhere);
        });
    } catch (const Refusal& refusal) {
        show(refusal.message);
        return TransferOutcome::Refused;
    }
    show(note(tt::kGroupDone, ui::kCaptionMessage, ui::Icon::Information));
    return TransferOutcome::Done;
}

}  // namespace vexo::exchange

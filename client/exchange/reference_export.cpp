/*
 * Builds the statement lists for the reference and structure exchange files and writes either
 * file. run asks before replacing an existing file, then calls write. After a successful write it
 * appends a journal record when a journal path is set and reports the row count. write fills one
 * exchange document with SENDER, VERSION_SPR and then each statement's rows in the given order,
 * saves it and commits, keeping the transaction open. On any exception it rolls back the same way
 * and rethrows.
 */
#include "reference_export.h"

#include "data/data_module.h"
#include "data/sql_text.h"
#include "exchange_journal.h"
#include "exchange_writer.h"
#include "export_texts.h"
#include "ui/app_error.h"
#include "ui/cursor_guard.h"
#include "ui/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace vexo::exchange {

const std::vector<ReferenceStatement>& referenceStatements() {
    // A function-local static, built on the first call; the list order is the order the tables are
    // written in.
    static const std::vector<ReferenceStatement> statements{
        {"SPEC", "select * from spec "},       {"KODIF", "select * from kodif "},
        {"PERIOD", "select * from period "},   {"DOLGN", "select * from dolgn "},
        {"SPRDATE", "select * from sprDate "}, {"USLK", "select * from uslk "},
        {"USLC", "select * from uslc "},       {"POKAZ", "select * from pokaz "},
        {"POKAZC", "select * from pokazc "},   {"COLUMNS", "select * from columns "},
        {"ROWS", "select * from \"ROWS\" "},   {"TBLNAME", "select * from tblname "},
        {"TBLNAMES", "select * from tblnames "}, {"GRPNAME", "select * from grpname "},
        {"MOVE", "select * from move "},       {"TBLEXCEL", "select * from tblExcel "},
        {"CELLS", "select * from Cells "},     {"AHH", "select * from Ahh "},
    };
    return statements;
}

// Tables {" 7 ", "A1"} give TBLNAME "ntbl=" plus each quoted text as given, and COLUMNS and ROWS
// "tbl=7 or tbl=" plus quoted "A1".
std::vector<ReferenceStatement> structureStatements(const QStringList& tables) {
    // Without a table the conditions would be empty and the statements broken.
    if (tables.isEmpty()) throw AppError(texts::kNoTableChosen);
    QStringList byName, byNumber;
    for (const QString& n : tables) {
        byName << QStringLiteral("ntbl=") + data::sqlQuote(n);
        bool numeric = false;
        // A name that reads as a number after trimming is compared with TBL as a number; any other
        // name is compared as quoted text.
        const int number = n.trimmed().toInt(&numeric);
        byNumber << QStringLiteral("tbl=") + (numeric ? QString::number(number) : data::sqlQuote(n));
    }
    const QString numbers = byNumber.join(QStringLiteral(" or "));
    return {
        {"GRPNAME", "select * from grpname "},
        {"TBLNAME", "select * from tblname where " + byName.join(QStringLiteral(" or "))},
        {"COLUMNS", "select * from columns where " + numbers},
        {"ROWS", "select * from \"ROWS\" where " + numbers},
    };
}

QString referenceFilePath(const QString& folder, ReferenceKind kind) {
    QString path = folder;
    // Either separator at the end counts, so none is added twice.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\'))) path += QLatin1Char('/');
    return path + (kind == ReferenceKind::References ? kReferenceFile : kStructureFile);
}

QString versionDate(const QDate& day) { return day.toString(QStringLiteral("dd.MM.yyyy")); }

ReferenceExport::ReferenceExport(data::TfDM& dm) : dm_(dm) {
    // The default clock; replacing it changes the time in the journal record.
    now = [] { return QDateTime::currentDateTime(); };
}

ReferenceResult ReferenceExport::run(ReferenceKind kind, const QString& path, const QString& version,
                                     const std::vector<ReferenceStatement>& statements) {
    if (QFileInfo::exists(path)) {
        ui::MessageRequest question;
        question.text = texts::kReplaceQuestion.arg(QDir::toNativeSeparators(path));
        question.caption = ui::kCaptionConfirm;
        question.icon = ui::Icon::Question;
        question.buttons = ui::Buttons::OkCancel;
        question.defaultButton = ui::Answer::Ok;
        // Any answer but Ok returns a default ReferenceResult: Cancelled, zero rows, nothing
        // written.
        if (ui::messageBox(question) != ui::Answer::Ok) return {};
    }
    // An exception from write passes straight out, so no journal record and no closing message
    // follow a failure.
    const qint64 total = write(kind, path, version, statements);
    if (!journal.isEmpty()) appendJournal(journal, fileExportRecord(now(), path, total));
    ui::showInfo(texts::kRowsWritten.arg(total));
    return {ReferenceResult::Outcome::Written, total};
}

qint64 ReferenceExport::write(ReferenceKind kind, const QString& path, const QString& version,
                              const std::vector<ReferenceStatement>& statements) {
    // The hourglass covers writing and committing and is also restored when an exception leaves.
    ui::HourglassCursor hourglass;
    try {
        auto doc = CreateExchangeDocument(path);
        AppendTextElement(*doc, QStringLiteral("SENDER"),
                          kind == ReferenceKind::References ? kReferenceSender : kStructureSender);
        AppendTextElement(*doc, QStringLiteral("VERSION_SPR"), version);
        qint64 total = 0;
        // The total adds up the row counts each AppendTableRows call returns, in statement order.
        for (const ReferenceStatement& st : statements) total += AppendTableRows(*doc, dm_, st.table, st.select);
        SaveExchangeDocument(*doc);
        // The commit happens only after the document has been saved.
        dm_.commitRetaining();
        return total;
    } catch (...) {
        try {
            // A failing rollback is swallowed, so the exception rethrown is the first one.
            dm_.rollbackRetaining();
        } catch (...) {
            // The first failure is the one worth telling.
        }
        throw;
    }
}

}  // namespace vexo::exchange

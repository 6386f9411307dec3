/*
 * Plans and writes a data export to an exchange file. plan checks the request, reads the codifier
 * record and builds the period, member and table conditions into one or three select statements.
 * run shows a refusal or asks before replacing an existing file. write then streams each
 * statement's rows under five header elements, calling the window's hooks for waiting, events and
 * stopping along the way.
 */
#include "data_export.h"

#include "consolidation/composition.h"
#include "consolidation/sql_rows.h"
#include "data/data_module.h"
#include "data/sql_text.h"
#include "exchange_journal.h"
#include "exchange_periods.h"
#include "exchange_writer.h"
#include "export_texts.h"
#include "chosen_tables.h"
#include "ui/app_error.h"
#include "ui/dialogs.h"
#include "workspace/period_rules.h"

#include <QDir>
#include <QFileInfo>

namespace vexo::exchange {

namespace {

// Every statement ends with this order, so rows come out grouped by record, table, year, period
// and row.
const QString kOrder = QStringLiteral(" order by lpu,ntbl,god,period,\"ROW\"");

// A character below the blank: no file name and no exchange file takes it.
bool hasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20) return true;
    return false;
}

// The text with its control characters shown by their codes.
QString visible(const QString& text) {
    QString out;
    for (QChar c : text) out += c.unicode() < 0x20 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
    return out;
}

// "(lpu like '__0101' or lpu like '__0102') ", with `field` for lpu.
QString likeCondition(const QString& field, const QStringList& pieces) {
    QStringList parts;
    // The two underscores match any two leading characters, so each piece matches six-character
    // codes whose last four are that piece.
    for (const QString& piece : pieces) parts << field + QStringLiteral(" like ") + data::sqlQuote("__" + piece);
    return "(" + parts.join(QStringLiteral(" or ")) + ") ";
}

// Raised by the progress hook when the user stops the export.
struct Stopped {};

// "Ждите..." for the length of one statement, whatever way it ends.
class Waiting {
public:
    explicit Waiting(const std::function<void(bool)>& show) : show_(show) {
        if (show_) show_(true);
    }
    // Runs on every way out of the scope, an exception included, so "Ждите..." is never left
    // shown.
    ~Waiting() {
        if (show_) show_(false);
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    // This holds a reference to the caller's hook, not a copy, so the DataExport member must
    // outlive the object; it does, since the object only lives inside write.
    const std::function<void(bool)>& show_;
};

}  // namespace

QString exportFileName(const QString& prefix, int year, const QString& name) {
    QString safe = name.trimmed();
    for (QChar& c : safe)
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c)) c = QLatin1Char(' ');
    return prefix + QString::number(year) + "_" + safe + ".xml";
}

QString exportFilePath(const QString& folder, const QString& prefix, int year, const QString& name) {
    return QDir(folder).filePath(exportFileName(prefix, year, name));
}

bool svodOffered(const QString& themeCode, bool severalPeriods, bool territory) {
    return themeCode.trimmed() == QStringLiteral("999") && (severalPeriods || territory);
}

DataExport::DataExport(data::TfDM& dm) : dm_(dm) {
    now = [] { return QDateTime::currentDateTime(); };
}

ExportRecord DataExport::readRecord(const QString& lpu, bool fullNames) {
    const std::vector<QStringList> rows =
        consolidation::queryRows(dm_, "select a, b, b1, c, a3 from kodif where a=" + data::sqlQuote(lpu.trimmed()));
    if (rows.empty()) throw AppError(texts::kNoRecord.arg(lpu.trimmed()));
    // Columns come back in the select's order: 0 code, 1 short name, 2 full name, 3 C, 4 the
    // composition A3.
    const QStringList& row = rows.front();
    ExportRecord r;
    r.code = row[0].trimmed();
    r.name = (fullNames ? row[2] : row[1]).trimmed();
    // A record counts as a territory whenever A3 holds anything but blanks.
    r.territory = !row[4].trimmed().isEmpty();
    r.members = consolidation::recordMembers(row[4], row[3].trimmed());
    // The expanded codes go into the condition on TBL, and the direct members go into the one on
    // SVOD.
    r.expanded = consolidation::expandMembers(r.members, consolidation::readCodifierEntries(dm_));
    return r;
}

QString DataExport::groupCondition(const QString& group) {
    const QString tables = QStringLiteral("select cast (ntbl as integer) from tblname where tblname.tblname=") +
                           data::sqlQuote(group.trimmed());
    // The numbers read once: the engine runs a subquery in the condition
    // again for every row, which doubles the time of a large export.
    const QStringList numbers = consolidation::queryColumn(dm_, tables + QStringLiteral(" order by 1"));
    // An empty list would give "ntbl in ()", which is not valid SQL, so the subquery stands in and
    // selects the same nothing.
    if (numbers.isEmpty()) return QStringLiteral(" and ntbl in (") + tables + ")";
    return QStringLiteral(" and ntbl in (") + numbers.join(QLatin1Char(',')) + ")";
}

ExportPlan DataExport::plan(const ExportRequest& request) {
    // The checks run in this order, and all of them run before any file is touched.
    if (request.tables == TableChoice::None || (request.tables == TableChoice::Chosen && request.chosen.empty()))
        throw AppError(texts::kNoTableChosen);
    ExportPlan p;
    // A period the group does not store would give no condition, and a
    // statement that cannot run: refused while the old file is still there.
    p.periodCodes = exportPeriodCodes(request.periodName, request.periodicity);
    if (p.periodCodes.isEmpty())
        throw AppError(texts::kNoPeriodRows.arg(request.periodName.trimmed(),
                                                workspace::periodicityWords(request.periodicity)));
    if (request.path.trimmed().isEmpty()) throw AppError(texts::kNoFileName);
    if (hasControl(request.path)) throw AppError(texts::kControlInPath.arg(visible(request.path)));
    p.record = readRecord(request.lpu, request.fullNames);
    p.territoryText = p.record.name + " (" + p.record.code + ")";
    if (hasControl(p.territoryText))
        throw AppError(QStringLiteral("Название \"%1\" содержит управляющие символы и не может быть записано в файл.")
                           .arg(visible(p.territoryText)));
    p.periodCondition = exportPeriodCondition(p.periodCodes);
    p.prefix = periodFilePrefix(request.periodName);
    p.severalPeriods = p.periodCodes.size() >= 2;
    p.svodOffered = svodOffered(request.themeCode, p.severalPeriods, p.record.territory);

    const bool all = request.tables == TableChoice::All;
    const QString chosen = all ? QString() : choiceExportCondition(request.chosen);
    p.tablesValue = all ? QString() : choiceList(request.chosen);
    const QString year = QString::number(request.year);
    const QString groupClause = all ? groupCondition(request.tableGroup) : QString();
    const QString tail = " and " + p.periodCondition + " and god=" + year;
    // Both conditions end with the same year and period tail. The chosen tables come before it,
    // and for "all tables" the group clause is added after it in each statement.
    const QString dataCondition = "where " + likeCondition("tbl.lpu", p.record.expanded) + chosen + tail;
    QString memberCondition = "where " + likeCondition("lpu", p.record.members) + chosen + tail;
    // The member condition is built against TBL and moved onto SVOD by renaming every "tbl.", the
    // chosen numbers and the period condition alike.
    memberCondition.replace(QStringLiteral("tbl."), QStringLiteral("svod."));

    // Only where offered does the svod tick count. Two SVOD statements then go before the TBL one:
    // the record's own rows first, then its members' rows.
    if (p.svodOffered && request.svod) {
        QString own = "select * from svod where lpu=" + data::sqlQuote(p.record.code) +
                      " and period=" + data::sqlQuote(p.prefix.chopped(1)) + " and god=" + year;
        own += all ? groupClause : QString(chosen).replace(QStringLiteral("tbl."), QStringLiteral("svod."));
        p.statements.push_back({QStringLiteral("svod"), own + kOrder});
        p.statements.push_back(
            {QStringLiteral("svod"), "select * from svod " + memberCondition + (all ? groupClause : QString()) + kOrder});
    }
    p.statements.push_back(
        {QStringLiteral("Tbl"), "select * from tbl " + dataCondition + (all ? groupClause : QString()) + kOrder});
    return p;
}

ExportResult DataExport::run(const ExportRequest& request) {
    ExportPlan p;
    try {
        // A refusal is shown and returned here, before the existence check, so nothing is asked
        // and nothing is written.
        p = plan(request);
    } catch (const AppError& e) {
        ui::showError(e.text());
        return {ExportResult::Outcome::Refused, 0, e.text()};
    }
    if (QFileInfo::exists(request.path)) {
        ui::MessageRequest question;
        question.text = texts::kReplaceQuestion.arg(QDir::toNativeSeparators(request.path));
        question.caption = ui::kCaptionConfirm;
        question.icon = ui::Icon::Question;
        question.buttons = ui::Buttons::OkCancel;
        question.defaultButton = ui::Answer::Ok;
        if (ui::messageBox(question) != ui::Answer::Ok) return {ExportResult::Outcome::Cancelled, 0, {}};
    }
    return write(request, p);
}

ExportResult DataExport::write(const ExportRequest& request, const ExportPlan& p) {
    qint64 total = 0;
    try {
        auto doc = CreateExchangeDocument(request.path);
        // The writer calls this as rows go. Throwing Stopped abandons the document and lands below
        // with the rows counted so far.
        doc->progress = [this](qint64) {
            if (letEventsRun) letEventsRun();
            if (stopRequested && stopRequested()) throw Stopped{};
        };
        AppendTextElement(*doc, QStringLiteral("SENDER"), kDataSender);
        AppendTextElement(*doc, QStringLiteral("_GOD_"), QString::number(request.year));
        AppendTextElement(*doc, QStringLiteral("_PERIOD_"), request.periodName);
        AppendTextElement(*doc, QStringLiteral("_LPU_"), p.territoryText);
        AppendTextElement(*doc, QStringLiteral("_TABLES_"), p.tablesValue);
        // Statements run one at a time, each under its own "Ждите..."; total sums the rows each
        // one returns.
        for (const ExportStatement& st : p.statements) {
            const Waiting waiting(showWaiting);
            total += AppendTableRows(*doc, dm_, st.table, st.select);
        }
        SaveExchangeDocument(*doc);
    } catch (const Stopped&) {
        ui::showInfo(texts::kInterrupted);
        return {ExportResult::Outcome::Interrupted, total, texts::kInterrupted};
    } catch (const AppError& e) {
        ui::showError(e.text());
        return {ExportResult::Outcome::Failed, total, e.text()};
    }
    // Reached only after the document is saved. The transaction the rows were read in is committed
    // with its context kept.
    dm_.commitRetaining();
    // A saved file of zero bytes is reported separately and gets no journal record.
    if (QFileInfo(request.path).size() == 0) {
        ui::showError(texts::kZeroSize, ui::kCaptionMessage);
        return {ExportResult::Outcome::Empty, total, texts::kZeroSize};
    }
    if (!journal.isEmpty())
        appendJournal(journal, dataExportRecord(now(), request.path, total, request.year, request.periodName,
                                                p.territoryText, p.tablesValue));
    const QString done = texts::kRowsWritten.arg(total);
    ui::showInfo(done);
    return {ExportResult::Outcome::Written, total, done};
}

}  // namespace vexo::exchange

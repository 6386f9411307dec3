/*
 * Loads an exchange file in two phases. First the whole file is read into PreparedRows, with a
 * look at the stop hook every few hundred rows. Then, inside one unit of work of the data module,
 * each row is checked, written, and counted as added, updated or failed. The window talks to the
 * loader only through std::function hooks, which the constructor fills with defaults. load()
 * resets the counters and log, then reads, writes and decides whether to keep the unit. It raises
 * the generator only for a kept load and writes the journal in every case.
 */
#include "exchange_loader.h"

#include "data/data_module.h"
#include "data/settings_store.h"
#include "data/sql_text.h"
#include "data/text_codec.h"
#include "exchange_journal.h"
#include "exchange_periods.h"
#include "exchange_reader.h"
#include "fb/error.h"
#include "fb/statement.h"
#include "import_texts.h"
#include "prepared_rows.h"
#include "regional_format.h"
#include "row_writer.h"
#include "startup/error_texts.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace vexo::exchange {

namespace {

// rowFailed logs texts::kForeignKey for an error carrying this code instead of the general mapped
// text.
constexpr long kForeignKeyCode = 335544466;
// A lost connection ends the load instead of failing every row after it.
constexpr long kNetworkCodes[] = {335544721, 335544741, 335544726};

// True when the error carries any of kNetworkCodes; writeRows rethrows such an error, so it ends
// the whole load.
bool connectionLost(const fb::Error& e) {
    return std::any_of(std::begin(kNetworkCodes), std::end(kNetworkCodes), [&](long c) { return e.hasCode(c); });
}

QString timeText(const QDateTime& at) { return at.toString(QStringLiteral("HH:mm:ss")); }

// Rows read between two looks at the stop button.
constexpr int kRowsPerLook = 512;

}  // namespace

// Every hook below is a public member, so a caller may replace any of them after construction.
ExchangeLoader::ExchangeLoader(data::TfDM& dm, QString programFolder) : dm_(dm), folder_(std::move(programFolder)) {
    now = [] { return QDateTime::currentDateTime(); };
    beep = [] {
        // Beeps only in a GUI application; a QCoreApplication-only process stays silent.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    };
    askSave = [this] {
        return ui::messageBox({texts::kSaveQuestion, ui::kCaptionQuestion, ui::Icon::Question, ui::Buttons::OkCancel,
                               ui::Answer::Ok},
                              dialogParent) == ui::Answer::Ok;
    };
    askReplace = [this](const QString& text) {
        return ui::messageBox({text, ui::kCaptionQuestion, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::No},
                              dialogParent) == ui::Answer::Yes;
    };
    // The catalogue may keep the number padded or not: matched without its leading zeros.
    tableTitle = [this](const QString& ntbl) {
        // Leading zeros are stripped down to one character: " 007" gives "7", "000" gives "0".
        QString bare = ntbl.trimmed();
        while (bare.size() > 1 && bare.startsWith('0')) bare.remove(0, 1);
        // The SQL strips zeros from the stored ntbl too, so "7" matches a stored "007" or "7".
        return dm_.scalarText("select b from tblname where trim(leading '0' from trim(ntbl))=" + data::sqlQuote(bare));
    };
    writeJournal = [this](const QString& path, const QDateTime& at, const QStringList& lines) {
        // The path and time arguments go into the record; the journal file lies in the program
        // folder.
        appendJournal(journalPath(folder_, kImportJournal), importRecord(path, at, lines));
    };
}

ExchangeLoader::~ExchangeLoader() = default;

void ExchangeLoader::appendLog(const QString& line) {
    log_ << line;
    // log_ keeps every line even when no logLine hook is set.
    if (logLine) logLine(line);
}

bool ExchangeLoader::stopNow() {
    // Pending events run first, so a click on the stop button is seen; without a stopRequested
    // hook the load never stops.
    if (letEventsRun) letEventsRun();
    return stopRequested && stopRequested();
}

ImportOutcome ExchangeLoader::load(const ImportRequest& request) {
    ImportOutcome outcome;
    // Counters and log start empty on each load; countersChanged lets the window show the zeros.
    added_ = updated_ = errors_ = 0;
    largestAutoinc_ = 0;
    log_.clear();
    version_.clear();
    if (countersChanged) countersChanged();
    const QDateTime started = now();
    appendLog(regionalDateTime(started) + texts::kLoading);
    // Settings are read only for manual loads; an automatic load uses whatever fullNames_ and
    // quarterMonths_ already hold (false at first).
    if (!request.automatic) {
        data::SettingsStore settings(dm_);
        settings.shareReads();
        fullNames_ = settings.read("NewLpuB", "N") == "Y";
        quarterMonths_ = settings.read("NazvPer", "0") != "0";
    }

    // The file, read whole and converted, before anything is written.
    TableCatalogue catalogue(dm_.transaction());
    PreparedRows rows(catalogue);
    ExchangeHeader header;
    bool read = false;
    try {
        int count = 0;
        // With kRowsPerLook at 512, the stop hook is consulted after rows 512, 1024 and so on.
        header = ExchangeReader(request.path).read(request.references, [&](ExchangeRow&& row) {
            rows.add(std::move(row));
            if (++count % kRowsPerLook == 0 && stopNow()) throw Stopped{};
        });
        // A duplicate key becomes a failure caught below; read stays false, so nothing is written.
        if (const std::optional<QString> twice = rows.duplicate()) throw ExchangeFileError(*twice);
        appendLog(header.headerXml);
        // A reference file without a version stores an empty one.
        if (request.references) version_ = header.version.value_or(QString());
        // A final look catches a stop asked for during the last partial block of rows.
        if (stopNow()) throw Stopped{};
        read = true;
    } catch (const Stopped&) {
        outcome.interrupted = true;
        appendLog(timeText(now()) + texts::kInterrupted);
        appendLog(texts::kDots);
    } catch (...) {
        outcome.failure = std::current_exception();
    }

    if (read) {
        if (progressStarted) progressStarted(header.childCount);
        try {
            // Throwing Discard from this lambda makes runUnit undo the unit. Write errors are
            // caught inside it so the summary and the keep-or-discard decision still run.
            dm_.runUnit([&] {
                try {
                    writeRows(request, rows, outcome.interrupted);
                } catch (...) {
                    outcome.failure = std::current_exception();
                }
                summary();
                const bool clean = !outcome.failure && !outcome.interrupted && errors_ == 0;
                if (request.automatic) {
                    // An automatic load is kept only when it is clean.
                    if (!clean) throw Discard{};
                    if (request.references) storeVersion();
                    return;
                }
                // A manual load asks before keeping; one with failures but some rows written is
                // still offered for saving.
                if (added_ == 0 && updated_ == 0) throw Discard{};  // nothing of the load is left pending
                // A missing askSave hook counts as Cancel.
                if (!(askSave ? askSave() : false)) {
                    appendLog(texts::kNotSaved);
                    throw Discard{};
                }
                if (request.references) storeVersion();
            });
            // saved is set only when runUnit returned normally, that is, when the unit was kept.
            outcome.saved = true;
            if (!request.automatic) appendLog(texts::kSaved);
        } catch (const Discard&) {
        } catch (...) {
            // The first failure is kept; later ones are dropped.
            if (!outcome.failure) outcome.failure = std::current_exception();
        }
        if (outcome.saved) {
            try {
                // This runs after the unit, so the generator is raised only for a kept load. The
                // automatic load then deletes upg/sprav.xml from the program folder.
                raiseGenerator();
                if (request.automatic) QFile::remove(QDir(folder_).filePath(QStringLiteral("upg/sprav.xml")));
            } catch (...) {
                if (!outcome.failure) outcome.failure = std::current_exception();
            }
        }
    } else {
        // When the file was not read, the summary still logs the zero counters.
        summary();
    }

    // The journal is written for every outcome, including failures and interruptions.
    if (writeJournal) {
        try {
            writeJournal(request.path, started, log_);
        } catch (...) {
            if (!outcome.failure) outcome.failure = std::current_exception();
        }
    }
    outcome.finished = read && !outcome.interrupted && !outcome.failure;
    return outcome;
}

// The first pass plans every row before any statement runs; the second writes admitted rows in
// file order.
void ExchangeLoader::writeRows(const ImportRequest& request, const PreparedRows& rows, bool& interrupted) {
    RowWriter writer(dm_.transaction());
    RowChecks checks(dm_);
    checks.automatic = request.automatic;
    checks.filters = request.filters;
    checks.rights = request.rights;
    checks.ask = askReplace;
    checks.tableTitle = tableTitle;
    checks.institutionName = [this](const QString& lpu) { return institutionName(lpu); };
    checks.periodName = [this](const QString& code) { return periodName(code); };

    // Every row checked before the first statement: filters and rights, and
    // what of its combination was stored before the load.
    std::vector<RowPlan> plans(rows.rows().size());
    // Rows of one combination come together: the checks of the first serve the next.
    std::string combination, last;
    RowPlan lastPlan;
    for (size_t i = 0; i < plans.size(); ++i) {
        const PreparedRow& row = rows.rows()[i];
        if (row.skipped) continue;
        // A row of the same combination as the one before reuses its admission and asks
        // checks.plan only for its own TBL row number. Any non-TBL row clears last, so the next
        // TBL row is checked anew.
        if (rows.tblCombination(row, combination)) {
            if (combination == last) {
                plans[i].admitted = lastPlan.admitted;
                if (lastPlan.admitted) {
                    const RowChecks::Planned p =
                        checks.plan(lastPlan.combination, rows.tblRowNumber(row), row.freshTipSvoda);
                    plans[i].combination = p.combination;
                    plans[i].mayBeStored = p.mayBeStored;
                }
                continue;
            }
            last = combination;
        } else {
            last.clear();
        }
        const std::optional<TblKey> key = rows.tblKey(row);
        // A row without a key keeps the default plan: admitted, no combination, mayBeStored true.
        if (!key) continue;
        if (!checks.admits(*key)) {
            plans[i].admitted = false;
        } else if (!row.refusal) {
            const RowChecks::Planned p = checks.plan(*key, row.freshTipSvoda);
            plans[i].combination = p.combination;
            plans[i].mayBeStored = p.mayBeStored;
        }
        lastPlan = plans[i];
    }

    // One draw from the generator for every list-table row of the file.
    qint64 nextTipSvoda = 0;
    // The expression counts back from the value nextId returns to the first id of a block of fresh
    // ids. For example, 110 returned for 3 fresh rows gives 108; writeRow then hands out 108, 109,
    // 110.
    if (const int fresh = rows.freshTipSvodaCount(); fresh > 0) nextTipSvoda = dm_.nextId(fresh) - fresh + 1;

    std::vector<fb::Value> values;
    for (size_t i = 0; i < plans.size(); ++i) {
        const PreparedRow& row = rows.rows()[i];
        // Progress counts every row, skipped ones included, starting at 1.
        if (progressed) progressed(static_cast<int>(i) + 1);
        if (!row.skipped && plans[i].admitted) {
            try {
                writeRow(rows, row, plans[i], checks, writer, nextTipSvoda, values);
            } catch (const fb::Error& e) {
                // Other database errors and std::exceptions count against this row only. A lost
                // connection propagates to load as its failure.
                if (connectionLost(e)) throw;
                rowFailed(rows, row, std::current_exception());
            } catch (const std::exception&) {
                rowFailed(rows, row, std::current_exception());
            }
        }
        // Here the stop hook is consulted after every row, not every 512.
        if (stopNow()) {
            interrupted = true;
            appendLog(timeText(now()) + texts::kInterrupted);
            appendLog(texts::kDots);
            break;
        }
    }
}

void ExchangeLoader::writeRow(const PreparedRows& rows, const PreparedRow& row, const RowPlan& plan,
                              RowChecks& checks, RowWriter& writer, qint64& nextTipSvoda,
                              std::vector<fb::Value>& values) {
    if (row.refusal) {
        rowFailed(rows, row, std::make_exception_ptr(AppError(row.refusal->message)));
        return;
    }
    // A row whose combination mayWrite refuses is passed over without touching any counter.
    if (plan.combination >= 0 && !checks.mayWrite(plan.combination)) return;
    const RowLayout& layout = rows.layout(row.layout);
    const int count = row.values.fieldCount();
    // The values buffer is reused across rows; each row overwrites its first fieldCount entries.
    values.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = row.values.get(i);
    // Only rows flagged freshTipSvoda take an id from the block drawn in writeRows.
    if (row.freshTipSvoda)
        values[static_cast<size_t>(layout.tipSvoda)] = fb::Value(static_cast<std::int64_t>(nextTipSvoda++));
    const RowWriter::Result result = writer.write(row.layout, layout, values, plan.mayBeStored);
    // Any result other than Added counts as an update.
    if (result == RowWriter::Result::Added) ++added_;
    else ++updated_;
    // The largest non-null AUTOINC written feeds raiseGenerator.
    if (layout.autoinc >= 0) {
        const fb::Value& id = values[static_cast<size_t>(layout.autoinc)];
        if (!id.isNull()) largestAutoinc_ = std::max<qint64>(largestAutoinc_, id.toInt64());
    }
    if (countersChanged) countersChanged();
}

// Each failure logs a rule line, the table's row-error line and the row's XML. Next comes a
// specific text when one is known, then the error's own message.
void ExchangeLoader::rowFailed(const PreparedRows& rows, const PreparedRow& row, std::exception_ptr error) {
    ++errors_;
    if (countersChanged) countersChanged();
    appendLog(texts::kErrorRule);
    appendLog(texts::kRowError.arg(rows.tableName(row)));
    appendLog(rows.xml(row));
    try {
        std::rethrow_exception(error);
    } catch (const fb::Error& e) {
        if (e.hasCode(kForeignKeyCode)) {
            appendLog(texts::kForeignKey);
        } else if (const QString text = startup::errorTextForCode(startup::mostSpecificCode(e.gdsCodes()));
                   !text.isEmpty()) {
            appendLog(text);
        }
        appendLog(QString::fromUtf8(e.what()));
    } catch (const AppError& e) {
        appendLog(e.text());
    } catch (const std::exception& e) {
        appendLog(QString::fromUtf8(e.what()));
    }
}

// The counters are logged after a dots line and the time; the beep hook sounds three times.
void ExchangeLoader::summary() {
    appendLog(texts::kDots);
    appendLog(regionalDateTime(now()));
    appendLog(texts::kAddedLine + QString::number(added_));
    appendLog(texts::kUpdatedLine + QString::number(updated_));
    appendLog(texts::kErrorsLine + QString::number(errors_));
    if (beep)
        for (int i = 0; i < 3; ++i) beep();
}

void ExchangeLoader::storeVersion() {
    // The nastr dataset is opened first when it is closed, before VersionSpr is written.
    if (!dm_.nastr->isOpen()) dm_.nastr->open();
    data::SettingsStore(dm_).write(QStringLiteral("VersionSpr"), version_, true);
}

// The generator is stepped forward by the difference only: 130 loaded against a current 100 gives
// nextId(30). Nothing happens when the current value is already higher.
void ExchangeLoader::raiseGenerator() {
    if (largestAutoinc_ <= 0) return;
    // Only ever forward: another workstation may have moved it on meanwhile.
    const qint64 current = dm_.scalarInt(QStringLiteral("select gen_id(GEN_COLUMNS_ID, 0) from rdb$database"));
    if (largestAutoinc_ > current) dm_.nextId(static_cast<int>(largestAutoinc_ - current));
}

QString ExchangeLoader::institutionName(const QString& lpu) {
    // The NewLpuB setting chooses column b1 over b; an empty result shows
    // texts::kUnknownTerritory.
    const QString name = dm_.scalarText(QStringLiteral("select ") + (fullNames_ ? "b1" : "b") +
                                        " from kodif where a=" + data::sqlQuote(lpu));
    return name.isEmpty() ? texts::kUnknownTerritory : name.trimmed();
}

QString ExchangeLoader::periodName(const QString& code) {
    const QString name = periodNameOfCode(code, quarterMonths_);
    // An unknown code is shown as it stands.
    return name.isEmpty() ? code : name;
}

}  // namespace vexo::exchange

/*
 * Writes the control log line by line as Windows-1251 text ending in CR LF. line opens the file on
 * first use, and open deletes any earlier log before creating a new one, so each run starts empty.
 * The stamp, header, violation and failure entries are built only from line calls, and every open,
 * write or close failure becomes an AppError naming the action, the file and Qt's error text.
 */
#include "control_log.h"

#include "control_texts.h"
#include "data/text_codec.h"
#include "ui/app_error.h"

#include <QLocale>

namespace vexo::control {

namespace {

// Returned rather than thrown, so each caller writes its own throw.
AppError cannot(const QString& what, const QFile& file) {
    return AppError(QStringLiteral("Не удалось %1 протокол контроля %2: %3").arg(what, file.fileName(), file.errorString()));
}

}  // namespace

// The QLocale is built once and formats in the Russian locale's short format.
QString shortDateTime(const QDateTime& when) {
    static const QLocale russian(QLocale::Russian);
    return russian.toString(when, QLocale::ShortFormat);
}

// Closes without checking the flush; only close reports write failures.
ControlLog::~ControlLog() {
    if (file_.isOpen()) file_.close();
}

void ControlLog::open() {
    if (file_.isOpen()) file_.close();
    // A log that cannot be removed throws before any new file is made.
    if (file_.exists() && !file_.remove()) throw cannot(QStringLiteral("удалить прежний"), file_);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw cannot(QStringLiteral("создать"), file_);
}

void ControlLog::close() {
    if (!file_.isOpen()) return;
    const bool flushed = file_.flush();
    file_.close();
    // The flush result is taken before close, and the device error after it, so either failure
    // throws.
    if (!flushed || file_.error() != QFileDevice::NoError) throw cannot(QStringLiteral("записать"), file_);
}

void ControlLog::line(const QString& text) {
    // Opening lazily means the first line of a run also deletes the previous log.
    if (!file_.isOpen()) open();
    // A text the code page cannot hold is written as near as it can: the
    // log must not stop the run.
    bool exact = true;
    std::string bytes = data::toCp1251(text, &exact);
    bytes += "\r\n";
    if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw cannot(QStringLiteral("записать"), file_);
}

void ControlLog::stamp(const QDateTime& when, int year, const QString& institution, const QString& rest) {
    line("[" + shortDateTime(when) + QStringLiteral("] Год: ") + QString::number(year) + QStringLiteral(", Территория: ") +
         institution + rest);
}

void ControlLog::tableHeader(const QDateTime& when, int year, const QString& institution, const QString& formCode,
                             const QString& tableCode) {
    stamp(when, year, institution, QStringLiteral(", Форма: ") + formCode + QStringLiteral(", Таблица: ") + tableCode);
}

void ControlLog::violation(const QString& number, const QString& conditionText, const QString& reformFormula,
                           const QString& extNums, const QString& nums) {
    line(texts::kSeparator);
    // Only the last three of the eight digits are written, e.g. "00012345" gives "345".
    line(number.mid(5, 3) + ":  " + conditionText);
    line(reformFormula);
    line(extNums);
    line(nums);
}

void ControlLog::checkFailed(const QString& number, const QString& serverMessage) {
    line(texts::kSeparator);
    // CR LF is replaced first so it becomes one space, not two, keeping the entry on one line.
    line(texts::kCheckFailed + number + ": " + QString(serverMessage).replace("\r\n", " ").replace('\n', ' '));
}

}  // namespace vexo::control

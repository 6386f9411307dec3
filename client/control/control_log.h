#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

namespace vexo::control {

// The control log error.txt: Windows-1251, one line an entry, CR LF. It is
// made anew for every run; a line or a close that fails is reported (an
// AppError), never passed over.
class ControlLog {
public:
    explicit ControlLog(QString path) : file_(path) {}
    ~ControlLog();
    ControlLog(const ControlLog&) = delete;
    ControlLog& operator=(const ControlLog&) = delete;

    const QString path() const { return file_.fileName(); }
    bool isOpen() const { return file_.isOpen(); }

    // An existing log is deleted first.
    void open();
    void close();

    void line(const QString& text);
    // "[" + date and time + "] Год: " + year + ", Территория: " + name + rest.
    void stamp(const QDateTime& when, int year, const QString& institution, const QString& rest);
    // The header of a table.
    void tableHeader(const QDateTime& when, int year, const QString& institution, const QString& formCode,
                     const QString& tableCode);
    // The lines of one violation: the separator, the condition's place and
    // text, then what KONT returned.
    void violation(const QString& number, const QString& conditionText, const QString& reformFormula,
                   const QString& extNums, const QString& nums);
    // A condition the server could not check.
    void checkFailed(const QString& number, const QString& serverMessage);

private:
    QFile file_;
};

// The date and time as the system's short format writes them.
QString shortDateTime(const QDateTime& when);

}  // namespace vexo::control

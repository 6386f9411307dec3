#pragma once

#include <QString>

#include <stdexcept>

namespace vexo::office {

// A document that could not be read or written: the file and why.
class OfficeError : public std::runtime_error {
public:
    OfficeError(QString file, QString reason)
        : std::runtime_error((file + ": " + reason).toStdString()), file_(std::move(file)), reason_(std::move(reason)) {}
    const QString& file() const { return file_; }
    const QString& reason() const { return reason_; }

private:
    QString file_;
    QString reason_;
};

}  // namespace vexo::office

#pragma once

#include "fb/value.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

// The Russian regional formats exchange files and journals are written in,
// whatever the locale of the machine: the installations exchanging files
// all read them so.
namespace vexo::exchange {

inline constexpr char kDecimalSeparator = ',';

// "05.03.2008"
QString regionalDate(const QDate& date);
// "05.03.2008 14:07:09": the short date and the long time.
QString regionalDateTime(const QDateTime& when);

// "dd.MM.yyyy HH:mm:ss", or a date alone ("dd.MM.yyyy", read as midnight), in UTC;
// nullopt for anything else, an impossible date (31.02.2008) included.
std::optional<QDateTime> parseRegionalDateTime(const QString& text);

// The shortest exact text of a decimal, with the decimal comma and no
// thousands separators: 12.50 gives "12,5", -0.05 "-0,05", 3.00 "3".
void appendRegionalNumber(std::string& out, const fb::Numeric& value);
std::string regionalNumber(const fb::Numeric& value);

}  // namespace vexo::exchange

#pragma once

#include <QString>
#include <QStringList>

// Periods of exchange files: which stored period codes a period name stands
// for under a group's periodicity ("мс", "кв", "пг", "гд"), the prefix of a
// data file's name, and the names of codes. The quarters are known by both
// their namings ("I квартал" and "За 3 месяца").
namespace vexo::exchange {

// Stored codes (three characters, "01 ", "I  ", "Iп ", "год") that an export of
// `periodName` reads under `periodicity`, in calendar order; empty when the
// pair has none (a month in a quarterly group, an unknown name).
QStringList exportPeriodCodes(const QString& periodName, const QString& periodicity);

// The condition on tbl.period for those codes: " tbl.period='I  '" for a single
// quarter, half-year or year, else " (tbl.period='01 ' or tbl.period='02 ')";
// empty for no codes.
QString exportPeriodCondition(const QStringList& storedCodes);

// Codes (unpadded: "01", "I", "Iп", "год") a filtered load lets through for
// `periodName` under `periodicity`. Unlike the export, a month or a range of
// months passes under every periodicity.
QStringList importPeriodFilter(const QString& periodName, const QString& periodicity);

// "01_" … "12_", "102_" … "111_", "I_" … "IV_", "Iп_", "1-3_", "IIп_", "год_";
// empty when the name is none of the period list's.
QString periodFilePrefix(const QString& periodName);

// The name a period code is shown by: "Январь" … "Декабрь", the quarters by
// the naming of NazvPer, "I полугодие", "II полугодие", "Весь год"; the
// cumulative codes by their range names. Empty for an unknown code.
QString periodNameOfCode(const QString& code, bool monthsNaming);

// A period code padded with blanks to the three characters it is stored with.
QString storedPeriodCode(const QString& code);

}  // namespace vexo::exchange

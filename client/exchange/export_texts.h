/*
 * Holds the user-facing texts of the data export window as shared constants; those with %1 or %2
 * are filled with QString::arg before they are shown.
 */
#pragma once

#include <QString>

// The texts of the data export, shared by the window and the tests.
namespace vexo::exchange::texts {

inline const QString kExportCaption = QStringLiteral("Выгрузка данных");
inline const QString kCancel = QStringLiteral("Отмена");
inline const QString kStop = QStringLiteral("Прервать");
inline const QString kWait = QStringLiteral("Ждите...");
inline const QString kJournalHint = QStringLiteral("Открывает журнал прошлых выгрузок");
inline const QString kNoTableChosen = QStringLiteral("Необходимо выбрать хотя бы одну таблицу!");
// "Файл " + path + " уже существует. Заменить его?"
inline const QString kReplaceQuestion = QStringLiteral("Файл %1 уже существует. Заменить его?");
inline const QString kZeroSize = QStringLiteral(
    "При записи в файл возникла проблема (файл нулевого размера). \r\nПопробуйте повторить выгрузку.");
// %1 is the number of rows written.
inline const QString kRowsWritten = QStringLiteral("Выгружено записей: %1");
// Refusals before anything is written.
inline const QString kNoPeriodRows = QStringLiteral(
    "Период \"%1\" не выгружается для таблиц группы с периодичностью \"%2\": таких сведений в базе нет. "
    "Выберите другой период.");
inline const QString kNoFileName = QStringLiteral("Укажите имя файла для выгрузки!");
// %1 is the file name as entered.
inline const QString kControlInPath = QStringLiteral(
    "Имя файла \"%1\" содержит управляющие символы. Исправьте его и повторите выгрузку.");
// %1 is the territory code that was looked up.
inline const QString kNoRecord = QStringLiteral("Территория с кодом \"%1\" не найдена в кодификаторе!");
// Shown when the user stops the export; the target file is left unchanged.
inline const QString kInterrupted = QStringLiteral("Выгрузка прервана пользователем! Файл не изменён.");

}  // namespace vexo::exchange::texts

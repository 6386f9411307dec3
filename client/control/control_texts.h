#pragma once

#include <QString>

// The texts the control and calculation windows write and show.
namespace vexo::control::texts {

inline const QString kSeparator = QStringLiteral("-------------------------");
inline const QString kRule = QStringLiteral("_________________________");
inline const QString kNoErrors = QStringLiteral("Ошибок нет.");
inline const QString kRepeated = QStringLiteral(
    "Есть повторяющиеся условия, которые были обработаны ранее и не обрабатывались применительно к данной таблице!");
inline const QString kInterrupted = QStringLiteral("Выполнение прервано пользователем...");
inline const QString kNoDataForControl = QStringLiteral("Нет данных для контроля!");
inline const QString kNoConditions = QStringLiteral("К данной таблице отсутствуют условия контроля!");
inline const QString kNoDataForCalculation = QStringLiteral("Нет данных для подсчета!");
inline const QString kChooseTable = QStringLiteral("Выберите одну из таблиц.");
inline const QString kSvodFailed = QStringLiteral("Ошибка при открытии таблицы svod!");
inline const QString kBadRange = QStringLiteral("Неверный диапазон условий");
inline const QString kInterFormTitle = QStringLiteral("Межформенный контроль.");
inline const QString kInterYearTitle = QStringLiteral("Межгодовой контроль.");
// A condition the server could not check is an entry of the log of its own.
inline const QString kCheckFailed = QStringLiteral("Ошибка при проверке условия ");

}  // namespace vexo::control::texts

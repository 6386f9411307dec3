/*
 * Holds the Russian captions, questions and messages that a consolidation run shows, as shared
 * QString constants, so the window and the tests compare against the very same text. The constants
 * carry no logic. Some hold %1…%3 placeholders that take values through QString::arg.
 */
#pragma once

#include <QString>

// The texts of consolidation runs, shared by the window and the tests.
namespace vexo::consolidation::texts {

// The close button's two captions: at rest, and while a run goes on.
inline const QString kClose = QStringLiteral("Закрыть");
inline const QString kStop = QStringLiteral("Прервать");
// The window's title during a consolidation run.
inline const QString kWindowCaption = QStringLiteral("Формирование свода");
// The lines of the question are split by a bare carriage return "\r", not "\n". Per its own text,
// yes shows the stored result, no builds it again, and cancel does nothing.
inline const QString kExistingQuestion = QStringLiteral(
    "Указанный свод уже формировался ранее.\rВывести уже имеющиеся сведения?\r(<да> - вывести имеющиеся "
    "сведения; <нет> - сформировать заново;\r<отмена> - ничего не делать)");
// Asks whether the source data of each institution or territory is shown as well.
inline const QString kDetailQuestion = QStringLiteral("Выводить исходные данные по учреждениям (территориям)?");
// Asks whether the district rows are shown.
inline const QString kDistrictQuestion = QStringLiteral("Выводить данные за районы?");
// Shown when the chosen criteria do not give a consolidation.
inline const QString kNotConsolidating = QStringLiteral("Выбранные критерии не являются сводными!");
// Shown when the operator stops a run.
inline const QString kInterrupted = QStringLiteral("Формирование свода прервано оператором!");
// The table name svod is part of the text.
inline const QString kSvodOpenFailed = QStringLiteral("Ошибка при открытии таблицы svod!");
// The table name temp is part of the text.
inline const QString kTempOpenFailed = QStringLiteral("Ошибка при открытии таблицы temp!");
inline const QString kBuildFailed = QStringLiteral("Ошибка при формировании таблицы!");
// Shown when the user has no rights to the chosen table.
inline const QString kNoRights = QStringLiteral("У Вас нет прав на работу с выбранной таблицей.");
// The title line written above the list of territories that sent nothing.
inline const QString kMissingListTitle = QStringLiteral("Список отсутствующих территорий:");
// Settings of a table the run cannot work with.
inline const QString kBadFromTbl = QStringLiteral(
    "В описании сводной таблицы %1 список исходных таблиц \"%2\" содержит \"%3\" вместо номера таблицы. "
    "Номера перечисляются через \";\". Свод не сформирован.");
// %1 is the sort field that is not a column, %2 the list table.
inline const QString kBadOrderSp = QStringLiteral(
    "Поле сортировки \"%1\" списочной таблицы %2 не является столбцом таблицы. Свод не сформирован.");
// Takes no placeholders. It explains that the position consolidation needs a list run made just
// before it.
inline const QString kNoListRun = QStringLiteral(
    "Свод по должностям строится по списку, сформированному непосредственно перед ним для той же территории, "
    "периода и года. Сформируйте свод по всем таблицам формы: списочная таблица идёт перед сводом по должностям.");
// Tells the user that another user holds the same consolidation and that the stored result stays
// as it was.
inline const QString kBusyKey = QStringLiteral(
    "Этот свод сейчас формирует другой пользователь. Сохранённый ранее свод не изменён. Повторите формирование "
    "позже.");
// %1 is the territory code that was not found.
inline const QString kUnknownTerritory = QStringLiteral("Территория с кодом \"%1\" не найдена в справочнике.");

}  // namespace vexo::consolidation::texts

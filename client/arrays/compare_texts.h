/*
 * Holds the fixed Russian message texts and caption builders of the analytical table in one place,
 * so the run, the window and the tests compare against a single copy. Inside the texts, '\r' is
 * the line break shown in the message box. The functions only join their arguments into fixed
 * templates.
 */
#pragma once

#include <QString>

// The analytical table's own texts, shared by the run, the window and the tests.
namespace vexo::arrays::texts {

inline const QString kCompareCaption = QStringLiteral("Формирование аналитических таблиц");
// The table as the common "not meaningful" message names it.
inline const QString kCompareName = QStringLiteral("формирования аналитических таблиц");

// Only a notice: the indicator for the cell is missing, and the user is told how to create it.
inline const QString kNoIndicator = QStringLiteral(
    "Соответствующий показатель в списке отсутствует. Сформируйте таблицу\rпо территории \"Зелмская область\" "
    "и внесите показатель в список (кн. \"Добавить в список\")");
// Worded as a yes/no question, unlike kNoIndicator, for the comparison with the country (РФ)
// figure. It asks whether to switch the territory and build the regional table first.
inline const QString kAskCountry = QStringLiteral(
    "Соответствующий показатель в списке отсутствует. Необходимо сформировать\rтаблицу по территории "
    "\"Зелмская область\" в сравнении с показателем\rпо области, внести показатель в список (кн. \"Добавить в "
    "список\"),\rуказать в соответствующей графе списка показатель по РФ и сформировать\rтаблицу с показателем по "
    "РФ.\r\rВыбрать в списке территорий \"Зелмскую область\" и сформировать таблицу\rпо территории \"Зелмская "
    "область\" в сравнении с показателем по области ?");
// The same yes/no question for the comparison with the region figure alone.
inline const QString kAskRegion = QStringLiteral(
    "Соответствующий показатель в списке отсутствует.\rЕго необходимо сформировать по территории \"Зелмская "
    "область\" и \rвнесите в список показателей (кн. \"Добавить в список\").\rВыбрать в списке территорий "
    "\"Зелмскую область\" и сформировать таблицу ?");
// Asks whether to switch territory and add the indicator by hand, because only a region-level
// indicator may enter the list.
inline const QString kAskAddForRegion = QStringLiteral(
    "В список показателей можно добавить только показатель по области. Выбрать в списке территорий \"Зелмскую "
    "область\" и добавить показатель вручную?");
// Reports that the stored list value differs from the value recomputed while the table was built.
inline const QString kMismatch = QStringLiteral(
    "Обнаружено несоответствие значения показателя, содержащегося \rв списке, значению, пересчитанному в процессе "
    "формирования таблицы.\rЕсли необходимо, внесите изменения в список показателей, воспользовавшись\rкн.[Исправить], "
    "и переформируйте данную таблицу!");
inline const QString kAskDelete = QStringLiteral("Удалить показатель?");

// "Не найдена территория с кодом 011166 !"
inline QString territoryNotFound(const QString& code) {
    // Example: code "011166" gives "Не найдена территория с кодом 011166 !", keeping the space
    // before the exclamation mark.
    return QStringLiteral("Не найдена территория с кодом ") + code + QStringLiteral(" !");
}
// "Не найден свод:\rТерритория:010100;\rПериод:год;\rГод:2025."
inline QString svodNotFound(const QString& code, const QString& period, int year) {
    // The year goes through QString::number, so 2025 gives "Год:2025." with a closing full stop.
    // The period text is inserted as given.
    return QStringLiteral("Не найден свод:\rТерритория:") + code + QStringLiteral(";\rПериод:") + period +
           QStringLiteral(";\rГод:") + QString::number(year) + QLatin1Char('.');
}

// Column captions of the computed columns.
inline QString deviationCaption(bool country) {
    // true gives the country (РФ) wording and false the region wording. Passing the same flag to
    // percentageCaption keeps the two captions of a column pair in step.
    return country ? QStringLiteral("Отклонение от показателя по РФ") : QStringLiteral("Отклонение от показателя по области");
}
inline QString percentageCaption(bool country) {
    return country ? QStringLiteral("% от показателя по РФ") : QStringLiteral("% от показателя по области");
}

}  // namespace vexo::arrays::texts

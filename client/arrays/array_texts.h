#pragma once

#include "consolidation/consolidation_texts.h"

#include <QString>

// The array windows' own texts.
namespace vexo::arrays::texts {

inline const QString kBrokenRowChain =
    QStringLiteral("Ошибка при формировании списка строк таблицы (не найдена следующая строка)!");
// The run's frame speaks as the consolidation window does.
using consolidation::texts::kClose;
using consolidation::texts::kInterrupted;
using consolidation::texts::kStop;
inline const QString kSourceFailed = QStringLiteral("Ошибка при открытии выборки tmpQuery!");
inline const QString kDistrictQuestion = QStringLiteral("Выводить исходные данные по территории?");
inline const QString kWait = QStringLiteral("Ждите. Идет процесс...");
inline const QString kRun = QStringLiteral("Сформировать");
inline const QString kMarkAllColumns = QStringLiteral("Пометить все столбцы");
inline const QString kUnmarkAllColumns = QStringLiteral("Снять пометку со всех столбцов");

// A document that cannot be written, most likely open in `program`.
inline QString lockedFileText(const QString& fileName, const QString& program) {
    return QStringLiteral("Проблема при создании файла ") + fileName + QStringLiteral(". Скорее всего этот файл открыт в ") +
           program + QStringLiteral(". Закройте его и повторите процедуру экспорта!");
}

// "Для данной таблицы функция строчного массива не имеет смысла!"
inline QString pointless(const QString& arrayName) {
    return QStringLiteral("Для данной таблицы функция ") + arrayName + QStringLiteral(" не имеет смысла!");
}
// The same for a single-row table.
inline QString pointlessSingleRow(const QString& arrayName) {
    return QStringLiteral("Для данной таблицы функция ") + arrayName +
           QStringLiteral(" не имеет смысла, т.к. таблица однострочная!");
}

}  // namespace vexo::arrays::texts

/*
 * Message texts of the copy and move windows, chosen by TransferMode and built from shared
 * fragments so that both modes keep the same wording. The noun and verb forms feed the longer
 * questions. The group window's texts sit beside those of the ordinary window.
 */
#pragma once

#include <QString>

// The texts of the two transfer windows, by mode, shared by the windows,
// the transfers and the tests.
namespace vexo::exchange {

// Every function below tests only for Copy, so any other value gets the move wording.
enum class TransferMode { Copy, Move };

namespace transfer_texts {

inline QString caption(TransferMode m) {
    return m == TransferMode::Copy ? QStringLiteral("Копирование данных") : QStringLiteral("Перенос данных");
}
// "перенести" / "скопировать", and with a capital.
inline QString verb(TransferMode m) {
    return m == TransferMode::Copy ? QStringLiteral("скопировать") : QStringLiteral("перенести");
}
inline QString verbCapital(TransferMode m) {
    return m == TransferMode::Copy ? QStringLiteral("Скопировать") : QStringLiteral("Перенести");
}
// "переноса" / "копирования".
inline QString noun(TransferMode m) {
    return m == TransferMode::Copy ? QStringLiteral("копирования") : QStringLiteral("переноса");
}
// The two modes differ here only by the inserted noun.
inline QString mustDiffer(TransferMode m) {
    return QStringLiteral("Исходные и конечные условия ") + noun(m) +
           QStringLiteral(" должны отличаться друг от друга!");
}
inline QString otherStructure(TransferMode m) {
    return m == TransferMode::Copy
               ? QStringLiteral("Таблица, из которой копируются данные, и таблица, в которую копируются данные, "
                                "имеют разную структуру. Копирование невозможно!")
               : QStringLiteral("Таблица, из которой переносятся данные, и таблица, в которую переносятся данные, "
                                "имеют разную структуру. Перенос невозможен!");
}
// The second half of both overwrite questions.
inline QString overwriteTail(TransferMode m) {
    // Shared by the single-table and group questions, with verb(m) in the middle and
    // verbCapital(m) opening the closing question.
    return QStringLiteral("Есть возможность ") + verb(m) + QStringLiteral(" информацию поверх существующих данных\n") +
           QStringLiteral("либо прервать процесс ") + noun(m) + ". " + verbCapital(m) +
           QStringLiteral(" данные поверх существующих?");
}
inline QString overwriteQuestion(TransferMode m, const QString& title, const QString& periodName, int year,
                                 const QString& territoryName) {
    // Names the table by title, the period by name followed by the year, and the territory, then
    // adds overwriteTail on a new line.
    return QStringLiteral("Сведения таблицы '") + title + "' за " + periodName + " " + QString::number(year) +
           QStringLiteral(" года по территории ") + territoryName + QStringLiteral(" уже присутствуют в базе.\n") +
           overwriteTail(m);
}
inline QString finished(TransferMode m) {
    return m == TransferMode::Copy ? QStringLiteral("Копирование данных завершено!")
                                   : QStringLiteral("Перенос данных завершен!");
}
inline QString nothingToTransfer(TransferMode m) {
    // For Move this reads "Нет данных для переноса!".
    return QStringLiteral("Нет данных для ") + noun(m) + "!";
}

// Fixed texts that read the same in both modes.
inline const QString kDeleteFailed = QStringLiteral("Ошибка при удалении данных!");
inline const QString kTempFailed = QStringLiteral("Ошибка при открытии таблицы temp!");
inline const QString kWrongPeriod = QStringLiteral("Неверный отчетный период!");
inline const QString kNoColumnChosen = QStringLiteral("Необходимо выбрать хотя бы одну графу!");
inline const QString kColumnsCaption = QStringLiteral("Выбор граф");

// The group window.
inline const QString kGroupMustDiffer = QStringLiteral("Исходные и конечные условия должны отличаться друг от друга!");
inline const QString kNoTableChosen = QStringLiteral("Необходимо выбрать хотя бы одну таблицу!");
inline const QString kNoSourceRows = QStringLiteral("Исходные данные отсутствуют!");
// The group question names no table or territory, only that output already exists.
inline QString groupOverwriteQuestion(TransferMode m) {
    return QStringLiteral("Выходные данные уже присутствуют в базе.\n") + overwriteTail(m);
}
inline const QString kGroupDone = QStringLiteral("Сделано!");
// A value of the source wider than the target's column: nothing moves.
inline QString doesNotFit(const QString& column, const QString& row, int table, const QString& targetTable) {
    return QStringLiteral("Значение графы ") + column + QStringLiteral(" строки ") + row + QStringLiteral(" таблицы ") +
           QString::number(table) + QStringLiteral(" не помещается в графу таблицы ") + targetTable.toUpper() +
           QStringLiteral(". Перенос невозможен!");
}

}  // namespace transfer_texts
}  // namespace vexo::exchange

/*
 * Holds the Russian message, log and label texts of the data and reference loads as inline QString
 * constants, so every file that includes them shares one definition of each. Texts with numbered
 * markers are filled by their users with QString::arg.
 */
#pragma once

#include <QString>

// The texts of the data and reference loads, shared by the reader, the
// loader, the window and the tests.
namespace vexo::exchange::texts {

// Whole-file faults.
inline const QString kParseError = QStringLiteral("Ошибка в строке %1, позиция %2 (%3):\r\n%4");
// These four name the missing section of the file; kNoRoot is for a file with no top element.
inline const QString kNoRoot = QStringLiteral("Неправильный файл для загрузки (нет главной секции)!");
inline const QString kNoHeader = QStringLiteral("Неправильный файл для загрузки (нет секции HEADER)!");
inline const QString kNoVersion = QStringLiteral("Неправильный файл для загрузки (нет секции VERSION_SPR)!");
inline const QString kNoData = QStringLiteral("Неправильный файл для загрузки (нет секции DATA)!");
// For a file that has its sections but no rows to load.
inline const QString kNoRows = QStringLiteral("В файле нет данных для загрузки.");
// %1 is the file name and %2 the reason the open failed.
inline const QString kCannotOpen = QStringLiteral("Не удалось открыть файл \"%1\": %2");
// Reasons of a parse error that the parser itself does not put well.
inline const QString kBadBytes =
    QStringLiteral("Файл не соответствует своей кодировке %1: байты %2 не являются символом этой кодировки.");
// %1 is the encoding name that the file declares.
inline const QString kUnknownEncoding = QStringLiteral("Кодировка \"%1\" не поддерживается.");
// %1 is the name of the external reference that the file uses.
inline const QString kExternalEntity = QStringLiteral(
    "Файл ссылается на внешнюю сущность (\"%1\"). Ссылки на другие файлы и адреса в файле загрузки не "
    "допускаются.");
inline const QString kEntityLimit = QStringLiteral(
    "Сущности файла разворачиваются в текст недопустимого объёма (или ссылаются сами на себя); файл отклонён.");
// Filled by PreparedRows::duplicate with the table, the key as "column=value" pairs, and the file
// positions of the earlier and the later row.
inline const QString kDuplicateKey = QStringLiteral(
    "Запись таблицы \"%1\" с ключом %2 встречается в файле дважды (записи %3 и %4). Файл не загружен.");

// Row faults.
inline const QString kNoValues = QStringLiteral("Не найдены значения полей для загрузки данных в таблицу \"%1\"!");
// For a row that lacks a value, or has a null, in one of its table's key columns.
inline const QString kNotEnoughValues =
    QStringLiteral("Недостаточно значений полей для загрузки данных в таблицу \"%1\"!");
// Serves both an unknown table and an unknown field; %2 is the field name, or empty when the row
// has no fields.
inline const QString kNoTable =
    QStringLiteral("Таблицы для загрузки \"%1\" не существует!\r\n(Или в ней не существует поля \"%2\")");
inline const QString kNotAllowed = QStringLiteral("Загрузка в таблицу \"%1\" не допускается!");
// %1 is the field name as the file spells it.
inline const QString kFieldTwice = QStringLiteral("Поле \"%1\" указано в записи дважды.");
inline const QString kNotNumber = QStringLiteral("Значение поля \"%1\" не является числом: \"%2\".");
inline const QString kNotInteger = QStringLiteral("Значение поля \"%1\" не является целым числом: \"%2\".");
// arg fills markers by number, not by place, so callers pass the field, then the value, then the
// decimal count even though %3 comes first in the text.
inline const QString kTooManyDecimals =
    QStringLiteral("Значение поля \"%1\" имеет больше %3 знаков после запятой: \"%2\".");
inline const QString kOutOfRange = QStringLiteral("Значение поля \"%1\" вне допустимого для него диапазона: \"%2\".");
inline const QString kNotDate = QStringLiteral(
    "Значение поля \"%1\" не является датой вида ДД.ММ.ГГГГ ЧЧ:ММ:СС: \"%2\".");
inline const QString kNotTime = QStringLiteral("Значение поля \"%1\" не является временем вида ЧЧ:ММ:СС: \"%2\".");
inline const QString kNotBoolean = QStringLiteral("Значение поля \"%1\" не является логическим: \"%2\".");
// Like kTooManyDecimals, %3, here the length limit, is the third argument although it appears
// first.
inline const QString kTooLong = QStringLiteral("Значение поля \"%1\" длиннее %3 символов: \"%2\".");
// %3 is the offending character and %2 the whole value.
inline const QString kNot1251 = QStringLiteral(
    "Значение поля \"%1\" содержит символ \"%3\", которого нет в кодировке Windows-1251: \"%2\".");
// %2 is the type name.
inline const QString kUnsupportedType =
    QStringLiteral("Поле \"%1\" имеет тип, который не загружается из файла обмена: \"%2\".");
// Ends with a colon because details follow it in the log.
inline const QString kForeignKey = QStringLiteral("Нарушение связи со справочником (нет такого кода):");

// The result log.
inline const QString kLoading = QStringLiteral(": Идет загрузка данных. Ждите...");
// Like kLoading, it starts with a colon so that it can follow a prefix.
inline const QString kInterrupted = QStringLiteral(": Загрузка прервана пользователем!");
inline const QString kDots = QStringLiteral(".....");
// A separator line in the log.
inline const QString kErrorRule = QStringLiteral("-------------------------------------");
// %1 is the table name as written in the file.
inline const QString kRowError = QStringLiteral("ОШИБКА при загрузке в таблицу \"%1\"");
// These three end with a space because the count is appended after them.
inline const QString kAddedLine = QStringLiteral("Добавлено записей: ");
inline const QString kUpdatedLine = QStringLiteral("Обновлено записей: ");
inline const QString kErrorsLine = QStringLiteral("Ошибочных записей: ");
inline const QString kSaved = QStringLiteral("ИЗМЕНЕНИЯ СОХРАНЕНЫ.");
inline const QString kNotSaved = QStringLiteral("ИЗМЕНЕНИЯ НЕ СОХРАНЕНЫ.");

// Questions and messages.
inline const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");
// Its lines are separated by a lone \r, unlike the \r\n of kParseError.
inline const QString kReplaceQuestion = QStringLiteral(
    "Территория: %1\rТаблица: %2\rПериод: %3\rГод: %4\rДанные сведения уже присутствуют в базе. Обновить?");
inline const QString kUnknownTerritory = QStringLiteral("Не определена!");
inline const QString kReferencesDone = QStringLiteral("Процесс обновление справочников закончен!");
// %1 is the number of faulty records and %2 the journal name; this text also breaks lines with \r.
inline const QString kReferencesRefused = QStringLiteral(
    "Справочники программы не обновлены: ошибочных записей в файле обновления - %1.\r"
    "Файл оставлен в папке upg; причины записаны в журнал загрузок \"%2\".");
// %1 is the reason and %2 the journal name.
inline const QString kReferencesFailed = QStringLiteral(
    "Справочники программы не обновлены: %1\rФайл оставлен в папке upg; запись о загрузке - в журнале \"%2\".");
inline const QString kWaitReferences = QStringLiteral("Идет обновление справочников программы.    Ждите...");
inline const QString kNoFileName = QStringLiteral("Укажите имя файла для загрузки!");

// The window.
inline const QString kDataCaption = QStringLiteral("Загрузка данных из файла");
inline const QString kReferenceCaption = QStringLiteral("Загрузка справочной информации");
inline const QString kLoad = QStringLiteral("Загрузить");
inline const QString kStop = QStringLiteral("Остановить");
inline const QString kClose = QStringLiteral("Закрыть");
inline const QString kLoadHint = QStringLiteral("Загружает данные из выбранного файла");
inline const QString kJournalHint = QStringLiteral("Открывает журнал прошлых загрузок");
inline const QString kCloseHint = QStringLiteral("Закрывает окно загрузки");
inline const QString kFileLabel = QStringLiteral("Укажите файл, из которого будут загружены данные");
inline const QString kChooseFileTitle = QStringLiteral("Выберите файл для загрузки");
// Uses Qt's file dialog filter form, with entries separated by ";;".
inline const QString kFileFilter = QStringLiteral("Файлы выгрузки (*.xml);;Все файлы (*.*)");
inline const QString kResults = QStringLiteral("Результаты загрузки:");
// %1 is the total record count.
inline const QString kResultsOf = QStringLiteral("Результаты загрузки (всего записей: %1):");
inline const QString kLoadAll = QStringLiteral("Загрузить все");
inline const QString kLoadAllTables = QStringLiteral("Загрузить все таблицы");
inline const QString kLoadPeriod = QStringLiteral("Загрузить период:");
// %1 is the path as entered.
inline const QString kNoFile = QStringLiteral("Файл \"%1\" не существует!");

}  // namespace vexo::exchange::texts

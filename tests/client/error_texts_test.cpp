#include "qstring_print.h"
#include "startup/error_texts.h"

#include <QSet>
#include <QStringDecoder>

#include <ibase.h>

#include <gtest/gtest.h>

#include <string>

using vexo::startup::errorTextForCode;
using vexo::startup::errorTextsData;

namespace {

constexpr long kEngineFacility = 335544320;  // facility 0, number 0
constexpr long kStatementFacility = 336003072;
constexpr long kSqlFacility = 336396288;
// The message file keys a message by facility * 10000 + number: from 10000 on
// the numbers are another facility's.
constexpr long kFacilityNumbers = 10000;

// The server's own English template of a code; empty when its message file
// does not know the code.
std::string serverTemplate(long code) {
    const ISC_STATUS vector[] = {isc_arg_gds, static_cast<ISC_STATUS>(code), isc_arg_end};
    const ISC_STATUS* cursor = vector;
    char text[1024] = {};
    fb_interpret(text, sizeof text, &cursor);
    const std::string s = text;
    return s.rfind("unknown ISC error", 0) == 0 ? std::string() : s;
}

// Codes of the facility from number `from` on that the message file knows,
// each with its English template.
std::vector<std::pair<long, std::string>> knownCodes(long facilityBase, long from = 1) {
    std::vector<std::pair<long, std::string>> codes;
    for (long n = from; n < kFacilityNumbers; ++n) {
        std::string english = serverTemplate(facilityBase + n);
        if (!english.empty()) codes.emplace_back(facilityBase + n, std::move(english));
    }
    return codes;
}

}  // namespace

TEST(ErrorTexts, FixedTexts) {
    const struct {
        long code;
        QString text;
    } cases[] = {
        {335544321, "Арифметическая ошибка, переполнение числа или урезание строки."},
        {335544322, "Неправильный индекс (ключ) базы данных."},
        {335544345, "Конфликт блокировок."},
        {335544347, "Недопустимое значение поля."},
        {335544349, "Попытка запомнить дублирующее значение (для уникального индекса)."},
        {335544352, "Нет разрешения доступа."},
        {335544354, "Неправильный индекс (ключ) базы данных."},
        {335544375, "База данных недоступна."},
        {335544528, "База данных отключена администратором."},
    };
    for (const auto& c : cases) EXPECT_EQ(errorTextForCode(c.code), c.text) << c.code;
}

TEST(ErrorTexts, UnknownCodeHasNoText) {
    for (long code : {0L, 335544320L, 335545999L, 336397334L, 1L})
        EXPECT_TRUE(errorTextForCode(code).isEmpty()) << code;
}

// Every code the engine can report, and the statement errors a client meets,
// reads in Russian.
TEST(ErrorTexts, EveryServerCodeHasText) {
    ASSERT_FALSE(serverTemplate(335544321).empty()) << "the server's message file is not readable";
    const auto engine = knownCodes(kEngineFacility);
    ASSERT_FALSE(engine.empty());
    const auto statement = knownCodes(kStatementFacility);
    // The SQL facility's status codes start at 336397205; the numbers below
    // describe SQL codes or are no longer raised.
    const auto sql = knownCodes(kSqlFacility, 336397205 - kSqlFacility);
    ASSERT_FALSE(sql.empty());
    for (const auto* facility : {&engine, &statement, &sql})
        for (const auto& [code, english] : *facility)
            EXPECT_FALSE(errorTextForCode(code).isEmpty()) << code << " " << english;
}

// The table file itself: UTF-8, one code a line, no code twice, every text Russian.
TEST(ErrorTexts, TableFileIsWellFormed) {
    const QByteArray data = errorTextsData();
    ASSERT_FALSE(data.isEmpty());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(data);
    ASSERT_FALSE(decoder.hasError()) << "not valid UTF-8";

    QSet<long> codes;
    int lineNo = 0;
    for (const QString& line : text.split('\n')) {
        ++lineNo;
        if (line.startsWith('#')) continue;
        if (line.isEmpty()) {
            EXPECT_EQ(lineNo, text.count('\n') + 1) << "empty line " << lineNo;
            continue;
        }
        EXPECT_FALSE(line.endsWith('\r')) << "line " << lineNo;
        const QStringList fields = line.split('\t');
        ASSERT_EQ(fields.size(), 2) << "line " << lineNo << ": " << line.toStdString();
        bool ok = false;
        const long code = fields[0].toLong(&ok);
        EXPECT_TRUE(ok && code >= 335544321) << "line " << lineNo << ": " << line.toStdString();
        EXPECT_FALSE(codes.contains(code)) << "code " << code << " twice";
        codes.insert(code);

        const QString& russian = fields[1];
        int cyrillic = 0, latin = 0;
        for (QChar ch : russian) {
            if (ch.script() == QChar::Script_Cyrillic) ++cyrillic;
            if (ch.script() == QChar::Script_Latin) ++latin;
        }
        EXPECT_TRUE(!russian.isEmpty() && russian.front().script() == QChar::Script_Cyrillic && cyrillic > latin)
            << "line " << lineNo << ": " << russian.toStdString();
        EXPECT_EQ(russian, russian.trimmed()) << "line " << lineNo;
    }
    EXPECT_TRUE(codes.contains(335544321));
}

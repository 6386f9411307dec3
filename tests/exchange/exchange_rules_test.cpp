// The rules of exchange files that need no database: periods and prefixes,
// regional formats, the encoding of values, the journals.
#include "exchange/data_export.h"
#include "exchange/exchange_journal.h"
#include "exchange/exchange_periods.h"
#include "exchange/exchange_writer.h"
#include "exchange/reference_export.h"
#include "exchange/regional_format.h"
#include "ui/app_error.h"
#include "qstring_print.h"
#include "scripted_dialogs.h"
#include "test_database.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace vexo::exchange {
namespace {

// Builds two-digit month codes from `from` to `to`, adding a trailing blank when `padded` so they
// match the three-character stored codes. For example, months(1, 3, true) gives {"01 ", "02 ", "03
// "} and months(1, 3, false) gives {"01", "02", "03"}; from > to gives an empty list.
QStringList months(int from, int to, bool padded) {
    QStringList out;
    for (int m = from; m <= to; ++m) out << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')) + (padded ? " " : "");
    return out;
}

// One export case: the codes exportPeriodCodes must return for the pair, and the condition
// exportPeriodCondition must build from them.
struct ExportCase {
    const char* name;
    const char* periodicity;
    QStringList codes;
    // nullptr skips the condition check; "" is what an empty code list must give.
    const char* condition;
};

// The expected data fix the shape of the condition. One code gives " tbl.period='X'" with a
// leading blank and no parentheses. Several codes are joined by " or " inside parentheses. No
// codes give "". A coarser name under a finer periodicity expands into the finer codes (a
// half-year under "кв" gives two quarters), while a finer name under a coarser periodicity gives
// nothing.
TEST(ExchangePeriods, ExportCodesAndConditionsByPeriodicity) {
    const ExportCase cases[] = {
        {"Январь", "мс", {"01 "}, " (tbl.period='01 ')"},
        // A month under another periodicity has no stored period: the export refuses it.
        {"Январь", "кв", {}, ""},
        {"Декабрь", "гд", {}, ""},
        {"Январь - Февраль", "кв", {"01 ", "02 "}, " (tbl.period='01 ' or tbl.period='02 ')"},
        {"Январь - Ноябрь", "гд", months(1, 11, true), nullptr},
        {"I квартал", "кв", {"I  "}, " tbl.period='I  '"},
        {"За 6 месяцев", "кв", {"II "}, " tbl.period='II '"},
        {"II квартал", "мс", {"04 ", "05 ", "06 "}, " (tbl.period='04 ' or tbl.period='05 ' or tbl.period='06 ')"},
        {"III квартал", "пг", {}, ""},
        {"IV квартал", "гд", {}, ""},
        {"I полугодие", "кв", {"I  ", "II "}, " (tbl.period='I  ' or tbl.period='II ')"},
        {"I полугодие", "пг", {"Iп "}, " tbl.period='Iп '"},
        {"I полугодие", "мс", months(1, 6, true), nullptr},
        {"I полугодие", "гд", {}, ""},
        {"1-3 кварталы", "мс", months(1, 9, true), nullptr},
        {"1-3 кварталы", "кв", {"I  ", "II ", "III"}, nullptr},
        {"1-3 кварталы", "пг", {}, ""},
        {"II полугодие", "кв", {"III", "IV "}, nullptr},
        {"II полугодие", "пг", {"IIп"}, " tbl.period='IIп'"},
        {"Весь год", "гд", {"год"}, " tbl.period='год'"},
        {"Весь год", "пг", {"Iп ", "IIп"}, " (tbl.period='Iп ' or tbl.period='IIп')"},
        {"Весь год", "кв", {"I  ", "II ", "III", "IV "}, nullptr},
        {"Весь год", "мс", months(1, 12, true), nullptr},
        // Periodicities are stored padded to their width.
        {"Весь год", "гд ", {"год"}, nullptr},
        {"Прочее", "мс", {}, ""},
        {"Январь", "", {}, ""},
    };
    // Each case is checked independently, so one failing pair does not hide the others.
    for (const ExportCase& c : cases) {
        // The cases carry no index, so the trace labels each failure with its name and
        // periodicity.
        SCOPED_TRACE(std::string(c.name) + " / " + c.periodicity);
        const QStringList codes = exportPeriodCodes(QString::fromUtf8(c.name), QString::fromUtf8(c.periodicity));
        EXPECT_EQ(codes, c.codes);
        // Long month lists are given as nullptr, so only their codes are compared.
        if (c.condition) {
            EXPECT_EQ(exportPeriodCondition(codes), QString::fromUtf8(c.condition));
        }
    }
}

// Unlike export, a single month or a month range yields its codes under any periodicity ("Январь"
// under "кв" gives {"01"}). Codes come back without padding blanks. A quarter under "пг" and an
// empty name both give nothing.
TEST(ExchangePeriods, ImportFilterLetsMonthsThroughUnderEveryPeriodicity) {
    const struct {
        const char* name;
        const char* periodicity;
        QStringList codes;
    } cases[] = {
        {"Январь", "кв", {"01"}},
        {"Март", "гд", {"03"}},
        {"Январь - Май", "пг", months(1, 5, false)},
        {"I квартал", "мс", {"01", "02", "03"}},
        {"За 12 месяцев", "кв", {"IV"}},
        {"I квартал", "пг", {}},
        {"I полугодие", "кв", {"I", "II"}},
        {"I полугодие", "пг", {"Iп"}},
        {"1-3 кварталы", "кв", {"I", "II", "III"}},
        {"II полугодие", "мс", months(7, 12, false)},
        {"Весь год", "пг", {"Iп", "IIп"}},
        {"Весь год", "гд", {"год"}},
        {"", "мс", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.periodicity);
        EXPECT_EQ(importPeriodFilter(QString::fromUtf8(c.name), QString::fromUtf8(c.periodicity)), c.codes);
    }
}

// Single months give their two-digit number. A range from January gives "1" followed by the
// two-digit end month ("Январь - Май" gives "105_"). A quarter and its "За N месяцев" name share
// one prefix. "Январь - Март" has no prefix of its own and gives "", as the empty name does.
TEST(ExchangePeriods, FilePrefixOfEveryPeriodName) {
    const struct {
        const char* name;
        const char* prefix;
    } cases[] = {
        {"Январь", "01_"},          {"Май", "05_"},           {"Декабрь", "12_"},
        {"Январь - Февраль", "102_"}, {"Январь - Апрель", "104_"}, {"Январь - Май", "105_"},
        {"Январь - Июль", "107_"},  {"Январь - Август", "108_"}, {"Январь - Октябрь", "110_"},
        {"Январь - Ноябрь", "111_"}, {"I квартал", "I_"},     {"За 3 месяца", "I_"},
        {"II квартал", "II_"},      {"За 6 месяцев", "II_"},  {"III квартал", "III_"},
        {"За 9 месяцев", "III_"},   {"IV квартал", "IV_"},    {"За 12 месяцев", "IV_"},
        {"I полугодие", "Iп_"},     {"1-3 кварталы", "1-3_"}, {"II полугодие", "IIп_"},
        {"Весь год", "год_"},       {"Январь - Март", ""},    {"", ""},
    };
    // The name is streamed into the failure message so the failing case can be told apart.
    for (const auto& c : cases) EXPECT_EQ(periodFilePrefix(QString::fromUtf8(c.name)), QString::fromUtf8(c.prefix)) << c.name;
}

// This is the reverse of the prefix mapping. Trailing blanks are tolerated ("12 " and "I  ").
// monthsNaming switches quarter names between "I квартал" and "За 3 месяца" but leaves half-years
// and the year unchanged. Unknown codes such as "13" or "V" give "".
TEST(ExchangePeriods, NamesOfCodesFollowTheQuarterNaming) {
    const struct {
        const char* code;
        bool monthsNaming;
        const char* name;
    } cases[] = {
        {"01", false, "Январь"},       {"12 ", true, "Декабрь"},       {"I  ", false, "I квартал"},
        {"I", true, "За 3 месяца"},    {"IV ", false, "IV квартал"},   {"IV", true, "За 12 месяцев"},
        {"Iп ", false, "I полугодие"}, {"IIп", true, "II полугодие"},  {"год", false, "Весь год"},
        {"102", false, "Январь - Февраль"}, {"1-3", false, "1-3 кварталы"}, {"13", false, ""},
        {"V", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(periodNameOfCode(QString::fromUtf8(c.code), c.monthsNaming), QString::fromUtf8(c.name)) << c.code;
}

// The machine's locale must not show through.
class RegionalFormat : public ::testing::Test {
protected:
    // An English default locale makes any formatting that follows the default locale differ from
    // the expected Russian forms, so such leaks fail.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // The system locale is set back so later tests start from it.
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Dates come out as dd.MM.yyyy and times as 24-hour HH:mm:ss, with midnight written as 00:00:00
// rather than dropped.
TEST_F(RegionalFormat, DatesAndTimesInTheRussianShortForms) {
    EXPECT_EQ(regionalDate(QDate(2008, 3, 5)), "05.03.2008");
    EXPECT_EQ(regionalDateTime(QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9))), "05.03.2008 14:07:09");
    EXPECT_EQ(regionalDateTime(QDateTime(QDate(2008, 12, 31), QTime(0, 0))), "31.12.2008 00:00:00");
}

// Accepted inputs are dd.MM.yyyy with an optional " HH:mm:ss", trimmed of surrounding blanks and
// returned in UTC, with a bare date meaning midnight. Refused inputs are impossible days (31.02,
// and 29.02 in the non-leap 2009), unpadded fields, hour 24, a 'T' separator, ISO order and the
// empty string.
TEST_F(RegionalFormat, ParsesOnlyTheFixedForm) {
    const struct {
        const char* text;
        QDateTime expected;  // invalid: refused
    } cases[] = {
        {"05.03.2008 14:07:09", QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9), Qt::UTC)},
        {"05.03.2008 00:00:00", QDateTime(QDate(2008, 3, 5), QTime(0, 0), Qt::UTC)},
        {"05.03.2008", QDateTime(QDate(2008, 3, 5), QTime(0, 0), Qt::UTC)},
        {" 29.02.2008 ", QDateTime(QDate(2008, 2, 29), QTime(0, 0), Qt::UTC)},
        {"31.02.2008", {}},
        {"29.02.2009 00:00:00", {}},
        {"5.3.2008", {}},
        {"05.03.2008 24:00:00", {}},
        {"05.03.2008T14:07:09", {}},
        {"2008-03-05", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto parsed = parseRegionalDateTime(QString::fromUtf8(c.text));
        if (c.expected.isValid()) {
            // ASSERT stops this case before *parsed would dereference an empty optional.
            ASSERT_TRUE(parsed.has_value()) << c.text;
            EXPECT_EQ(*parsed, c.expected) << c.text;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text;
        }
    }
}

// A Numeric holds a mantissa and a scale; for example {1250, 2} is 12.50, written "12,5" with a
// comma and no trailing zeros, and {300, 2} gives "3". Above four decimals the form changes to
// five decimals with a point, rounded half away from zero: -1.234565 gives "-1.23457", and
// -0.000004 rounds to "0.00000" with no minus sign. Doubles always take five decimals. Timestamps
// drop their fraction, and a bare time is placed on 30.12.1899. Strings keep their blanks.
TEST_F(RegionalFormat, ValuesAsTheFileCarriesThem) {
    // The smallest int64 has no positive counterpart, so a mantissa of kMin with scale 2 checks
    // that the sign is handled without negating: the expected text is "-92233720368547758,08".
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        fb::Value value;
        const char* text;
    } cases[] = {
        {fb::Null{}, ""},
        {std::int64_t(0), "0"},
        {std::int64_t(-7), "-7"},
        {std::int64_t(9007199254740993), "9007199254740993"},  // beyond a double's exact integers
        {fb::Numeric{1250, 2}, "12,5"},
        {fb::Numeric{-5, 2}, "-0,05"},
        {fb::Numeric{999999999999999999, 2}, "9999999999999999,99"},
        {fb::Numeric{300, 2}, "3"},
        {fb::Numeric{0, 2}, "0"},
        {fb::Numeric{-100, 2}, "-1"},
        {fb::Numeric{12345, 4}, "1,2345"},
        {fb::Numeric{kMin, 2}, "-92233720368547758,08"},
        // More decimals than four: five, with a point, rounded half away from zero.
        {fb::Numeric{1234567, 6}, "1.23457"},
        {fb::Numeric{-1234565, 6}, "-1.23457"},
        {fb::Numeric{-4, 6}, "0.00000"},
        {fb::Numeric{5, 5}, "0.00005"},
        {12.5, "12.50000"},
        {-0.25, "-0.25000"},
        {fb::Date{2008, 3, 5}, "05.03.2008 00:00:00"},
        {fb::Timestamp{{2008, 3, 5}, 14, 7, 9, 1234}, "05.03.2008 14:07:09"},
        {fb::Time{8, 30, 0, 0}, "30.12.1899 08:30:00"},
        {true, "True"},
        {std::string("I  "), "I  "},
        {std::string(""), ""},
    };
    // The expected text is streamed into the message because the value variant itself has no
    // printer here.
    for (const auto& c : cases) EXPECT_EQ(FormatExchangeValue(c.value), c.text) << c.text;
}

TEST(ExportFileName, ForbiddenCharactersBecomeBlanks) {
    const struct {
        const char* prefix;
        int year;
        const char* name;
        const char* file;
    } cases[] = {
        {"01_", 2008, "Областная больница", "01_2008_Областная больница.xml"},
        {"I_", 2024, " Больница № 1 ", "I_2024_Больница № 1.xml"},
        {"год_", 2024, "ГБУЗ «Больница» \"Мир\"", "год_2024_ГБУЗ «Больница»  Мир .xml"},
        {"102_", 2024, "a/b\\c:d*e?f<g>h|i", "102_2024_a b c d e f g h i.xml"},
        {"Iп_", 2024, "two\tparts\r\n", "Iп_2024_two parts.xml"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exportFileName(QString::fromUtf8(c.prefix), c.year, QString::fromUtf8(c.name)), QString::fromUtf8(c.file))
            << c.file;
    // Exactly one slash separates the folder from the file name, whether or not the folder already
    // ends with one.
    EXPECT_EQ(exportFilePath("/home/u/out", "I_", 2024, "X"), "/home/u/out/I_2024_X.xml");
    EXPECT_EQ(exportFilePath("/home/u/out/", "I_", 2024, "X"), "/home/u/out/I_2024_X.xml");
}

// Consolidated rows are offered only for theme "999", compared after trimming ("999 " counts), and
// only when several periods or a territory is chosen. Theme "010" is never offered, even with both
// flags set.
TEST(ExportFileName, ConsolidatedRowsOfferedInTheDerivedThemeOnly) {
    const struct {
        const char* theme;
        bool severalPeriods;
        bool territory;
        bool offered;
    } cases[] = {
        {"999", true, false, true}, {"999", false, true, true}, {"999", true, true, true},
        {"999", false, false, false}, {"010", true, true, false}, {"999 ", false, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(svodOffered(c.theme, c.severalPeriods, c.territory), c.offered)
            << c.theme << " " << c.severalPeriods << " " << c.territory;
}

// Each test gets a fresh temporary folder, so appended records never carry over between tests.
class Journal : public ::testing::Test {
protected:
    test::TempDir dir{"vexo-journal"};
    QString path() const { return QString::fromStdString((dir.path() / "Export.log").string()); }
    // A missing journal reads as empty bytes rather than failing.
    QByteArray bytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // This helper builds the expected bytes independently of the code under test. ASCII passes
    // unchanged, А–я map by a fixed offset, and one further code point maps to a single byte.
    // Anything else, Ё included, becomes '#', which would make the comparison fail.
    static QByteArray cp1251(const QString& s) {
        QByteArray out;
        for (QChar ch : s) {
            const char16_t u = ch.unicode();
            // CR, LF and '?' are ASCII, so the expected line ends and replacement marks pass
            // through unchanged.
            if (u < 0x80) out += char(u);
            else if (u >= 0x0410 && u <= 0x044F) out += char(u - 0x0410 + 0xC0);
            else if (u == 0x2116) out += char(0xB9);
            else out += '#';
        }
        return out;
    }
};

// The second record is appended rather than replacing the first. Each record opens with a line of
// 33 asterisks and ends every line with CR LF. An empty table list is written as "все", while
// "1;5;12" is written as given.
TEST_F(Journal, RecordsAppendInWindows1251WithCrLf) {
    const QDateTime when(QDate(2008, 3, 5), QTime(14, 7, 9));
    appendJournal(path(), dataExportRecord(when, "/home/u/I_2008_Больница № 1.xml", 42, 2008, "I квартал",
                                           "Больница № 1 (010101)", QString()));
    appendJournal(path(), dataExportRecord(when, "/home/u/x.xml", 0, 2008, "Январь", "Район (010100)", "1;5;12"));
    const QString expected = QString(33, '*') + "\r\n"
                             "Дата выгрузки: 05.03.2008 14:07:09\r\n"
                             "Файл: /home/u/I_2008_Больница № 1.xml\r\n"
                             "Выгружено записей: 42\r\n"
                             "Год: 2008\r\n"
                             "Период: I квартал\r\n"
                             "Территория: Больница № 1 (010101)\r\n"
                             "Таблицы: все\r\n" +
                             QString(33, '*') + "\r\n"
                             "Дата выгрузки: 05.03.2008 14:07:09\r\n"
                             "Файл: /home/u/x.xml\r\n"
                             "Выгружено записей: 0\r\n"
                             "Год: 2008\r\n"
                             "Период: Январь\r\n"
                             "Территория: Район (010100)\r\n"
                             "Таблицы: 1;5;12\r\n";
    // The comparison is on raw bytes, so both the encoding and the line ends are checked, not only
    // the text.
    EXPECT_EQ(bytes(), cp1251(expected));
}

// An import record puts the file path on its own line before the date. A line containing CR LF is
// split into two journal lines. A character Windows-1251 lacks, such as ✓, is written as '?'
// instead of failing the append. fileExportRecord returns bare lines without line ends, with no
// year, period, territory or tables.
TEST_F(Journal, ImportRecordSplitsLinesAndNeverFailsOnAChar) {
    const QDateTime when(QDate(2008, 3, 5), QTime(9, 0, 1));
    appendJournal(path(), importRecord("/tmp/a.xml", when, {"строка", "две\r\nстроки", "знак ✓"}));
    EXPECT_EQ(bytes(), cp1251(QString(33, '*') + "\r\n/tmp/a.xml\r\nДата загрузки: 05.03.2008 09:00:01\r\n"
                                                 "строка\r\nдве\r\nстроки\r\nзнак ?\r\n"));
    EXPECT_EQ(fileExportRecord(when, "/tmp/sprav.xml", 7),
              (QStringList{QString(33, '*'), "Дата выгрузки: 05.03.2008 09:00:01", "Файл: /tmp/sprav.xml",
                           "Выгружено записей: 7"}));
}

TEST_F(Journal, ButtonOpensTheJournalOrTellsItIsMissing) {
    // The scripted dialogs record each message showJournal raises, so its text and icon can be
    // checked.
    test::ScriptedDialogs dialogs;
    QStringList opened;
    // The opener notes the path and reports success without launching anything.
    const auto open = [&](const QString& p) {
        opened << p;
        return true;
    };
    // While the journal is missing, showJournal returns false, never calls the opener and raises
    // exactly one error message naming the path.
    EXPECT_FALSE(showJournal(path(), open));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages[0].text, "Файл журнала \"" + path() + "\" не найден!");
    EXPECT_EQ(dialogs.messages[0].icon, ui::Icon::Error);

    // Appending a single line is enough to create the file.
    appendJournal(path(), {"x"});
    EXPECT_TRUE(showJournal(path(), open));
    EXPECT_EQ(opened, QStringList{path()});
    // The count stays at one: a successful open adds no message.
    EXPECT_EQ(dialogs.messages.size(), 1);
}

// The reference file's tables and statements in their order; the structure
// statements take the chosen numbers as TBLNAME.NTBL holds them.
TEST(ReferenceFiles, StatementsInTheirOrder) {
    // The statement list is split into table names and select texts, kept in their order, so both
    // the order and each text can be compared.
    QStringList tables, selects;
    for (const ReferenceStatement& st : referenceStatements()) {
        tables << st.table;
        selects << st.select;
    }
    EXPECT_EQ(tables, (QStringList{"SPEC", "KODIF", "PERIOD", "DOLGN", "SPRDATE", "USLK", "USLC", "POKAZ", "POKAZC",
                                   "COLUMNS", "ROWS", "TBLNAME", "TBLNAMES", "GRPNAME", "MOVE", "TBLEXCEL", "CELLS",
                                   "AHH"}));
    // The selects use the database's own spelling of each name with a trailing blank, and ROWS is
    // double-quoted.
    EXPECT_EQ(selects[4], "select * from sprDate ");
    EXPECT_EQ(selects[10], "select * from \"ROWS\" ");
    EXPECT_EQ(selects[15], "select * from tblExcel ");
    EXPECT_EQ(selects[17], "select * from Ahh ");

    // Two numbers give four statements. TBLNAME compares ntbl as quoted text, while COLUMNS and
    // ROWS compare tbl as bare numbers, each list joined by " or ".
    const std::vector<ReferenceStatement> structure = structureStatements({"5", "12"});
    ASSERT_EQ(structure.size(), 4u);
    EXPECT_EQ(structure[0].table, "GRPNAME");
    EXPECT_EQ(structure[0].select, "select * from grpname ");
    EXPECT_EQ(structure[1].table, "TBLNAME");
    EXPECT_EQ(structure[1].select, "select * from tblname where ntbl='5' or ntbl='12'");
    EXPECT_EQ(structure[2].table, "COLUMNS");
    EXPECT_EQ(structure[2].select, "select * from columns where tbl=5 or tbl=12");
    EXPECT_EQ(structure[3].table, "ROWS");
    EXPECT_EQ(structure[3].select, "select * from \"ROWS\" where tbl=5 or tbl=12");
    // A number that is no number cannot break the statement.
    EXPECT_EQ(structureStatements({"1'or'1"})[2].select, "select * from columns where tbl='1''or''1'");
    // An empty selection must throw AppError with the message below; returning normally is
    // reported as a failure.
    try {
        structureStatements({});
        ADD_FAILURE() << "no table chosen was accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.text(), "Необходимо выбрать хотя бы одну таблицу!");
    }
}

// The path is the folder plus the file name for the kind. A separator is added only when the
// folder lacks one, and an existing backslash counts as one. An empty folder yields
// "/StrucTbl.xml".
TEST(ReferenceFiles, PathOfTheFolder) {
    const struct {
        const char* folder;
        ReferenceKind kind;
        const char* path;
    } cases[] = {
        {"/srv/Obmen", ReferenceKind::References, "/srv/Obmen/sprav.xml"},
        {"/srv/Obmen/", ReferenceKind::References, "/srv/Obmen/sprav.xml"},
        {"D:\\Obmen\\", ReferenceKind::Structure, "D:\\Obmen\\StrucTbl.xml"},
        {"", ReferenceKind::Structure, "/StrucTbl.xml"},
    };
    for (const auto& c : cases) EXPECT_EQ(referenceFilePath(c.folder, c.kind), c.path) << c.folder;
    EXPECT_EQ(versionDate(QDate(2008, 3, 5)), "05.03.2008");
}

}  // namespace
}  // namespace vexo::exchange

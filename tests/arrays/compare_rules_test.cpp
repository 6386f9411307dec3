// Where an analytical table puts its computed columns, and which period code
// its indicator is looked up by.
#include "arrays/compare_rules.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace vexo::arrays;

// Each case gives the shown fields and where the deviation and percentage must then go. By default
// that is N30 and N28. Any shown column among them pushes a computed one down to the next free
// number, so with N27..N30 all shown they land on N26 and N25. Letter case and position in the
// list change nothing.
TEST(CompareFields, NeverOverwriteAShownColumn) {
    struct Case {
        const char* name;
        QStringList shown;
        QString deviation;
        QString percentage;
    } cases[] = {
        {"ordinary column", {"LPU", "N5"}, "N30", "N28"},
        {"N30 chosen", {"LPU", "N30"}, "N29", "N28"},
        {"N28 chosen", {"LPU", "N28"}, "N30", "N27"},
        {"N30 chosen with an unnumbered column after it", {"LPU", "N30", "NAIM"}, "N29", "N28"},
        {"unnumbered N30 after the chosen N5", {"LPU", "N5", "N30"}, "N29", "N28"},
        {"unnumbered N28 before the chosen N30", {"N28", "N30"}, "N29", "N27"},
        {"field names in lower case", {"lpu", "n30", "n28"}, "N29", "N27"},
        {"N27..N30 all shown", {"N27", "N28", "N29", "N30"}, "N26", "N25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CompareFields f = compareFields(c.shown);
        EXPECT_EQ(f.deviation, c.deviation);
        EXPECT_EQ(f.percentage, c.percentage);
        // Whatever is shown, the two computed columns must never share one number.
        EXPECT_NE(f.deviation, f.percentage);
    }
}

// The index runs over the periodicity's whole item list. For "кв", 0..3 are the quarters, then
// 4..7 the half-years, the first three quarters and the year. For "мс", 8..19 are the months and
// 20 is "Январь - Февраль". The quarter naming changes only the labels, not index 0's code. An
// index below zero or past the list gives an empty code.
TEST(ComparePeriodCode, EveryItemHasItsOwnCodeAtOnce) {
    const QStringList quarters{"I квартал", "II квартал", "III квартал", "IV квартал"};
    const QStringList monthsNaming{"За 3 месяца", "За 6 месяцев", "За 9 месяцев", "За 12 месяцев"};
    struct Case {
        const char* name;
        QString periodicity;
        QStringList quarterNames;
        int index;
        QString code;
    } cases[] = {
        {"За 3 месяца", "кв", monthsNaming, 0, "I"},
        {"IV квартал", "кв", quarters, 3, "IV"},
        {"I полугодие", "кв", quarters, 4, "Iп"},
        {"1-3 кварталы", "кв", quarters, 5, "1-3"},
        {"II полугодие", "кв", quarters, 6, "IIп"},
        {"Весь год", "кв", quarters, 7, "год"},
        {"monthly За 3 месяца", "мс", monthsNaming, 0, "I"},
        {"Январь", "мс", quarters, 8, "01"},
        {"Декабрь", "мс", quarters, 19, "12"},
        {"Январь - Февраль", "мс", quarters, 20, "102"},
        {"half-yearly II полугодие", "пг", quarters, 1, "IIп"},
        {"yearly Весь год", "гд", quarters, 0, "год"},
        {"past the list", "гд", quarters, 1, ""},
        {"no choice", "кв", quarters, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(comparePeriodCode(c.periodicity, c.quarterNames, c.index), c.code);
    }
}

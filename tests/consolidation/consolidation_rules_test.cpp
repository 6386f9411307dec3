// The pieces of a consolidation that need no database: the period list, the
// expansion of compositions, member matching, names for exports and the
// missing-territories file.
#include "consolidation/composition.h"
#include "consolidation/composition_names.h"
#include "consolidation/member_condition.h"
#include "consolidation/missing_territories.h"
#include "consolidation/period_table.h"
#include "control/control_log.h"
#include "data/text_codec.h"
#include "qstring_print.h"
#include "workspace/period_rules.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::consolidation;

namespace {

// Finds the first item with this code; the pointer points into items, so items must outlive it,
// and it is null when nothing matches.
const PeriodItem* itemOf(const std::vector<PeriodItem>& items, const QString& code) {
    for (const PeriodItem& i : items)
        if (i.code == code) return &i;
    return nullptr;
}

}  // namespace

// Each periodicity gives its items in exactly this order; an unknown periodicity gives no items at
// all.
TEST(PeriodTable, ItemsOfEachPeriodicity) {
    const QStringList quarters = workspace::quarterNames(false);
    struct Case {
        QString periodicity;
        QStringList names;
    } cases[] = {
        {"кв", {"I квартал", "II квартал", "III квартал", "IV квартал", "I полугодие", "1-3 кварталы", "II полугодие", "Весь год"}},
        {"пг", {"I полугодие", "II полугодие", "Весь год"}},
        {"гд", {"Весь год"}},
        {"мс", {"I квартал", "II квартал", "III квартал", "IV квартал", "I полугодие", "1-3 кварталы", "II полугодие",
                "Весь год", "Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь",
                "Октябрь", "Ноябрь", "Декабрь", "Январь - Февраль", "Январь - Апрель", "Январь - Май", "Январь - Июль",
                "Январь - Август", "Январь - Октябрь", "Январь - Ноябрь"}},
        {"xx", {}},
    };
    for (const Case& c : cases) {
        QStringList names;
        // Names are collected in the order periodItems returns them, so a reordering fails too.
        for (const PeriodItem& i : periodItems(c.periodicity, quarters)) names << i.name;
        EXPECT_EQ(names, c.names) << c.periodicity;
    }
    // The quarters named by months when NazvPer asks for it.
    EXPECT_EQ(periodItems("кв", workspace::quarterNames(true))[2].name, "За 9 месяцев");
}

// dollarList joins an item's component periods with "$", and multiPeriod is true exactly when
// there is more than one. In the monthly periodicity quarter and half-year codes expand to month
// codes, "I" to 01-03, while a single month stays itself.
TEST(PeriodTable, CodesComponentsAndDollarLists) {
    struct Case {
        QString periodicity, code, dollar;
        bool multi;
    } cases[] = {
        {"кв", "I", "I", false},          {"кв", "Iп", "I$II", true},
        {"кв", "1-3", "I$II$III", true},  {"кв", "IIп", "III$IV", true},
        {"кв", "год", "I$II$III$IV", true},
        {"пг", "Iп", "Iп", false},        {"пг", "год", "Iп$IIп", true},
        {"гд", "год", "год", false},
        {"мс", "I", "01$02$03", true},    {"мс", "IV", "10$11$12", true},
        {"мс", "1-3", "01$02$03$04$05$06$07$08$09", true},
        {"мс", "IIп", "07$08$09$10$11$12", true},
        {"мс", "05", "05", false},        {"мс", "102", "01$02", true},
        {"мс", "111", "01$02$03$04$05$06$07$08$09$10$11", true},
    };
    for (const Case& c : cases) {
        const auto items = periodItems(c.periodicity, workspace::quarterNames(false));
        const PeriodItem* item = itemOf(items, c.code);
        ASSERT_NE(item, nullptr) << c.periodicity << " " << c.code;
        EXPECT_EQ(item->dollarList(), c.dollar) << c.periodicity << " " << c.code;
        EXPECT_EQ(item->multiPeriod(), c.multi) << c.periodicity << " " << c.code;
    }
}

// preselectedPeriodItem maps a periodicity and a number to an item index: for half-years 5 gives
// the second item, 4 and 9 the first. numPer counts the parts of a year for quarters and months
// only.
TEST(PeriodTable, PreselectionAndNumPer) {
    EXPECT_EQ(preselectedPeriodItem("кв", 2), 2);
    EXPECT_EQ(preselectedPeriodItem("пг", 5), 1);
    EXPECT_EQ(preselectedPeriodItem("пг", 4), 0);
    EXPECT_EQ(preselectedPeriodItem("пг", 9), 0);  // no half-year chosen: the first
    EXPECT_EQ(preselectedPeriodItem("мс", 12), 0);
    EXPECT_EQ(preselectedPeriodItem("гд", 6), 0);
    EXPECT_EQ(numPer("кв"), 4);
    EXPECT_EQ(numPer("мс"), 12);
    EXPECT_FALSE(numPer("пг").has_value());
    EXPECT_FALSE(numPer("гд").has_value());
}

// Period literals are padded to three characters, several joined with or inside parentheses;
// passing false drops the tbl. qualifier, and "год" already has three characters.
TEST(PeriodTable, SqlConditions) {
    EXPECT_EQ(tblPeriodCondition({"I"}), " and tbl.period='I  '");
    EXPECT_EQ(tblPeriodCondition({"I", "II"}), " and (tbl.period='I  ' or tbl.period='II ')");
    EXPECT_EQ(tblPeriodCondition({"01", "02"}, false), " and (period='01 ' or period='02 ')");
    EXPECT_EQ(svodPeriodCondition("Iп"), " and svod.period='Iп '");
    EXPECT_EQ(paddedPeriod("год"), "год");
}

// A composition is read as four-character member codes; a blank or empty one means the record's
// own code alone.
TEST(Composition, MembersOfARecord) {
    EXPECT_EQ(recordMembers("010101020103", "9901"), QStringList({"0101", "0102", "0103"}));
    EXPECT_EQ(recordMembers("   ", "0101"), QStringList({"0101"}));
    EXPECT_EQ(recordMembers("", "0101"), QStringList({"0101"}));
}

TEST(Composition, ExpansionToAnyDepthInAnyOrder) {
    // Four levels whose codes ascend from the inside out, so that a reading of
    // the codifier in code order meets every consolidation before its parts.
    const std::vector<CodifierEntry> ascending = {
        {"010001", "0001", ""},         {"010002", "0002", ""},         {"010003", "0003", ""},
        {"011001", "1001", "00010002"}, {"012001", "2001", "10010003"}, {"013001", "3001", "2001"},
        {"014001", "4001", "30010001"},
    };
    // The same entries in reverse, so the order the codifier is read in cannot decide the result.
    std::vector<CodifierEntry> reversed(ascending.rbegin(), ascending.rend());
    struct Case {
        const char* what;
        std::vector<CodifierEntry> codifier;
        QStringList members, expanded;
    } cases[] = {
        {"four levels", ascending, {"4001"}, {"0001", "0002", "0003"}},
        {"four levels, codifier reversed", reversed, {"4001"}, {"0001", "0002", "0003"}},
        {"a member reached twice counts once", ascending, {"2001", "0001", "1001"}, {"0001", "0002", "0003"}},
        {"unknown code stays", ascending, {"9999", "1001"}, {"9999", "0001", "0002"}},
        {"loop ends", {{"01A", "000A", "000B0001"}, {"01B", "000B", "000A0002"}, {"x1", "0001", ""}, {"x2", "0002", ""}},
         {"000A"}, {"0002", "0001"}},
        {"own code inside", {{"01A", "000A", "000A0001"}, {"x1", "0001", ""}}, {"000A"}, {"0001"}},
    };
    // In the loop case 000A reaches 000B, whose 000A is skipped, so 0002 comes before 0001 in the
    // expected list.
    for (const Case& c : cases) EXPECT_EQ(expandMembers(c.members, c.codifier), c.expanded) << c.what;
}

// Characters 3-6 of a six-character LPU are compared literally: "_" and "%" match only themselves,
// a quote is not doubled, and any other length fails.
TEST(MemberSet, CodesAreComparedAsTheyAre) {
    const MemberSet set({"0101", "X_01", "Y%01", "Z'01"});
    struct Case {
        QString lpu;
        bool member;
    } cases[] = {
        {"010101", true},  {"990101", true},  {"0101", false},   {"0101010", false}, {"01X_01", true},
        {"01XA01", false}, {"01Y%01", true},  {"01Y001", false}, {"01YAB01", false}, {"01Z'01", true},
        {"01Z''01", false},
    };
    for (const Case& c : cases) EXPECT_EQ(set.matches(c.lpu), c.member) << c.lpu;
    // Duplicates and non-members are dropped; the result here comes in ascending order.
    EXPECT_EQ(set.matching({"01X_01", "010101", "01XA01", "010101"}), QStringList({"010101", "01X_01"}));
}

TEST(MemberSet, InListsStayWithinTheServerLimit) {
    QStringList codes;
    // Six-digit zero-padded codes, "000000" to "003099".
    for (int i = 0; i < 3100; ++i) codes << QString("%1").arg(i, 6, 10, QChar('0'));
    // 3100 codes split into three IN pieces, each of at most kMaxInItems items and under 64 KiB.
    const auto pieces = inListPieces("tbl.lpu", codes);
    ASSERT_EQ(pieces.size(), 3u);
    for (const QString& p : pieces) {
        EXPECT_LE(p.count(','), kMaxInItems - 1);
        EXPECT_LT(p.size(), 64 * 1024);
    }
    // A quote inside a code is doubled in the SQL literal; no codes give no piece at all.
    EXPECT_EQ(inListPieces("lpu", {"01Z'01"}).front(), "lpu in ('01Z''01')");
    EXPECT_TRUE(inListPieces("lpu", {}).empty());
}

TEST(CompositionNames, NamesJoinedAndCut) {
    // Names for two codes only; any other code gets an empty name.
    const auto nameOf = [](const QString& code) -> QString {
        if (code == "0101") return "Областная больница";
        if (code == "0102") return "Городская больница № 1 ";
        return {};
    };
    // Unknown codes are skipped and names trimmed, joined by "; " with a closing "."; when no code
    // is known the text is empty.
    EXPECT_EQ(compositionNames("010199990102", nameOf), "Областная больница; Городская больница № 1.");
    EXPECT_EQ(compositionNames("9999", nameOf), "");
    const QString text = QString("Северная зона; ").repeated(20) + "Южная зона.";
    // headingLines breaks the text into lines under 100 characters that join back with single
    // spaces; 150 characters without a space are cut at 99.
    const QStringList lines = headingLines(text);
    EXPECT_EQ(lines.join(' '), text);
    for (const QString& l : lines) EXPECT_LT(l.size(), 100);
    EXPECT_EQ(headingLines(QString(150, 'x')).first().size(), 99);
}

TEST(MissingTerritories, FileLines) {
    MissingTerritories::Heading h;
    // A fixed stamp, so the expected bytes can be written out in full.
    h.stamp = QDateTime(QDate(2024, 3, 5), QTime(9, 7));
    h.year = 2024;
    h.territory = "Зелмская область";
    h.formKod = "0300000";
    h.tblKod = "003600";
    const QByteArray one = MissingTerritories::fileBytes(h, {"Северная зона"});
    // The file is Windows-1251 with CR LF line ends, the stamp formatted by shortDateTime and put
    // between brackets.
    const QByteArray expected = "[" + QByteArray::fromStdString(data::toCp1251(control::shortDateTime(h.stamp))) + QByteArray("] \xc3\xee\xe4: 2024, ") +
                                "\xd2\xe5\xf0\xf0\xe8\xf2\xee\xf0\xe8\xff: \xc7\xe5\xeb\xec\xf1\xea\xe0\xff \xee\xe1\xeb\xe0\xf1\xf2\xfc, "
                                "\xd4\xee\xf0\xec\xe0: 030, \xd2\xe0\xe1\xeb\xe8\xf6\xe0: 36\r\n"
                                "\xd1\xef\xe8\xf1\xee\xea \xee\xf2\xf1\xf3\xf2\xf1\xf2\xe2\xf3\xfe\xf9\xe8\xf5 "
                                "\xf2\xe5\xf0\xf0\xe8\xf2\xee\xf0\xe8\xe9:\r\n"
                                " - \xd1\xe5\xe2\xe5\xf0\xed\xe0\xff \xe7\xee\xed\xe0\r\n";
    EXPECT_EQ(one, expected);
    // With singleTable false the heading ends after the form code and the table part is left out.
    h.singleTable = false;
    EXPECT_TRUE(MissingTerritories::fileBytes(h, {}).endsWith("030\r\n\xd1\xef\xe8\xf1\xee\xea \xee\xf2\xf1\xf3\xf2\xf1\xf2\xe2\xf3\xfe\xf9\xe8\xf5 \xf2\xe5\xf0\xf0\xe8\xf2\xee\xf0\xe8\xe9:\r\n"));
    EXPECT_FALSE(MissingTerritories::fileBytes(h, {}).contains(": 36"));
}

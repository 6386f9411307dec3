// Values of a file converted to their column's type before anything is
// written: what converts, and the refusals that name the column and the text.
#include "exchange/exchange_decoding.h"
#include "exchange/import_texts.h"
#include "qstring_print.h"

#include <gtest/gtest.h>

using namespace vexo;
using namespace vexo::exchange;
namespace ft = vexo::exchange::field_type;

namespace {

// Builds a catalogue column named "X" with the arguments in the order type, scale, length,
// notNull, subType, although CatalogueColumn takes subType right after the type.
CatalogueColumn column(int type, int scale = 0, int length = 0, bool notNull = false, int subType = 0) {
    return CatalogueColumn{"X", type, subType, scale, length, notNull};
}

// The negative scale gives the column two decimals, the limit the refusal for "12,345" reports as
// "2".
const CatalogueColumn kNumeric = column(ft::kBigint, -2);       // numeric(18,2)
const CatalogueColumn kInteger = column(ft::kInteger);
const CatalogueColumn kSmallint = column(ft::kSmallint);
const CatalogueColumn kDouble = column(ft::kDouble);
const CatalogueColumn kFloat = column(ft::kFloat);
const CatalogueColumn kDate = column(ft::kDate);
const CatalogueColumn kStamp = column(ft::kTimestamp);
const CatalogueColumn kTime = column(ft::kTime);
// Length 5 is the limit kTooLong reports: "абвгде" has six characters and is refused.
const CatalogueColumn kText = column(ft::kVarchar, 0, 5);
// Differs from kText only in notNull, which turns empty text into an empty string instead of NULL.
const CatalogueColumn kRequiredText = column(ft::kVarchar, 0, 5, true);
// With width 3, "ab   " keeps only as many trailing blanks as fill the width: five characters
// become "ab ".
const CatalogueColumn kChar = column(ft::kChar, 0, 3);
// A blob with subType 1 and no length: 300 characters are accepted whole.
const CatalogueColumn kMemo = column(ft::kBlob, 0, 0, false, 1);

// A Numeric holds whole units and a count of decimals, so num(1250) stands for 12.50 and num(-5)
// for -0.05.
fb::Value num(std::int64_t units, int scale = 2) { return fb::Value(fb::Numeric{units, scale}); }

}  // namespace

// Each case must decode with an empty refusal and the exact value. Comma and point both mark
// decimals, and blanks around a number are dropped: " 7 " gives 700 units. A date may carry a
// midnight time, and a time may carry a date that is dropped. Empty text gives NULL in a nullable
// column of any type, timestamps included.
TEST(ExchangeDecoding, ValuesConvertToTheirColumnsType) {
    struct Case {
        const CatalogueColumn& column;
        std::string text;
        fb::Value value;
    } cases[] = {
        {kNumeric, "12,5", num(1250)},
        {kNumeric, "12.50", num(1250)},
        {kNumeric, "-0,05", num(-5)},
        {kNumeric, "9999999999999999.99", num(999999999999999999)},
        {kNumeric, "12.50000", num(1250)},  // zeros beyond the column's decimals
        {kNumeric, " 7 ", num(700)},
        {kNumeric, "", fb::Value()},
        {kInteger, "2008", fb::Value(std::int64_t{2008})},
        {kInteger, "-2147483648", fb::Value(std::int64_t{-2147483648LL})},
        {kSmallint, "32767", fb::Value(std::int64_t{32767})},
        {kDouble, "12.50000", fb::Value(12.5)},
        {kDouble, "12,5", fb::Value(12.5)},
        {kDouble, "1e10", fb::Value(1e10)},
        {kDate, "05.03.2008 00:00:00", fb::Value(fb::Date{2008, 3, 5})},
        {kDate, "05.03.2008", fb::Value(fb::Date{2008, 3, 5})},
        {kDate, "29.02.2008 00:00:00", fb::Value(fb::Date{2008, 2, 29})},
        {kStamp, "05.03.2008 13:45:07", fb::Value(fb::Timestamp{{2008, 3, 5}, 13, 45, 7, 0})},
        {kTime, "13:45:07", fb::Value(fb::Time{13, 45, 7, 0})},
        {kTime, "30.12.1899 13:45:07", fb::Value(fb::Time{13, 45, 7, 0})},
        {kText, "О'Б", fb::Value(std::string("\xCE'\xC1"))},
        {kText, "", fb::Value()},               // NULL where NULL may stand
        {kRequiredText, "", fb::Value(std::string())},  // '' where it may not
        {kChar, "ab   ", fb::Value(std::string("ab "))},  // the blanks that pad a fixed width
        {kText, "€№", fb::Value(std::string("\x88\xB9"))},
        {kMemo, std::string(300, 'x'), fb::Value(std::string(300, 'x'))},
        {kStamp, "", fb::Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The column's own name is "X", and the name for messages is passed separately.
        const Decoded d = decodeExchangeValue(c.column, "X", c.text);
        EXPECT_TRUE(d.ok()) << d.refusal;
        // Comparing Values also compares the kind, so 12.5 as a double and as a Numeric are
        // distinct results.
        EXPECT_EQ(d.value, c.value);
    }
}

// Each refusal is the text with its arguments filled in: the column name, the text, then any
// limit. A number too long for the column's decimals or range is refused by kind: "12,345" gives
// kTooManyDecimals with "2", while "99999999999999999.99" has one integer digit more than the
// largest accepted case and gives kOutOfRange. The same "1e400" is kNotNumber for a numeric column
// and kOutOfRange for a double. "1e300" fits a double but not a float.
TEST(ExchangeDecoding, AValueThatDoesNotFitRefusesItsRowNamingColumnAndText) {
    struct Case {
        const CatalogueColumn& column;
        std::string text;
        QString refusal;
    } cases[] = {
        {kNumeric, "1e400", texts::kNotNumber.arg("N1", "1e400")},
        {kNumeric, "12,345", texts::kTooManyDecimals.arg("N1", "12,345", "2")},
        {kNumeric, "99999999999999999.99", texts::kOutOfRange.arg("N1", "99999999999999999.99")},
        {kNumeric, "1 234", texts::kNotNumber.arg("N1", "1 234")},
        {kNumeric, "12.5.1", texts::kNotNumber.arg("N1", "12.5.1")},
        {kInteger, "12.5", texts::kNotInteger.arg("N1", "12.5")},
        {kInteger, "2147483648", texts::kOutOfRange.arg("N1", "2147483648")},
        {kSmallint, "40000", texts::kOutOfRange.arg("N1", "40000")},
        {kDouble, "1e400", texts::kOutOfRange.arg("N1", "1e400")},
        {kDouble, "nan", texts::kNotNumber.arg("N1", "nan")},
        {kFloat, "1e300", texts::kOutOfRange.arg("N1", "1e300")},
        {kDate, "31.02.2008", texts::kNotDate.arg("N1", "31.02.2008")},
        {kDate, "2008-03-05", texts::kNotDate.arg("N1", "2008-03-05")},
        {kStamp, "05.03.2008 25:00:00", texts::kNotDate.arg("N1", "05.03.2008 25:00:00")},
        {kTime, "24:00:00", texts::kNotTime.arg("N1", "24:00:00")},
        {kText, "абвгде", texts::kTooLong.arg("N1", "абвгде", "5")},
        {kText, "a中b", texts::kNot1251.arg("N1", "a中b", "中")},
        {kText, "😀", texts::kNot1251.arg("N1", "😀", "😀")},
        {kText, "%2 %3", QString()},  // a "%" in the value is only text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Here the name passed for messages is "N1", and the refusals expect it.
        const Decoded d = decodeExchangeValue(c.column, "N1", c.text);
        EXPECT_EQ(d.refusal, c.refusal);
        // The value is checked only when a refusal is expected; for the "%2 %3" case only the
        // empty refusal is checked.
        if (!c.refusal.isEmpty()) {
            EXPECT_TRUE(d.value.isNull());
        }
    }
}

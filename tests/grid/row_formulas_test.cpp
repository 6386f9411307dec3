// Row formulas: operands as the formula sees them, the evaluator, and the
// recomputation of a row being edited.
#include "arithmetic.h"
#include "data/data_module.h"
#include "row_formulas.h"
#include "table_columns.h"
#include "test_database.h"
#include "ui/app_error.h"

#include <gtest/gtest.h>

using namespace vexo;

namespace {

// Each case pairs an exact scaled number {units, scale} with the text a formula receives for it.
// For example, {1250, 2} is 12.50 and reads "12.5" once the trailing zero is dropped.
// {999999999999, 2} is 9999999999.99, which has twelve digits, so rounding to eleven carries all
// the way to 10000000000.
TEST(FormulaOperand, ElevenSignificantDigitsWithoutTrailingZeros) {
    struct Case {
        fb::Numeric value;
        QString text;
    };
    const Case cases[] = {
        {{1250, 2}, "12.5"},
        {{-300, 2}, "-3"},
        {{0, 2}, "0"},
        {{5, 2}, "0.05"},
        {{100, 0}, "100"},
        {{12345678912, 2}, "123456789.12"},             // 11 digits: exact
        {{123456789012, 2}, "1234567890.1"},            // 12th digit rounded away
        {{999999999999, 2}, "10000000000"},             // rounding carries into a new digit
        {{12345678901234, 2}, "1.2345678901E11"},       // too many integer digits for fixed notation
        {{-12345678901234, 2}, "-1.2345678901E11"},
    };
    // Streaming the value names the failing case in the gtest output.
    for (const Case& c : cases) EXPECT_EQ(grid::formatFormulaOperand(c.value), c.text) << c.value.toString();
}

// Results are compared as decimal strings, so any binary floating error would show: "0.1+0.2" must
// give exactly "0.3" and "0.7*10" exactly "7". "0,25*4" takes a comma as the decimal point, "3--5"
// is a unary minus after a binary one, and "8/2/2" and "2-3-4" prove left associativity.
TEST(Arithmetic, EvaluatesExactly) {
    struct Case {
        QString expression, result;
    };
    const Case cases[] = {
        {"1+2*3", "7"},     {"(1+2)*3", "9"},      {"10/4", "2.5"},         {"3--5", "8"},
        {"-(2+3)", "-5"},   {"0.1+0.2", "0.3"},    {" 2 * ( 3 + 4 ) ", "14"}, {"1.2345678901E11", "123456789010"},
        {"5E-2", "0.05"},   {"0,25*4", "1"},       {"8/2/2", "2"},          {"2-3-4", "-5"},
        {"+4", "4"},        {"70/10", "7"},        {"0.7*10", "7"},         {"7*10", "70"},
        // A division that does not end is rounded to twenty places.
        {"12.5*100/(3+12.5)", "80.64516129032258064516"}, {"2/3", "0.66666666666666666667"},
    };
    for (const Case& c : cases) {
        const std::optional<grid::Decimal> v = grid::evaluateArithmetic(c.expression);
        ASSERT_TRUE(v.has_value()) << c.expression.toStdString();
        EXPECT_EQ(v->toString(), c.result.toStdString()) << c.expression.toStdString();
    }
    // toNumeric(2) rounds the twenty-place quotient to a column's two places: 0.666… goes to 0.67,
    // and the negative quotient goes symmetrically to -0.67.
    EXPECT_EQ(grid::evaluateArithmetic("2/3")->toNumeric(2)->toString(), "0.67");
    EXPECT_EQ(grid::evaluateArithmetic("-2/3")->toNumeric(2)->toString(), "-0.67");
}

// A zero divisor yields an empty optional, not an exception, even when the zero comes out of a
// parenthesised sum.
TEST(Arithmetic, DivisionByZeroHasNoValue) {
    EXPECT_FALSE(grid::evaluateArithmetic("1/0").has_value());
    EXPECT_FALSE(grid::evaluateArithmetic("5*100/(0+0)").has_value());
}

// Malformed text throws FormulaSyntaxError, while a product beyond the decimal's range throws
// std::overflow_error, so callers can tell the two apart.
TEST(Arithmetic, RejectsWhatIsNotArithmetic) {
    for (const char* bad : {"", "1+", "2*(3", "abc", "1 2", "(", "1..2", "3)", "1E"})
        EXPECT_THROW(grid::evaluateArithmetic(bad), grid::FormulaSyntaxError) << bad;
    EXPECT_THROW(grid::evaluateArithmetic("99999999999999999999*99999999999999999999"), std::overflow_error);
}

// The callback is asked once per distinct name, in first-seen order and as written (lower case),
// although n1 occurs twice. A default Numeric is written as 0, and the spaces around the text do
// not survive. An unclosed bracket throws.
TEST(Substitution, EveryOccurrenceOfEachName) {
    QStringList asked;
    const QString text = grid::substituteOperands(" [n1]*[n2]+[n1] ", [&](const QString& field) {
        asked << field;
        return field == "n1" ? fb::Numeric{-250, 2} : fb::Numeric{};
    });
    EXPECT_EQ(text, "-2.5*0+-2.5");
    EXPECT_EQ(asked, (QStringList{"n1", "n2"}));
    EXPECT_THROW(grid::substituteOperands("[n1", [](const QString&) { return fb::Numeric{}; }),
                 grid::FormulaSyntaxError);
}

// A row of TBL being edited, with formula columns.
struct EditedRow {
    // Each EditedRow builds its own database from the schema scripts, so no two tests share rows.
    test::TestDatabase db{test::schemaScripts()};
    data::TfDM dm;
    grid::TableColumns columns;

    // Inserts one TBL row with N1 = 10 and N2 = 3, opens it and leaves the dataset in edit mode,
    // which is the state applyRowFormulas acts on.
    EditedRow() {
        db.exec("insert into TBL (NTBL, LPU, PERIOD, GOD, \"ROW\", N1, N2) values (5, '010001', 'I', 2024, '001', 10, 3)");
        db.commit();
        dm.connectDatabase(db.params());
        dm.tblYear->setSelectSql("select * from TBL");
        dm.tblYear->open();
        dm.tblYear->edit();
    }
    // Columns are applied in the order they are appended here.
    void column(const QString& eng, const QString& formula) {
        grid::TableColumn c;
        c.eng = eng;
        c.formula = formula;
        columns.append(c);
    }
    QString text(const QString& field) { return dm.tblYear->text(field); }
};

// Columns run in list order, so N4 reads the 30 just written to N3. N6 is 10/3 = 3.333…, stored to
// two places as 3.33. Posting and reading N6 back through SQL proves the computed value reaches
// the table.
TEST(RowFormulas, LeftToRightWithEmptyCellsAsZero) {
    EditedRow r;
    r.column("N1", "");
    r.column("N3", "[N1]*[N2]");        // 30
    r.column("N4", "[N3]+[N9]");        // N9 empty: 30 + 0, and sees N3 of this pass
    r.column("N5", "[N4]/[N9]");        // division by an empty cell: no value
    r.column("N6", " [n1] / 3 ");       // lower-case names, rounded to the column's 2 places
    r.column("N7", "[N2]*0.1");         // exactly 0.30, not 0.30000000000000004
    grid::applyRowFormulas(*r.dm.tblYear, r.columns);
    EXPECT_EQ(r.text("N3"), "30.00");
    EXPECT_EQ(r.text("N4"), "30.00");
    EXPECT_TRUE(r.dm.tblYear->isNull("N5"));
    EXPECT_EQ(r.text("N6"), "3.33");
    EXPECT_EQ(r.text("N7"), "0.30");
    r.dm.tblYear->post();
    EXPECT_EQ(r.dm.scalarText("select N6 from TBL"), "3.33");
}

// After cancel the dataset is in Browse; applyRowFormulas must neither start an edit nor write N3.
TEST(RowFormulas, OnlyARowBeingEdited) {
    EditedRow r;
    r.dm.tblYear->cancel();
    r.column("N3", "[N1]+1");
    grid::applyRowFormulas(*r.dm.tblYear, r.columns);
    EXPECT_EQ(r.dm.tblYear->state(), data::DatasetState::Browse);
    EXPECT_TRUE(r.dm.tblYear->isNull("N3"));
}

// The cases are a dangling operator, an unknown field NX and an unclosed parenthesis. Each must
// come out as an AppError whose text carries both the column name and the formula.
TEST(RowFormulas, BrokenFormulaNamesItsColumn) {
    for (const char* formula : {"[N1]+", "[NX]*2", "[N1]*(2"}) {
        EditedRow r;
        r.column("N3", formula);
        try {
            grid::applyRowFormulas(*r.dm.tblYear, r.columns);
            ADD_FAILURE() << formula << " was accepted";
        } catch (const AppError& e) {
            EXPECT_TRUE(e.text().contains("N3")) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(formula)) << e.text().toStdString();
        }
    }
}

}  // namespace

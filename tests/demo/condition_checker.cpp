/*
 * Checks whether the demo data satisfies control conditions written in cell-reference notation.
 * The constructor loads the catalogue's form and table codes, the column descriptions per table
 * and year, and the data rows with TIPSVODA = 0 into maps. holds then picks the condition's
 * comparison sign and cuts its variables out with conditionVariables. It resolves each reference
 * to a table, rows and columns through tableOf and parseField, and substitutes cell values at
 * every cycle step. Each side is evaluated with the Arithmetic parser, and cell and columnName map
 * a row and column number to a stored value through the version chosen by metadataYear.
 */
#include "condition_checker.h"

#include "demo_database.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace vexo::test {

namespace {

constexpr char kRangeP = static_cast<char>(0xCF);  // "П" in Windows-1251
constexpr char kRangeN = static_cast<char>(0xCD);  // "Н"

// Operator characters; conditionVariables treats them as possible ends of a variable.
bool isSign(char ch) { return std::string_view("*+-/<=>").find(ch) != std::string_view::npos; }

// Splits on every comma, with no quoting. An empty text gives one empty field and "a,,b,c" gives
// four fields with the second one empty, which is how empty year and institution fields reach
// holds.
std::vector<std::string> splitFields(const std::string& text) {
    std::vector<std::string> out(1);
    for (char ch : text) {
        if (ch == ',')
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

// Only plain decimal digits are accepted, so a sign, a space or an empty field throws instead of
// stoi reading a prefix. A digit string too large for int still makes stoi throw.
int toInt(const std::string& s) {
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        throw std::runtime_error("not a number: " + s);
    return std::stoi(s);
}

// Elements of a row or column field: for a cycle the steps, for a term list
// the terms with their signs, for a single number itself.
struct Field {
    // parseField sets at most one of cycle and terms. A plain number leaves both false and has
    // exactly one element.
    bool cycle = false;
    bool terms = false;
    std::vector<std::pair<int, int>> elements;  // (number, sign)
};

// A dot or colon makes a cycle: "3.4.6" gives 3, 4, 6 and "1:3.5" gives 1, 2, 3, 5, all with sign
// 1. Otherwise a sign or a range letter makes a term list, and anything else must be a single
// number.
Field parseField(const std::string& text) {
    Field f;
    if (text.find_first_of(".:") != std::string::npos) {
        f.cycle = true;
        size_t start = 0;
        // The bound includes text.size(), so a trailing dot yields an empty last part, which toInt
        // rejects.
        while (start <= text.size()) {
            const size_t dot = text.find('.', start);
            const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            const size_t colon = part.find(':');
            if (colon == std::string::npos) {
                f.elements.push_back({toInt(part), 1});
            } else {
                const int a = toInt(part.substr(0, colon)), b = toInt(part.substr(colon + 1));
                if (b < a) throw std::runtime_error("reversed cycle range: " + part);
                for (int k = a; k <= b; ++k) f.elements.push_back({k, 1});
            }
            if (dot == std::string::npos) break;
            start = dot + 1;
        }
        return f;
    }
    // In a term list a sign applies to every number that follows it until the next sign, including
    // whole ranges. "2+5П7" gives (2,+1),(5,+1),(6,+1),(7,+1), and "4-2П3" gives
    // (4,+1),(2,-1),(3,-1).
    if (text.find_first_of("+-*/") != std::string::npos || text.find(kRangeP) != std::string::npos ||
        text.find(kRangeN) != std::string::npos) {
        f.terms = true;
        int sign = 1;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '+' || text[i] == '-') {
                sign = text[i] == '-' ? -1 : 1;
                ++i;
                continue;
            }
            if (text[i] == '*' || text[i] == '/') throw std::runtime_error("product in a term list: " + text);
            size_t j = i;
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // A character that is neither a digit, a sign nor a range letter leaves j equal to i,
            // and the empty number throws here.
            const int a = toInt(text.substr(i, j - i));
            if (j < text.size() && (text[j] == kRangeP || text[j] == kRangeN)) {
                size_t k = j + 1;
                while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
                const int b = toInt(text.substr(j + 1, k - j - 1));
                if (b < a) throw std::runtime_error("reversed term range: " + text);
                for (int n = a; n <= b; ++n) f.elements.push_back({n, sign});
                j = k;
            } else {
                f.elements.push_back({a, sign});
            }
            i = j;
        }
        return f;
    }
    f.elements.push_back({toInt(text), 1});
    return f;
}

// Arithmetic over the substituted text: + - * / and parentheses, unary minus;
// a division by zero gives zero, as on the server.
class Arithmetic {
public:
    // A recursive-descent parser: sum calls product and product calls factor, so * and / bind
    // tighter than + and -. Both levels are left-associative, so "8-2-1" gives 5.
    explicit Arithmetic(std::string text) : s_(std::move(text)) {}
    double evaluate() {
        const double v = sum();
        skip();
        // Characters left over after a complete sum, such as a stray ")", make the whole text
        // invalid.
        if (i_ != s_.size()) throw std::runtime_error("cannot evaluate: " + s_);
        return v;
    }

private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    double sum() {
        double v = product();
        for (;;) {
            skip();
            if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) {
                const char op = s_[i_++];
                const double r = product();
                v = op == '+' ? v + r : v - r;
            } else {
                return v;
            }
        }
    }
    double product() {
        double v = factor();
        for (;;) {
            skip();
            if (i_ < s_.size() && (s_[i_] == '*' || s_[i_] == '/')) {
                const char op = s_[i_++];
                const double r = factor();
                // A zero divisor yields 0 for the whole quotient, so "5/0+1" evaluates to 1.
                v = op == '*' ? v * r : (r == 0 ? 0 : v / r);
            } else {
                return v;
            }
        }
    }
    double factor() {
        skip();
        if (i_ < s_.size() && s_[i_] == '-') {
            ++i_;
            // Unary minus recurses, so "--2" is 2. Cell values arrive as "(%.4f)" text, so a
            // negative value such as "(-3.0000)" is parsed through this branch.
            return -factor();
        }
        if (i_ < s_.size() && s_[i_] == '(') {
            ++i_;
            const double v = sum();
            skip();
            if (i_ >= s_.size() || s_[i_] != ')') throw std::runtime_error("unbalanced: " + s_);
            ++i_;
            return v;
        }
        const size_t start = i_;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.')) ++i_;
        if (start == i_) throw std::runtime_error("number expected: " + s_);
        return std::stod(s_.substr(start, i_ - start));
    }
    std::string s_;
    size_t i_ = 0;
};

// Both sides are rounded to cents before comparing: 2.344 becomes 2.34 and 2.346 becomes 2.35.
double round2(double v) { return std::round(v * 100.0) / 100.0; }

// Only trailing spaces are removed; this is the blank padding of code columns read from the
// database, which would otherwise spoil map keys.
std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// Table numbers up to 349 use every description. For years after 2012, tables from 350 up use the
// year capped at 2019, so 360 in 2025 reads 2019 and 420 in 2024 also reads 2019. Up to 2012,
// tables above 399 map 2008..2012 to themselves and earlier years to 2007, while 360 in 2011 gets
// no restriction.
std::optional<int> metadataYear(int table, int year) {
    if (year > 2012) {
        if (table > 349) return std::min(year, 2019);
        return std::nullopt;
    }
    if (table > 399) {
        if (year == 2012) return 2012;
        if (year >= 2008) return year;
        return 2007;
    }
    return std::nullopt;
}

std::string comparisonSign(const std::string& text) {
    // The order is the priority: ">=" is tried before ">" and "=", so "a>=b" yields ">=" although
    // ">" and "=" also occur in it.
    for (const char* sign : {">=", "<=", "<>", ">", "<", "=", ";"})
        if (text.find(sign) != std::string::npos) return sign;
    return {};
}

// Characters are copied into the current item, and a separator that ends an item is replaced by
// "$". commas counts commas in the current item, and widest (at least 3) is the largest count seen
// at an item's end. A sign ends an item when at least widest commas precede it outside brackets,
// or when no comma precedes it, and ";" always ends one. Example: "41,1,2,3+5>=0" gives
// "41,1,2,3+5$$0$".
std::string conditionVariables(const std::string& text) {
    std::string out;
    int widest = 3, commas = 0;
    bool inBracket = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        // Parentheses are dropped from the list except within an item of exactly four commas once
        // a wider item has been seen.
        if ((ch == '(' || ch == ')') && !(commas == 4 && widest > 4)) continue;
        if (ch == '[') inBracket = true;
        if (ch == ']') inBracket = false;
        const bool sign = isSign(ch);
        const bool candidate = (commas >= widest && sign && !inBracket) || ch == ';' || (commas == 0 && sign);
        if (!candidate) {
            out += ch;
        } else {
            widest = std::max(widest, commas);
            const std::string rest = text.substr(i);
            // A "+" or "-" after a comma stays in the item when at most two commas and no quote
            // follow. This keeps the "3+5" column term of the example whole, while ">" then ends
            // the item.
            const bool keepsTerm = (ch == '+' || ch == '-') && commas != 0 &&
                                   std::count(rest.begin(), rest.end(), ',') <= 2 &&
                                   rest.find('\'') == std::string::npos;
            if (keepsTerm) {
                out += ch;
            } else {
                out += '$';
                commas = 0;
            }
        }
        if (ch == ',') ++commas;
        // After a quote the comma count jumps to widest, so the next sign outside brackets ends
        // the item.
        if (ch == '\'') commas = widest;
    }
    return out + '$';
}

ConditionChecker::ConditionChecker(fb::Attachment& db) {
    // Keys are the trimmed FORMKOD followed by TBLKOD, the same shape tableOf builds from numbers.
    for (const auto& r : queryRows(db, "select FORMKOD, TBLKOD, NTBL from TBLNAME"))
        tables_[trimmed(r[0].toText()) + trimmed(r[1].toText())] = std::stoi(r[2].toText());
    // A NULL GOD is stored as year 0, and rows without NSTR are skipped because conditions address
    // columns only by that number.
    for (const auto& r : queryRows(db, "select TBL, coalesce(GOD, 0), NSTR, lower(ENG) from COLUMNS where NSTR is not null"))
        columns_[{static_cast<int>(r[0].toInt64()), static_cast<int>(r[1].toInt64()), trimmed(r[2].toText())}] =
            trimmed(r[3].toText());
    std::string select = "select NTBL, LPU, PERIOD, GOD, \"ROW\"";
    for (int k = 1; k <= 30; ++k) select += ", N" + std::to_string(k);
    // Only rows with TIPSVODA = 0 are read. Every such row marks its report in reported_, even
    // when all its N columns are NULL.
    for (const auto& r : queryRows(db, select + " from TBL where TIPSVODA = 0")) {
        DataKey key{static_cast<int>(r[0].toInt64()), textOf(r[1]), textOf(r[2]), static_cast<int>(r[3].toInt64()),
                    textOf(r[4])};
        reported_.insert({key.table, key.lpu, key.period, key.year});
        auto& cells = data_[key];
        for (int k = 1; k <= 30; ++k)
            if (!r[static_cast<size_t>(4 + k)].isNull()) cells["n" + std::to_string(k)] = r[static_cast<size_t>(4 + k)].toDouble();
    }
}

// Collects every data key of the table; the set merges the rows of one report.
std::set<ReportKey> ConditionChecker::reportsOf(int table) const {
    std::set<ReportKey> out;
    for (const auto& [key, cells] : data_)
        if (key.table == table) out.insert({key.lpu, key.period, key.year});
    return out;
}

// The form goes to a seven-digit code and the table to six digits. Forms 41 and 54 are moved to
// sub-code 01, so form 41, table 3 looks up "0410100000003". An unknown pair throws.
int ConditionChecker::tableOf(int form, int table) const {
    char formCode[16], tableCode[16];
    std::snprintf(formCode, sizeof formCode, "%03d0000", form);
    std::string f = formCode;
    if (f == "0410000") f = "0410100";
    if (f == "0540000") f = "0540100";
    std::snprintf(tableCode, sizeof tableCode, "%06d", table);
    const auto it = tables_.find(f + tableCode);
    if (it == tables_.end()) throw std::runtime_error("no table " + f + "/" + tableCode);
    return it->second;
}

// Scans every description: with no metadata year all versions of the table count, otherwise only
// the chosen one. Different names for the same NSTR across the matching versions throw as
// ambiguous. An empty result means the table has no description for that year.
std::string ConditionChecker::columnName(int table, int year, int column) const {
    const std::string nstr = std::to_string(column);
    const auto god = metadataYear(table, year);
    bool described = false;
    std::string name;
    for (const auto& [key, eng] : columns_) {
        if (std::get<0>(key) != table || (god && std::get<1>(key) != *god)) continue;
        described = true;
        if (std::get<2>(key) != nstr) continue;
        if (!name.empty() && name != eng)
            throw std::runtime_error("column " + nstr + " of table " + std::to_string(table) + " is ambiguous");
        name = eng;
    }
    // A year without any description of the table holds no data; a description
    // without the column means the condition names a column the form lacks.
    if (described && name.empty())
        throw std::runtime_error("table " + std::to_string(table) + " has no column " + nstr + " in " +
                                 std::to_string(year));
    return name;
}

// A missing description, a missing row or an unfilled cell each count as 0.
double ConditionChecker::cell(int table, const std::string& lpu, const std::string& period, int year, int row,
                              int column) const {
    const std::string eng = columnName(table, year, column);
    if (eng.empty()) return 0;
    char rowCode[8];
    // Rows are stored as three-digit text, so row 7 is looked up as "007".
    std::snprintf(rowCode, sizeof rowCode, "%03d", row);
    const auto it = data_.find({table, lpu, period, year, rowCode});
    if (it == data_.end()) return 0;
    const auto c = it->second.find(eng);
    return c == it->second.end() ? 0 : c->second;
}

bool ConditionChecker::holds(const std::string& stored, const ReportKey& report, double tolerance) const {
    // "X" and "Х" multiply.
    std::string text = stored;
    for (char& ch : text)
        if (ch == 'X' || ch == 'x' || ch == '\xD5' || ch == '\xF5') ch = '*';
    const std::string sign = comparisonSign(text);
    if (sign.empty()) throw std::runtime_error("no comparison sign");

    // One variable of the condition: either a constant copied into the expression or a cell
    // reference with its table, year and row and column fields.
    struct Reference {
        std::string name;
        bool constant = false;
        int year = 0, table = 0;
        Field row, column;
    };
    std::vector<Reference> refs;
    const std::string list = conditionVariables(text);
    // The number of cycle positions. All cycled references must agree: a row cycle "1:7" gives 7
    // steps, and a row cycle "1:2" with a column cycle "3.4" gives 4.
    size_t steps = 1;
    for (size_t start = 0, end; (end = list.find('$', start)) != std::string::npos; start = end + 1) {
        Reference ref;
        ref.name = list.substr(start, end - start);
        if (ref.name.empty()) continue;
        const auto fields = splitFields(ref.name);
        // "0,8" splits into two non-empty digit fields and becomes the constant 0.8 rather than a
        // reference; any single-field item is a constant too.
        const bool decimal = fields.size() == 2 && !fields[0].empty() && !fields[1].empty() &&
                             ref.name.find_first_not_of("0123456789,") == std::string::npos;
        if (fields.size() == 1 || decimal) {
            ref.constant = true;
            refs.push_back(ref);
            continue;
        }
        // A reference has 4 fields (form, table, row, column), or 5 with a year field first, or 6
        // with an institution field after it.
        if (fields.size() < 4 || fields.size() > 6) throw std::runtime_error("unexpected reference " + ref.name);
        size_t f = 0;
        ref.year = report.year;
        if (fields.size() >= 5) {
            const std::string& god = fields[0];
            // "100".."900" counts back whole years: "200" in report year 2016 reads year 2014.
            if (god.size() == 3 && god[1] == '0' && god[2] == '0' && god[0] >= '1' && god[0] <= '9')
                ref.year = report.year - (god[0] - '0');
            else if (!god.empty())
                throw std::runtime_error("unexpected year field " + god);
            f = 1;
            if (fields.size() == 6) {
                if (!fields[1].empty()) throw std::runtime_error("unexpected institution field " + fields[1]);
                f = 2;
            }
        }
        // The form and table fields must be plain numbers; toInt throws on anything else.
        ref.table = tableOf(toInt(fields[f]), toInt(fields[f + 1]));
        ref.row = parseField(fields[f + 2]);
        ref.column = parseField(fields[f + 3]);
        if (ref.row.terms && ref.column.terms) throw std::runtime_error("terms in both fields: " + ref.name);
        const size_t rowSteps = ref.row.cycle ? ref.row.elements.size() : 1;
        const size_t colSteps = ref.column.cycle ? ref.column.elements.size() : 1;
        const size_t n = rowSteps * colSteps;
        if (n > 1) {
            if (steps > 1 && steps != n) throw std::runtime_error("cycles of different lengths in one condition");
            steps = n;
        }
        refs.push_back(ref);
    }

    // A condition does not apply where a table it reads holds no data (an
    // earlier year not in the database).
    for (const Reference& ref : refs)
        if (!ref.constant && !reported_.count({ref.table, report.lpu, report.period, ref.year})) return true;

    // Every step substitutes into a fresh copy of the text. Because from advances past each
    // replacement, variables are matched in their order in the text, and a name is never found
    // inside a value already inserted.
    for (size_t p = 0; p < steps; ++p) {
        std::string expression = text;
        size_t from = 0;
        for (const Reference& ref : refs) {
            std::string value = ref.name;
            if (ref.constant) {
                std::replace(value.begin(), value.end(), ',', '.');
            } else {
                const size_t colSteps = ref.column.cycle ? ref.column.elements.size() : 1;
                size_t rowIndex = 0, colIndex = 0;
                // With both fields cycled, rows form the outer loop: rows "1:2" and columns "3.4"
                // visit (1,3), (1,4), (2,3) and (2,4).
                if (ref.row.cycle && ref.column.cycle) {
                    rowIndex = p / colSteps;
                    colIndex = p % colSteps;
                } else if (ref.row.cycle) {
                    rowIndex = p;
                } else if (ref.column.cycle) {
                    colIndex = p;
                }
                double v = 0;
                // A term list is summed with its signs at the current position of the other field:
                // rows "2П4" in column 5 give cell(2,5)+cell(3,5)+cell(4,5).
                if (ref.row.terms) {
                    for (const auto& [row, s] : ref.row.elements)
                        v += s * cell(ref.table, report.lpu, report.period, ref.year, row,
                                      ref.column.elements[colIndex].first);
                } else if (ref.column.terms) {
                    for (const auto& [col, s] : ref.column.elements)
                        v += s * cell(ref.table, report.lpu, report.period, ref.year, ref.row.elements[rowIndex].first,
                                      col);
                } else {
                    v = cell(ref.table, report.lpu, report.period, ref.year, ref.row.elements[rowIndex].first,
                             ref.column.elements[colIndex].first);
                }
                char buf[64];
                std::snprintf(buf, sizeof buf, "(%.4f)", v);
                value = buf;
            }
            const size_t at = expression.find(ref.name, from);
            if (at == std::string::npos) throw std::runtime_error("variable not found again: " + ref.name);
            expression.replace(at, ref.name.size(), value);
            from = at + value.size();
        }
        // The text is split at the first occurrence of the chosen sign, so each side is evaluated
        // on its own.
        const size_t at = expression.find(sign);
        const double left = round2(Arithmetic(expression.substr(0, at)).evaluate());
        const double right = round2(Arithmetic(expression.substr(at + sign.size())).evaluate());
        // Because both sides are rounded to cents, eps only absorbs floating error. "=" is widened
        // by tolerance and ";" accepts a difference of up to 0.1.
        constexpr double eps = 1e-6;
        bool ok = true;
        if (sign == ">=") ok = left >= right - eps;
        else if (sign == "<=") ok = left <= right + eps;
        else if (sign == "<>") ok = std::fabs(left - right) > eps;
        else if (sign == ">") ok = left > right + eps;
        else if (sign == "<") ok = left < right - eps;
        else if (sign == "=") ok = std::fabs(left - right) <= tolerance + eps;
        else if (sign == ";") ok = std::fabs(left - right) <= 0.1 + eps;
        // One failing step fails the whole condition.
        if (!ok) return false;
    }
    return true;
}

}  // namespace vexo::test

// Numbers as files write and read them, and the quoting of comma-separated
// values.
#include "io/csv.h"
#include "io/number_text.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Compares bytes, not values: == would take -0.0 for 0.0, and a sign lost on the way through the
// text would go unnoticed.
bool same_double(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The digits of a number text from its first to its last that is not 0.
int significant_digits(const std::string& text)
{
    std::string digits;
    // The digits of an exponent are left out: "1e+17" yields "1". Without an 'e', find gives npos
    // and substr takes the whole text.
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9')
            digits += c;
    // Leading zeros only place the value, also those after the point: "0.0001" becomes "00001",
    // where first and last are both 4, so the count is 1.
    const std::size_t first = digits.find_first_not_of('0');
    // Zero, as "0" or "-0", counts as one digit.
    if (first == std::string::npos)
        return 1;
    // Trailing zeros are dropped too: "18329772876323550" has 17 digits, the last other than 0 is
    // at index 15, and the count is 16.
    return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

// Pins the exact spelling besides the value: 1e16 is written out in full, 1e17 gets an exponent,
// and negative zero keeps its sign.
TEST(NumberText, ShortestTextThatReadsBack)
{
    using limits = std::numeric_limits<double>;
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {105, "105"},
        {100, "100"},
        {1e16, "10000000000000000"},
        {1e17, "1e+17"},
        {0.0001, "0.0001"},
        {0.5, "0.5"},
        {1e-300, "1e-300"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {-0.0, "-0"},
        {0.0, "0"},
        {1e300, "1e+300"},
        {123456789012345680.0, "1.2345678901234568e+17"},
        {18329772876323552.0, "18329772876323550"}, // 16 digits and a 0 read back
        {limits::max(), "1.7976931348623157e+308"},
        {limits::denorm_min(), "5e-324"},
        {-2.5, "-2.5"},
    };
    for (const auto& c : cases) {
        const std::string text = shortest_number_text(c.value);
        EXPECT_EQ(text, c.text);
        // g_ascii_strtod reads a decimal point whatever the locale, so this check does not depend
        // on the project's own reader.
        EXPECT_TRUE(same_double(g_ascii_strtod(text.c_str(), nullptr), c.value)) << text;
    }
}

// Any double reads back from its text, and one digit fewer would not do.
TEST(NumberText, EveryDoubleReadsBackFromTheFewestDigits)
{
    // The fixed seed gives the same doubles on every run, so a failure can be repeated.
    std::mt19937_64 engine(20240611);
    for (int n = 0; n < 20000; ++n) {
        double value;
        // Random bits, rather than a random value from a range, spread the doubles over all
        // exponents, very small and very large ones included.
        const std::uint64_t bits = engine();
        std::memcpy(&value, &bits, sizeof value);
        // An exponent field of all ones, about 1 pattern in 2048, is an infinity or a NaN, which
        // has no digits to test.
        if (!std::isfinite(value))
            continue;
        const std::string text = shortest_number_text(value);
        ASSERT_TRUE(same_double(g_ascii_strtod(text.c_str(), nullptr), value)) << text;
        const number_reading read = read_number_text(text);
        ASSERT_EQ(read.kind, number_reading::number) << text;
        ASSERT_TRUE(same_double(read.value, value)) << text;

        // The significant digits of the text, less one, no longer read back.
        const int digits = significant_digits(text);
        // One digit cannot be shortened: printf takes "%.0g" as "%.1g", so the same text would
        // come back and the assertion below would fail.
        if (digits > 1) {
            char shorter[G_ASCII_DTOSTR_BUF_SIZE];
            // With g the precision counts significant digits, so a text of 17 digits is tried
            // again with "%.16g".
            const std::string format = "%." + std::to_string(digits - 1) + "g";
            g_ascii_formatd(shorter, sizeof shorter, format.c_str(), value);
            ASSERT_FALSE(same_double(g_ascii_strtod(shorter, nullptr), value)) << text << " against " << shorter;
        }
    }
}

TEST(NumberText, ReadingAcceptsPlainDecimalNumbersOnly)
{
    // Underflow still counts as a number, 1e-999 being 0, while overflow has an outcome of its own
    // with a signed infinity. Words such as "nan" and "inf" and hexadecimal "0x10" are refused,
    // although the strtod family reads them.
    const struct {
        const char* text;
        number_reading::outcome kind;
        double value;
    } cases[] = {
        {"50.5", number_reading::number, 50.5},
        {" 7 ", number_reading::number, 7},
        {"+3", number_reading::number, 3},
        {"-0", number_reading::number, -0.0},
        {".5", number_reading::number, 0.5},
        {"5.", number_reading::number, 5},
        {"1E3", number_reading::number, 1000},
        {"2.5e-3", number_reading::number, 0.0025},
        {"1e-999", number_reading::number, 0},
        {"1e999", number_reading::too_large, std::numeric_limits<double>::infinity()},
        {"-1e999", number_reading::too_large, -std::numeric_limits<double>::infinity()},
        {"", number_reading::not_number, 0},
        {" ", number_reading::not_number, 0},
        {"abc", number_reading::not_number, 0},
        {"50,5", number_reading::not_number, 0},
        {"nan", number_reading::not_number, 0},
        {"inf", number_reading::not_number, 0},
        {"-infinity", number_reading::not_number, 0},
        {"0x10", number_reading::not_number, 0},
        {"-", number_reading::not_number, 0},
        {".", number_reading::not_number, 0},
        {"1e", number_reading::not_number, 0},
        {"1e+", number_reading::not_number, 0},
        {"1.5.2", number_reading::not_number, 0},
        {"12 3", number_reading::not_number, 0},
        {"1_000", number_reading::not_number, 0},
    };
    for (const auto& c : cases) {
        const number_reading read = read_number_text(c.text);
        EXPECT_EQ(read.kind, c.kind) << "\"" << c.text << "\"";
        // For a text that is not a number, the 0 in the table is only a filler and is not
        // compared. For too_large the infinity is, with its sign.
        if (c.kind != number_reading::not_number) {
            EXPECT_TRUE(same_double(read.value, c.value)) << "\"" << c.text << "\" gives " << read.value;
        }
    }
}

TEST(NumberText, DecimalPointUnderACommaLocale)
{
    // Copied into a string, because a later setlocale call may overwrite the text that the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A null result leaves the locale unchanged, so nothing has to be restored before skipping.
    if (!std::setlocale(LC_NUMERIC, "nl_NL.UTF-8"))
        GTEST_SKIP() << "nl_NL.UTF-8 is not installed";
    const std::string half = shortest_number_text(0.5);
    const number_reading read = read_number_text("0.25");
    const number_reading comma = read_number_text("0,25");
    // The locale holds for the whole process. It is put back before the checks, so that neither
    // their messages nor later tests run with a decimal comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(half, "0.5");
    EXPECT_EQ(read.kind, number_reading::number);
    EXPECT_EQ(read.value, 0.25);
    EXPECT_EQ(comma.kind, number_reading::not_number);
}

TEST(Csv, FieldsAreQuotedWhereTheyMustBe)
{
    // Commas, quotes, line breaks and spaces at either end call for quoting; a space inside does
    // not. A quote within a field is doubled, so a lone one becomes four: two for itself and two
    // around it.
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"59.5", "59.5"},
        {"#FFCF00", "#FFCF00"},
        {"Motorbikes per hour, day", "\"Motorbikes per hour, day\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {" padded", "\" padded\""},
        {"padded ", "\"padded \""},
        {"inner space", "inner space"},
        {"m\u00b2", "m\u00b2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.text), c.field) << c.text;
    // The empty third cell shows as two commas in a row, and the record ends with its own newline.
    EXPECT_EQ(csv_record({"a", "b,c", "", "d\"e"}), "a,\"b,c\",,\"d\"\"e\"\n");
    EXPECT_EQ(csv_record({""}), "\n");
}

// A text that a spreadsheet would run as a formula gets an apostrophe in a
// quoted cell; a number stays as it is, also a negative one; the separator
// of a Dutch table is quoted where it occurs.
TEST(Csv, FormulasAreDefusedAndNumbersKept)
{
    // The true in a cell marks it as a number, which spares it the apostrophe but not the quoting:
    // "12,5" is quoted between commas, "-12,5" is not between semicolons. For text the first
    // character decides, so "a=b" stays as it is.
    const struct {
        csv_cell cell;
        char separator;
        const char* field;
    } cases[] = {
        {{"=2+5.noisecalc"}, ',', "\"'=2+5.noisecalc\""},
        {{"+31 20"}, ',', "\"'+31 20\""},
        {{"-x"}, ',', "\"'-x\""},
        {{"@SUM(A1)"}, ',', "\"'@SUM(A1)\""},
        {{"\tcell"}, ',', "\"'\tcell\""},
        {{"\rcell"}, ',', "\"'\rcell\""},
        {{"=\"quoted\""}, ',', "\"'=\"\"quoted\"\"\""},
        {{"a=b"}, ',', "a=b"},
        {{"-12.5", true}, ',', "-12.5"},
        {{"-inf", true}, ',', "-inf"},
        {{"-12,5", true}, ';', "-12,5"},
        {{"12,5", true}, ',', "\"12,5\""},
        {{"a;b"}, ';', "\"a;b\""},
        {{"a;b"}, ',', "a;b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csv_field(c.cell, c.separator), c.field) << c.cell.text;
    // The same "-1" twice: bare as a number, with an apostrophe and quotes as text.
    EXPECT_EQ(csv_record({"x", {"-1", true}, "-1"}, ';'), "x;-1;\"'-1\"\n");
}

} // namespace

/*
 * Checks how typed or stored text is trimmed and read as numbers. Each table of cases feeds one
 * parameterized test, which turns the UTF-16 literal into a QString, calls the function under test
 * and compares the result with the expected value of the row. For the two number readers an empty
 * optional stands for refused input, so a row states either the value read or the refusal. A test
 * of its own covers the sign of zero, which the comparison in the table cannot see.
 */
#include "app/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/named_row.h"

namespace hobong {
namespace {

// Reads up to the terminating zero, so a case cannot hold U+0000 inside its text. A character
// beyond U+FFFF, such as U+1D7D9, arrives as a surrogate pair of two QChars, which the readers
// must join before they can see a digit.
QString q(const char16_t* text) {
    return QString::fromUtf16(text);
}

// One input with the result of both functions, so that a row shows at once where they differ: the
// two columns are equal except in the rows with information separators (U+001C to U+001F) at an
// end.
struct TrimCase : test::NamedRow {
    const char16_t* input;
    const char16_t* text;  // trim_text
    const char16_t* cell;  // trim_cell_text
};

class Trimming : public testing::TestWithParam<TrimCase> {};

TEST_P(Trimming, RemovesWhiteSpaceAtBothEndsOnly) {
    const TrimCase& c = GetParam();
    EXPECT_EQ(trim_text(q(c.input)), q(c.text));
    EXPECT_EQ(trim_cell_text(q(c.input)), q(c.cell));
}

// In "separators_mixed_with_blanks" the outermost characters are U+001D and U+001E. trim_text does
// not count them as white space, so it stops at once and keeps even the blanks behind them.
// trim_cell_text goes on through separators and blanks in whatever order they come, and leaves
// "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, Trimming,
    testing::Values(
        TrimCase{"empty", u"", u"", u""}, TrimCase{"only_blanks", u" \t\u3000 ", u"", u""},
        TrimCase{"ascii_blanks_inner_kept", u"  김 하늘  ", u"김 하늘", u"김 하늘"},
        TrimCase{"ideographic_space", u"\u3000관장\u3000", u"관장", u"관장"},
        TrimCase{"no_break_space", u"\u00a0x\u00a0", u"x", u"x"},
        TrimCase{"controls_tab_to_return", u"\t\n\v\f\rx\r\n", u"x", u"x"},
        TrimCase{"next_line_and_separators", u"\u0085\u2028x\u2029", u"x", u"x"},
        TrimCase{"ogham_en_quad_hair_narrow_math", u"\u1680\u2000\u200a\u202f\u205fx", u"x", u"x"},
        TrimCase{"line_break_inside_kept", u" 과장\n생활 ", u"과장\n생활", u"과장\n생활"},
        // Not White_Space, though they look blank or were once counted as such.
        TrimCase{"zero_width_space_kept", u"\u200bx", u"\u200bx", u"\u200bx"},
        TrimCase{"byte_order_mark_kept", u"\ufeffx", u"\ufeffx", u"\ufeffx"},
        TrimCase{"mongolian_vowel_separator_kept", u"\u180ex", u"\u180ex", u"\u180ex"},
        // The information separators count only for workbook cells.
        TrimCase{"separators_cells_only", u"\u001cx\u001f", u"\u001cx\u001f", u"x"},
        TrimCase{"separators_mixed_with_blanks", u"\u001d \u3000x\t\u001e",
                 u"\u001d \u3000x\t\u001e", u"x"},
        TrimCase{"separator_inside_kept", u" a\u001cb ", u"a\u001cb", u"a\u001cb"}),
    test::row_name);

// A row whose expected value is NOTHING is input that must be refused, which differs from input
// that reads as 0, such as "-0".
struct WholeCase : test::NamedRow {
    const char16_t* input;
    std::optional<WholeNumber> expected;
};

class WholeNumberInput : public testing::TestWithParam<WholeCase> {};

TEST_P(WholeNumberInput, ReadsTypedWholeNumbers) {
    const WholeCase& c = GetParam();
    EXPECT_EQ(read_whole_number(q(c.input)), c.expected);
}

// The ends of the 64-bit range. The rows one step beyond them show that reading does not wrap
// round or stop there.
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
const std::optional<WholeNumber> NOTHING = std::nullopt;

// Builds the expected value from its decimal digits, as a number such as 18446744073709551616 (2
// to the power 64) fits no standard 64-bit literal.
WholeNumber big(const char* digits) {
    return WholeNumber(digits);
}

// Digits count by their decimal value in whatever script: U+0663 U+0664 are 3 and 4, hence 34. A
// superscript two or a circled one has no decimal digit value and is refused. A single underscore
// may stand between two digits, so "1_000" is 1000, but not at an end, after the sign or doubled.
// White space is dropped around the number, not within it or after its sign. The long rows repeat
// leading zeros, wide digits and underscores past 64 bits, so that a separate path for long input
// would have to keep the same rules.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberInput,
    testing::Values(
        WholeCase{"plain", u"2024", 2024}, WholeCase{"plus", u"+5", 5},
        WholeCase{"minus", u"-17", -17}, WholeCase{"minus_zero", u"-0", 0},
        WholeCase{"leading_zeros", u"0009", 9}, WholeCase{"leading_zero_not_octal", u"0010", 10},
        WholeCase{"blanks_around", u" \t12\n", 12},
        WholeCase{"ideographic_space_around", u"\u300012\u3000", 12},
        WholeCase{"full_width_digits", u"\uff11\uff12\uff13", 123},
        WholeCase{"digits_outside_bmp", u"\U0001D7D9\U0001D7D8", 10},
        WholeCase{"arabic_indic_digits", u"\u0663\u0664", 34},
        WholeCase{"underscore_between_digits", u"1_000", 1000},
        WholeCase{"underscore_between_wide_digits", u"\uff11_\uff10", 10},
        WholeCase{"highest", u"9223372036854775807", MAX},
        WholeCase{"lowest", u"-9223372036854775808", MIN},
        // No range is set: the number is read however large.
        WholeCase{"above_highest", u"9223372036854775808", big("9223372036854775808")},
        WholeCase{"below_lowest", u"-9223372036854775809", big("-9223372036854775809")},
        WholeCase{"far_above_highest", u"99999999999999999999999", big("99999999999999999999999")},
        WholeCase{"eighteen_digits", u"123456789012345678", 123456789012345678},
        WholeCase{"thirty_seven_digits", u"-1234567890123456789012345678901234567",
                  big("-1234567890123456789012345678901234567")},
        WholeCase{"long_leading_zeros", u"+0000000000000000000000000000000000007", 7},
        WholeCase{"wide_digits_beyond_64_bits",
                  u"\uff11\uff18\uff14\uff14\uff16\uff17\uff14\uff14\uff10\uff17\uff13\uff17"
                  u"\uff10\uff19\uff15\uff15\uff11\uff16\uff11\uff16",
                  big("18446744073709551616")},
        WholeCase{"underscores_beyond_64_bits", u"1_000_000_000_000_000_000_000",
                  big("1000000000000000000000")},
        WholeCase{"empty", u"", NOTHING}, WholeCase{"blanks_only", u"  \u3000", NOTHING},
        WholeCase{"sign_only", u"-", NOTHING}, WholeCase{"two_signs", u"+-5", NOTHING},
        WholeCase{"blank_after_sign", u"- 5", NOTHING},
        WholeCase{"double_underscore", u"1__000", NOTHING},
        WholeCase{"leading_underscore", u"_1", NOTHING},
        WholeCase{"trailing_underscore", u"1_", NOTHING},
        WholeCase{"underscore_after_sign", u"-_1", NOTHING},
        WholeCase{"inner_blank", u"1 000", NOTHING},
        WholeCase{"inner_ideographic_space", u"1\u3000000", NOTHING},
        WholeCase{"decimal_point", u"1.0", NOTHING},
        WholeCase{"thousands_comma", u"1,000", NOTHING}, WholeCase{"exponent", u"1e3", NOTHING},
        WholeCase{"letters", u"12a", NOTHING}, WholeCase{"full_width_minus", u"\uff0d5", NOTHING},
        WholeCase{"superscript_two_is_no_decimal_digit", u"\u00b2", NOTHING},
        WholeCase{"circled_one_is_no_decimal_digit", u"\u2460", NOTHING},
        WholeCase{"hangul_counter_word", u"3호봉", NOTHING}),
    test::row_name);

// As with the whole numbers, an empty optional means refused, while 0.0 is a value that was read.
struct NumberCase : test::NamedRow {
    const char16_t* input;
    std::optional<double> expected;
};

class Number : public testing::TestWithParam<NumberCase> {};

// The doubles are compared exactly, without a tolerance, so a result one rounding step away from
// the nearest double fails. Negative zero equals zero here, so a lost sign would pass unseen.
TEST_P(Number, ReadsTheWorkbookNumberRule) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(read_number(q(c.input)), c.expected);
}

constexpr std::optional<double> NO_NUMBER = std::nullopt;

// 9007199254740993 is 2 to the power 53 plus 1, halfway between two doubles, and the tie goes to
// the even one, 9007199254740992. Values too small for a double read as 0, while values too large
// are refused. Digits and exponent must be weighed together for this: 1000e306 and 0.001e312 are
// both 1e309, above the largest double of about 1.8e308. An exponent too long for an integer type
// still follows its sign, 5e-999... giving 0 and 5e+999... nothing, and a zero mantissa stays 0
// whatever the exponent. Unlike read_whole_number, read_number refuses blanks around the number.
INSTANTIATE_TEST_SUITE_P(
    Cases, Number,
    testing::Values(
        NumberCase{"whole", u"3", 3.0}, NumberCase{"point_after", u"3.", 3.0},
        NumberCase{"point_before", u".5", 0.5}, NumberCase{"point_between", u"3.5", 3.5},
        NumberCase{"minus", u"-2", -2.0}, NumberCase{"plus", u"+2", 2.0},
        NumberCase{"minus_point_before", u"-.5", -0.5},
        NumberCase{"tenth_is_nearest_double", u"0.1", 0.1},
        NumberCase{"long_digits_round_to_nearest", u"9007199254740993", 9007199254740992.0},
        NumberCase{"underscore_groups", u"1_500", 1500.0},
        NumberCase{"underscore_in_fraction", u"1_000.000_1", 1000.0001},
        NumberCase{"full_width_digits", u"\uff13", 3.0},
        NumberCase{"digits_outside_bmp", u"\U0001D7D9.\U0001D7DD", 1.5},
        NumberCase{"exponent", u"1e3", 1000.0}, NumberCase{"exponent_capital", u"1E-2", 0.01},
        NumberCase{"exponent_plus", u"2.5e+2", 250.0},
        NumberCase{"underscore_in_exponent", u"1e1_0", 1e10},
        NumberCase{"tiny_reads_as_zero", u"1e-400", 0.0},
        NumberCase{"tiny_with_huge_exponent_reads_as_zero", u"5e-99999999999999999999999", 0.0},
        NumberCase{"zero_with_huge_exponent", u"0e99999999999999999999999", 0.0},
        NumberCase{"huge_with_plus_exponent", u"0.5e+400", NO_NUMBER},
        NumberCase{"huge_with_huge_plus_exponent", u"5e+99999999999999999999999", NO_NUMBER},
        NumberCase{"point_alone", u".", NO_NUMBER}, NumberCase{"empty", u"", NO_NUMBER},
        NumberCase{"sign_alone", u"-", NO_NUMBER}, NumberCase{"two_points", u"1.2.3", NO_NUMBER},
        NumberCase{"exponent_without_digits", u"1e", NO_NUMBER},
        NumberCase{"exponent_without_mantissa", u"e3", NO_NUMBER},
        NumberCase{"fractional_exponent", u"1e3.5", NO_NUMBER},
        NumberCase{"underscore_before_point", u"1_.5", NO_NUMBER},
        NumberCase{"underscore_after_point", u"1._5", NO_NUMBER},
        NumberCase{"underscore_after_exponent_letter", u"1e_10", NO_NUMBER},
        NumberCase{"double_underscore", u"1__500", NO_NUMBER},
        NumberCase{"thousands_comma", u"1,0", NO_NUMBER},
        NumberCase{"inner_blank", u"1 500", NO_NUMBER},
        NumberCase{"blanks_around_are_callers_job", u" 3 ", NO_NUMBER},
        NumberCase{"full_width_point", u"3\uff0e5", NO_NUMBER},
        NumberCase{"full_width_minus", u"\uff0d5", NO_NUMBER},
        NumberCase{"typographic_minus", u"\u22125", NO_NUMBER},
        NumberCase{"hexadecimal", u"0x10", NO_NUMBER},
        NumberCase{"hexadecimal_float", u"0x1p3", NO_NUMBER},
        NumberCase{"infinity_word", u"inf", NO_NUMBER},
        NumberCase{"infinity_long_word", u"Infinity", NO_NUMBER},
        NumberCase{"not_a_number_word", u"nan", NO_NUMBER},
        NumberCase{"not_finite", u"1e999", NO_NUMBER},
        NumberCase{"not_finite_negative", u"-1e999", NO_NUMBER},
        NumberCase{"not_finite_many_digits", u"1000e306", NO_NUMBER},
        NumberCase{"not_finite_after_leading_fraction_zeros", u"0.001e312", NO_NUMBER}),
    test::row_name);

// The sign of a tiny negative value survives its rounding to zero.
TEST(NumberSign, TinyNegativeIsNegativeZero) {
    // The smallest positive double is about 4.9e-324, so 1e-400 can only round to zero.
    const std::optional<double> value = read_number(QStringLiteral("-1e-400"));
    // An assertion rather than an expectation, because the lines below read the optional, which
    // must not be empty then.
    ASSERT_TRUE(value);
    EXPECT_EQ(*value, 0.0);
    // The comparison above holds for 0.0 and -0.0 alike; the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(*value));
}

}  // namespace
}  // namespace hobong

// Which number formats make a stored number a date, a duration or a number.
#include <gtest/gtest.h>

#include "app/xlsx/reader.h"
#include "tests/support/named_row.h"

namespace hobong::xlsx {
namespace {

// Runs classify_format over a table of built-in ids and format codes and compares the class it
// gives with the one in the row. The rows are test parameters, so each runs Classifies as a test
// of its own and fails on its own. The first string of a row initialises the NamedRow base, and
// row_name is the name generator of the suite. Where the code is empty the id decides; where there
// is one, the code does.
struct FormatCase : test::NamedRow {
    int builtin_id;
    const char* code;
    FormatClass expected;
};

// Holds no state: it ties the parameter type to the suite name that both TEST_P and the
// instantiation use.
class ClassifyFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ClassifyFormatTest, Classifies) {
    const FormatCase& c = GetParam();
    // Some codes hold Korean text, so the literal is decoded as UTF-8 before the call.
    EXPECT_EQ(classify_format(c.builtin_id, QString::fromUtf8(c.code)), c.expected);
}

constexpr auto Number = FormatClass::Number;
constexpr auto Date = FormatClass::Date;
constexpr auto Duration = FormatClass::Duration;

// The id rows sit on both sides of a change: 22 is a date and 23 a number, 36 and 37 likewise,
// then 58 and 59. Letters that are quoted, escaped or in a colour bracket do not make a date, and
// a later section does not count, so "0;yyyy" is a number. A bracket of h, m or s makes a
// duration. An unclosed quote or bracket swallows the rest of the code. Test names must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ClassifyFormatTest,
    ::testing::Values(
        // Built-in ids, no code.
        FormatCase{"general", 0, "", Number}, FormatCase{"builtin_0_00", 2, "", Number},
        FormatCase{"builtin_13_fraction", 13, "", Number},
        FormatCase{"builtin_14_date", 14, "", Date},
        FormatCase{"builtin_22_date_time", 22, "", Date},
        FormatCase{"builtin_23_after_dates", 23, "", Number},
        FormatCase{"builtin_27_east_asian", 27, "", Date},
        FormatCase{"builtin_31_east_asian", 31, "", Date},
        FormatCase{"builtin_36_east_asian", 36, "", Date},
        FormatCase{"builtin_37_accounting", 37, "", Number},
        FormatCase{"builtin_45_mm_ss", 45, "", Date},
        FormatCase{"builtin_46_elapsed_hours", 46, "", Duration},
        FormatCase{"builtin_47_mmss_0", 47, "", Date},
        FormatCase{"builtin_49_text", 49, "", Number},
        FormatCase{"builtin_50_east_asian", 50, "", Date},
        FormatCase{"builtin_58_east_asian", 58, "", Date},
        FormatCase{"builtin_59_thai_number", 59, "", Number},
        // Custom codes decide over the id they come with.
        FormatCase{"code_general", 164, "General", Number},
        FormatCase{"code_general_any_case", 164, "GENERAL", Number},
        FormatCase{"code_decimals", 164, "0.00", Number},
        FormatCase{"code_won_suffix", 164, "#,##0원", Number},
        FormatCase{"code_quoted_won", 164, "#,##0\"원\"", Number},
        FormatCase{"code_scientific", 164, "0.00E+00", Number},
        FormatCase{"code_scientific_lower", 164, "0.0e-0", Number},
        FormatCase{"code_accounting_padding", 164, "_-* #,##0_-;-* #,##0_-;_-* \"-\"_-;_-@_-",
                   Number},
        FormatCase{"code_quoted_date_letters", 164, "\"days\" 0", Number},
        FormatCase{"code_escaped_letter", 164, "0\\d", Number},
        FormatCase{"code_colour_bracket", 164, "[Red]0.00", Number},
        FormatCase{"code_condition_bracket", 164, "[>=100]0;0.0", Number},
        FormatCase{"code_date_in_later_section_only", 164, "0;yyyy", Number},
        FormatCase{"code_iso_date", 164, "yyyy-mm-dd", Date},
        FormatCase{"code_upper_case_date", 164, "YYYY/MM/DD", Date},
        FormatCase{"code_korean_date", 164, "yyyy\"년\" m\"월\" d\"일\"", Date},
        FormatCase{"code_locale_bracket", 164, "[$-412]yyyy-mm-dd", Date},
        FormatCase{"code_dbnum_bracket", 164, "[DBNum1][$-412]h\"시\" mm\"분\"", Date},
        FormatCase{"code_time", 164, "h:mm:ss AM/PM", Date},
        FormatCase{"code_seconds_fraction", 164, "ss.000", Date},
        FormatCase{"code_era_year", 164, "[$-411]ge.m.d", Date},
        FormatCase{"code_era_e", 164, "e/m/d", Date}, FormatCase{"code_weekday", 164, "aaa", Date},
        FormatCase{"code_elapsed_hours", 164, "[h]:mm", Duration},
        FormatCase{"code_elapsed_hh", 164, "[hh]:mm:ss", Duration},
        FormatCase{"code_elapsed_minutes", 164, "[mm]:ss", Duration},
        FormatCase{"code_elapsed_seconds_upper", 164, "[S]", Duration},
        FormatCase{"code_elapsed_after_colour", 164, "[Blue][h]:mm", Duration},
        FormatCase{"code_builtin_id_with_number_code", 14, "0.00", Number},
        FormatCase{"code_unclosed_quote", 164, "0\"yyyy", Number},
        FormatCase{"code_unclosed_bracket", 164, "0[h", Number}),
    test::row_name);

}  // namespace
}  // namespace hobong::xlsx

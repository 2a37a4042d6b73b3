// The cell parsers and the text form of heading cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/cell_values.h"
#include "app/salary_table.h"
#include "app/xlsx/limits.h"
#include "tests/support/named_row.h"
#include "tests/support/qt_printers.h"

namespace hobong {
namespace {

using xlsx::CellKind;
using xlsx::CellValue;

// Like the builders below, this sets the kind and the members that go with it and leaves the rest
// at CellValue's defaults. A bare CellValue{} stands for an empty cell in the tables of cases.
CellValue text(const QString& s) {
    CellValue value;
    value.kind = CellKind::Text;
    value.text = s;
    return value;
}

// A number cell as the reader gives it; integral when stored as plain digits.
CellValue number(double x, bool integral = false) {
    CellValue value;
    value.kind = CellKind::Number;
    value.number = x;
    // The double alone cannot tell how the number was stored: number(3.0) and number(3, true) hold
    // the same value, yet as headings they give "3.0" and "3".
    value.integral_text = integral;
    return value;
}

CellValue boolean(bool b) {
    CellValue value;
    value.kind = CellKind::Boolean;
    value.boolean = b;
    return value;
}

CellValue date(xlsx::DateTime d) {
    CellValue value;
    value.kind = CellKind::Date;
    value.date = d;
    return value;
}

// Only the days carry a negative sign. One second below zero is duration(-1, 86399), a day back
// and 86,399 seconds forward, and the heading case prints it as "-1 day, 23:59:59".
CellValue duration(std::int64_t days, std::int64_t seconds, std::int64_t microseconds = 0) {
    CellValue value;
    value.kind = CellKind::Duration;
    value.duration = {days, seconds, microseconds};
    return value;
}

CellValue error_code(const QString& code) {
    CellValue value;
    value.kind = CellKind::Error;
    // The code travels in the same member as typed text, so the kind alone tells the error #N/A
    // from a cell in which someone typed those characters.
    value.text = code;
    return value;
}

// The two flags at the end say whether there is a date part and a time part. The heading cases
// below show their effect: true, false prints only "2023-12-05", and false, true prints only
// "13:30:00".
const xlsx::DateTime NEW_YEAR = {2024, 1, 1, 0, 0, 0, 0, true, true};

// number_text led by zeros to `length` characters: the same number, as long
// as a text may be to be read as one, or longer.
CellValue padded(const QString& number_text, qsizetype length) {
    // `length` counts the whole text, suffix and commas included, and must not be less than the
    // size of number_text. For "3호봉", three characters, a length of 10 gives seven zeros and then
    // the label.
    return text(QString(length - number_text.size(), QLatin1Char('0')) + number_text);
}

// Shared by the step and the salary suites. An expected std::nullopt means that the cell holds no
// number to use, which is not the same as 0: zero is a result that counts in both suites.
struct ParseCase : test::NamedRow {
    CellValue value;
    std::optional<std::int64_t> expected;
};

class ParseStep : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseStep, GivesTheStepOrNothing) {
    EXPECT_EQ(_parse_step(GetParam().value), GetParam().expected);
}

// The label 호봉 may stand before or after the number but must be whole, and blanks are dropped at
// the ends, not inside the label. Fractions are cut toward zero, so 3.9 gives 3 and -2.7 gives -2,
// where rounding down would give -3. 9.3e18 lies just above 2^63, about 9.22e18, and gives
// nothing. The last two cases differ by a single leading zero, which pins the length bound
// exactly.
INSTANTIATE_TEST_SUITE_P(
    Cells, ParseStep,
    testing::Values(
        ParseCase{"StepLabel", text(QStringLiteral("3호봉")), 3},
        ParseCase{"BlanksAround", text(QStringLiteral(" 3 호봉 ")), 3},
        ParseCase{"IdeographicSpaceAround", text(QStringLiteral("\u30003호봉\u3000")), 3},
        ParseCase{"SuffixFirst", text(QStringLiteral("호봉3")), 3},
        ParseCase{"FullwidthDigit", text(QStringLiteral("３호봉")), 3},
        ParseCase{"NumberWithZeroFraction", number(3.0), 3},
        ParseCase{"FractionTruncated", text(QStringLiteral("3.9")), 3},
        ParseCase{"NegativeFractionTowardZero", number(-2.7), -2},
        ParseCase{"Negative", text(QStringLiteral("-2")), -2},
        ParseCase{"ZeroCounts", text(QStringLiteral("0호봉")), 0},
        ParseCase{"AboveMaxStepCounts", text(QStringLiteral("45호봉")), 45},
        ParseCase{"PrefixWord", text(QStringLiteral("제3호봉")), std::nullopt},
        ParseCase{"BrokenSuffix", text(QStringLiteral("3호 봉")), std::nullopt},
        ParseCase{"CommaIsNoSeparator", text(QStringLiteral("1,0")), std::nullopt},
        ParseCase{"TotalRow", text(QStringLiteral("합계")), std::nullopt},
        ParseCase{"EmptyText", text(QString()), std::nullopt},
        ParseCase{"EmptyCell", CellValue{}, std::nullopt},
        ParseCase{"Boolean", boolean(true), std::nullopt},
        ParseCase{"Date", date(NEW_YEAR), std::nullopt},
        ParseCase{"ErrorValue", error_code(QStringLiteral("#N/A")), std::nullopt},
        ParseCase{"TextBeyondInt64", text(QStringLiteral("1e19")), std::nullopt},
        ParseCase{"NumberBeyondInt64", number(9.3e18), std::nullopt},
        ParseCase{"NotFinite", number(std::numeric_limits<double>::infinity()), std::nullopt},
        ParseCase{"TextAtTheLengthBound", padded(QStringLiteral("3호봉"), MAX_NUMBER_TEXT_LENGTH),
                  3},
        ParseCase{"TextBeyondTheLengthBound",
                  padded(QStringLiteral("3호봉"), MAX_NUMBER_TEXT_LENGTH + 1), std::nullopt}),
    test::row_name);

class ParseSalary : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseSalary, GivesTheSalaryOrNothing) {
    EXPECT_EQ(_parse_salary(GetParam().value), GetParam().expected);
}

// Unlike a step, a salary may hold commas, underscores and a closing 원, but no blanks between its
// groups. The two range cases sit on the edges of the 64-bit type: -2^63 is a valid value, while
// 2^63 is one more than the largest. That largest value becomes 2^63 when converted to double, so
// a check that accepts anything up to and including it would let NumberAtTwoTo63 through.
INSTANTIATE_TEST_SUITE_P(
    Cells, ParseSalary,
    testing::Values(
        ParseCase{"ThousandsCommas", text(QStringLiteral("1,500,000")), 1500000},
        ParseCase{"WonSuffix", text(QStringLiteral("1,500,000원")), 1500000},
        ParseCase{"WonAfterBlank", text(QStringLiteral("1,500,000 원")), 1500000},
        ParseCase{"NumberCell", number(1.5e6), 1500000},
        ParseCase{"FractionTruncated", text(QStringLiteral("1,234.7")), 1234},
        ParseCase{"Negative", text(QStringLiteral("-5")), -5},
        ParseCase{"ZeroCounts", text(QStringLiteral("0")), 0},
        ParseCase{"ExponentText", text(QStringLiteral("1.5e6")), 1500000},
        ParseCase{"Underscore", text(QStringLiteral("1_500_000")), 1500000},
        ParseCase{"SmallestInt64", number(-9223372036854775808.0),
                  std::numeric_limits<std::int64_t>::min()},
        ParseCase{"Dash", text(QStringLiteral("-")), std::nullopt},
        ParseCase{"DashWithBlanks", text(QStringLiteral(" - ")), std::nullopt},
        ParseCase{"BlankText", text(QStringLiteral("  ")), std::nullopt},
        ParseCase{"OnlyWon", text(QStringLiteral("원")), std::nullopt},
        ParseCase{"BlanksBetweenGroups", text(QStringLiteral("1 500 000")), std::nullopt},
        ParseCase{"WonSign", text(QStringLiteral("₩1,500,000")), std::nullopt},
        ParseCase{"KoreanUnit", text(QStringLiteral("150만")), std::nullopt},
        ParseCase{"Boolean", boolean(false), std::nullopt},
        ParseCase{"Date", date(NEW_YEAR), std::nullopt},
        ParseCase{"Duration", duration(0, 1800), std::nullopt},
        ParseCase{"ErrorValue", error_code(QStringLiteral("#DIV/0!")), std::nullopt},
        ParseCase{"EmptyCell", CellValue{}, std::nullopt},
        ParseCase{"TextBeyondInt64", text(QStringLiteral("1e19")), std::nullopt},
        ParseCase{"NumberAtTwoTo63", number(9223372036854775808.0), std::nullopt},
        ParseCase{"TextNotFinite", text(QStringLiteral("1e999")), std::nullopt},
        ParseCase{"TextAtTheLengthBound",
                  padded(QStringLiteral("1,500,000원"), MAX_NUMBER_TEXT_LENGTH), 1500000},
        ParseCase{"TextBeyondTheLengthBound",
                  padded(QStringLiteral("1,500,000원"), MAX_NUMBER_TEXT_LENGTH + 1), std::nullopt}),
    test::row_name);

struct HeadingCase : test::NamedRow {
    CellValue value;
    // Held as UTF-8 bytes, because some cases expect Korean text; the test decodes them before it
    // compares.
    const char* expected;
};

class HeadingText : public testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingText, MatchesTheTextForm) {
    EXPECT_EQ(_heading_text(GetParam().value), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Values, HeadingText,
    testing::Values(
        HeadingCase{"Text", text(QStringLiteral(" 관장\n")), " 관장\n"},
        HeadingCase{"Empty", CellValue{}, ""}, HeadingCase{"StoredDigits", number(3, true), "3"},
        HeadingCase{"StoredNegativeDigits", number(-42, true), "-42"},
        HeadingCase{"StoredMinusZero", number(-0.0, true), "0"},
        HeadingCase{"StoredLongDigits", number(1e20, true), "100000000000000000000"},
        HeadingCase{"ZeroFraction", number(3.0), "3.0"},
        HeadingCase{"Fraction", number(2.5), "2.5"},
        HeadingCase{"NegativeFraction", number(-0.125), "-0.125"},
        HeadingCase{"ShortestRoundTrip", number(0.1 + 0.2), "0.30000000000000004"},
        HeadingCase{"Zero", number(0.0), "0.0"}, HeadingCase{"MinusZero", number(-0.0), "-0.0"},
        HeadingCase{"BelowExponentForm", number(1e15), "1000000000000000.0"},
        HeadingCase{"LargestFixed", number(9999999999999998.0), "9999999999999998.0"},
        HeadingCase{"ExponentFromTenTo16", number(1e16), "1e+16"},
        HeadingCase{"ExponentWithDigits", number(1.2345678901234568e+17), "1.2345678901234568e+17"},
        HeadingCase{"ThreeDigitExponent", number(1.5e300), "1.5e+300"},
        HeadingCase{"SmallestFixed", number(0.0001), "0.0001"},
        HeadingCase{"SmallExponent", number(1e-05), "1e-05"},
        HeadingCase{"NegativeSmallExponent", number(-2.5e-7), "-2.5e-07"},
        HeadingCase{"True", boolean(true), "True"}, HeadingCase{"False", boolean(false), "False"},
        HeadingCase{"DateAtMidnight", date(NEW_YEAR), "2024-01-01 00:00:00"},
        HeadingCase{"DateWithMicroseconds", date({2023, 12, 5, 7, 8, 9, 12, true, true}),
                    "2023-12-05 07:08:09.000012"},
        HeadingCase{"DateOnly", date({2023, 12, 5, 0, 0, 0, 0, true, false}), "2023-12-05"},
        HeadingCase{"TimeOnly", date({0, 0, 0, 13, 30, 0, 0, false, true}), "13:30:00"},
        HeadingCase{"EarlyYearPadded", date({900, 1, 2, 3, 4, 5, 0, true, true}),
                    "0900-01-02 03:04:05"},
        HeadingCase{"OneDay", duration(1, 0), "1 day, 0:00:00"},
        HeadingCase{"Days", duration(2, 3 * 3600 + 4 * 60 + 5), "2 days, 3:04:05"},
        HeadingCase{"HalfHour", duration(0, 1800), "0:30:00"},
        HeadingCase{"DurationMicroseconds", duration(0, 61, 500000), "0:01:01.500000"},
        HeadingCase{"NegativeDuration", duration(-1, 86399), "-1 day, 23:59:59"},
        HeadingCase{"ErrorCode", error_code(QStringLiteral("#DIV/0!")), "#DIV/0!"}),
    test::row_name);

}  // namespace
}  // namespace hobong

// The reader's small conversions: day serials, ISO dates, cell references,
// text escapes and relationship targets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/xlsx/escapes.h"
#include "app/xlsx/relationships.h"
#include "app/xlsx/serial_date.h"
#include "app/xlsx/sheet_cells.h"
#include "tests/support/named_row.h"

namespace hobong::xlsx {
namespace {

std::string shown(const std::optional<DateTime>& value) {
    if (!value) {
        return "none";
    }
    char text[64];
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d %02d:%02d:%02d.%06d%s",
                  value->has_date ? "" : "(no date) ", value->year, value->month, value->day,
                  value->hour, value->minute, value->second, value->microsecond,
                  value->has_time ? "" : " (no time)");
    return text;
}

struct SerialCase : test::NamedRow {
    double serial;
    bool date1904;
    const char* expected;
};

class DateFromSerial : public testing::TestWithParam<SerialCase> {};

TEST_P(DateFromSerial, ConvertsBothDateSystems) {
    const SerialCase& c = GetParam();
    EXPECT_EQ(shown(date_from_serial(c.serial, c.date1904)), c.expected)
        << "serial " << c.serial << (c.date1904 ? " (1904)" : "");
}

constexpr double TENTH_SECOND = 0.1 / 86400;

INSTANTIATE_TEST_SUITE_P(
    Serials, DateFromSerial,
    testing::Values(
        SerialCase{"day_one", 1, false, "1900-01-01 00:00:00.000000"},
        SerialCase{"last_of_february_1900", 59, false, "1900-02-28 00:00:00.000000"},
        // the 29 February 1900 that never was
        SerialCase{"phantom_leap_day", 60, false, "1900-02-28 00:00:00.000000"},
        SerialCase{"first_of_march_1900", 61, false, "1900-03-01 00:00:00.000000"},
        SerialCase{"noon", 45000.5, false, "2023-03-15 12:00:00.000000"},
        SerialCase{"last_day", 2958465, false, "9999-12-31 00:00:00.000000"},
        SerialCase{"zero", 0, false, "(no date) 0000-00-00 00:00:00.000000"},
        SerialCase{"time_only", 0.75, false, "(no date) 0000-00-00 18:00:00.000000"},
        SerialCase{"tenth_second", TENTH_SECOND, false, "(no date) 0000-00-00 00:00:00.100000"},
        // rounds up to midnight
        SerialCase{"just_before_day_one", 1 - 1e-12, false, "(no date) 0000-00-00 00:00:00.000000"},
        SerialCase{"zero_1904", 0, true, "(no date) 0000-00-00 00:00:00.000000"},
        SerialCase{"day_one_1904", 1, true, "1904-01-02 00:00:00.000000"},
        SerialCase{"morning_1904", 43830.25, true, "2024-01-01 06:00:00.000000"},
        SerialCase{"negative", -1, false, "none"},
        SerialCase{"after_last_day", 2958466, false, "none"},
        // rounds into the year 10000
        SerialCase{"rounds_past_last_day", 2958465.9999999999, false, "none"},
        SerialCase{"after_last_day_1904", 2957004, true, "none"},
        SerialCase{"nan", std::numeric_limits<double>::quiet_NaN(), false, "none"},
        SerialCase{"infinity", std::numeric_limits<double>::infinity(), false, "none"}),
    test::row_name);

struct DurationCase : test::NamedRow {
    double serial;
    std::int64_t days, seconds, microseconds;
};

class DurationFromSerial : public testing::TestWithParam<DurationCase> {};

TEST_P(DurationFromSerial, NormalisesToDaysSecondsAndMicroseconds) {
    const DurationCase& c = GetParam();
    const auto duration = duration_from_serial(c.serial);
    ASSERT_TRUE(duration) << c.serial;
    EXPECT_EQ(duration->days, c.days) << c.serial;
    EXPECT_EQ(duration->seconds, c.seconds) << c.serial;
    EXPECT_EQ(duration->microseconds, c.microseconds) << c.serial;
}

INSTANTIATE_TEST_SUITE_P(Serials, DurationFromSerial,
                         testing::Values(DurationCase{"zero", 0, 0, 0, 0},
                                         DurationCase{"day_and_a_half", 1.5, 1, 43200, 0},
                                         DurationCase{"twenty_five_hours", 25.0 / 24, 1, 3600, 0},
                                         DurationCase{"negative", -0.25, -1, 64800, 0},
                                         DurationCase{"half_second", 1.5 / 86400, 0, 1, 500000}),
                         test::row_name);

TEST(DurationFromSerialLimits, NanAndHugeSerialsHoldNoDuration) {
    EXPECT_FALSE(duration_from_serial(std::nan("")));
    EXPECT_FALSE(duration_from_serial(1e300));
    EXPECT_FALSE(duration_from_serial(-1e300));
}

struct IsoCase : test::NamedRow {
    const char* text;
    const char* expected;
};

class ParseIsoDatetime : public testing::TestWithParam<IsoCase> {};

TEST_P(ParseIsoDatetime, ReadsDatesTimesAndBoth) {
    const IsoCase& c = GetParam();
    EXPECT_EQ(shown(parse_iso_datetime(c.text)), c.expected) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIsoDatetime,
    testing::Values(IsoCase{"date", "2024-02-29", "2024-02-29 00:00:00.000000 (no time)"},
                    IsoCase{"date_and_time", "2024-02-29T08:30:15", "2024-02-29 08:30:15.000000"},
                    IsoCase{"minutes_without_seconds", "2024-02-29T08:30",
                            "2024-02-29 08:30:00.000000"},
                    IsoCase{"blank_separator_and_long_fraction", "2024-02-29 08:30:15.1234567",
                            "2024-02-29 08:30:15.123456"},
                    IsoCase{"utc_suffix", "2024-02-29T23:59:59Z", "2024-02-29 23:59:59.000000"},
                    IsoCase{"time", "08:30:00", "(no date) 0000-00-00 08:30:00.000000"},
                    IsoCase{"time_after_t", "T08:30:00.5", "(no date) 0000-00-00 08:30:00.500000"},
                    IsoCase{"no_such_day", "2023-02-29", "none"},
                    IsoCase{"no_such_month", "2024-13-01", "none"},
                    IsoCase{"one_digit_month", "2024-1-01", "none"},
                    IsoCase{"hour_24", "24:00:00", "none"},
                    IsoCase{"minute_60", "2024-02-29T08:60", "none"},
                    IsoCase{"point_without_fraction", "2024-02-29T08:30:15.", "none"},
                    IsoCase{"t_without_time", "2024-02-29T", "none"},
                    IsoCase{"trailing_letter", "2024-02-29x", "none"}, IsoCase{"empty", "", "none"},
                    IsoCase{"word", "yesterday", "none"}),
    test::row_name);

struct ReferenceCase : test::NamedRow {
    const char* reference;
    std::uint32_t row, col;  // 0, 0: none
};

class ParseCellReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ParseCellReference, ReadsColumnLettersAndRowDigitsWithinTheGrid) {
    const ReferenceCase& c = GetParam();
    const auto position = parse_cell_reference(c.reference);
    EXPECT_EQ(position ? position->row : 0, c.row) << c.reference;
    EXPECT_EQ(position ? position->col : 0, c.col) << c.reference;
}

INSTANTIATE_TEST_SUITE_P(
    References, ParseCellReference,
    testing::Values(
        ReferenceCase{"first_cell", "A1", 1, 1}, ReferenceCase{"lower_case", "b7", 7, 2},
        ReferenceCase{"last_single_letter", "Z9", 9, 26},
        ReferenceCase{"two_letters", "AA10", 10, 27},
        ReferenceCase{"last_cell", "XFD1048576", 1048576, 16384},
        ReferenceCase{"column_beyond_grid", "XFE1", 0, 0},
        ReferenceCase{"row_beyond_grid", "A1048577", 0, 0}, ReferenceCase{"row_zero", "A0", 0, 0},
        ReferenceCase{"leading_zero", "A01", 0, 0}, ReferenceCase{"four_letters", "AAAA1", 0, 0},
        ReferenceCase{"digits_first", "1A", 0, 0}, ReferenceCase{"letters_only", "A", 0, 0},
        ReferenceCase{"digits_only", "1", 0, 0}, ReferenceCase{"empty", "", 0, 0},
        ReferenceCase{"range", "A1:B2", 0, 0}, ReferenceCase{"absolute", "$A$1", 0, 0},
        ReferenceCase{"row_overflow", "A99999999999", 0, 0}),
    test::row_name);

struct DecodeCase : test::NamedRow {
    const char* utf8;
    QString expected;
};

class DecodeText : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeText, DecodesEscapesAndLeavesOtherUnderscoresAlone) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode_text(c.utf8), c.expected) << c.utf8;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeText,
    testing::Values(DecodeCase{"plain", "plain", "plain"},
                    DecodeCase{"carriage_return", "a_x000D_b", "a\rb"},
                    DecodeCase{"lower_case_hex", "_x000d__x000a_", "\r\n"},
                    DecodeCase{"escaped_escape", "_x005F_x000D_", "_x000D_"},
                    DecodeCase{"surrogate_pair", "_xD83D__xDE00_", QString::fromUtf8("😀")},
                    DecodeCase{"too_few_digits", "_x00_", "_x00_"},
                    DecodeCase{"not_hex", "_x00G1_", "_x00G1_"},
                    DecodeCase{"no_closing_underscore", "_x0041", "_x0041"},
                    DecodeCase{"plus_sign", "_x+041_", "_x+041_"},
                    DecodeCase{"minus_sign", "_x-041_", "_x-041_"},
                    DecodeCase{"hex_prefix", "_x0x41_", "_x0x41_"},
                    // a fullwidth zero
                    DecodeCase{"fullwidth_digit", "_x０041_", QStringLiteral("_x０041_")},
                    DecodeCase{"snake_case", "snake_case_x", "snake_case_x"},
                    DecodeCase{"after_hangul", "한글_x0020_", QStringLiteral("한글 ")}),
    test::row_name);

struct TargetCase : test::NamedRow {
    const char* source;
    const char* target;
    const char* expected;
};

class ResolveTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(ResolveTarget, ResolvesRelativeAndAbsoluteTargets) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(resolve_target(c.source, c.target), c.expected) << c.source << " + " << c.target;
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ResolveTarget,
    testing::Values(
        TargetCase{"from_package", "", "xl/workbook.xml", "xl/workbook.xml"},
        TargetCase{"absolute_from_package", "", "/xl/workbook.xml", "xl/workbook.xml"},
        TargetCase{"relative", "xl/workbook.xml", "worksheets/sheet1.xml",
                   "xl/worksheets/sheet1.xml"},
        TargetCase{"absolute", "xl/workbook.xml", "/xl/worksheets/sheet1.xml",
                   "xl/worksheets/sheet1.xml"},
        TargetCase{"dot_segments", "xl/workbook.xml", "./worksheets/../styles.xml",
                   "xl/styles.xml"},
        TargetCase{"backslash", "xl/workbook.xml", "worksheets\\sheet1.xml",
                   "xl/worksheets/sheet1.xml"},
        TargetCase{"above_the_root", "xl/workbook.xml", "../../../etc/passwd", "etc/passwd"},
        TargetCase{"absolute_above_the_root", "xl/workbook.xml", "/../xl/./styles.xml",
                   "xl/styles.xml"},
        TargetCase{"doubled_and_trailing_slashes", "xl/workbook.xml", "worksheets//sheet1.xml/",
                   "xl/worksheets/sheet1.xml"},
        TargetCase{"network_path", "xl/workbook.xml", "\\\\server\\sheet1.xml",
                   "server/sheet1.xml"},
        TargetCase{"drive_letter", "xl/workbook.xml", "C:/sheet1.xml", "xl/C:/sheet1.xml"},
        TargetCase{"hangul", "xl/workbook.xml", "시트/표.xml", "xl/시트/표.xml"},
        TargetCase{"parent_of_the_folder", "xl/workbook.xml", "..", ""},
        TargetCase{"empty", "", "", ""}),
    test::row_name);

}  // namespace
}  // namespace hobong::xlsx

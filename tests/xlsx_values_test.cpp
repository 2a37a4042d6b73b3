// The reader's small conversions: day serials, ISO dates, cell references,
// text escapes and relationship targets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/xlsx/escapes.h"
#include "app/xlsx/relationships.h"
#include "app/xlsx/serial_date.h"
#include "app/xlsx/sheet_cells.h"

namespace hobong::xlsx {
namespace {

// Table-driven tests feed literal inputs to the conversions and compare what comes back with
// literal expectations. Date results first pass through shown, which flattens an optional DateTime
// into one string, so a single comparison covers all fields, both presence flags and the refused
// case, written as "none". The other tests compare the returned fields or text directly. The tests
// share no state and can run in any order; a new case is normally one more table row.
std::string shown(const std::optional<DateTime>& value) {
    if (!value) {
        return "none";
    }
    // The longest text, with both notes around the 26 characters of date and time, takes 46
    // characters plus the terminator.
    char text[64];
    // The flags only add notes; the numbers are printed regardless, so the expected strings also
    // require the fields of an absent date or time to be zero.
    std::snprintf(text, sizeof text, "%s%04d-%02d-%02d %02d:%02d:%02d.%06d%s",
                  value->has_date ? "" : "(no date) ", value->year, value->month, value->day,
                  value->hour, value->minute, value->second, value->microsecond,
                  value->has_time ? "" : " (no time)");
    return text;
}

struct SerialCase {
    double serial;
    // True counts from 1904-01-01 as day 0, which puts a day's serial 1462 below its 1900 one:
    // 43830 here is 45292 there, both 2024-01-01. The upper limit shifts as well, so 2957004 is
    // already past 9999-12-31.
    bool date1904;
    const char* expected;
};

// The whole part of a serial picks the day and the fraction the time. Below 1 there is no date,
// only a time, in either system. Whole serials still count as having a time, midnight, so no
// expected string here ends in "(no time)".
TEST(DateFromSerial, ConvertsBothDateSystems) {
    // A serial counts in days, so seconds are divided by 86400.
    constexpr double tenth_second = 0.1 / 86400;
    const SerialCase cases[] = {
        {1, false, "1900-01-01 00:00:00.000000"},
        {59, false, "1900-02-28 00:00:00.000000"},
        {60, false, "1900-02-28 00:00:00.000000"},  // the 29 February 1900 that never was
        {61, false, "1900-03-01 00:00:00.000000"},
        {45000.5, false, "2023-03-15 12:00:00.000000"},
        {2958465, false, "9999-12-31 00:00:00.000000"},
        {0, false, "(no date) 0000-00-00 00:00:00.000000"},
        {0.75, false, "(no date) 0000-00-00 18:00:00.000000"},
        {tenth_second, false, "(no date) 0000-00-00 00:00:00.100000"},
        {1 - 1e-12, false, "(no date) 0000-00-00 00:00:00.000000"},  // rounds up to midnight
        {0, true, "(no date) 0000-00-00 00:00:00.000000"},
        {1, true, "1904-01-02 00:00:00.000000"},
        {43830.25, true, "2024-01-01 06:00:00.000000"},
        {-1, false, "none"},
        {2958466, false, "none"},
        {2958465.9999999999, false, "none"},  // rounds into the year 10000
        {2957004, true, "none"},
        {std::numeric_limits<double>::quiet_NaN(), false, "none"},
        {std::numeric_limits<double>::infinity(), false, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shown(date_from_serial(c.serial, c.date1904)), c.expected)
            << "serial " << c.serial << (c.date1904 ? " (1904)" : "");
    }
}

// Only days carries the sign; seconds and microseconds stay non-negative. So -0.25 becomes -1 day
// plus 64800 seconds, since -86400 + 64800 = -21600, a quarter of a day back.
TEST(DurationFromSerial, NormalisesToDaysSecondsAndMicroseconds) {
    struct Case {
        double serial;
        std::int64_t days, seconds, microseconds;
    };
    const Case cases[] = {
        {0, 0, 0, 0},          {1.5, 1, 43200, 0},          {25.0 / 24, 1, 3600, 0},
        {-0.25, -1, 64800, 0}, {1.5 / 86400, 0, 1, 500000},
    };
    for (const auto& c : cases) {
        const auto duration = duration_from_serial(c.serial);
        // Stops the test on an empty result, because the lines below dereference it.
        ASSERT_TRUE(duration) << c.serial;
        EXPECT_EQ(duration->days, c.days) << c.serial;
        EXPECT_EQ(duration->seconds, c.seconds) << c.serial;
        EXPECT_EQ(duration->microseconds, c.microseconds) << c.serial;
    }
    EXPECT_FALSE(duration_from_serial(std::nan("")));
    // Finite, yet far more days than a 64-bit count can hold, so it is refused like NaN.
    EXPECT_FALSE(duration_from_serial(1e300));
    EXPECT_FALSE(duration_from_serial(-1e300));
}

// Digits past the sixth decimal are cut, not rounded: .1234567 gives 123456. A trailing Z is
// accepted and leaves the clock time unchanged. A date alone is marked as having no time, unlike a
// whole serial.
TEST(ParseIsoDatetime, ReadsDatesTimesAndBoth) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29", "2024-02-29 00:00:00.000000 (no time)"},
        {"2024-02-29T08:30:15", "2024-02-29 08:30:15.000000"},
        {"2024-02-29T08:30", "2024-02-29 08:30:00.000000"},
        {"2024-02-29 08:30:15.1234567", "2024-02-29 08:30:15.123456"},
        {"2024-02-29T23:59:59Z", "2024-02-29 23:59:59.000000"},
        {"08:30:00", "(no date) 0000-00-00 08:30:00.000000"},
        {"T08:30:00.5", "(no date) 0000-00-00 08:30:00.500000"},
        {"2023-02-29", "none"},
        {"2024-13-01", "none"},
        {"2024-1-01", "none"},
        {"24:00:00", "none"},
        {"2024-02-29T08:60", "none"},
        {"2024-02-29T08:30:15.", "none"},
        {"2024-02-29T", "none"},
        {"2024-02-29x", "none"},
        {"", "none"},
        {"yesterday", "none"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(shown(parse_iso_datetime(text)), expected) << '"' << text << '"';
    }
}

// Letters are base 26 with A as 1: XFD is 24*676 + 6*26 + 4 = 16384, the last column, so XFE is
// refused. Lower case is accepted; leading zeros, ranges and $ signs are not.
TEST(ParseCellReference, ReadsColumnLettersAndRowDigitsWithinTheGrid) {
    struct Case {
        const char* reference;
        std::uint32_t row, col;  // 0, 0: none
    };
    const Case cases[] = {
        {"A1", 1, 1},
        {"b7", 7, 2},
        {"Z9", 9, 26},
        {"AA10", 10, 27},
        {"XFD1048576", 1048576, 16384},
        {"XFE1", 0, 0},
        {"A1048577", 0, 0},
        {"A0", 0, 0},
        {"A01", 0, 0},
        {"AAAA1", 0, 0},
        {"1A", 0, 0},
        {"A", 0, 0},
        {"1", 0, 0},
        {"", 0, 0},
        {"A1:B2", 0, 0},
        {"$A$1", 0, 0},
        {"A99999999999", 0, 0},
    };
    for (const auto& c : cases) {
        const auto position = parse_cell_reference(c.reference);
        // Rows and columns start at 1, so 0 can stand for no result without clashing with a real
        // position.
        EXPECT_EQ(position ? position->row : 0, c.row) << c.reference;
        EXPECT_EQ(position ? position->col : 0, c.col) << c.reference;
    }
}

// An escape is _x, exactly four hex digits and a closing underscore. Decoded output isn't scanned
// again: _x005F_ yields an underscore, and the x000D_ after it stays literal. Two escapes holding
// a surrogate pair join into one character. Signs, a 0x prefix and non-ASCII digits, which lenient
// number parsers may take, leave the text as it is.
TEST(DecodeText, DecodesEscapesAndLeavesOtherUnderscoresAlone) {
    const std::pair<const char*, QString> cases[] = {
        {"plain", "plain"},
        {"a_x000D_b", "a\rb"},
        {"_x000d__x000a_", "\r\n"},
        {"_x005F_x000D_", "_x000D_"},
        {"_xD83D__xDE00_", QString::fromUtf8("😀")},
        {"_x00_", "_x00_"},
        {"_x00G1_", "_x00G1_"},
        {"_x0041", "_x0041"},
        {"_x+041_", "_x+041_"},
        {"_x-041_", "_x-041_"},
        {"_x0x41_", "_x0x41_"},
        {"_x０041_", QStringLiteral("_x０041_")},  // a fullwidth zero
        {"snake_case_x", "snake_case_x"},
        {"한글_x0020_", QStringLiteral("한글 ")},
    };
    for (const auto& [utf8, expected] : cases) {
        EXPECT_EQ(decode_text(utf8), expected) << utf8;
    }
}

// A relative target starts from the source's folder, a leading slash from the package root; an
// empty source also means the root. Backslashes act as slashes, empty segments vanish, and ..
// stops at the root, so ../../../etc/passwd from xl/ ends as etc/passwd. A drive letter is just
// another segment.
TEST(ResolveTarget, ResolvesRelativeAndAbsoluteTargets) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"", "/xl/workbook.xml", "xl/workbook.xml"},
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "./worksheets/../styles.xml", "xl/styles.xml"},
        {"xl/workbook.xml", "worksheets\\sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "../../../etc/passwd", "etc/passwd"},
        {"xl/workbook.xml", "/../xl/./styles.xml", "xl/styles.xml"},
        {"xl/workbook.xml", "worksheets//sheet1.xml/", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "\\\\server\\sheet1.xml", "server/sheet1.xml"},
        {"xl/workbook.xml", "C:/sheet1.xml", "xl/C:/sheet1.xml"},
        {"xl/workbook.xml", "시트/표.xml", "xl/시트/표.xml"},
        {"xl/workbook.xml", "..", ""},
        {"", "", ""},
    };
    for (const auto& [source, target, expected] : cases) {
        EXPECT_EQ(resolve_target(source, target), expected) << source << " + " << target;
    }
}

}  // namespace
}  // namespace hobong::xlsx

/*
 * Converts day serials into dates, times of day or durations, and ISO text into the same date
 * type. Both serial conversions go through split_serial, so they round alike. The text side is a
 * chain of small readers that take what they recognise off the front of a shared view, and
 * parse_iso_datetime accepts a text only when nothing is left over. Input out of range or
 * malformed gives an empty result, not an exception.
 */
#include "app/xlsx/serial_date.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace hobong::xlsx {

namespace {

constexpr std::int64_t MICROSECONDS_PER_DAY = 86'400'000'000;
// The first serial refused. Testing it before the split also keeps the cast to whole days within
// range.
constexpr double LAST_SERIAL = 2'958'466;  // 10000-01-01 in the 1900 system
// The 1900 system counts a 29 February 1900 that never was: serials before
// it are a day later than a count from 1899-12-30 gives.
constexpr std::int64_t FIRST_SERIAL_AFTER_LEAP_BUG = 60;

struct DaysAndTime {
    std::int64_t days;
    std::int64_t microseconds;  // 0 <= microseconds < one day
};

// Whole days and the rest of a serial rounded to the microsecond; a rest
// that rounds up to a full day carries into the days.
DaysAndTime split_serial(double serial) {
    // floor goes towards minus infinity, so the rest is never negative: -0.25 gives -1 day and
    // 0.75 of a day, which is 64,800,000,000 microseconds.
    const double whole = std::floor(serial);
    DaysAndTime split{static_cast<std::int64_t>(whole),
                      std::llround((serial - whole) * MICROSECONDS_PER_DAY)};
    // A rest of 0.999999999999 is 86,399,999,999.9 microseconds and rounds to a full day; without
    // the carry the hour would come out as 24.
    if (split.microseconds >= MICROSECONDS_PER_DAY) {
        ++split.days;
        split.microseconds -= MICROSECONDS_PER_DAY;
    }
    return split;
}

// Expects less than one day, which keeps the hour below 24: 64,800,000,000 microseconds are 64,800
// seconds, so 18:00:00.
void set_time(DateTime& value, std::int64_t microseconds) {
    const std::int64_t seconds = microseconds / 1'000'000;
    value.hour = static_cast<int>(seconds / 3600);
    value.minute = static_cast<int>(seconds / 60 % 60);
    value.second = static_cast<int>(seconds % 60);
    value.microsecond = static_cast<int>(microseconds % 1'000'000);
}

// ok() knows the lengths of months and the leap years, so 2023-02-29 is refused and 2024-02-29
// accepted. Year 0000 is a valid chrono year and needs the range test.
bool is_valid_date(int year, int month, int day) {
    namespace chrono = std::chrono;
    return year >= 1 && year <= 9999 &&
           chrono::year_month_day(chrono::year(year), chrono::month(static_cast<unsigned>(month)),
                                  chrono::day(static_cast<unsigned>(day)))
               .ok();
}

// Reads exactly `count` ASCII digits.
bool read_digits(std::string_view& text, int count, int& value) {
    // On failure the view is left as it was, though value may already hold some of the digits.
    if (text.size() < static_cast<std::size_t>(count)) {
        return false;
    }
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    text.remove_prefix(count);
    return true;
}

bool read_char(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

bool read_date(std::string_view& text, DateTime& value) {
    return read_digits(text, 4, value.year) && read_char(text, '-') &&
           read_digits(text, 2, value.month) && read_char(text, '-') &&
           read_digits(text, 2, value.day) && is_valid_date(value.year, value.month, value.day);
}

// A fraction of a second: its first six digits, the rest cut off.
bool read_fraction(std::string_view& text, int& microseconds) {
    microseconds = 0;
    int digits = 0;
    for (; !text.empty() && text.front() >= '0' && text.front() <= '9'; text.remove_prefix(1)) {
        // Digits after the sixth are still taken off the view, or the caller would find them left
        // over and refuse the text.
        if (digits++ < 6) {
            microseconds = microseconds * 10 + (text.front() - '0');
        }
    }
    // Scales a short fraction up: ".5" is read as 5 and becomes 500000 after five rounds.
    for (int i = digits; i < 6; ++i) {
        microseconds *= 10;
    }
    return digits > 0;
}

bool read_time(std::string_view& text, DateTime& value) {
    if (!read_digits(text, 2, value.hour) || !read_char(text, ':') ||
        !read_digits(text, 2, value.minute)) {
        return false;
    }
    if (read_char(text, ':')) {
        if (!read_digits(text, 2, value.second)) {
            return false;
        }
        // A point has to be followed by at least one digit; "12:30:05." is refused.
        if (read_char(text, '.') && !read_fraction(text, value.microsecond)) {
            return false;
        }
    }
    // The result is ignored because the Z is optional, and it shifts nothing. An offset such as
    // +01:00 stays in the view and makes parse_iso_datetime refuse the text.
    read_char(text, 'Z');
    return value.hour < 24 && value.minute < 60 && value.second < 60;
}

}  // namespace

std::optional<DateTime> date_from_serial(double serial, bool date1904) {
    // NaN would pass both comparisons, so finiteness needs its own test.
    if (!std::isfinite(serial) || serial < 0 || serial >= LAST_SERIAL) {
        return std::nullopt;
    }
    auto [days, microseconds] = split_serial(serial);
    DateTime value;
    set_time(value, microseconds);
    // Tests the serial, not the days: a serial just below 1 may round up to one full day and still
    // gives a time alone, 00:00:00.
    if (serial < 1) {
        value.has_date = false;
        return value;
    }
    // Serial 1 becomes 2 and gives 1900-01-01; 59 becomes 60 and gives 1900-02-28. Serial 60 is
    // not moved and gives that same day, and 61 gives 1900-03-01.
    if (!date1904 && days < FIRST_SERIAL_AFTER_LEAP_BUG) {
        ++days;
    }
    namespace chrono = std::chrono;
    const chrono::sys_days epoch = date1904 ? chrono::sys_days(chrono::year(1904) / 1 / 1)
                                            : chrono::sys_days(chrono::year(1899) / 12 / 30);
    const chrono::year_month_day date(epoch + chrono::days(days));
    // Still needed after the test against LAST_SERIAL: the 1904 epoch lies later, so its last
    // serials pass the year 9999, and rounding can carry the last day of 9999 into the next year.
    if (date.year() > chrono::year(9999)) {
        return std::nullopt;
    }
    value.year = static_cast<int>(date.year());
    value.month = static_cast<int>(static_cast<unsigned>(date.month()));
    value.day = static_cast<int>(static_cast<unsigned>(date.day()));
    return value;
}

std::optional<Duration> duration_from_serial(double serial) {
    if (!std::isfinite(serial) || std::fabs(serial) > MAX_DURATION_DAYS) {
        return std::nullopt;
    }
    // A negative serial keeps the form of Duration, with only the days negative: -0.25 is -1 day
    // and 64800 seconds.
    const auto [days, microseconds] = split_serial(serial);
    return Duration{days, microseconds / 1'000'000, microseconds % 1'000'000};
}

std::optional<DateTime> parse_iso_datetime(std::string_view text) {
    DateTime value;
    std::string_view rest = text;
    // A colon in third place marks a time such as "12:30", since a date has a digit of its year
    // there.
    if (rest.size() > 2 && rest[2] == ':') {
        value.has_date = false;
    } else if (read_char(rest, 'T')) {
        value.has_date = false;
    } else if (!read_date(rest, value)) {
        return std::nullopt;
    } else if (!read_char(rest, 'T') && !read_char(rest, ' ')) {
        // Whatever follows the date other than T or a space stays in the view and is refused
        // below.
        value.has_time = false;
    }
    if (value.has_time && !read_time(rest, value)) {
        return std::nullopt;
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace hobong::xlsx

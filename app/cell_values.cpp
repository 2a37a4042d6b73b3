/*
 * Turns one spreadsheet cell into a step, a salary or a heading's text, choosing by the cell's
 * kind. Steps and salaries share one route: a number is cut to a whole one directly, while a text
 * must pass a length test, is trimmed and stripped of its unit, and is then read as a double and
 * cut the same way. What cannot be read gives nothing. Headings go the other way, from value to
 * text, with separate formatters for whole numbers, other doubles, dates and durations.
 */
#include "app/cell_values.h"

#include <QString>
#include <array>
#include <charconv>
#include <cmath>

#include "app/salary_table.h"
#include "app/text.h"
#include "app/xlsx/limits.h"

namespace hobong {

namespace {

const QString WON_SIGN = QStringLiteral("원");
const QString NO_SALARY_MARK = QStringLiteral("-");

// A finite number truncated toward zero, or nothing outside the signed 64-bit
// range (which the store holds).
std::optional<std::int64_t> truncate_to_int64(double number) {
    // NaN would slip through the range test below, where both comparisons are false for it, and
    // casting it to an integer is undefined.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    // This bound is exact as a double, while 2^63 - 1 would round up to it. So the test refuses
    // the bound itself at the top but admits -2^63.
    constexpr double TWO_TO_63 = 9223372036854775808.0;
    const double whole = std::trunc(number);
    if (whole < -TWO_TO_63 || whole >= TWO_TO_63) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

// Beyond MAX_NUMBER_TEXT_LENGTH a text is no step or salary, and is not read.
bool too_long_for_a_number(const QString& text) {
    // Measured before trimming, so blanks around the number count too.
    return text.size() > MAX_NUMBER_TEXT_LENGTH;
}

std::optional<std::int64_t> read_whole(const QString& text) {
    const std::optional<double> number = read_number(text);
    return number ? truncate_to_int64(*number) : std::nullopt;
}

// A number stored as plain digits: its exact value, without a point.
QString integral_text(double number) {
    if (number == 0) {
        return QStringLiteral("0");  // no "-0"
    }
    // The largest double has 309 digits before the point, so with a sign it fits and the error
    // code needs no check.
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                   std::chars_format::fixed)
                         .ptr;
    // to_chars writes no terminating NUL; the length comes from its end pointer.
    return QString::fromLatin1(buffer.data(), end - buffer.data());
}

// The shortest digits that read back as the same double, and the decimal
// exponent of the first one: -1250.0 gives "125" and 3.
struct ShortestDigits {
    bool negative;
    QString digits;
    int exponent;
};

ShortestDigits shortest_digits(double number) {
    std::array<char, 64> buffer{};
    const char* end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                    std::chars_format::scientific)
                          .ptr;
    // For example, -0.00125 is written "-1.25e-03": the part before the e loses its sign and point
    // and becomes "125", and "-03" is read as -3.
    const QString scientific = QString::fromLatin1(buffer.data(), end - buffer.data());
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    QString digits = scientific.left(e);
    const bool negative = digits.startsWith(QLatin1Char('-'));
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return {negative, digits, scientific.mid(e + 1).toInt()};
}

// Leaves the sign to decimal_text, as fixed_form does. The padding only widens, so a three-digit
// exponent stays whole.
QString exponent_form(const ShortestDigits& number) {
    QString text = number.digits.left(1);
    if (number.digits.size() > 1) {
        text += QLatin1Char('.') + number.digits.mid(1);
    }
    return text + (number.exponent < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) +
           QString::number(std::abs(number.exponent)).rightJustified(2, QLatin1Char('0'));
}

QString fixed_form(const ShortestDigits& number) {
    // Digits "125" with exponent -3 need two zeros after the point: "0.00125".
    if (number.exponent < 0) {
        return QStringLiteral("0.") + QString(-number.exponent - 1, QLatin1Char('0')) +
               number.digits;
    }
    // Count of digits before the point. With exponent 3, "125" is filled up to "1250.0"; with
    // exponent 2, "12345" is split into "123.45".
    const qsizetype point = number.exponent + 1;
    if (number.digits.size() <= point) {
        return number.digits.leftJustified(point, QLatin1Char('0')) + QStringLiteral(".0");
    }
    return number.digits.left(point) + QLatin1Char('.') + number.digits.mid(point);
}

// Any other number: the shortest digits, always with a point (3.0), or in
// exponent form with a signed two-digit exponent (1e+16, 1.5e-05) from 1e16
// up and below 1e-4.
QString decimal_text(double number) {
    // NaN and the infinities must leave here, since to_chars writes them without the exponent that
    // shortest_digits splits at.
    if (std::isnan(number)) {
        return QStringLiteral("nan");
    }
    if (std::isinf(number)) {
        return number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    }
    const ShortestDigits digits = shortest_digits(number);
    // The limits apply to the first digit's exponent: 0.0001 has -4 and stays fixed, 0.00001 has
    // -5 and becomes "1e-05".
    const bool in_exponent_form = number != 0 && (digits.exponent >= 16 || digits.exponent < -4);
    return (digits.negative ? QStringLiteral("-") : QString()) +
           (in_exponent_form ? exponent_form(digits) : fixed_form(digits));
}

QString date_text(const xlsx::DateTime& date) {
    QString text;
    if (date.has_date) {
        text = QString::asprintf("%04d-%02d-%02d", date.year, date.month, date.day);
    }
    // Either part may be absent: a time alone gets no leading space, and a value with neither
    // gives an empty text.
    if (date.has_time) {
        if (!text.isEmpty()) {
            text += QLatin1Char(' ');
        }
        text += QString::asprintf("%02d:%02d:%02d", date.hour, date.minute, date.second);
        if (date.microsecond != 0) {
            text += QString::asprintf(".%06d", date.microsecond);
        }
    }
    return text;
}

// Hours unpadded, then minutes and seconds, led by the days when there are any.
QString duration_text(const xlsx::Duration& duration) {
    QString text;
    if (duration.days != 0) {
        text =
            QString::number(duration.days) +
            (std::abs(duration.days) == 1 ? QStringLiteral(" day, ") : QStringLiteral(" days, "));
    }
    // Hours are not carried into days: 90000 seconds give "25:00:00". One day and 3661 seconds
    // give "1 day, 1:01:01".
    const std::int64_t hours = duration.seconds / 3600;
    const std::int64_t minutes = duration.seconds / 60 % 60;
    const std::int64_t seconds = duration.seconds % 60;
    text += QString::asprintf("%lld:%02lld:%02lld", static_cast<long long>(hours),
                              static_cast<long long>(minutes), static_cast<long long>(seconds));
    if (duration.microseconds != 0) {
        text += QString::asprintf(".%06lld", static_cast<long long>(duration.microseconds));
    }
    return text;
}

}  // namespace

std::optional<std::int64_t> _parse_step(const xlsx::CellValue& value) {
    if (value.kind == xlsx::CellKind::Number) {
        // Zero and negative numbers pass as they are; only the 64-bit range is checked.
        return truncate_to_int64(value.number);
    }
    if (value.kind != xlsx::CellKind::Text || too_long_for_a_number(value.text)) {
        return std::nullopt;
    }
    QString text = trim_cell_text(value.text);
    text.remove(STEP_WORD);
    // Removing the word can leave a blank that stood between it and the number, hence the second
    // trim.
    return read_whole(trim_cell_text(text));
}

std::optional<std::int64_t> _parse_salary(const xlsx::CellValue& value) {
    if (value.kind == xlsx::CellKind::Number) {
        return truncate_to_int64(value.number);
    }
    if (value.kind != xlsx::CellKind::Text || too_long_for_a_number(value.text)) {
        return std::nullopt;
    }
    QString text = trim_cell_text(value.text);
    // Compared as a whole after trimming, so only a lone mark means no salary; a minus sign before
    // digits goes on to be read.
    if (text.isEmpty() || text == NO_SALARY_MARK) {
        return std::nullopt;
    }
    // Commas are dropped wherever they stand: "1,500,000원" leaves "1500000".
    text.remove(QLatin1Char(',')).remove(WON_SIGN);
    return read_whole(trim_cell_text(text));
}

QString _heading_text(const xlsx::CellValue& value) {
    switch (value.kind) {
        case xlsx::CellKind::Empty:
            return {};
        case xlsx::CellKind::Text:
        case xlsx::CellKind::Error:
            return value.text;
        case xlsx::CellKind::Number:
            if (!value.text.isEmpty()) {
                return value.text;  // digits beyond what the double holds
            }
            // A whole number flagged as integral gives "3", otherwise "3.0". An infinity goes to
            // decimal_text even when flagged.
            return value.integral_text && std::isfinite(value.number) ? integral_text(value.number)
                                                                      : decimal_text(value.number);
        case xlsx::CellKind::Boolean:
            return value.boolean ? QStringLiteral("True") : QStringLiteral("False");
        case xlsx::CellKind::Date:
            return date_text(value.date);
        case xlsx::CellKind::Duration:
            return duration_text(value.duration);
    }
    return {};
}

}  // namespace hobong

#include "app/text.h"

#include <QChar>
#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace hobong {

namespace {

// The code points with the Unicode White_Space property. Listed here rather
// than taken from QChar::isSpace so that the rule does not depend on how a Qt
// version reads the Unicode categories. All of them lie in the BMP.
constexpr char16_t WHITE_SPACE[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

// Workbook cells may also carry the information separators U+001C..U+001F at
// their ends.
constexpr char16_t FIRST_SEPARATOR = 0x001C;
constexpr char16_t LAST_SEPARATOR = 0x001F;

bool is_white_space(QChar c) {
    return std::find(std::begin(WHITE_SPACE), std::end(WHITE_SPACE), c.unicode()) !=
           std::end(WHITE_SPACE);
}

bool is_cell_blank(QChar c) {
    return is_white_space(c) || (c.unicode() >= FIRST_SEPARATOR && c.unicode() <= LAST_SEPARATOR);
}

template <typename IsBlank>
QString trim_where(const QString& s, IsBlank is_blank) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && is_blank(s[begin])) {
        ++begin;
    }
    while (end > begin && is_blank(s[end - 1])) {
        --end;
    }
    return s.mid(begin, end - begin);
}

// Walks a text code point by code point and copies what it accepts, in plain
// ASCII, so that std::from_chars can do the conversion. Digits of any script
// (general category Nd, also outside the BMP) become their ASCII digit.
class NumberScanner {
public:
    explicit NumberScanner(const QString& text) : _points(text.toUcs4()) {}

    bool at_end() const { return _pos == _points.size(); }
    const std::string& ascii() const { return _ascii; }

    // Takes the ASCII character c if it comes next.
    bool take(char c) {
        if (at_end() || _points[_pos] != static_cast<char32_t>(c)) {
            return false;
        }
        _ascii += c;
        ++_pos;
        return true;
    }

    // Takes an ASCII + or - if one comes next. A plus is dropped from the copy,
    // as std::from_chars reads no leading plus.
    void take_sign() {
        if (take('+')) {
            _ascii.pop_back();
        } else {
            take('-');
        }
    }

    // Takes a run of digits in which a single underscore may stand between two
    // digits, and returns the number of digits. An underscore anywhere else
    // ends the run and is left unread, so the text as a whole fails.
    int take_digits() {
        int count = 0;
        while (!at_end()) {
            if (const int digit = digit_at(_pos); digit >= 0) {
                _ascii += static_cast<char>('0' + digit);
                ++count;
                ++_pos;
            } else if (count > 0 && _points[_pos] == U'_' && digit_at(_pos + 1) >= 0) {
                ++_pos;
            } else {
                break;
            }
        }
        return count;
    }

private:
    int digit_at(qsizetype i) const {
        if (i >= _points.size() || QChar::category(_points[i]) != QChar::Number_DecimalDigit) {
            return -1;
        }
        return QChar::digitValue(_points[i]);
    }

    QList<uint> _points;
    qsizetype _pos = 0;
    std::string _ascii;
};

// std::from_chars reports a value too large for a double and one too small
// alike as out of range. Only the first is not finite; the second is nearest
// to zero. Tells them apart by the decimal exponent of the first significant
// digit (the text has one, or it would have read as zero).
bool is_below_one(std::string_view ascii) {
    const std::size_t exponent_at = ascii.find_first_of("eE");
    const std::string_view mantissa = ascii.substr(0, exponent_at);

    std::int64_t exponent = 0;
    if (exponent_at != std::string_view::npos) {
        std::string_view digits = ascii.substr(exponent_at + 1);
        // from_chars takes a minus but no plus before an integer.
        if (digits.starts_with('+')) {
            digits.remove_prefix(1);
        }
        const auto [ptr, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (ec == std::errc::result_out_of_range) {
            exponent = digits.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                             : std::numeric_limits<std::int64_t>::max();
        }
    }

    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    // Position of the first significant digit relative to the units place;
    // a text's length keeps it far inside the 64-bit range, so its negation
    // is too, and the comparison needs no wider type.
    const auto at = [](std::size_t position) { return static_cast<std::int64_t>(position); };
    const std::int64_t lead = first < point ? at(point) - 1 - at(first) : at(point) - at(first);
    return exponent < -lead;
}

}  // namespace

std::optional<double> nearest_double(std::string_view ascii) {
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ptr != ascii.data() + ascii.size() || ascii.empty()) {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range && is_below_one(ascii)) {
        return ascii.front() == '-' ? -0.0 : 0.0;
    }
    if (ec != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

// The value of ASCII decimal digits after an optional minus, taken in runs
// of 18 digits, which fit 64 bits. The first run takes the digits left over,
// so every later one shifts the value by exactly 18 places. Not WholeNumber's
// own string constructor: Boost reads a leading zero as octal ("0010" is 8),
// and a cell's digits may start with zeros that mean nothing.
WholeNumber whole_number_value(std::string_view ascii) {
    constexpr std::size_t RUN_DIGITS = 18;
    constexpr std::uint64_t RUN_SCALE = 1'000'000'000'000'000'000;
    const bool negative = ascii.front() == '-';
    std::string_view digits = ascii.substr(negative ? 1 : 0);
    std::size_t run = digits.size() % RUN_DIGITS == 0 ? RUN_DIGITS : digits.size() % RUN_DIGITS;
    WholeNumber value = 0;
    while (!digits.empty()) {
        std::uint64_t part = 0;
        std::from_chars(digits.data(), digits.data() + run, part);
        value = value * RUN_SCALE + part;
        digits.remove_prefix(run);
        run = RUN_DIGITS;
    }
    return negative ? WholeNumber(-value) : value;
}

}  // namespace

QString decode_utf8(std::string_view bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString trim_text(const QString& s) {
    return trim_where(s, is_white_space);
}

QString trim_cell_text(const QString& s) {
    return trim_where(s, is_cell_blank);
}

std::optional<WholeNumber> read_whole_number(const QString& s) {
    NumberScanner scan(trim_text(s));
    scan.take_sign();
    if (scan.take_digits() == 0 || !scan.at_end()) {
        return std::nullopt;
    }
    return whole_number_value(scan.ascii());
}

// The exponent's digits follow the same rule as the others, so 1e1_0 reads as
// 1e10 like 1_0 reads as 10.
std::optional<double> read_number(const QString& s) {
    NumberScanner scan(s);
    scan.take_sign();
    const int whole_digits = scan.take_digits();
    const int fraction_digits = scan.take('.') ? scan.take_digits() : 0;
    if (whole_digits + fraction_digits == 0) {
        return std::nullopt;
    }
    if (scan.take('e') || scan.take('E')) {
        scan.take_sign();
        if (scan.take_digits() == 0) {
            return std::nullopt;
        }
    }
    if (!scan.at_end()) {
        return std::nullopt;
    }
    return nearest_double(scan.ascii());
}

}  // namespace hobong

/*
 * Decodes the UTF-8 first, then the escapes in one pass from left to right, copying whatever is no
 * complete escape unchanged. Decoded output is never scanned again, so an underscore from _x005F_
 * cannot start another escape.
 */
#include "app/xlsx/escapes.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "app/text.h"

namespace hobong::xlsx {

namespace {

constexpr qsizetype ESCAPE_LENGTH = 7;  // _xHHHH_
constexpr std::size_t HEX_DIGITS = 4;

// The code unit of an escape starting at position, or -1 when none starts there.
int escape_at(const QString& text, qsizetype position) {
    // The length test comes first and keeps the indexes below in range; the caller has already
    // matched the leading underscore.
    if (position + ESCAPE_LENGTH > text.size() || text[position + 1] != u'x' ||
        text[position + ESCAPE_LENGTH - 1] != u'_') {
        return -1;
    }
    std::array<char, HEX_DIGITS> digits{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char16_t unit = text[position + 2 + static_cast<qsizetype>(i)].unicode();
        // Plain narrowing could turn U+0130 into the digit 0 (0x30); '?' stops the parse instead.
        digits[i] = unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    // Unsigned: from_chars takes no sign, and no 0x before the digits.
    std::uint16_t unit = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), unit, 16);
    // "_x00G0_" parses as 00 without an error but stops at G, so the end is checked too.
    return error == std::errc() && end == digits.data() + digits.size() ? unit : -1;
}

}  // namespace

QString decode_text(std::string_view utf8) {
    QString text = decode_utf8(utf8);
    qsizetype position = text.indexOf(u"_x");
    if (position < 0) {
        return text;
    }
    QString decoded;
    decoded.reserve(text.size());
    decoded += QStringView(text).left(position);
    while (position < text.size()) {
        const int unit = text[position] == u'_' ? escape_at(text, position) : -1;
        if (unit >= 0) {
            decoded += QChar(static_cast<char16_t>(unit));
            position += ESCAPE_LENGTH;
        } else {
            decoded += text[position];
            ++position;
        }
    }
    return decoded;
}

}  // namespace hobong::xlsx

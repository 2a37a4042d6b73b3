/*
 * Decodes a cell's UTF-8 and then replaces its _xHHHH_ escapes in one pass from left to right.
 * Anything that merely resembles an escape is copied unchanged.
 */
#include "app/xlsx/escapes.h"

#include "app/text.h"

namespace hobong::xlsx {

namespace {

constexpr qsizetype ESCAPE_LENGTH = 7;  // _xHHHH_

int hex_value(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') {
        return u - '0';
    }
    if (u >= 'a' && u <= 'f') {
        return u - 'a' + 10;
    }
    if (u >= 'A' && u <= 'F') {
        return u - 'A' + 10;
    }
    return -1;
}

// The code unit of an escape starting at position, or -1 when none starts there.
int escape_at(const QString& text, qsizetype position) {
    // The length test must come first, as it keeps the indexes below in range. The underscore at
    // position itself is checked by the caller.
    if (position + ESCAPE_LENGTH > text.size() || text[position + 1] != u'x' ||
        text[position + ESCAPE_LENGTH - 1] != u'_') {
        return -1;
    }
    int unit = 0;
    for (qsizetype i = position + 2; i < position + ESCAPE_LENGTH - 1; ++i) {
        const int digit = hex_value(text[i]);
        if (digit < 0) {
            return -1;
        }
        // For the digits 000D, unit stays 0 for three rounds and ends as 13, a carriage return.
        unit = unit * 16 + digit;
    }
    return unit;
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
            // Steps past the closing underscore too, so it cannot open another escape: after
            // _x005F_ in "_x005F_x000D_" the scan resumes at the x.
            position += ESCAPE_LENGTH;
        } else {
            decoded += text[position];
            ++position;
        }
    }
    return decoded;
}

}  // namespace hobong::xlsx

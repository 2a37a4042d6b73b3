// classify_format: whether a number format shows a date, a duration or a
// plain number.
#include "app/xlsx/reader.h"

namespace hobong::xlsx {

namespace {

constexpr int ELAPSED_HOURS_FORMAT = 46;  // [h]:mm:ss

struct IdRange {
    int first, last;
};

// The built-in date and time formats, the East Asian ones included.
constexpr IdRange BUILTIN_DATE_IDS[] = {{14, 22}, {27, 36}, {45, 47}, {50, 58}};

FormatClass classify_builtin(int id) {
    if (id == ELAPSED_HOURS_FORMAT) {
        return FormatClass::Duration;
    }
    for (const auto& range : BUILTIN_DATE_IDS) {
        if (id >= range.first && id <= range.last) {
            return FormatClass::Date;
        }
    }
    return FormatClass::Number;
}

// [h], [mm], [ss] and the like: elapsed time rather than a clock.
bool is_elapsed_bracket(QStringView inside) {
    if (inside.isEmpty()) {
        return false;
    }
    const QChar letter = inside.front().toLower();
    if (letter != u'h' && letter != u'm' && letter != u's') {
        return false;
    }
    for (const QChar c : inside) {
        if (c.toLower() != letter) {
            return false;
        }
    }
    return true;
}

// Year, month, day, hour, minute, second, the East Asian era year and name
// (e, g), the Buddhist year (b) and the weekday (aaa, also in AM/PM).
bool is_date_letter(QChar c) {
    switch (c.toLower().unicode()) {
        case u'y':
        case u'm':
        case u'd':
        case u'h':
        case u's':
        case u'e':
        case u'g':
        case u'b':
        case u'a':
            return true;
        default:
            return false;
    }
}

// Looks at the first section only (the one for positive numbers), past
// quoted text, escaped and padding characters and bracketed colours,
// locales and conditions.
FormatClass classify_code(QStringView code) {
    static const QString GENERAL = QStringLiteral("General");
    bool date = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u';') {
            break;
        }
        if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;  // the next character is shown as is
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            if (close < 0) {
                break;
            }
            if (is_elapsed_bracket(code.sliced(i + 1, close - i - 1))) {
                return FormatClass::Duration;
            }
            i = close;
        } else if (code.sliced(i).startsWith(GENERAL, Qt::CaseInsensitive)) {
            i += GENERAL.size() - 1;
        } else if ((c == u'e' || c == u'E') && i + 1 < code.size() &&
                   (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            ++i;  // a scientific exponent, E+ or E-
        } else if (is_date_letter(c)) {
            date = true;
        }
    }
    return date ? FormatClass::Date : FormatClass::Number;
}

}  // namespace

FormatClass classify_format(int builtin_id, const QString& code) {
    return code.isEmpty() ? classify_builtin(builtin_id) : classify_code(code);
}

}  // namespace hobong::xlsx

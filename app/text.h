// Text rules shared by the form, the query area, the store and the workbook
// reader: exact UTF-8 decoding, Unicode trimming, typed whole numbers and the
// workbook's number rule.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string_view>

#include "app/whole_number.h"

namespace hobong {

// UTF-8 bytes as text, every character kept: QString::fromUtf8 takes a
// leading U+FEFF for a byte order mark and drops it. Malformed bytes become
// U+FFFD, as there.
QString decode_utf8(std::string_view bytes);

// Removes white space of any Unicode kind (the ideographic and the no-break
// space among it) at both ends; inner white space stays.
QString trim_text(const QString& s);

// trim_text plus the separator controls U+001C..U+001F, for workbook cells.
QString trim_cell_text(const QString& s);

// A typed year, month or step: white space at both ends ignored, an optional
// + or -, then decimal digits of any script with at most a single underscore
// between two digits. Anything else reads as nothing. No range is set: the
// number is given however large.
std::optional<WholeNumber> read_whole_number(const QString& s);

// The workbook's number rule: optional ASCII sign, Unicode decimal digits with
// at most one ASCII point, an optional exponent (e/E, sign, digits), a single
// ASCII underscore allowed between two digits (in the exponent too). The whole
// text must match; callers trim it first. Gives the nearest double (a value
// too small for a double gives zero), or nothing for any other text and for a
// value that is not finite.
std::optional<double> read_number(const QString& s);

// The nearest double to a number written in plain ASCII the way
// std::from_chars reads it (an optional '-', digits with at most one point,
// an optional exponent); zero for a value too small for a double, nothing for
// any other text and for a value that is not finite. read_number's last step,
// and the workbook's rule for numbers stored as such.
std::optional<double> nearest_double(std::string_view ascii);

}  // namespace hobong

// Dates and durations from the numbers that spreadsheets store (day serials
// in the 1900 or the 1904 date system) and from ISO 8601 date cells.
#pragma once

#include <optional>
#include <string_view>

#include "app/xlsx/limits.h"
#include "app/xlsx/reader.h"

namespace hobong::xlsx {

// Nothing for a negative serial, one past the year 9999, or not finite.
// A serial from 0 up to below 1 gives a time of day alone.
std::optional<DateTime> date_from_serial(double serial, bool date1904);

// Nothing when the magnitude passes MAX_DURATION_DAYS or is not finite.
std::optional<Duration> duration_from_serial(double serial);

// YYYY-MM-DD, YYYY-MM-DDThh:mm[:ss[.fraction]][Z] or a time alone
// (hh:mm[:ss[.fraction]], T first or not). Fractions are cut to microseconds.
std::optional<DateTime> parse_iso_datetime(std::string_view text);

}  // namespace hobong::xlsx

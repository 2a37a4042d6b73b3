#include "app/whole_number.h"

#include <limits>

// GCC 12 warns, wrongly, of overlapping copies inside Boost's conversion to
// text once it is inlined (-Wrestrict at -O3).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace hobong {

std::optional<std::int64_t> to_int64(const WholeNumber& number) {
    if (number < std::numeric_limits<std::int64_t>::min() ||
        number > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return number.convert_to<std::int64_t>();
}

QString decimal(const WholeNumber& number) {
    if (const std::optional<std::int64_t> small = to_int64(number)) {
        return QString::number(*small);  // the common case, without Boost's conversion
    }
    return QString::fromStdString(number.str());
}

}  // namespace hobong

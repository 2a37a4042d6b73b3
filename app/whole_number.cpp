#include "app/whole_number.h"

#include <limits>

namespace hobong {

std::optional<std::int64_t> to_int64(const WholeNumber& number) {
    if (number < std::numeric_limits<std::int64_t>::min() ||
        number > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return number.convert_to<std::int64_t>();
}

QString decimal(const WholeNumber& number) {
    return QString::fromStdString(number.str());
}

}  // namespace hobong

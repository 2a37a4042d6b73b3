// Whole numbers without a bound: typed years, months and steps and the
// pay-step arithmetic on them, which no input can make overflow. The store
// keeps signed 64-bit integers and refuses what does not fit them.
#pragma once

#include <QString>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <optional>

namespace hobong {

// Without expression templates, so that every result is a plain value.
using WholeNumber = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<>,
                                                  boost::multiprecision::et_off>;

// The number as a signed 64-bit integer, or nothing when it does not fit.
std::optional<std::int64_t> to_int64(const WholeNumber& number);

// Decimal digits, led by a minus when negative.
QString decimal(const WholeNumber& number);

}  // namespace hobong

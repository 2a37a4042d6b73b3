#include "app/calc.h"

#include <limits>
#include <stdexcept>

namespace hobong {

namespace {

// Years, months and steps are any signed 64-bit values, so a year minus one or
// a step plus a count of years can leave the type. Every intermediate value is
// held in 128 bits, where these sums cannot overflow, and only the final,
// clamped step is brought back to 64 bits.
using Wide = __int128;

std::int64_t narrow(Wide value) {
    if (value < std::numeric_limits<std::int64_t>::min() ||
        value > std::numeric_limits<std::int64_t>::max()) {
        throw std::overflow_error("pay step does not fit a signed 64-bit integer");
    }
    return static_cast<std::int64_t>(value);
}

Wide clamp_wide(Wide step, std::optional<std::int64_t> max_step) {
    if (step < 1) {
        step = 1;
    }
    if (max_step && step > *max_step) {
        step = *max_step;
    }
    return step;
}

Wide last_event_year_wide(Wide year, Wide month, Wide raise_month) {
    return month >= raise_month ? year : year - 1;
}

Wide applied_step_wide(std::int64_t base_year, std::int64_t base_month, std::int64_t base_step,
                       std::int64_t raise_month, Wide year, Wide month,
                       std::optional<std::int64_t> max_step) {
    const Wide anchor = last_event_year_wide(base_year, base_month, raise_month);
    const Wide target = last_event_year_wide(year, month, raise_month);
    return clamp_wide(Wide{base_step} + (target - anchor), max_step);
}

}  // namespace

std::int64_t clamp_step(std::int64_t step, std::optional<std::int64_t> max_step) {
    return narrow(clamp_wide(step, max_step));
}

std::int64_t _last_event_year(std::int64_t year, std::int64_t month, std::int64_t raise_month) {
    return narrow(last_event_year_wide(year, month, raise_month));
}

std::int64_t applied_step(std::int64_t base_year, std::int64_t base_month, std::int64_t base_step,
                          std::int64_t raise_month, std::int64_t year, std::int64_t month,
                          std::optional<std::int64_t> max_step) {
    return narrow(
        applied_step_wide(base_year, base_month, base_step, raise_month, year, month, max_step));
}

RaiseInfo raise_in_year(std::int64_t base_year, std::int64_t base_month, std::int64_t base_step,
                        std::int64_t raise_month, std::int64_t year,
                        std::optional<std::int64_t> max_step) {
    // The month before the raise; for a raise in January that is December of
    // the year before.
    const bool january = raise_month == 1;
    const Wide before_year = january ? Wide{year} - 1 : Wide{year};
    const Wide before_month = january ? Wide{12} : Wide{raise_month} - 1;

    const Wide after = applied_step_wide(base_year, base_month, base_step, raise_month, year,
                                         raise_month, max_step);
    const Wide before = applied_step_wide(base_year, base_month, base_step, raise_month,
                                          before_year, before_month, max_step);
    return RaiseInfo{year, raise_month, narrow(before), narrow(after)};
}

}  // namespace hobong

// Pay-step rules: the step in force in a month and the steps around a year's
// raise, counted from an employee's reference point. Pure functions.
#pragma once

#include <cstdint>
#include <optional>

namespace hobong {

struct RaiseInfo {
    std::int64_t year;
    std::int64_t month;
    std::int64_t step_before;
    std::int64_t step_after;

    bool operator==(const RaiseInfo&) const = default;
};

// Limits a step to at least 1 and, when a cap is given, to at most the cap
// (a cap below 1 wins over the lower bound).
std::int64_t clamp_step(std::int64_t step, std::optional<std::int64_t> max_step);

// Year of the latest raise at or before the given month. Throws
// std::overflow_error when that is the year before the lowest 64-bit year.
std::int64_t _last_event_year(std::int64_t year, std::int64_t month, std::int64_t raise_month);

// Step in force in the given year and month. Throws std::overflow_error when
// the step does not fit a signed 64-bit integer.
std::int64_t applied_step(std::int64_t base_year, std::int64_t base_month, std::int64_t base_step,
                          std::int64_t raise_month, std::int64_t year, std::int64_t month,
                          std::optional<std::int64_t> max_step);

// Steps before and after the raise of the given year. Throws
// std::overflow_error like applied_step.
RaiseInfo raise_in_year(std::int64_t base_year, std::int64_t base_month, std::int64_t base_step,
                        std::int64_t raise_month, std::int64_t year,
                        std::optional<std::int64_t> max_step);

}  // namespace hobong

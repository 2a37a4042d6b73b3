// Pay-step rules: the step in force in a month and the steps around a year's
// raise, counted from an employee's reference point. Pure functions on whole
// numbers without a bound, so no year, however far, makes them overflow.
#pragma once

#include <optional>

#include "app/whole_number.h"

namespace hobong {

struct RaiseInfo {
    WholeNumber year;
    WholeNumber month;
    WholeNumber step_before;
    WholeNumber step_after;

    bool operator==(const RaiseInfo&) const = default;
};

// Limits a step to at least 1 and, when a cap is given, to at most the cap
// (a cap below 1 wins over the lower bound).
WholeNumber clamp_step(const WholeNumber& step, const std::optional<WholeNumber>& max_step);

// Year of the latest raise at or before the given month.
WholeNumber _last_event_year(const WholeNumber& year, const WholeNumber& month,
                             const WholeNumber& raise_month);

// Step in force in the given year and month.
WholeNumber applied_step(const WholeNumber& base_year, const WholeNumber& base_month,
                         const WholeNumber& base_step, const WholeNumber& raise_month,
                         const WholeNumber& year, const WholeNumber& month,
                         const std::optional<WholeNumber>& max_step);

// Steps before and after the raise of the given year.
RaiseInfo raise_in_year(const WholeNumber& base_year, const WholeNumber& base_month,
                        const WholeNumber& base_step, const WholeNumber& raise_month,
                        const WholeNumber& year, const std::optional<WholeNumber>& max_step);

}  // namespace hobong

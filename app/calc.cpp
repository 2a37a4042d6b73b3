/*
 * Turns dates into step counts by mapping both the reference point and the asked month to the year
 * of their latest raise, then adding the difference of those years to the reference step. Limits
 * are applied once, to the finished sum. The before-and-after summary runs this same calculation
 * for two neighbouring months.
 */
#include "app/calc.h"

namespace hobong {

WholeNumber clamp_step(const WholeNumber& step, const std::optional<WholeNumber>& max_step) {
    const WholeNumber at_least_one = step < 1 ? WholeNumber(1) : step;
    return max_step && at_least_one > *max_step ? *max_step : at_least_one;
}

WholeNumber _last_event_year(const WholeNumber& year, const WholeNumber& month,
                             const WholeNumber& raise_month) {
    return month >= raise_month ? year : WholeNumber(year - 1);
}

WholeNumber applied_step(const WholeNumber& base_year, const WholeNumber& base_month,
                         const WholeNumber& base_step, const WholeNumber& raise_month,
                         const WholeNumber& year, const WholeNumber& month,
                         const std::optional<WholeNumber>& max_step) {
    const WholeNumber anchor = _last_event_year(base_year, base_month, raise_month);
    // With a raise in July, a reference of March 2020 at step 5 has anchor 2019; July 2021 has
    // target 2021, so the step is 5 + 2 = 7.
    const WholeNumber target = _last_event_year(year, month, raise_month);
    // A month before the reference point makes the difference negative, and the clamp then stops
    // the step at 1.
    return clamp_step(base_step + (target - anchor), max_step);
}

RaiseInfo raise_in_year(const WholeNumber& base_year, const WholeNumber& base_month,
                        const WholeNumber& base_step, const WholeNumber& raise_month,
                        const WholeNumber& year, const std::optional<WholeNumber>& max_step) {
    // The month before the raise; for a raise in January that is December of
    // the year before.
    const bool january = raise_month == 1;
    const WholeNumber before_year = january ? WholeNumber(year - 1) : year;
    const WholeNumber before_month = january ? WholeNumber(12) : WholeNumber(raise_month - 1);
    return RaiseInfo{
        year,
        raise_month,
        applied_step(base_year, base_month, base_step, raise_month, before_year, before_month,
                     max_step),
        applied_step(base_year, base_month, base_step, raise_month, year, raise_month, max_step),
    };
}

}  // namespace hobong

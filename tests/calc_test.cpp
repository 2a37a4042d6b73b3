/*
 * Pins down the pay step arithmetic of app/calc.h with parameter tables and a set of limit tests.
 * The expected values follow one formula: the base step, plus the last raise year at the asked
 * date, minus the last raise year at the reference point, then lifted to at least 1 and cut to the
 * cap. Four parameterised suites cover the four functions, and each row also supplies the name of
 * its test. The PayStepLimits tests put the same formula at and beyond the ends of 64 bits, where
 * WholeNumber has to carry the exact result.
 */
#include "app/calc.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "tests/support/named_row.h"

namespace hobong {
namespace {

constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Y = 2020;
// Not the same as a cap of 0, which is a real cap and brings the step down to 0.
constexpr std::optional<std::int64_t> NO_CAP = std::nullopt;

// The rows are brace-initialised in declaration order, base first: the name goes to NamedRow, then
// step, cap and expected. Reordering the fields would change the meaning of the rows without a
// compile error.
struct ClampCase : test::NamedRow {
    std::int64_t step;
    std::optional<std::int64_t> cap;
    std::int64_t expected;
};

class ClampStep : public testing::TestWithParam<ClampCase> {};

TEST_P(ClampStep, LimitsTheStep) {
    const ClampCase& c = GetParam();
    EXPECT_EQ(clamp_step(c.step, c.cap), c.expected);
}

// The floor of 1 comes first and the cap last, so the cap wins: -5 with cap 0 becomes 1, then 0,
// and 5 with cap -3 becomes -3. In the other order both would end as 1.
INSTANTIATE_TEST_SUITE_P(Cases, ClampStep,
                         testing::Values(ClampCase{"zero_becomes_one", 0, NO_CAP, 1},
                                         ClampCase{"negative_becomes_one", -5, NO_CAP, 1},
                                         ClampCase{"lowest_becomes_one", MIN, NO_CAP, 1},
                                         ClampCase{"no_cap_keeps_highest", MAX, NO_CAP, MAX},
                                         ClampCase{"above_cap_becomes_cap", 40, 31, 31},
                                         ClampCase{"at_cap_stays", 31, 31, 31},
                                         ClampCase{"cap_zero_wins_over_one", 5, 0, 0},
                                         ClampCase{"cap_zero_wins_for_negative", -5, 0, 0},
                                         ClampCase{"negative_cap_wins", 5, -3, -3}),
                         test::row_name);

struct LastEventCase : test::NamedRow {
    std::int64_t year, month, raise_month;
    std::int64_t expected;
};

class LastEventYear : public testing::TestWithParam<LastEventCase> {};

TEST_P(LastEventYear, CountsTheRaiseMonthAsRaised) {
    const LastEventCase& c = GetParam();
    EXPECT_EQ(_last_event_year(c.year, c.month, c.raise_month), c.expected);
}

// The raise month itself counts as raised: month 3 with raise month 3 gives 2020, month 2 gives
// 2019.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastEventYear,
    testing::Values(LastEventCase{"in_raise_month", Y, 3, 3, Y},
                    LastEventCase{"after_raise_month", Y, 12, 3, Y},
                    LastEventCase{"before_raise_month", Y, 2, 3, Y - 1},
                    LastEventCase{"january_before_december_raise", Y, 1, 12, Y - 1},
                    LastEventCase{"lowest_year_in_raise_month", MIN, 2, 2, MIN},
                    LastEventCase{"highest_year_before_raise", MAX, 1, 2, MAX - 1}),
    test::row_name);

// The expected value is widened before 1 is subtracted; MIN - 1 in plain 64-bit arithmetic would
// overflow.
TEST(LastEventYearLimits, YearBeforeTheLowestSixtyFourBitYearIsExact) {
    EXPECT_EQ(_last_event_year(MIN, 1, 2), WholeNumber(MIN) - 1);
}

// A reference point (base_year, base_month, base_step) with a raise month.
struct Employee {
    std::int64_t base_year, base_month, base_step, raise_month;
};

struct AppliedCase : test::NamedRow {
    Employee e;
    std::int64_t year, month;
    std::optional<std::int64_t> cap;
    std::int64_t expected;
};

class AppliedStep : public testing::TestWithParam<AppliedCase> {};

TEST_P(AppliedStep, CountsRaisesFromTheReferencePoint) {
    const AppliedCase& c = GetParam();
    EXPECT_EQ(applied_step(c.e.base_year, c.e.base_month, c.e.base_step, c.e.raise_month, c.year,
                           c.month, c.cap),
              c.expected);
}

// Step 4 as of May 2020 with raises in March, so the 4 already includes the raise of March 2020.
constexpr Employee MAY_REF_MARCH_RAISE{Y, 5, 4, 3};

// For February 2022 the last raise is that of 2021, so 4 + 2021 - 2020 = 5; in March it is 6. A
// reference in February 2020 has its last raise in 2019, so March 2020 gives 4 + 1 = 5. January
// 1900 gives 4 + 1899 - 2020 = -117, which the floor turns into 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppliedStep,
    testing::Values(
        AppliedCase{"two_years_on_before_raise", MAY_REF_MARCH_RAISE, Y + 2, 2, NO_CAP, 5},
        AppliedCase{"two_years_on_in_raise_month", MAY_REF_MARCH_RAISE, Y + 2, 3, NO_CAP, 6},
        AppliedCase{"two_years_on_capped", MAY_REF_MARCH_RAISE, Y + 2, 3, 5, 5},
        AppliedCase{"reference_includes_raise_of_its_year", MAY_REF_MARCH_RAISE, Y, 3, NO_CAP, 4},
        AppliedCase{"month_between_raise_and_reference", MAY_REF_MARCH_RAISE, Y, 4, NO_CAP, 4},
        AppliedCase{"month_before_raise_of_reference_year", MAY_REF_MARCH_RAISE, Y, 2, NO_CAP, 3},
        AppliedCase{"reference_in_raise_month", {Y, 3, 4, 3}, Y, 3, NO_CAP, 4},
        AppliedCase{"reference_in_raise_month_month_before", {Y, 3, 4, 3}, Y, 2, NO_CAP, 3},
        AppliedCase{"reference_before_raise_month", {Y, 2, 4, 3}, Y, 3, NO_CAP, 5},
        AppliedCase{"far_past_clamps_to_one", MAY_REF_MARCH_RAISE, 1900, 1, NO_CAP, 1},
        AppliedCase{"no_cap_grows_one_a_year", MAY_REF_MARCH_RAISE, Y + 100, 5, NO_CAP, 104},
        AppliedCase{"cap_zero_gives_zero", MAY_REF_MARCH_RAISE, Y + 2, 3, 0, 0}),
    test::row_name);

struct RaiseCase : test::NamedRow {
    Employee e;
    std::int64_t year;
    std::optional<std::int64_t> cap;
    // The steps in the month before the raise and in the raise month, both after floor and cap, so
    // they can be equal although a raise took place.
    std::int64_t before, after;
};

class RaiseInYear : public testing::TestWithParam<RaiseCase> {};

TEST_P(RaiseInYear, GivesStepsAroundTheRaise) {
    const RaiseCase& c = GetParam();
    const RaiseInfo expected{c.year, c.e.raise_month, c.before, c.after};
    EXPECT_EQ(
        raise_in_year(c.e.base_year, c.e.base_month, c.e.base_step, c.e.raise_month, c.year, c.cap),
        expected);
}

// For a January raise the month before is December of the previous year: step 1 less one raise is
// 0, lifted to 1, hence 1 and 1. Two years back from step 4 gives 4 - 2 = 2 after the raise and 1
// before it; three years back both sides are 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaiseInYear,
    testing::Values(RaiseCase{"two_years_on", MAY_REF_MARCH_RAISE, Y + 2, NO_CAP, 5, 6},
                    RaiseCase{"two_years_on_capped", MAY_REF_MARCH_RAISE, Y + 2, 5, 5, 5},
                    RaiseCase{"reference_year", MAY_REF_MARCH_RAISE, Y, NO_CAP, 3, 4},
                    RaiseCase{"reference_in_raise_month", {Y, 3, 4, 3}, Y, NO_CAP, 3, 4},
                    RaiseCase{"reference_before_raise_month", {Y, 2, 4, 3}, Y, NO_CAP, 4, 5},
                    RaiseCase{"january_raise_clamps_zero_to_one", {Y, 1, 1, 1}, Y, NO_CAP, 1, 1},
                    RaiseCase{"december_raise_compares_november", {Y, 6, 2, 12}, Y, NO_CAP, 2, 3},
                    RaiseCase{"two_years_back", MAY_REF_MARCH_RAISE, Y - 2, NO_CAP, 1, 2},
                    RaiseCase{"three_years_back", MAY_REF_MARCH_RAISE, Y - 3, NO_CAP, 1, 1},
                    RaiseCase{"far_back", MAY_REF_MARCH_RAISE, 1000, NO_CAP, 1, 1},
                    RaiseCase{"cap_zero", MAY_REF_MARCH_RAISE, Y + 2, 0, 0, 0},
                    RaiseCase{"cap_below_one", MAY_REF_MARCH_RAISE, Y + 2, -2, -2, -2}),
    test::row_name);

// Inputs at the limits of 64 bits and beyond: a wrapped subtraction or
// addition would give a wrong step silently, so every result must be exact.
TEST(PayStepLimits, StepBeyondSixtyFourBitsIsExact) {
    // MAX - MIN is 2^64 - 1 raises, and the base step of 1 makes it 2^64.
    const WholeNumber two_to_the_64 = WholeNumber(1) << 64;
    EXPECT_EQ(applied_step(MIN, 1, 1, 1, MAX, 12, NO_CAP), two_to_the_64);
    EXPECT_EQ(applied_step(Y, 3, MAX, 3, Y + 1, 3, NO_CAP), WholeNumber(MAX) + 1);
    EXPECT_EQ(raise_in_year(0, 1, 1, 1, MAX, NO_CAP),
              (RaiseInfo{MAX, 1, MAX, WholeNumber(MAX) + 1}));
}

TEST(PayStepLimits, YearsBeyondSixtyFourBitsAreExact) {
    // Built from a string because no integer literal can hold twenty nines.
    const WholeNumber far("99999999999999999999");
    // Raise month 3, step 4 in May 2020: far - 2020 raises later.
    EXPECT_EQ(raise_in_year(Y, 5, 4, 3, far, NO_CAP), (RaiseInfo{far, 3, far - 2017, far - 2016}));
    EXPECT_EQ(raise_in_year(Y, 5, 4, 3, far, 31), (RaiseInfo{far, 3, 31, 31}));
    EXPECT_EQ(raise_in_year(Y, 5, 4, 3, -far, NO_CAP), (RaiseInfo{-far, 3, 1, 1}));
    // Base year and base step are beyond 64 bits too: one year on, the step goes from far to far +
    // 1.
    EXPECT_EQ(raise_in_year(far, 5, far, 3, far + 1, NO_CAP),
              (RaiseInfo{far + 1, 3, far, far + 1}));
}

// The cap has to act on the exact sum. A sum wrapped to 64 bits first could land below the cap and
// pass as an ordinary step.
TEST(PayStepLimits, CapBringsAHugeStepBackIntoRange) {
    EXPECT_EQ(applied_step(MIN, 1, 1, 1, MAX, 12, 31), 31);
    EXPECT_EQ(applied_step(Y, 3, MAX, 3, Y + 1, 3, 31), 31);
}

TEST(PayStepLimits, StepFarBelowOneClampsToOne) {
    // The sum is 1 + MIN - MAX, about -2^64; wrapped, it would come out as 2.
    EXPECT_EQ(applied_step(MAX, 12, 1, 1, MIN, 1, NO_CAP), 1);
    EXPECT_EQ(applied_step(Y, 3, MIN, 3, Y - 1, 3, NO_CAP), 1);
}

TEST(PayStepLimits, HighestStepThatFitsIsExact) {
    EXPECT_EQ(applied_step(Y, 3, MAX, 3, Y, 3, NO_CAP), MAX);
    // The results still fit, but the year is MAX and the step grows by as many raises: 0 + MAX in
    // the raise month, one less before it.
    EXPECT_EQ(raise_in_year(0, 1, 0, 1, MAX, NO_CAP), (RaiseInfo{MAX, 1, MAX - 1, MAX}));
}

TEST(PayStepLimits, YearBeforeTheLowestYearCountsWithoutWrapping) {
    // Reference in January of the lowest year with a February raise: its last
    // raise lies in the year before, which no 64-bit year can hold.
    EXPECT_EQ(applied_step(MIN, 1, 5, 2, MIN, 2, NO_CAP), 6);
    // A January raise in the lowest year compares December of the year before.
    EXPECT_EQ(raise_in_year(MIN, 1, 5, 1, MIN, NO_CAP), (RaiseInfo{MIN, 1, 4, 5}));
}

TEST(PayStepLimits, RaiseMonthAtTheLimitsCountsWithoutWrapping) {
    // The month before a raise month of MIN is below every 64-bit value.
    EXPECT_EQ(raise_in_year(Y, 1, 4, MIN, Y + 1, NO_CAP), (RaiseInfo{Y + 1, MIN, 4, 5}));
    // With a raise month of MAX the reference month lies before it, so the
    // reference point's last raise is that of the year before.
    EXPECT_EQ(raise_in_year(Y, 1, 4, MAX, Y + 1, NO_CAP), (RaiseInfo{Y + 1, MAX, 5, 6}));
}

}  // namespace
}  // namespace hobong

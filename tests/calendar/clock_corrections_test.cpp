// Summer time and true solar time shift the birth before the pillars are cast.

#include "calendar/clock_corrections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calendar/chart_caster.h"
#include "calendar/sun_position.h"

namespace bazi::calendar {
namespace {

struct SummerCase {
  const char* name;
  CivilDateTime clock;
  bool summer;
};

const SummerCase kSummer[] = {
    {"before the first switch", {1986, 5, 4, 1, 59, 0}, false},
    {"the first switch", {1986, 5, 4, 2, 0, 0}, true},
    {"the last hour of 1986", {1986, 9, 14, 1, 59, 0}, true},
    {"after the end of 1986", {1986, 9, 14, 2, 0, 0}, false},
    {"mid 1988", {1988, 7, 1, 12, 0, 0}, true},
    {"1991 starts 14 April", {1991, 4, 14, 3, 0, 0}, true},
    {"1991 not yet", {1991, 4, 13, 12, 0, 0}, false},
    {"1985 had none", {1985, 7, 1, 12, 0, 0}, false},
    {"1992 had none", {1992, 7, 1, 12, 0, 0}, false},
};

TEST(ClockCorrections, ChinaSummerTime) {
  for (const SummerCase& c : kSummer) EXPECT_EQ(isChinaSummerTime(c.clock), c.summer) << c.name;
}

TEST(ClockCorrections, SummerTimeMovesTheHourPillarOnlyWhenAsked) {
  const CivilDateTime clock{1988, 7, 1, 13, 30, 0};  // 未 on the clock, 午 in standard time
  ChartCaster plain;
  ChartCaster corrected(
      {ZiHourDay::NextDayFrom23, {.summerTime = true, .longitude = {}, .zone = {}}});
  EXPECT_EQ(plain.cast(clock).pillars.hour.branch, 7);
  EXPECT_EQ(corrected.cast(clock).pillars.hour.branch, 6);
  EXPECT_EQ(corrected.cast(clock).moment.hour, 12);
}

TEST(ClockCorrections, EquationOfTimeThroughTheYear) {
  struct EquationCase {
    CivilDateTime when;
    double minutes;
  };
  // Published values: the extremes near 11 February and 3 November.
  const EquationCase kCases[] = {
      {{2000, 2, 11, 12, 0, 0}, -14.2},
      {{2000, 11, 3, 12, 0, 0}, 16.4},
      {{2000, 4, 15, 12, 0, 0}, 0.0},
      {{2000, 7, 26, 12, 0, 0}, -6.5},
  };
  for (const EquationCase& c : kCases) {
    const double offset = trueSolarOffsetSeconds(secondsFromCivil(c.when), 120.0);
    EXPECT_NEAR(offset / 60, c.minutes, 0.4) << c.when.month;
  }
}

TEST(ClockCorrections, TrueSolarTimeAtBeijing) {
  // 116.4°E: 14.4 minutes behind the zone meridian, and in February the
  // equation of time takes 14 more.
  const CivilDateTime clock{1990, 2, 11, 13, 5, 0};
  ChartCaster plain;
  ChartCaster local(
      {ZiHourDay::NextDayFrom23, {.summerTime = false, .longitude = 116.4, .zone = {}}});
  EXPECT_EQ(plain.cast(clock).pillars.hour.branch, 7);  // 未
  const CastChart chart = local.cast(clock);
  EXPECT_EQ(chart.pillars.hour.branch, 6);  // 午
  EXPECT_EQ(chart.moment.hour, 12);
  EXPECT_NEAR(chart.moment.minute, 36, 1);
}

}  // namespace
}  // namespace bazi::calendar
